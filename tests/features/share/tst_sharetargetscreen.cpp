/*
 * Fills the app's pending share, opens the share screen and follows what becomes of it in the
 * router, in the pending share and in the server's history. The share is set before the screen is
 * created, as when the app is opened with something to send. Success uses the share up and leads
 * to the chat, whereas a failure or a missing session keeps it. Each test has an app of its own,
 * since one of them signs out and another adds messages.
 */
#include "features/chats/InboxScreenFixture.h"

#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "features/share/ShareTargetController.h"
#include "share/PendingShareController.h"
#include "support/AwaitTask.h"
#include "support/GeneratedMedia.h"
#include "support/ServerTestClient.h"
#include "support/WarningLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

// The share screen in the app's window against the demo service: the pending share goes to
// the conversation chosen from the searched list, once, with the comment as caption.
class ShareTargetScreenTest : public QObject {
    Q_OBJECT

    std::optional<test::InboxScreenFixture> m_app;
    std::optional<test::WarningLog> m_warnings;
    // Shared by all tests in the class, so it outlives each app that reads files from it.
    QTemporaryDir m_files;

    // Both helpers reach into the current test's app, so the references must not be kept past
    // cleanup.
    PendingShareController& pending() { return *m_app->context().pendingShareProvider(); }
    AppRouter& router() { return *m_app->context().appRouter(); }

    // Finds hidden items too, which is why tests ask isVisible separately. It gives null when no
    // descendant has that name and type.
    template <typename T = QQuickItem> T* find(QQuickItem* screen, const QString& name) {
        return screen->findChild<T*>(name);
    }

    // Sets the property directly instead of typing. A failed QVERIFY returns only from this
    // helper: the test is marked as failed, but its next line still runs.
    void setText(QQuickItem* field, const QString& text) {
        QVERIFY(field);
        field->setProperty("text", text);
    }

    // The first row of the list the search leaves.
    QQuickItem* firstRow(QQuickItem* screen) {
        auto* list = find(screen, u"shareContactList"_s);
        // Null for an empty list lets callers poll until the first row turns up.
        if (!list || list->property("count").toInt() == 0)
            return nullptr;
        // A list view creates only the rows near its visible part, so it is moved to the start to
        // make sure the first one exists.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        const auto rows = list->property("contentItem").value<QQuickItem*>()->childItems();
        for (QQuickItem* row : rows) {
            // The content item can hold children that are not rows. Those with a label property
            // are rows, and the one at y 0 is the first.
            if (row->property("label").isValid() && row->y() == 0)
                return row;
        }
        return nullptr;
    }

    // With ZELK_SCREENS_DIR set, the screen in the light and the dark theme.
    void saveBothThemes(const QString& name) {
        m_app->saveScreen(name + u"-light.png"_s);
        m_app->setDark(true);
        m_app->saveScreen(name + u"-dark.png"_s);
        m_app->setDark(false);
    }

private slots:
    void init() {
        // The log is in place before the app, so start-up warnings count against the test.
        m_warnings.emplace();
        m_app.emplace();
        QVERIFY(m_app->start());
    }
    void cleanup() {
        // The app is closed before the check, so warnings from its teardown are included. When the
        // check fails, the reset below is skipped and the next init replaces the log.
        m_app.reset();
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
        m_warnings.reset();
    }

