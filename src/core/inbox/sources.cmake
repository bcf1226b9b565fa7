# Files of src/core/inbox, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    core/inbox/AsyncLoader.h
    core/inbox/AsyncLoaderBase.h
    core/inbox/AsyncValue.h
    core/inbox/Contact.h core/inbox/Contact.cpp
    core/inbox/InboxController.h core/inbox/InboxController.cpp
    core/inbox/InboxListModel.h core/inbox/InboxListModel.cpp
    core/inbox/InboxPreview.h core/inbox/InboxPreview.cpp
    core/inbox/ProfileViewLoaders.h core/inbox/ProfileViewLoaders.cpp
    core/inbox/RoomActivity.h
    core/inbox/RoomActivityMap.h core/inbox/RoomActivityMap.cpp
    core/inbox/SentAt.h core/inbox/SentAt.cpp
    core/inbox/SortedRows.h
    core/inbox/SessionLoaders.h core/inbox/SessionLoaders.cpp
)
