/*
 * Runs one voice recording at a time on an AudioRecorder and hands the finished file to the links
 * for sending. The toggle starts startRecording or stopAndSend as detached coroutines, and cancel
 * starts finishDiscarding. The preparing and recording flags change only in setState,
 * m_isFinishing blocks a new start while the recorder winds down, and m_attempt tells a waiting
 * start that it was cancelled. Because the object can be destroyed during a co_await, the
 * coroutines check a QPointer to it before touching members again.
 */
#include "features/chat/VoiceNoteRecorder.h"

#include "core/StartDetached.h"
#include "core/TaskDeadline.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/RecordingFiles.h"
#include "features/chat/RecordingRules.h"
#include "platform/AudioRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <stdexcept>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {
const QString audioKind = u"audio"_s;
const QString audioMimeType = u"audio/mp4"_s;
} // namespace

VoiceNoteRecorder::VoiceNoteRecorder(std::unique_ptr<AudioRecorder> recorder, RecordingLinks links,
                                     VoiceNoteFormat format, QObject* parent)
    : QObject(parent)
    , m_recorder(std::move(recorder))
    , m_links(std::move(links))
    , m_format(std::move(format)) {
    m_recorder->setLevelInterval(m_format.levelInterval);
    m_labelTicker.setInterval(std::chrono::seconds(1));
    connect(&m_labelTicker, &QTimer::timeout, this, &VoiceNoteRecorder::recordingLabelChanged);
}

VoiceNoteRecorder::~VoiceNoteRecorder() {
    unsubscribeLevels();
    const bool unfinished = isActive();
    // Releasing the recorder ends its recording; what it wrote is of no use to anyone.
    m_recorder.reset();
    if (unfinished)
        recording::deleteLocalDraft(m_recordingPath);
}

void VoiceNoteRecorder::setTimeLimits(std::chrono::milliseconds stop,
                                      std::chrono::milliseconds cancel) {
    m_stopLimit = stop;
    m_cancelLimit = cancel;
}

QString VoiceNoteRecorder::voiceNoteName() const {
    // arg() applies to the literal alone, so a percent sign in the prefix is left as it is. At
    // 1700000000000 ms the default prefix gives "voice-note-1700000000000.m4a".
    return m_format.namePrefix + u"%1.m4a"_s.arg(m_links.now().toMSecsSinceEpoch());
}

QString VoiceNoteRecorder::recordingLabel() const {
    return recording::recordingLabel(m_isPreparingRecording, m_recordingStartedAt, m_links.now());
}

void VoiceNoteRecorder::toggleAudioRecording() {
    // A recorder still finishing the last recording takes no new one.
    if (m_links.session().authToken.isEmpty() || m_isPreparingRecording || m_isFinishing)
        return;
    if (m_isRecording)
        startDetached(stopAndSend(), u"Voice message send"_s);
    else
        startDetached(startRecording(), u"Voice recording start"_s);
}

QCoro::Task<> VoiceNoteRecorder::startRecording() {
    QPointer self = this;
    // Each start takes its own number. If this start gets 1 and a cancel raises m_attempt to 2,
    // the checks after the waits see 1 against 2 and leave the state alone.
    const quint64 attempt = ++m_attempt;
    m_links.setErrorText({});
    // Set before the first wait, so a second press during the permission question is ignored by
    // the toggle.
    setState(true, false, std::nullopt);
    setRecordingLevel(0);

    auto asking = m_recorder->hasPermission();
    const bool permitted = co_await std::move(asking);
    if (!self || attempt != m_attempt)
        co_return;
    if (!permitted) {
        setState(false, false, std::nullopt);
        m_links.setErrorText(u"Нет доступа к микрофону"_s);
        co_return;
    }

    try {
        m_recordingPath = QDir(m_links.temporaryFolder).filePath(voiceNoteName());
        auto starting = m_recorder->start(m_recordingPath);
        co_await std::move(starting);
        if (!self)
            co_return;
        if (attempt != m_attempt) {
            // Cancelled while the recorder started: what it has begun is discarded too.
            startDetached(finishDiscarding(), u"Voice recording discard"_s);
            co_return;
        }
        // Drops the connection of an earlier recording, so one reading never reaches readLevel
        // twice.
        unsubscribeLevels();
        m_amplitudeSubscription = connect(m_recorder.get(), &AudioRecorder::levelRead, this,
                                          &VoiceNoteRecorder::readLevel);
    } catch (...) {
        // After a cancel the state is already idle, so a late failure of the start is not shown.
        if (!self || attempt != m_attempt)
            co_return;
        setState(false, false, std::nullopt);
        setRecordingLevel(0);
        m_links.setErrorText(
            failureLine(u"Не удалось начать запись: "_s, std::current_exception()));
        co_return;
    }
    // The start time is taken only now, so the wait for permission and for the recorder does not
    // count as recorded time.
    setState(false, true, m_links.now());
    setRecordingLevel(m_format.startLevel);
    m_labelTicker.start();
}

