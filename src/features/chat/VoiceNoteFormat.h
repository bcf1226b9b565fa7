#pragma once

#include "features/chat/RecordingRules.h"

#include <QString>

#include <chrono>
#include <functional>

namespace zelk {

// Where the voice recordings of two screens differ: a conversation's voice messages take these
// defaults, the wall's voice posts their own.
struct VoiceNoteFormat {
    // The recorded file and the sent attachment are named this, the time in milliseconds since
    // the epoch and ".m4a".
    QString namePrefix = QStringLiteral("voice-note-");
    // How often the input level is read while recording.
    std::chrono::milliseconds levelInterval{70};
    // The shown level, 0 to 1, from one reading in dBFS.
    std::function<double(double dbfs)> levelFromDbfs = recording::levelFromDbfs;
    // The level shown from the start of the recording until the first reading.
    double startLevel = 0;
};

} // namespace zelk
