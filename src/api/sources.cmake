# Files of src/api, appended to the zelkcore target.
