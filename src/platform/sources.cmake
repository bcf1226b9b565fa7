# Files of src/platform, appended to the zelkcore target.
