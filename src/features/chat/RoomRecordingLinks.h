#pragma once

#include "features/chat/RecordingLinks.h"

namespace zelk {

class ChatRoomController;

// What the conversation's recordings reach of it: its session, its one line, whether a send
// runs, and the attachments path that uploads and sends the finished recording.
RecordingLinks roomRecordingLinks(ChatRoomController& conversation);

} // namespace zelk
