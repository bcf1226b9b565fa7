# Files of src/features/chats, appended to the zelkcore target.
