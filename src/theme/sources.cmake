# Files of src/theme, appended to the zelkcore target.
