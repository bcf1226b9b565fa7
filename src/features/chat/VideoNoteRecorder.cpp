/*
 * Takes a video note from button press to sent attachment in three coroutines, start,
 * stopInlineVideoNote and send, which hand over through members: the camera session passes from
 * start to stop, the draft from stop to send. They run detached, so each catches its own failures
 * and shows them as the conversation's error text, and each checks after a wait that the recorder
 * still exists before touching it. The preparing, recording, stopping and sending flags keep the
 * steps from overlapping. A release during preparation is remembered and acted on once recording
 * has begun.
 */
#include "features/chat/VideoNoteRecorder.h"

#include "core/StartDetached.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/RecordingFiles.h"
#include "features/chat/RecordingRules.h"
#include "features/chat/VideoNoteDraft.h"
#include "platform/MediaCaptureFailure.h"

#include <algorithm>
#include <chrono>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {
const QString videoNoteKind = u"video_note"_s;
// The draft's length as sent when the file reports none of its own.
constexpr int longestDraftSeconds = 120;

qint64 nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

CameraDescription frontOrFirst(const QList<CameraDescription>& cameras) {
    // The list must not be empty, as `first` is the fallback; start checks this beforehand.
    const auto front = std::find_if(cameras.begin(), cameras.end(),
                                    [](const CameraDescription& c) { return c.facesUser; });
    return front != cameras.end() ? *front : cameras.first();
}
} // namespace

VideoNoteRecorder::VideoNoteRecorder(Camera& camera, RecordingLinks links, Blocked blocked,
                                     QObject* parent)
    : QObject(parent)
    , m_camera(camera)
    , m_links(std::move(links))
    , m_blocked(std::move(blocked)) {
    m_videoNoteTicker.setInterval(std::chrono::seconds(1));
    connect(&m_videoNoteTicker, &QTimer::timeout, this, &VideoNoteRecorder::tick);
    // The panel's title, subtitle and visibility are derived from what these three signals
    // announce, so each of them also announces the panel.
    connect(this, &VideoNoteRecorder::stateChanged, this, &VideoNoteRecorder::panelChanged);
    connect(this, &VideoNoteRecorder::draftChanged, this, &VideoNoteRecorder::panelChanged);
    connect(this, &VideoNoteRecorder::videoNoteSecondsChanged, this,
            &VideoNoteRecorder::panelChanged);
}

VideoNoteRecorder::~VideoNoteRecorder() {
    // The camera session deletes a recording it did not finish when it goes.
    m_videoNoteTicker.stop();
    m_videoNoteCamera.reset();
}

QUrl VideoNoteRecorder::draftUrl() const {
    return m_videoNoteDraft ? QUrl::fromLocalFile(m_videoNoteDraft->path) : QUrl();
}

bool VideoNoteRecorder::isCameraInitialized() const {
    return m_videoNoteCamera && m_videoNoteCamera->isInitialized();
}

QString VideoNoteRecorder::panelTitle() const {
    if (hasDraft())
        return u"Видео готово"_s;
    return m_isPreparingVideoNote ? u"Подготовка камеры..."_s : u"Идёт запись"_s;
}

QString VideoNoteRecorder::panelSubtitle() const {
    if (hasDraft())
        return u"Проверьте кружок перед отправкой"_s;
    return recording::videoNoteClock(m_videoNoteSeconds) + u" · отпустите, чтобы завершить"_s;
}

void VideoNoteRecorder::recordVideoNote() {
    m_links.setErrorText(u"Удерживайте кнопку видео, чтобы записать кружок."_s);
}

void VideoNoteRecorder::startInlineVideoNote() {
    if (m_links.session().authToken.isEmpty() || m_links.isSending() || m_isSendingVideoNote ||
        m_blocked() || isBusy())
        return;
    // The coroutine runs up to its first wait before this returns, so the preparing flag is
    // already set when another press is checked above.
    startDetached(start(), u"Video note start"_s);
}

