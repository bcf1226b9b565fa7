# Files of src/realtime, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    realtime/ChatRealtimeClient.h realtime/ChatRealtimeClient.cpp
    realtime/DeliveryAck.h
    realtime/JoinWaiter.h realtime/JoinWaiter.cpp
    realtime/MessageEditUpdate.h
    realtime/MessageReactionsUpdate.h
    realtime/PresenceState.h
    realtime/QueuedMessage.h
    realtime/RealtimeEndpoint.h realtime/RealtimeEndpoint.cpp
    realtime/RealtimeEvent.h
    realtime/RealtimeFailure.h
    realtime/RealtimeFrameReader.h realtime/RealtimeFrameReader.cpp
    realtime/RealtimeFrameWriter.h realtime/RealtimeFrameWriter.cpp
    realtime/InboxSyncController.h realtime/InboxSyncController.cpp
)
list(APPEND ZELK_QML_FILES realtime/InboxSyncBridge.qml realtime/InboxTopBanner.qml)
