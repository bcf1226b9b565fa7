# Files of src/api, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    api/ApiClient.h api/ApiClient.cpp
    api/ApiPath.h api/ApiPath.cpp
    api/AppNotificationsApi.h api/AppNotificationsApi.cpp
    api/ExchangeFailures.h api/ExchangeFailures.cpp
    api/JsonBody.h api/JsonBody.cpp
    api/MediaType.h api/MediaType.cpp
    api/MessagesApi.h api/MessagesApi.cpp
    api/ReplyDeadline.h api/ReplyDeadline.cpp
    api/RequestFailure.h api/RequestFailure.cpp
    api/RoomsApi.h api/RoomsApi.cpp
)