    void picturesAndTextArriveOnceWithTheCommentAsCaption() {
        const QString first = test::writePng(QDir(m_files.path()), u"first.png"_s);
        const QString second = test::writePng(QDir(m_files.path()), u"second.png"_s, 32);
        // One picture is given as a plain path and the other as a file address; both must arrive
        // under their bare file names.
        pending().setItems({
            {.path = first, .type = SharedItemType::Image},
            {.path = QUrl::fromLocalFile(second).toString(), .type = SharedItemType::Image},
            {.path = u"Список покупок"_s, .type = SharedItemType::Text},
        });
        auto screen = m_app->create(u"features/share/ShareTargetScreen.qml"_s);
        QVERIFY(screen);
        QVERIFY(find(screen.get(), u"shareChooser"_s)->isVisible());
        QCOMPARE(find(screen.get(), u"shareTitle"_s)->property("text"), u"3 вложений"_s);
        QCOMPARE(find(screen.get(), u"shareItemKinds"_s)->property("text"),
                 u"Фото · Фото · Текст"_s);

        // The outer spaces must be gone when the comment arrives as a caption.
        setText(find(screen.get(), u"shareCommentField"_s), u"  К ужину  "_s);
        // Matches the user id of the chat with Борис, not its name.
        setText(find(screen.get(), u"shareSearchField"_s), u"boris"_s);
        // Waits for the filter to leave a single row; before that, the first row could belong to
        // another chat.
        QTRY_COMPARE(find(screen.get(), u"shareContactList"_s)->property("count").toInt(), 1);
        saveBothThemes(u"share-target"_s);
        QQuickItem* row = nullptr;
        // The row may be created a little after the count changes, so the lookup is repeated. The
        // inner parentheses mark the assignment as intended.
        QTRY_VERIFY((row = firstRow(screen.get())));
        QCOMPARE(row->property("label"), u"Борис Кузнецов"_s);
        m_app->tap(row);

        const QString roomId = u"direct_boris__demo"_s;
        // Uploads come before the move to the chat, so this gets 15 seconds instead of the usual
        // five. Reaching the chat marks the end of sending, and the share must be used up by then.
        QTRY_COMPARE_WITH_TIMEOUT(router().location(), AppRouter::chatLocation(roomId), 15000);
        QVERIFY(!pending().hasShare());

        test::ServerTestClient http(m_app->server().baseUrl());
        // The history is read as the recipient, which shows that the messages reached the other
        // side.
        const test::TestUser boris = m_app->server().signIn(u"boris"_s, u"zelk-demo"_s);
        const QJsonArray history = http.history(boris, roomId);
        QJsonArray shared;
        // Keeps only what the demo user sent. The two newest stand last, the files first and then
        // the text: of 7 such messages, those at 5 and 6.
        for (const QJsonValue& message : history) {
            if (message.toObject().value("sender_id").toString() == u"demo")
                shared.append(message);
        }
        const QJsonObject attachments = shared.at(shared.size() - 2).toObject();
        const QJsonObject text = shared.at(shared.size() - 1).toObject();
        QCOMPARE(attachments.value("kind").toString(), u"file"_s);
        // The body of the file message is itself JSON text, with both pictures in one attachments
        // list.
        const QJsonArray files =
            QJsonDocument::fromJson(attachments.value("ciphertext").toString().toUtf8())
                .object()
                .value("attachments")
                .toArray();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(0).toObject().value("fileName").toString(), u"first.png"_s);
        QCOMPARE(files.at(0).toObject().value("mimeType").toString(), u"image/png"_s);
        QCOMPARE(files.at(0).toObject().value("caption").toString(), u"К ужину"_s);
        QCOMPARE(files.at(1).toObject().value("fileName").toString(), u"second.png"_s);
        // The comment belongs to the first file alone, so it is not shown once per picture.
        QVERIFY(!files.at(1).toObject().contains("caption"));
        QCOMPARE(text.value("kind").toString(), u"text"_s);
        QCOMPARE(text.value("ciphertext").toString(), u"Список покупок"_s);
        // Sent once: the demo history has no other file message of these names.
        int copies = 0;
        // Looks through all messages of the demo user, since a repeated send would leave a second
        // one naming this file.
        for (const QJsonValue& message : shared)
            copies += message.toObject().value("ciphertext").toString().contains(u"first.png");
        QCOMPARE(copies, 1);
    }

    void failureKeepsTheShareAndTheComment() {
        // No test writes this file, so reading it fails and sending cannot succeed.
        pending().setItems(
            {{.path = m_files.filePath(u"gone.png"_s), .type = SharedItemType::Image}});
        auto screen = m_app->create(u"features/share/ShareTargetScreen.qml"_s);
        QVERIFY(screen);
        setText(find(screen.get(), u"shareCommentField"_s), u"Смотри"_s);
        setText(find(screen.get(), u"shareSearchField"_s), u"anna"_s);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = firstRow(screen.get())));
        m_app->tap(row);
        auto* error = find(screen.get(), u"shareErrorText"_s);
        // Only the prefix is compared, because the rest is the reason given by the failure.
        QTRY_VERIFY(error->property("text").toString().startsWith(u"Не удалось отправить: "_s));
        QVERIFY(pending().hasShare());
        QCOMPARE(find(screen.get(), u"shareCommentField"_s)->property("text"), u"Смотри"_s);
        // The close button has to work again after the failure, as the next step uses it.
        QVERIFY(find(screen.get(), u"shareCloseButton"_s)->isEnabled());

        // Closing forgets the share and goes to the inbox.
        m_app->tap(find(screen.get(), u"shareCloseButton"_s));
        QVERIFY(!pending().hasShare());
        QCOMPARE(router().location(), u"/chats"_s);
        QVERIFY(find(screen.get(), u"emptyShare"_s)->isVisible());
    }

    void signedOutAsksToSignInAndKeepsTheShare() {
        // The session is cleared before the screen is created, so the screen starts out signed out
        // and does not switch over while open.
        test::awaitValue(m_app->context().sessionProvider()->clear());
        pending().setItems({{.path = u"https://zelk.app"_s, .type = SharedItemType::Url}});
        auto screen = m_app->create(u"features/share/ShareTargetScreen.qml"_s);
        QVERIFY(screen);
        QVERIFY(find(screen.get(), u"signedOutShare"_s)->isVisible());
        QVERIFY(!find(screen.get(), u"shareChooser"_s)->isVisible());
        saveBothThemes(u"share-signed-out"_s);
        m_app->tap(find(screen.get(), u"signInButton"_s));
        QCOMPARE(router().location(), u"/signin"_s);
        // The share survives the move to the sign-in page, so it can still be sent afterwards.
        QVERIFY(pending().hasShare());
    }
};

} // namespace zelk

QTEST_MAIN(zelk::ShareTargetScreenTest)
#include "tst_sharetargetscreen.moc"
