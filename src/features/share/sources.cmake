# Files of src/features/share, appended to the zelkcore target.