QCoro::Task<> VideoNoteRecorder::start() {
    QPointer self = this;
    discardVideoNoteDraft();
    m_videoNoteStopRequested = false;
    setFlags(true, false);
    m_links.setErrorText({});
    try {
        // Kept for later recordings once listed; a listing that throws leaves it unset, and the
        // next press asks again.
        if (!m_availableCameras) {
            auto listing = m_camera.availableCameras();
            QList<CameraDescription> cameras = co_await std::move(listing);
            if (!self)
                co_return;
            m_availableCameras = std::move(cameras);
        }
        if (m_availableCameras->isEmpty())
            throw MediaCaptureFailure(u"camera_not_available"_s);

        m_videoNoteCamera = m_camera.open(frontOrFirst(*m_availableCameras), CameraPreset::Medium,
                                          /*withSound=*/true);
        CameraSession* camera = m_videoNoteCamera.get();
        connect(camera, &CameraSession::initializedChanged, this,
                &VideoNoteRecorder::cameraChanged);
        connect(camera, &CameraSession::failed, this, [this] {
            // A camera that breaks down mid-recording ends it; the stop says what happened.
            if (m_isRecordingVideoNote)
                startDetached(stopInlineVideoNote(), u"Video note stop"_s);
        });
        if (m_livePicture)
            camera->setVideoOutput(m_livePicture);
        emit cameraChanged();

        auto initializing = camera->initialize();
        co_await std::move(initializing);
        if (!self)
            co_return;
        auto preparing = camera->prepareForVideoRecording();
        co_await std::move(preparing);
        if (!self)
            co_return;
        auto starting = camera->startVideoRecording();
        co_await std::move(starting);
        if (!self)
            co_return;
    } catch (...) {
        // A wait can also end in an exception after the recorder is gone, hence the same check
        // here.
        if (!self)
            co_return;
        disposeVideoNoteCamera();
        m_videoNoteStopRequested = false;
        setFlags(false, false);
        m_links.setErrorText(
            failureLine(u"Не удалось начать запись видео: "_s, std::current_exception()));
        co_return;
    }
    // The clock starts only after the recording has begun, so preparation time is not counted.
    m_videoNoteStartedAt = m_links.now();
    setVideoNoteSeconds(0);
    setFlags(false, true);
    m_videoNoteTicker.start();
    // The button was released during preparation. The recording flag must already be set here,
    // since the stop returns at once without it.
    if (m_videoNoteStopRequested)
        startDetached(stopInlineVideoNote(), u"Video note stop"_s);
}

void VideoNoteRecorder::endInlineVideoNote() {
    endPress();
}

void VideoNoteRecorder::cancelInlineVideoNoteGesture() {
    endPress();
}

void VideoNoteRecorder::endPress() {
    // There is nothing to stop yet, so the release is only noted; start reads the note after the
    // recording has begun.
    if (m_isPreparingVideoNote)
        m_videoNoteStopRequested = true;
    else
        startDetached(stopInlineVideoNote(), u"Video note stop"_s);
}

QCoro::Task<> VideoNoteRecorder::stopInlineVideoNote() {
    if (!m_videoNoteCamera || !m_isRecordingVideoNote || m_isStopping)
        co_return;
    QPointer self = this;
    // The recording flag stays set until the draft is ready, so isBusy refuses a new press while
    // this runs.
    m_isStopping = true;
    m_videoNoteTicker.stop();
    RecordedFile draft;
    try {
        auto stopping = m_videoNoteCamera->stopVideoRecording();
        const RecordedFile recorded = co_await std::move(stopping);
        // With the recorder gone no one would own the file, so it is deleted here; the same goes
        // for the finished draft below.
        if (!self) {
            recording::deleteLocalDraft(recorded.path);
            co_return;
        }
        auto persisting = recording::persistVideoNoteDraft(recorded, m_links.temporaryFolder,
                                                           nowMicros(), m_links.guessMimeType);
        draft = co_await std::move(persisting);
        if (!self) {
            recording::deleteLocalDraft(draft.path);
            co_return;
        }
        disposeVideoNoteCamera();
    } catch (...) {
        if (!self)
            co_return;
        m_isStopping = false;
        disposeVideoNoteCamera();
        m_videoNoteStopRequested = false;
        m_videoNoteStartedAt.reset();
        setFlags(false, false);
        m_links.setErrorText(
            failureLine(u"Не удалось завершить запись видео: "_s, std::current_exception()));
        co_return;
    }
    // The flags are cleared before the draft is set, so listeners of draftChanged find the
    // recorder idle.
    m_isStopping = false;
    m_videoNoteStopRequested = false;
    m_videoNoteStartedAt.reset();
    setFlags(false, false);
    setVideoNoteDraft(draft);
}

