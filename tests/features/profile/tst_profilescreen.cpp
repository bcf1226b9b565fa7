/*
 * Drives the profile screen's QML in a real window and judges it from two sides: the visible
 * items, found by object name, and the C++ controllers behind them. A test opens its own screen
 * through openProfile, which waits for the profile and its wall, then taps items and polls until
 * the screen has caught up. One app and one server serve the whole run, so what a test publishes
 * or leaves switched on is still there for the next. Warnings are gathered per test, and one that
 * appears fails the test during which it was raised.
 */
#include "features/chats/InboxScreenFixture.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "features/profile/ProfileController.h"
#include "features/profile/ProfileWall.h"
#include "platform/InMemoryAudioRecorder.h"
#include "platform/InMemoryClipboard.h"
#include "support/AwaitTask.h"
#include "support/GeneratedMedia.h"
#include "support/ServerTestClient.h"
#include "support/WarningLog.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The profile screen, offscreen, on the demo service signed in as "demo": one's own profile
// and another person's open without a QML warning, the pinned bar stays at the top once the
// header has scrolled away, the link copies itself, and the menu, the editor and the password
// form open. With ZELK_SCREENS_DIR set, they are also saved as PNG files in both themes.
class ProfileScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WarningLog> m_warnings;
    // Shared by all tests here, so a test must leave the user signed in and the theme light.
    std::unique_ptr<InboxScreenFixture> m_app;

    // An empty userId opens the profile of the signed-in user. The result is null when the QML
    // cannot be created, so callers check it first. A load that outlasts qWaitFor's default five
    // seconds only prints a warning, and the screen is returned all the same.
    std::unique_ptr<QQuickItem> openProfile(const QString& userId) {
        auto screen =
            m_app->create(u"features/profile/ProfileScreen.qml"_s, {{u"userId"_s, userId}});
        if (!screen)
            return screen;
        auto* profile = controller(screen.get());
        // The wall loads under its own flag, so hasProfile alone is not enough: tests read the
        // posts as soon as this returns.
        if (!QTest::qWaitFor(
                [profile] { return profile->hasProfile() && !profile->wall()->wallLoading(); }))
            qWarning("the profile did not load");
        return screen;
    }

    // The controller is a QObject descendant of the screen, so the pointer is good only while the
    // caller holds the screen. It is null if no descendant has that name and type.
    static ProfileController* controller(QQuickItem* screen) {
        return screen->findChild<ProfileController*>(u"profileController"_s);
    }

    // Walks the visual tree breadth first from the window's root, so it also reaches items shown
    // outside the screen's own item. isVisible takes hidden ancestors into account, but an item
    // merely scrolled out of view still counts. Of several items with one name the one nearest the
    // root wins; null means none is visible, which is how tests check that something is absent.
    QQuickItem* drawn(const QString& name) {
        QList<QQuickItem*> pending{m_app->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    }

    // The first picture relies on the light theme already being on, which is why the dark one is
    // switched off again at the end.
    void saveBothThemes(const QString& name) {
        m_app->saveScreen(name + u"-light.png"_s);
        m_app->setDark(true);
        m_app->saveScreen(name + u"-dark.png"_s);
        m_app->setDark(false);
    }

private slots:
    void initTestCase() {
        // The log comes before the fixture, so it is already there while the app starts.
        m_warnings = std::make_unique<WarningLog>();
        m_app = std::make_unique<InboxScreenFixture>();
        QVERIFY(m_app->start());
    }

    // Drops what start-up or the previous test left behind, so each test answers only for its own
    // warnings.
    void init() { m_warnings->clear(); }

    // Runs after the test's local screen has been destroyed, so warnings raised while the QML is
    // torn down count too.
    void cleanup() { QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text())); }

    void cleanupTestCase() {
        // The app goes first, while the log still exists for what it may say on the way out.
        m_app.reset();
        m_warnings.reset();
    }

    void ownProfileHasEditSignOutAndComposer() {
        auto screen = openProfile({});
        QVERIFY(screen);
        auto* profile = controller(screen.get());
        QVERIFY(profile->isOwnProfile());
        QTRY_VERIFY(drawn(u"wallComposer"_s));
        QVERIFY(drawn(u"heroEditButton"_s));
        // The label means "sign out". The check stops at the label, so the session stays open for
        // the tests that follow.
        QCOMPARE(drawn(u"heroSecondaryButton"_s)->property("text").toString(), u"Выйти"_s);
        saveBothThemes(u"profile-own"_s);

        m_app->tap(drawn(u"heroLink"_s));
        // The cast is unchecked and relies on the fixture supplying the in-memory clipboard. The
        // text is read right after the tap, so copying has to be immediate, while the notice may
        // take a moment to appear.
        auto& clipboard = static_cast<InMemoryClipboard&>(m_app->context().clipboard());
        QVERIFY(clipboard.text().startsWith(u"https://"_s));
        QTRY_VERIFY(drawn(u"floatingNotice"_s));
    }

    // The voice button records in place of the text field and publishes a voice post; nothing
    // else can be published meanwhile.
    void voiceButtonRecordsAVoicePost() {
        QTemporaryDir media;
        const QString tone = writeM4aTone(QDir(media.path()), u"tone.m4a"_s, 3);
        QVERIFY2(!tone.isEmpty(), "ffmpeg could not make the test media");
        auto screen = openProfile({});
        QVERIFY(screen);
        ProfileWall* wall = controller(screen.get())->wall();
        auto& microphones = static_cast<InMemoryAudioRecorders&>(m_app->context().audioRecorders());
        // Opening the profile has already created the wall's recorder, so last() is the one this
        // wall uses. It gets the bytes of a real audio file before recording starts, so that the
        // wall has genuine sound to upload.
        microphones.last()->recordedBytes = fileBytes(tone);
        // The wall may already hold posts, so the result is compared with this count: 4 before
        // means 5 after.
        const int before = wall->posts()->count();
        QTRY_VERIFY(drawn(u"wallVoiceButton"_s));
        QVERIFY(drawn(u"wallVoiceButton"_s)->isEnabled());

        m_app->tap(drawn(u"wallVoiceButton"_s));
        QTRY_VERIFY(wall->voice()->isRecording());
        QTRY_VERIFY(drawn(u"recordingWaveform"_s));
        // The text field gives way entirely, while the publish, file and video buttons stay
        // visible but disabled. The voice button remains the way to stop, which its tooltip now
        // says.
        QVERIFY(!drawn(u"wallComposerInput"_s));
        QVERIFY(!drawn(u"wallPublishButton"_s)->isEnabled());
        QVERIFY(!drawn(u"wallFileButton"_s)->isEnabled());
        QVERIFY(!drawn(u"wallVideoButton"_s)->isEnabled());
        QCOMPARE(drawn(u"wallVoiceButton"_s)->property("tooltip").toString(),
                 u"Остановить запись"_s);
        // The test plays the microphone here and sends one level reading before the pictures are
        // taken.
        emit microphones.last()->levelRead(-20);
        saveBothThemes(u"wall-recording"_s);

        // The second tap ends the recording and publishes it. The error is read only after
        // wallSending has dropped, when the outcome is known.
        m_app->tap(drawn(u"wallVoiceButton"_s));
        QTRY_COMPARE(wall->posts()->count(), before + 1);
        QTRY_VERIFY(!wall->wallSending());
        QCOMPARE(wall->wallError(), QString());
        // Row 0 holds the newest post, so this is the one just recorded.
        QCOMPARE(wall->posts()->messageAtRow(0).kind, u"audio"_s);
        QTRY_VERIFY(drawn(u"wallComposerInput"_s));
    }

    void othersProfilePinsTheBarWhenScrolled() {
        // Enough posts that the list scrolls past the header.
        ServerTestClient http(m_app->server().baseUrl());
        const TestUser anna = m_app->server().signIn(u"anna"_s, u"zelk-demo"_s);
        for (int i = 0; i < 6; ++i) {
            // The posts are dated 3 to 8 days back, one per day, so they all sort below the voice
            // post of 90 seconds ago and the picture sent now.
            const QString sentAt =
                QDateTime::currentDateTimeUtc().addDays(-3 - i).toString(Qt::ISODateWithMs);
            QCOMPARE(http.sendMessage(anna, u"wall_anna"_s, u"anna-post-%1"_s.arg(i),
                                      u"Заметка %1 о шрифтах и цвете"_s.arg(i),
                                      {{"sentAt", sentAt}})
                         .status,
                     201);
        }
        // Then a voice post, and a picture, the newest.
        ApiClient uploads(m_app->server().baseUrl());
        QTemporaryDir dir;
        const QString tone = writeM4aTone(QDir(dir.path()), u"voice.m4a"_s, 4);
        QVERIFY2(!tone.isEmpty(), "ffmpeg could not make the test media");
        const UploadedFile voice = awaitValue(MessagesApi(&uploads).uploadAttachment(
            fileBytes(tone), u"wall-voice-1.m4a"_s, u"audio/mp4"_s, anna.token));
        // The body of a media message is the uploaded file's JSON as compact text, and kind tells
        // how to read it. The length is added by hand and matches the four seconds of the tone.
        QJsonObject voicePayload = voice.toJson();
        voicePayload.insert("durationSec", 4);
        QCOMPARE(http.sendMessage(anna, u"wall_anna"_s, u"anna-voice"_s,
                                  QString::fromUtf8(
                                      QJsonDocument(voicePayload).toJson(QJsonDocument::Compact)),
                                  {{"sentAt", QDateTime::currentDateTimeUtc().addSecs(-90).toString(
                                                  Qt::ISODateWithMs)},
                                   {"kind", u"audio"_s}})
                     .status,
                 201);
        const UploadedFile picture = awaitValue(MessagesApi(&uploads).uploadAttachment(
            fileBytes(writePng(QDir(dir.path()), u"palette.png"_s, 480)), u"palette.png"_s,
            u"image/png"_s, anna.token));
        QJsonObject payload = picture.toJson();
        payload.insert("caption", u"Палитра недели"_s);
        QCOMPARE(http.sendMessage(
                         anna, u"wall_anna"_s, u"anna-picture"_s,
                         QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)),
                         {{"sentAt", ChatMessage::currentSentAt()}, {"kind", u"file"_s}})
                     .status,
                 201);
        // Opened only after all posts are on the server, so the first load brings them and the
        // test does not depend on live updates.
        auto screen = openProfile(u"anna"_s);
        QVERIFY(screen);
        auto* profile = controller(screen.get());
        QVERIFY(!profile->isOwnProfile());
        QVERIFY(!drawn(u"wallComposer"_s));
        QVERIFY(!drawn(u"heroEditButton"_s));
        QVERIFY(profile->wall()->posts()->count() > 0);
        QTRY_VERIFY(drawn(u"wallPostCard"_s));
        saveBothThemes(u"profile-other"_s);

        // findChild is used here instead of drawn because it returns the item whether or not it is
        // visible at the moment.
        auto* list = screen->findChild<QQuickItem*>(u"wallPosts"_s);
        auto* bar = screen->findChild<QQuickItem*>(u"profileMiniHeader"_s);
        QVERIFY(bar->y() > 100);
        // A list with a header may start at an origin other than zero, so the distance is counted
        // from originY: with an origin of -300, contentY becomes 340. Scrolled that far, the bar
        // must rest at exactly 0.
        list->setProperty("contentY", list->property("originY").toReal() + 640);
        QTRY_COMPARE(bar->y(), 0.0);
        QVERIFY(bar->property("pinned").toBool());
        saveBothThemes(u"profile-other-scrolled"_s);
    }

    void menuEditorAndPasswordFormOpen() {
        auto screen = openProfile({});
        QVERIFY(screen);
        m_app->tap(drawn(u"miniMenuButton"_s));
        // The entries are looked up and tapped only once the sheet reports itself open.
        QTRY_VERIFY(
            screen->findChild<QObject*>(u"profileMenuSheet"_s)->property("opened").toBool());
        QQuickItem* entry = drawn(u"menu_password"_s);
        QVERIFY(entry);
        QVERIFY(drawn(u"menu_edit"_s) && drawn(u"menu_theme"_s) && drawn(u"menu_logout"_s));
        m_app->tap(entry);
        QTRY_VERIFY(drawn(u"currentPasswordField"_s));
        QTRY_VERIFY(
            screen->findChild<QObject*>(u"changePasswordSheet"_s)->property("opened").toBool());
        saveBothThemes(u"profile-password"_s);
        // The key goes to the window, not to a particular item. The form has to be gone before the
        // next tap, which is meant for a button on the screen itself.
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!drawn(u"currentPasswordField"_s));

        m_app->tap(drawn(u"heroPrimaryButton"_s));
        // Either the editor or its name field being visible counts as open.
        QTRY_VERIFY(drawn(u"profileEditor"_s) || drawn(u"nameField"_s));
        saveBothThemes(u"profile-editor"_s);
    }
};

// A window needs a GUI application, which this macro creates. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ProfileScreenTest)
#include "tst_profilescreen.moc"
