/*
 * Builds both recorders over the same links and gives the video note one a live query of whether
 * voice is active.
 */
#include "features/chat/ChatRecorder.h"

#include "platform/AudioRecorder.h"

namespace zelk {

ChatRecorder::ChatRecorder(std::unique_ptr<AudioRecorder> microphone, Camera& camera,
                           const RecordingLinks& links, QObject* parent)
    : QObject(parent)
    , m_voice(std::move(microphone), links)
    , m_videoNote(camera, links, [this] { return m_voice.isActive(); }) {}

} // namespace zelk