void VideoNoteRecorder::setVideoNoteDraft(const RecordedFile& draft) {
    m_videoNoteDraft = draft;
    // The last ticked second becomes the draft's length: 45 stays 45, 130 becomes 120. The send
    // falls back on it when the file reports no length.
    setVideoNoteSeconds(std::clamp(m_videoNoteSeconds, 0, longestDraftSeconds));
    emit draftChanged();
}

void VideoNoteRecorder::disposeVideoNoteCamera() {
    m_videoNoteTicker.stop();
    // Without a session nothing changes, so no signal is sent; otherwise the signal follows the
    // reset, and readers see the camera as not initialised.
    if (!m_videoNoteCamera)
        return;
    m_videoNoteCamera.reset();
    emit cameraChanged();
}

void VideoNoteRecorder::discardVideoNoteDraft() {
    // The running send still needs the file. It calls dropDraft directly when done, because this
    // guard would refuse while its flag is set.
    if (m_isSendingVideoNote)
        return;
    dropDraft();
}

void VideoNoteRecorder::dropDraft() {
    if (m_videoNoteDraft)
        recording::deleteLocalDraft(m_videoNoteDraft->path);
    const bool hadDraft = m_videoNoteDraft.has_value();
    m_videoNoteDraft.reset();
    setVideoNoteSeconds(0);
    if (hadDraft)
        emit draftChanged();
}

void VideoNoteRecorder::sendVideoNoteDraft() {
    const Session session = m_links.session();
    if (session.authToken.isEmpty() || !m_videoNoteDraft || m_isSendingVideoNote)
        return;
    startDetached(send(*m_videoNoteDraft, session), u"Video note send"_s);
}

QCoro::Task<> VideoNoteRecorder::send(RecordedFile draft, Session session) {
    QPointer self = this;
    setSending(true);
    m_links.setErrorText({});
    try {
        const QString type =
            draft.mimeType.isEmpty() ? m_links.guessMimeType(draft.name) : draft.mimeType;
        auto optimizing = m_links.prepareVideoForUpload(draft.name, type, draft.path);
        RecordedAttachment note = co_await std::move(optimizing);
        if (!self)
            co_return;
        note.kind = videoNoteKind;
        // For a note ticked to 7 seconds whose file reports 0, 7 is sent.
        if (note.durationSec <= 0)
            note.durationSec = m_videoNoteSeconds;
        auto sending = m_links.sendAttachment(std::move(note), session);
        co_await std::move(sending);
        if (!self)
            co_return;
        // A failed upload is the message's own notice; the draft goes either way.
        dropDraft();
    } catch (...) {
        if (!self)
            co_return;
        // The draft is kept on this path, so the user can send it again.
        m_links.setErrorText(
            failureLine(u"Не удалось отправить видео: "_s, std::current_exception()));
    }
    setSending(false);
}

void VideoNoteRecorder::showLivePicture(QObject* output) {
    // Held by a QPointer, so an output destroyed in the meantime reads as null and start gives the
    // next camera none.
    m_livePicture = output;
    if (m_videoNoteCamera)
        m_videoNoteCamera->setVideoOutput(output);
}

void VideoNoteRecorder::tick() {
    // Computed from the start time rather than counted up, so late ticks do not add up to an
    // error.
    if (m_isRecordingVideoNote && m_videoNoteStartedAt)
        setVideoNoteSeconds(int(m_videoNoteStartedAt->secsTo(m_links.now())));
}

void VideoNoteRecorder::setFlags(bool preparing, bool recording) {
    if (m_isPreparingVideoNote == preparing && m_isRecordingVideoNote == recording)
        return;
    // Both flags change before the one signal, so a listener does not see a mixed state.
    m_isPreparingVideoNote = preparing;
    m_isRecordingVideoNote = recording;
    emit stateChanged();
}

void VideoNoteRecorder::setSending(bool sending) {
    if (m_isSendingVideoNote == sending)
        return;
    m_isSendingVideoNote = sending;
    emit stateChanged();
}

void VideoNoteRecorder::setVideoNoteSeconds(int seconds) {
    if (m_videoNoteSeconds == seconds)
        return;
    m_videoNoteSeconds = seconds;
    emit videoNoteSecondsChanged();
}

} // namespace zelk
