# Files of src/features/calls, appended to the zelkcore target.
