# Files of src/features/profile, appended to the zelkcore target.
