# Files of src/realtime, appended to the zelkcore target.
