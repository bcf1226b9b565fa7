#pragma once

#include "features/chat/RecordingLinks.h"
#include "features/chat/VideoNoteRecorder.h"
#include "features/chat/VoiceNoteRecorder.h"
#include "zelkcore.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

namespace zelk {

class AudioRecorder;
class Camera;

// What the conversation records itself: voice messages (`voice`) and video notes
// (`videoNote`). A video note does not start while a voice recording is prepared or runs.
class ZELKCORE_EXPORT ChatRecorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(zelk::VoiceNoteRecorder* voice READ voice CONSTANT)
    Q_PROPERTY(zelk::VideoNoteRecorder* videoNote READ videoNote CONSTANT)

public:
    ChatRecorder(std::unique_ptr<AudioRecorder> microphone, Camera& camera,
                 const RecordingLinks& links, QObject* parent = nullptr);

    VoiceNoteRecorder* voice() { return &m_voice; }
    VideoNoteRecorder* videoNote() { return &m_videoNote; }

private:
    VoiceNoteRecorder m_voice;
    VideoNoteRecorder m_videoNote;
};

} // namespace zelk
