# Files of src/models, appended to the zelkcore target.
