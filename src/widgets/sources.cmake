# Files of src/widgets, appended to the zelkcore target.
