# Files of src/models, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    models/AppNotification.h models/AppNotification.cpp
    models/AppNotificationsResult.h models/AppNotificationsResult.cpp
    models/ChatMessage.h models/ChatMessage.cpp
    models/Contact.h models/Contact.cpp
    models/GroupInfo.h models/GroupInfo.cpp
    models/GroupMember.h models/GroupMember.cpp
    models/GroupTopic.h models/GroupTopic.cpp
    models/JsonError.h
    models/JsonReading.h models/JsonReading.cpp
    models/MessageAttachment.h models/MessageAttachment.cpp
    models/MessageReaction.h models/MessageReaction.cpp
    models/MessageReference.h models/MessageReference.cpp
    models/OpenedRoom.h models/OpenedRoom.cpp
    models/OrderedJsonObject.h models/OrderedJsonObject.cpp
    models/Profile.h models/Profile.cpp
    models/ProfileView.h models/ProfileView.cpp
    models/UploadedFile.h models/UploadedFile.cpp
    models/VariantList.h
)
