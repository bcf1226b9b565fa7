# Files of src/core/inbox, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    core/inbox/InboxController.h core/inbox/InboxController.cpp
    core/inbox/ContactRowText.h core/inbox/ContactRowText.cpp
    core/inbox/InboxFilter.h core/inbox/InboxFilter.cpp
    core/inbox/RowChange.h core/inbox/RowChange.cpp
    core/inbox/InboxListModel.h core/inbox/InboxListModel.cpp
    core/inbox/InboxPreview.h core/inbox/InboxPreview.cpp
    core/inbox/RoomActivity.h
    core/inbox/RoomActivityMap.h core/inbox/RoomActivityMap.cpp
    core/inbox/SentAt.h core/inbox/SentAt.cpp
    core/inbox/SortedRows.h
)
