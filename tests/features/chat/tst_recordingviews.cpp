/*
 * Puts the QML views for recording into real windows and compares what they show with the state of
 * the recorders behind them. Recorders run over an in-memory microphone or camera and a fixture
 * whose clock the test moves by hand, so a change goes from the device or the clock through the
 * recorder to the view's properties. Input goes the other way, as mouse events sent to the window.
 * One AppContext is made current before the first test and is kept for the whole run.
 */
#include "core/AppContext.h"
#include "features/chat/RecordingFixture.h"
#include "features/chat/VideoNoteRecorder.h"
#include "features/chat/VoiceNoteRecorder.h"
#include "platform/InMemoryAudioRecorder.h"
#include "platform/InMemoryCamera.h"
#include "support/GeneratedMedia.h"
#include "support/InMemoryPlatform.h"
#include "support/RoundPixels.h"
#include "support/WarningLog.h"
#include "theme/AppTheme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// A window holding one view of the module, made with its properties already given.
struct ViewWindow {
    // Members are destroyed in reverse order: the view goes first, then the window it is shown in,
    // then the engine that made it. Keep the engine first and the view last.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;

    // Compiles a one-line QML document for the named type and creates it with the given properties
    // already set, so required properties are satisfied and bindings do not first run without
    // them. A type that does not compile, or is no Quick item, ends the program with the
    // component's error, since the helpers below cannot work without a view.
    ViewWindow(const QString& type, const QVariantMap& properties) {
        // The module lies in the program's resources; without this path "import Zelk" would not
        // resolve.
        engine.addImportPath(u"qrc:/"_s);
        QQmlComponent component(&engine);
        component.setData(u"import Zelk\n%1 {}"_s.arg(type).toUtf8(), QUrl());
        if (component.isError())
            qFatal("%s", qPrintable(component.errorString()));
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!view)
            qFatal("%s", qPrintable(component.errorString()));
        window.resize(480, 200);
        view->setParentItem(window.contentItem());
        // A view with a width of its own keeps it; one that expects its parent to size it gets the
        // window's 480. Width comes before height because an implicit height may depend on it, as
        // with wrapped text.
        if (view->implicitWidth() <= 0)
            view->setWidth(window.width());
        view->setHeight(view->implicitHeight());
        window.show();
    }

    // Searches all descendants by objectName and gives null for an unknown name. text, shown and
    // click use the result directly, so the name has to exist in the view.
    QQuickItem* find(const QString& name) const { return view->findChild<QQuickItem*>(name); }
    QString text(const QString& name) const { return find(name)->property("text").toString(); }
    // isVisible takes the parents into account: an item inside a hidden parent counts as not
    // shown.
    bool shown(const QString& name) const { return find(name)->isVisible(); }

    // Sends a real mouse event to the middle of the item, in window coordinates, so the press
    // passes through normal delivery and an item lying on top would receive it instead.
    void click(const QString& name) {
        QQuickItem* target = find(name);
        const QPointF centre =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Gives a point 10 pixels in from the view's top left corner, not its middle; the view must be
    // larger than that both ways for a press to hit it.
    QPoint centre() const { return view->mapToScene(QPointF(10, 10)).toPoint(); }
};
} // namespace

