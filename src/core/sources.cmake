# Files of src/core, appended to the zelkcore target.