QCoro::Task<> VoiceNoteRecorder::stopAndSend() {
    QPointer self = this;
    // Copied first, because setState below clears the start time that the duration needs.
    const std::optional<QDateTime> started = m_recordingStartedAt;
    unsubscribeLevels();
    setState(false, false, std::nullopt);
    setRecordingLevel(0);

    m_isFinishing = true;
    auto stopping = stopAudioRecorderSafely();
    const std::optional<QString> path = co_await std::move(stopping);
    if (!self)
        co_return;
    // Cleared before the upload, so a new recording can start while this one is still being sent.
    m_isFinishing = false;
    // On a failed stop the helper has already set the error text, so nothing is added here.
    if (!path || path->isEmpty())
        co_return;
    try {
        if (!QFileInfo::exists(*path))
            co_return;
        // The name is made anew at this moment, so the attachment's name carries a later time than
        // the file on disk.
        RecordedAttachment voiceNote{
            .bytes = recording::readRecordedFile(*path),
            .durationSec = recording::voiceNoteDuration(started, m_links.now()),
            .fileName = voiceNoteName(),
            .kind = audioKind,
            .path = *path,
            .mimeType = audioMimeType,
        };
        // The recorded file stays in the temporary folder: the sent message shows it.
        auto sending = m_links.sendAttachment(std::move(voiceNote), m_links.session());
        co_await std::move(sending);
    } catch (...) {
        if (self)
            m_links.setErrorText(
                failureLine(u"Не удалось отправить голосовое: "_s, std::current_exception()));
    }
}

// Returns the recorder's path, or nullopt once stopping has failed or run out of time. In that
// case it also tries to cancel the recorder and then shows the failure of the stop. By default the
// limits are 4000 ms for the stop and 2000 ms for the cancel.
QCoro::Task<std::optional<QString>> VoiceNoteRecorder::stopAudioRecorderSafely() {
    QPointer self = this;
    // Kept outside the handler because C++ allows no co_await inside a catch block, and the cancel
    // below has to be awaited.
    std::exception_ptr failure;
    try {
        auto stop = m_recorder->stop();
        auto stopping = awaitWithin(std::move(stop), m_stopLimit);
        const std::optional<QString> path = co_await std::move(stopping);
        if (path)
            co_return path;
        failure = std::make_exception_ptr(std::runtime_error("timeout"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    // An error from this cancel is swallowed, so the user reads why the stop failed and not what
    // followed it.
    try {
        auto cancel = m_recorder->cancel();
        auto cancelling = awaitWithin(std::move(cancel), m_cancelLimit);
        co_await std::move(cancelling);
    } catch (...) {
    }
    if (self)
        m_links.setErrorText(failureLine(u"Не удалось завершить запись: "_s, failure));
    co_return std::nullopt;
}

void VoiceNoteRecorder::cancelAudioRecording() {
    // Once stopAndSend has begun, both flags are false, so a cancel no longer affects that voice
    // note.
    if (!isActive())
        return;
    // Makes a start that is still waiting stale before the recorder is told to cancel.
    ++m_attempt;
    unsubscribeLevels();
    setState(false, false, std::nullopt);
    setRecordingLevel(0);
    startDetached(finishDiscarding(), u"Voice recording discard"_s);
}

QCoro::Task<> VoiceNoteRecorder::finishDiscarding() {
    QPointer self = this;
    // Keeps the toggle from starting a recording on a recorder that is still cancelling.
    m_isFinishing = true;
    auto discarding = discardAudioRecorderSafely();
    co_await std::move(discarding);
    if (self)
        m_isFinishing = false;
}

// Tries cancel first and is done if that finishes in time. If it throws or runs out of time, the
// recorder is stopped instead and the file it reports is deleted. Errors are swallowed, since the
// user has already given up the recording.
QCoro::Task<> VoiceNoteRecorder::discardAudioRecorderSafely() {
    QPointer self = this;
    try {
        auto cancel = m_recorder->cancel();
        auto cancelling = awaitWithin(std::move(cancel), m_cancelLimit);
        if (co_await std::move(cancelling))
            co_return;
    } catch (...) {
    }
    if (!self)
        co_return;
    try {
        auto stop = m_recorder->stop();
        auto stopping = awaitWithin(std::move(stop), m_cancelLimit);
        const std::optional<QString> path = co_await std::move(stopping);
        if (path)
            recording::deleteLocalDraft(*path);
    } catch (...) {
    }
}

void VoiceNoteRecorder::readLevel(double dbfs) {
    // A reading that arrives before the state is recording, or after it has ended, must not move
    // the level.
    if (!m_isRecording)
        return;
    setRecordingLevel(m_format.levelFromDbfs(dbfs));
    // The label depends on the clock, so it is refreshed even when the level stays the same.
    emit recordingLabelChanged();
}

void VoiceNoteRecorder::setState(bool preparing, bool recording,
                                 std::optional<QDateTime> startedAt) {
    // Stands before the early return, so the ticker is stopped even when no field changes.
    if (!recording)
        m_labelTicker.stop();
    if (m_isPreparingRecording == preparing && m_isRecording == recording &&
        m_recordingStartedAt == startedAt)
        return;
    // All three fields are set before the signals go out, so a slot reads a consistent state.
    m_isPreparingRecording = preparing;
    m_isRecording = recording;
    m_recordingStartedAt = std::move(startedAt);
    emit stateChanged();
    emit recordingLabelChanged();
}

void VoiceNoteRecorder::setRecordingLevel(double level) {
    if (m_recordingLevel == level)
        return;
    m_recordingLevel = level;
    emit recordingLevelChanged();
}

void VoiceNoteRecorder::unsubscribeLevels() {
    disconnect(m_amplitudeSubscription);
    m_amplitudeSubscription = {};
}

} // namespace zelk