// The recording row and the video-note panel follow their recordings and print no warning;
// the composer's video button tells a tap from a hold.
class RecordingViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_context = std::make_unique<zelk::AppContext>(zelk::test::inMemoryPlatform(QUrl()));
        zelk::AppContext::setCurrent(m_context.get());
    }

    void recordingRow() {
        // Made before the fixture and the view, so warnings printed while they are created are
        // caught too.
        zelk::test::WarningLog warnings;
        zelk::test::RecordingFixture fixture;
        auto microphone = std::make_unique<zelk::InMemoryAudioRecorder>();
        // The pointer is taken before the recorder receives ownership, as the test still has to
        // send levels through the microphone.
        zelk::InMemoryAudioRecorder* levels = microphone.get();
        zelk::VoiceNoteRecorder voice(std::move(microphone), fixture.links());
        voice.toggleAudioRecording();
        QTRY_VERIFY(voice.isRecording());

        ViewWindow row(u"RecordingRow"_s, {{u"voice"_s, QVariant::fromValue(&voice)}});
        QVERIFY(QTest::qWaitForWindowExposed(&row.window));
        QCOMPARE(row.text(u"recordingLabel"_s), u"Идёт запись • 0s"_s);
        fixture.now = fixture.now.addSecs(3);
        // The label is compared right after the signal, without waiting, so a level reading must
        // refresh the elapsed time as well as the waveform. Here -12 gives a level of 0.75.
        emit levels->levelRead(-12);
        QCOMPARE(row.text(u"recordingLabel"_s), u"Идёт запись • 3s"_s);
        QCOMPARE(row.find(u"recordingWaveform"_s)->property("level").toDouble(), 0.75);

        row.click(u"cancelRecordingButton"_s);
        QVERIFY(!voice.isActive());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    void videoNotePanel() {
        zelk::test::WarningLog warnings;
        zelk::test::RecordingFixture fixture;
        QTemporaryDir cameraFolder;
        zelk::InMemoryCamera camera;
        camera.cameras = {{u"front"_s, u"Front"_s, true}};
        camera.recordedPath = cameraFolder.filePath(u"clip.mp4"_s);
        // The draft is really played further down, so the camera must deliver a valid MP4. It is
        // generated as take.mp4, apart from clip.mp4, the path the camera records to.
        const QString clip = zelk::test::writeMp4(QDir(cameraFolder.path()), u"take.mp4"_s);
        QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the test media");
        camera.recordedBytes = zelk::test::fileBytes(clip);
        // Without a delay the preparing state could be over before its title and veil are read.
        camera.initializeStep.delay = 100ms;
        zelk::VideoNoteRecorder notes(camera, fixture.links(), [] { return false; });
        ViewWindow panel(u"InlineVideoNotePanel"_s, {{u"notes"_s, QVariant::fromValue(&notes)}});
        QVERIFY(QTest::qWaitForWindowExposed(&panel.window));

        notes.startInlineVideoNote();
        QCOMPARE(panel.text(u"videoNoteTitle"_s), u"Подготовка камеры..."_s);
        QVERIFY(panel.shown(u"preparingVeil"_s));
        QTRY_VERIFY(notes.isRecordingVideoNote());
        QCOMPARE(panel.text(u"videoNoteTitle"_s), u"Идёт запись"_s);
        // The clock stays at 0:00 because the fixture's time is not moved in this test.
        QCOMPARE(panel.text(u"videoNoteSubtitle"_s), u"0:00 · отпустите, чтобы завершить"_s);
        QVERIFY(!panel.shown(u"preparingVeil"_s));
        QVERIFY(!panel.shown(u"sendVideoNote"_s));

        notes.endInlineVideoNote();
        QTRY_VERIFY(notes.hasDraft());
        QCOMPARE(panel.text(u"videoNoteTitle"_s), u"Видео готово"_s);
        QCOMPARE(panel.text(u"videoNoteSubtitle"_s), u"Проверьте кружок перед отправкой"_s);
        QVERIFY(panel.shown(u"sendVideoNote"_s) && panel.shown(u"retakeVideoNote"_s));
        // The draft loops in the circle.
        QVERIFY(panel.shown(u"draftPicture"_s));
        // find would return Quick items only, and a media player is not one, so the lookup is by
        // QObject. Playback starts asynchronously, hence the polling; in Qt Multimedia's numbering
        // 1 is playing and -1 loops without end.
        QObject* player = panel.view->findChild<QObject*>(u"draftPlayer"_s);
        QTRY_COMPARE(player->property("playbackState").toInt(), 1);
        QCOMPARE(player->property("loops").toInt(), -1);

        panel.click(u"deleteVideoNote"_s);
        QVERIFY(!notes.hasDraft());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    // Before any recording the panel's circle is the placeholder, round on the panel's surface
    // and inside its ring, as the software renderer draws it.
    void videoNotePanelCircleIsRound() {
        zelk::test::RecordingFixture fixture;
        zelk::InMemoryCamera camera;
        zelk::VideoNoteRecorder notes(camera, fixture.links(), [] { return false; });
        ViewWindow panel(u"InlineVideoNotePanel"_s, {{u"notes"_s, QVariant::fromValue(&notes)}});
        QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
        QQuickItem* ring = panel.find(u"videoNoteRing"_s);
        const QPointF middle = ring->mapToScene(QPointF(ring->width() / 2, ring->height() / 2));
        const zelk::ZelkThemeColors colors = m_context->appTheme()->colors();
        const QColor surface = colors.surface;
        const QColor placeholder = colors.mediaPlaceholder;
        // Gives the window time to draw a settled frame before the picture is taken.
        QTest::qWait(50);
        const QImage shot = panel.window.grabWindow();
        // The square is 136 wide and centred on the ring, so it encloses a circle of radius 68.
        const QString fault = zelk::test::roundFault(
            shot, QRectF(middle.x() - 68, middle.y() - 68, 136, 136), placeholder, surface);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The ring's track crosses the diagonal at 70 from the middle.
        const QPoint track = (middle + QPointF(49.5, -49.5)).toPoint();
        // 49.5 to the right and 49.5 up is a distance of 49.5 * √2, about 70, just outside the
        // circle's 68. A pixel there within 4 of the surface colour would mean that no ring was
        // drawn. Window coordinates serve as image coordinates, which needs a device pixel ratio
        // of 1.
        QVERIFY(!zelk::test::nearColour(shot.pixelColor(track), surface, 4));
    }

    // The video button: a short press is a tap and nothing else; a hold starts, its release
    // ends.
    void videoButtonTellsTapFromHold() {
        ViewWindow button(u"ComposerActionButton"_s, {{u"hasPressActions"_s, true}});
        QVERIFY(QTest::qWaitForWindowExposed(&button.window));
        // The signals belong to a QML type with no C++ class to point into, so the spies name them
        // as strings.
        QSignalSpy tapped(button.view.get(), SIGNAL(tapped()));
        QSignalSpy started(button.view.get(), SIGNAL(pressStarted()));
        QSignalSpy ended(button.view.get(), SIGNAL(pressEnded()));

        QTest::mouseClick(&button.window, Qt::LeftButton, {}, button.centre());
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(started.size(), 0);

        QTest::mousePress(&button.window, Qt::LeftButton, {}, button.centre());
        // The button stays down while the loop polls, until the press has lasted long enough to
        // count as a hold.
        QTRY_COMPARE(started.size(), 1);
        QCOMPARE(ended.size(), 0);
        QTest::mouseRelease(&button.window, Qt::LeftButton, {}, button.centre());
        QCOMPARE(ended.size(), 1);
        // Still the one tap from the first click: releasing a hold must not be reported as a tap
        // too.
        QCOMPARE(tapped.size(), 1);
    }

private:
    std::unique_ptr<zelk::AppContext> m_context;
};

// Windows and items need a GUI application, which the guiless variant does not create.
QTEST_MAIN(RecordingViewsTest)
#include "tst_recordingviews.moc"
