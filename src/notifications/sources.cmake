# Files of src/notifications, appended to the zelkcore target.
