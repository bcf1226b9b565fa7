# Files of src/core/inbox, appended to the zelkcore target.
