# Files of src/share, appended to the zelkcore target.
