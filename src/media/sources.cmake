# Files of src/media, appended to the zelkcore target.
