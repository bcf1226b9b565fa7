# Files of src/features/auth, appended to the zelkcore target.
