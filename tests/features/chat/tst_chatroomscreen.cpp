/*
 * Drives the QML conversation screen with simulated keys, clicks, taps and drops, and checks the
 * result both in the controller's message list and in the items drawn. One app, one window and one
 * demo service serve the whole run, so messages, drafts, the clipboard and the route left by one
 * test are there for the next; a test that changes shared settings puts them back. Helpers reach
 * QML items and controllers by object name, while the other person, Anna, acts through a plain
 * HTTP client. Each test makes its own screen, and cleanup() fails it if a warning was logged.
 */
#include "features/chats/InboxScreenFixture.h"

#include "core/AppRouter.h"
#include "features/chat/ChatRecorder.h"
#include "features/chat/ChatRoomController.h"
#include "features/chat/ChatRoomHeader.h"
#include "features/chat/MessageActions.h"
#include "platform/InMemoryCamera.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemoryFilePicker.h"
#include "platform/InMemoryUrlOpener.h"
#include "support/GeneratedMedia.h"
#include "support/ServerTestClient.h"
#include "support/WarningLog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The conversation screen, offscreen, on the demo service signed in as "demo": it opens a
// conversation without a QML warning, sends with Enter, receives live, acts on messages from
// their sheet and joins a group from an invitation link. With ZELK_SCREENS_DIR set, it is also
// saved as PNG files in both themes.
class ChatRoomScreenTest : public QObject {
    Q_OBJECT

    const QString annaRoom = u"direct_anna__demo"_s;

    std::unique_ptr<WarningLog> m_warnings;
    std::unique_ptr<InboxScreenFixture> m_app;
    std::unique_ptr<ServerTestClient> m_http;
    TestUser m_anna;
    QTemporaryDir m_files;

    // Creates the screen and runs the event loop until the conversation has loaded. The result is
    // null if the screen could not be made, which callers check. If loading takes too long, a
    // warning is printed and the screen is returned all the same.
    std::unique_ptr<QQuickItem> openRoom(const QString& roomId) {
        auto screen = m_app->create(u"features/chat/ChatRoomScreen.qml"_s, {{u"roomId"_s, roomId}});
        if (!screen)
            return screen;
        auto* chat = controller(screen.get());
        if (!QTest::qWaitFor([chat] { return !chat->isLoading(); }))
            qWarning("the conversation did not load");
        return screen;
    }

    // Look it up again after changing the screen's roomId: the screen then has another controller,
    // and the earlier one is destroyed.
    static ChatRoomController* controller(QQuickItem* screen) {
        return screen->findChild<ChatRoomController*>(u"chatRoomController"_s);
    }

    static QQuickItem* input(QQuickItem* screen) {
        return screen->findChild<QQuickItem*>(u"composerInput"_s);
    }

    // Every message of the list with this text.
    static int countWithText(ChatRoomController* chat, const QString& text) {
        const QList<ChatMessage>& messages = chat->messages()->messages();
        return static_cast<int>(
            std::count_if(messages.cbegin(), messages.cend(),
                          [&](const ChatMessage& message) { return message.ciphertext == text; }));
    }

    static const ChatMessage* newestWithText(ChatRoomController* chat, const QString& text) {
        const QList<ChatMessage>& messages = chat->messages()->messages();
        // The list runs from oldest to newest, so the search goes backwards, whereas
        // messageAtRow() counts from the newest. The pointer refers into the list and should not
        // be kept while events run.
        for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
            if (it->ciphertext == text)
                return &*it;
        }
        return nullptr;
    }

    // How far above the list's bottom edge the newest message's row ends.
    static qreal newestRowGap(QQuickItem* screen) {
        auto* list = screen->findChild<QQuickItem*>(u"messageList"_s);
        const QString newest = controller(screen)->messages()->messages().last().messageId;
        // The view may keep rows it no longer shows, so hidden ones are passed over. For the right
        // row, a list 500 high whose newest row ends at 488 gives a gap of 12.
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (row->isVisible() &&
                row->property("message").value<ChatMessage>().messageId == newest)
                return list->height() - row->mapRectToItem(list, row->boundingRect()).bottom();
        }
        // Stands for a row that is not drawn. It cannot pass for a bottom margin of 0 or more,
        // since the caller wants a difference of less than 1.
        return -1;
    }

    // Only for Latin-1 text: toLatin1() gives 0 for a character such as a Cyrillic letter. The
    // keys go to the window, so the input has to have the focus before this is called.
    void type(const QString& text) {
        for (const QChar character : text)
            QTest::keyClick(m_app->window(), character.toLatin1());
    }

    // The drawn item with this object name, among the items under the window's content
    // (sheets and dialogs are drawn in the window's overlay).
    QQuickItem* drawn(const QString& name) {
        QQuickItem* root = m_app->window()->contentItem();
        // Goes through the visual children level by level. findChild() follows object ownership
        // instead, and could also return an item that is not visible. The result is null while
        // nothing of that name is shown, so callers poll it.
        QList<QQuickItem*> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    }

    // Opens the actions sheet of `messageId` by a right click on its bubble.
    void openActions(QQuickItem* screen, const QString& messageId) {
        auto* list = screen->findChild<QQuickItem*>(u"messageList"_s);
        auto* actions = screen->findChild<MessageActions*>(u"messageActions"_s);
        QQuickItem* bubble = nullptr;
        const QList<QQuickItem*> rows =
            list->property("contentItem").value<QQuickItem*>()->childItems();
        for (QQuickItem* row : rows) {
            const auto message = row->property("message").value<ChatMessage>();
            if (message.messageId == messageId && row->isVisible())
                bubble = row->findChild<QQuickItem*>(u"bubbleBox"_s);
        }
        // A failed check in a helper leaves only the helper. The calling test goes on to its next
        // step, so the first failure reported is the one to read.
        QVERIFY2(bubble, "the message's bubble is not drawn");
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        // Once the list has stopped moving it there.
        QPointF centre;
        QPointF before(-1, -1);
        // Passes once the bubble's middle is inside the list and the same in two readings running.
        // exchange() stores the new reading and hands back the last one: heights of 310, 290 and
        // 290 pass at the third. The starting point of (-1, -1) keeps the first reading from
        // passing.
        QTRY_VERIFY(shown.contains(
                        centre = bubble->mapToScene({bubble->width() / 2, bubble->height() / 2})) &&
                    std::exchange(before, centre) == centre);
        // The sheet or dialog closed last takes the pointer until it has gone.
        auto* sheet = screen->findChild<QObject*>(u"messageActionsSheet"_s);
        auto* dialog = screen->findChild<QObject*>(u"deleteMessageDialog"_s);
        QTRY_VERIFY(!sheet->property("visible").toBool() && !dialog->property("visible").toBool());
        // The click is delivered before mouseClick() returns, so the request can be counted at
        // once. Exactly one is expected, for the message that was clicked.
        QSignalSpy requested(actions, &MessageActions::sheetRequested);
        QTest::mouseClick(m_app->window(), Qt::RightButton, {}, centre.toPoint());
        QCOMPARE(requested.size(), 1);
        QCOMPARE(actions->messageId(), messageId);
        // A popup counts as opened only when its opening transition has ended, so the entries have
        // stopped moving when a test taps one.
        QTRY_VERIFY(sheet->property("opened").toBool());
    }

    void choose(const QString& entry) {
        QQuickItem* item = nullptr;
        // The extra brackets mark an assignment inside the condition: each try searches again, and
        // the item found last is the one tapped. It works for entries of the sheet and for buttons
        // of the dialog alike.
        QTRY_VERIFY((item = drawn(entry)));
        m_app->tap(item);
    }

    // The newest message carrying a file of this name, once the service has it.
    static const ChatMessage* sentWithFile(ChatRoomController* chat, const QString& fileName) {
        const QList<ChatMessage>& messages = chat->messages()->messages();
        for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
            const QList<MessageAttachment> files =
                MessageAttachment::listFromPayload(it->ciphertext);
            // The newest match decides. While it is pending the result is null, even if an older
            // message carries a file of the same name, so a test cannot take an earlier message
            // for its own.
            if (!files.isEmpty() && files.first().fileName == fileName)
                return it->isPending ? nullptr : &*it;
        }
        return nullptr;
    }

    // What the bubble of `messageId` draws for its attachments, once drawn.
    static QQuickItem* attachmentView(QQuickItem* screen, const QString& messageId) {
        auto* list = screen->findChild<QQuickItem*>(u"messageList"_s);
        const QList<QQuickItem*> rows =
            list->property("contentItem").value<QQuickItem*>()->childItems();
        for (QQuickItem* row : rows) {
            if (row->property("message").value<ChatMessage>().messageId != messageId)
                continue;
            // The content sits in a loader whose item is null until it has been made. A missing
            // row, loader or item therefore gives null alike, and callers poll until there is a
            // view.
            auto* loader = row->findChild<QQuickItem*>(u"attachmentContent"_s);
            return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
        }
        return nullptr;
    }

    // Drops `paths` on the middle of the window, as a file manager does.
    void dropFiles(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        const QPoint middle(m_app->window()->width() / 2, m_app->window()->height() / 2);
        // A drop is accepted only as the end of a drag, so the window gets enter, move and drop in
        // that order. sendEvent() returns after the event has been handled, which lets the events
        // and their data live on the stack.
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_app->window(), &enter);
        QDragMoveEvent move(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_app->window(), &move);
        QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_app->window(), &drop);
    }

private slots:
    void initTestCase() {
        m_warnings = std::make_unique<WarningLog>();
        m_app = std::make_unique<InboxScreenFixture>();
        QVERIFY(m_app->start());
        m_http = std::make_unique<ServerTestClient>(m_app->server().baseUrl());
        // Anna's account comes with the demo data. Her token lets a test act as the other person
        // without a second app.
        m_anna = m_app->server().signIn(u"anna"_s, u"zelk-demo"_s);
    }

    // Drops what the start of the app or the time between tests has logged, so that cleanup()
    // judges only the test that has just run.
    void init() { m_warnings->clear(); }

    // Runs after the test function has returned and its screen is destroyed, so warnings from
    // closing the screen count as well.
    void cleanup() { QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text())); }

    void cleanupTestCase() {
        // The reverse of the start: the client and the app with its service go first, and the log
        // last.
        m_http.reset();
        m_app.reset();
        m_warnings.reset();
    }

    void opensWithHistoryHeaderAndFocusedComposer() {
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        QVERIFY(chat->messages()->count() > 0);
        auto* list = screen->findChild<QQuickItem*>(u"messageList"_s);
        QTRY_COMPARE(list->property("count").toInt(), chat->messages()->count());
        auto* header = screen->findChild<ChatRoomHeader*>(u"chatRoomHeader"_s);
        QCOMPARE(header->title(), u"Анна Смирнова"_s);
        QVERIFY(!header->isGroup());
        QTRY_VERIFY(input(screen.get())->hasActiveFocus());
        // The demo history spans days: its oldest shown message has a divider above it.
        QVERIFY(drawn(u"dayDivider"_s));

        // Rows reused while scrolling through the history keep each bubble on its side.
        for (int pass = 0; pass < 2; ++pass) {
            // Going from one end to the other twice makes the view hand used rows to other
            // messages. A row that kept the side of its former message would fail the distance
            // check below.
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            QTest::qWait(200);
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
            QTest::qWait(200);
        }
        int checked = 0;
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            auto* box = row->findChild<QQuickItem*>(u"bubbleBox"_s);
            if (!row->isVisible() || !box)
                continue;
            // 22 from the row's edge on the bubble's own side.
            const QRectF shown = box->mapRectToItem(row, box->boundingRect());
            // In a row 400 wide, the user's own bubble ending at 378 and another person's starting
            // at 22 both give 22. A bubble on the wrong side gives a different distance unless it
            // fills the row.
            const qreal gap =
                row->property("own").toBool() ? row->width() - shown.right() : shown.left();
            QVERIFY2(qAbs(gap - 22) < 1,
                     qPrintable(row->property("message").value<ChatMessage>().ciphertext));
            ++checked;
        }
        // Without this the loop could pass over each row, as hidden or without a bubble, and the
        // test would succeed having checked nothing.
        QVERIFY(checked > 0);
        m_app->saveScreen(u"chat-direct-light.png"_s);
        m_app->setDark(true);
        m_app->saveScreen(u"chat-direct-dark.png"_s);
        // The theme belongs to the shared app, so it is set back to light for the tests that
        // follow.
        m_app->setDark(false);
    }

    void enterSendsOnceAndShiftEnterBreaksTheLine() {
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        QTRY_VERIFY(chat->connection()->isRealtimeConnected());
        QTRY_VERIFY(input(screen.get())->hasActiveFocus());

        type(u"first line"_s);
        QTest::keyClick(m_app->window(), Qt::Key_Return, Qt::ShiftModifier);
        type(u"second"_s);
        // Shift+Enter has to add a line break and send nothing: both lines are in the composer,
        // and no message has this text yet.
        QCOMPARE(chat->composer()->text(), u"first line\nsecond"_s);
        QCOMPARE(countWithText(chat, u"first line\nsecond"_s), 0);

        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_COMPARE(countWithText(chat, u"first line\nsecond"_s), 1);
        QCOMPARE(chat->composer()->text(), QString());
        QCOMPARE(input(screen.get())->property("text").toString(), QString());
        // The echo settles the same message instead of adding a second one.
        QTRY_VERIFY(!newestWithText(chat, u"first line\nsecond"_s)->isPending);
        // Leaves time for a late second copy; the count of 1 above may have been met before the
        // echo came.
        QTest::qWait(200);
        QCOMPARE(countWithText(chat, u"first line\nsecond"_s), 1);
        // It rests on the list's bottom margin, wholly in view.
        const qreal margin =
            screen->findChild<QQuickItem*>(u"messageList"_s)->property("bottomMargin").toReal();
        // Polled because the list still moves after the message is added. A larger gap would be
        // empty space under the message, a smaller one a message partly hidden.
        QTRY_VERIFY2(qAbs(newestRowGap(screen.get()) - margin) < 1,
                     qPrintable(QString::number(newestRowGap(screen.get()))));

        // Enter on an empty input sends nothing and breaks no line.
        const int before = chat->messages()->count();
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QCOMPARE(chat->composer()->text(), QString());
        QCOMPARE(chat->messages()->count(), before);
    }

    // The screen stays while the user moves to another room: nothing of the room left (its
    // reply, its sheet, its emoji strip, its recording, where it was scrolled) stays on view,
    // the new room shows loading at once and the keyboard is in its composer; the text typed
    // in the room left is there again on return, its reply is not.
    void anotherRoomStartsCleanAndEachRoomKeepsItsDraft() {
        const QList<Contact> rows = m_app->inbox()->contacts();
        // Any direct room other than Anna's will do. The iterator points into `rows`, which
        // therefore has to stay alive as long as `other` is used.
        const auto other = std::find_if(rows.cbegin(), rows.cend(), [this](const Contact& row) {
            return row.roomId != annaRoom && row.kind != u"group"_s;
        });
        QVERIFY(other != rows.cend());
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        // Turns null when the controller is destroyed. That is how the test later sees that the
        // room left has really been closed.
        QPointer<ChatRoomController> anna = controller(screen.get());
        auto* list = screen->findChild<QQuickItem*>(u"messageList"_s);
        const QString newest = anna->messages()->messages().last().messageId;
        anna->startReply(newest);
        QTRY_VERIFY(input(screen.get())->hasActiveFocus());
        type(u"draft for anna"_s);
        openActions(screen.get(), newest);
        // Called directly because the open actions sheet takes the pointer, so a tap on the emoji
        // button would not get through.
        QMetaObject::invokeMethod(screen->findChild<QQuickItem*>(u"composer"_s),
                                  "toggleEmojiStrip");
        QTRY_VERIFY(drawn(u"composerReference"_s) && drawn(u"emojiStrip"_s));
        anna->recorder()->voice()->toggleAudioRecording();
        QTRY_VERIFY(anna->recorder()->voice()->isRecording());
        // The end of this list is its oldest message: moving there takes the view more than one
        // list height away from the bottom. The new room must not open at that position.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(list->property("distanceFromBottom").toReal() > list->height());

        screen->setProperty("roomId", other->roomId);
        // The checks from here to the focus do not wait. The switch has to be complete when
        // setProperty() returns, so that no frame can show the old room's state under the new one.
        ChatRoomController* next = controller(screen.get());
        QVERIFY(next != anna);
        QCOMPARE(next->roomId(), other->roomId);
        QVERIFY(next->isLoading());
        QVERIFY(screen->findChild<QQuickItem*>(u"loadingIndicator"_s)->isVisible());
        QCOMPARE(input(screen.get())->property("text").toString(), QString());
        QVERIFY(!drawn(u"composerReference"_s) && !drawn(u"emojiStrip"_s));
        QVERIFY(!screen->findChild<QQuickItem*>(u"recordingRow"_s)->property("active").toBool());
        QVERIFY(input(screen.get())->hasActiveFocus());
        QTRY_VERIFY(
            !screen->findChild<QObject*>(u"messageActionsSheet"_s)->property("visible").toBool());
        QTRY_VERIFY(!anna); // closed, its recording with it
        QTRY_VERIFY(!next->isLoading() && list->property("count").toInt() > 0);
        // The new room opens at its newest message: what remains below the view is no more than
        // the bottom margin.
        QTRY_VERIFY(list->property("distanceFromBottom").toReal() <=
                    list->property("bottomMargin").toReal());

        screen->setProperty("roomId", annaRoom);
        QTRY_COMPARE(input(screen.get())->property("text").toString(), u"draft for anna"_s);
        // Only the text is kept with the room. The reply begun before leaving is dropped.
        QVERIFY(!controller(screen.get())->composer()->isReplying());
        QVERIFY(!drawn(u"composerReference"_s));

        // A screen made afresh for the room (the next run) shows the draft with the caret
        // at its end, where typing goes on.
        screen.reset();
        screen = openRoom(annaRoom);
        QVERIFY(screen);
        QTRY_COMPARE(input(screen.get())->property("text").toString(), u"draft for anna"_s);
        // The caret stands after the 14 characters of the draft; at 0, typing would go in front of
        // the text.
        QCOMPARE(input(screen.get())->property("cursorPosition").toInt(),
                 u"draft for anna"_s.size());
        // Drafts outlast the screen, as shown just above, so this one is removed before the next
        // test opens the same room.
        controller(screen.get())->composer()->setText({});
    }

    // A camera that fails while it starts ends in its line, and the panel that showed while it
    // started leaves no empty space above the composer.
    void videoNoteThatFailsToStartLeavesNoEmptyPanel() {
        auto& camera = static_cast<InMemoryCamera&>(m_app->context().camera());
        camera.cameras = {{u"front"_s, u"Front"_s, true}};
        // The delay keeps the start unfinished long enough for the panel to be seen open before
        // the failure closes it.
        camera.initializeStep = {.failure = u"camera_busy"_s,
                                 .delay = std::chrono::milliseconds(300)};
        // The camera belongs to the shared app, so it is restored even when a check ends the test
        // early. The guard is declared before the screen and so runs after the screen is gone.
        const auto noCamera = qScopeGuard([&camera] {
            camera.cameras.clear();
            camera.initializeStep = {};
        });
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        auto* slot = screen->findChild<QQuickItem*>(u"videoNotePanelSlot"_s);
        QCOMPARE(slot->height(), 0.0);

        chat->recorder()->videoNote()->startInlineVideoNote();
        QTRY_VERIFY(slot->height() > 0);
        QTRY_COMPARE(chat->errorText(), u"Не удалось начать запись видео: camera_busy"_s);
        QTRY_COMPARE(slot->height(), 0.0);
        QVERIFY(screen->findChild<QQuickItem*>(u"errorStrip"_s)->isVisible());
    }

    void liveMessageOfTheOtherPersonAppears() {
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        QTRY_VERIFY(chat->connection()->isRealtimeConnected());
        const QString text = u"Ты здесь?"_s;
        // Anna posts over HTTP and the screen is not told of it, so the message can appear only by
        // way of the live connection. The time is the current one, as for a message just written.
        const int status = m_http
                               ->sendMessage(m_anna, annaRoom, u"live-1"_s, text,
                                             {{"sentAt", ChatMessage::currentSentAt()}})
                               .status;
        QVERIFY(status >= 200 && status < 300);
        QTRY_COMPARE(countWithText(chat, text), 1);
        auto* list = screen->findChild<QQuickItem*>(u"messageList"_s);
        QTRY_COMPARE(list->property("count").toInt(), chat->messages()->count());
    }

    void actionsSheetReactsRepliesEditsAndDeletes() {
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        QTRY_VERIFY(chat->connection()->isRealtimeConnected());
        QTRY_VERIFY(input(screen.get())->hasActiveFocus());
        type(u"to act on"_s);
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        const ChatMessage* sent = nullptr;
        // The pointer is fetched anew on each try, and only the id is kept afterwards. Waiting for
        // the service to settle the message matters because the steps below act on its stored
        // copy.
        QTRY_VERIFY((sent = newestWithText(chat, u"to act on"_s)) && !sent->isPending);
        const QString id = sent->messageId;
        auto* actions = screen->findChild<MessageActions*>(u"messageActions"_s);

        // React, and the sheet then shows the reaction as the user's own.
        openActions(screen.get(), id);
        QVERIFY(actions->canEdit());
        QVERIFY(actions->canDelete());
        m_app->saveScreen(u"chat-actions-light.png"_s);
        choose(u"reaction:🔥"_s);
        // The service's answer marks the reaction as the user's, whether or not the room's
        // broadcast of the new counts came first.
        QTRY_VERIFY(!chat->messages()->find(id)->reactions.isEmpty() &&
                    chat->messages()->find(id)->reactions.first().reactedByMe);
        openActions(screen.get(), id);
        QCOMPARE(actions->reactedByMe(), QStringList{u"🔥"_s});
        choose(u"action:copy"_s);
        auto& clipboard = static_cast<InMemoryClipboard&>(m_app->context().clipboard());
        QCOMPARE(clipboard.text(), u"to act on"_s);

        // Reply: the preview shows, and the next message quotes this one.
        openActions(screen.get(), id);
        choose(u"action:reply"_s);
        QTRY_VERIFY(chat->composer()->isReplying());
        QVERIFY(screen->findChild<QQuickItem*>(u"composerReference"_s)->isVisible());
        m_app->saveScreen(u"chat-reply-preview-light.png"_s);
        input(screen.get())->forceActiveFocus();
        type(u"the answer"_s);
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        const ChatMessage* answer = nullptr;
        QTRY_VERIFY((answer = newestWithText(chat, u"the answer"_s)));
        // With no reply set, value_or() gives an empty reference, so the comparison fails with a
        // readable message instead of reading an empty optional.
        QCOMPARE(answer->replyTo.value_or(MessageReference()).messageId, id);
        QTRY_VERIFY(!chat->composer()->isReplying());

        // Edit: the text goes into the composer; Enter saves the change.
        QTRY_VERIFY(!newestWithText(chat, u"the answer"_s)->isPending);
        openActions(screen.get(), id);
        choose(u"action:edit"_s);
        QTRY_COMPARE(chat->composer()->text(), u"to act on"_s);
        // The sheet had the keyboard, so the input takes it back before typing. The text is
        // expected to continue after "to act on", which needs the caret at the end of the text
        // being edited.
        input(screen.get())->forceActiveFocus();
        type(u" again"_s);
        QTest::keyClick(m_app->window(), Qt::Key_Return);
        QTRY_COMPARE(chat->messages()->find(id)->ciphertext, u"to act on again"_s);
        QVERIFY(chat->messages()->find(id)->isEdited());
        // The room's broadcast of the edit may show it before the service's own answer ends it.
        QTRY_VERIFY(!chat->composer()->isEditing());

        // Delete asks first; "Отмена" keeps the message, "Удалить" removes it.
        openActions(screen.get(), id);
        choose(u"action:delete"_s);
        choose(u"cancelDelete"_s);
        // Gives a deletion sent by mistake time to show before the message is checked as still
        // there.
        QTest::qWait(100);
        QVERIFY(!chat->messages()->find(id)->isDeleted());
        openActions(screen.get(), id);
        choose(u"action:delete"_s);
        choose(u"confirmDelete"_s);
        QTRY_VERIFY(chat->messages()->find(id)->isDeleted());

        // A deleted message offers neither edit nor delete.
        openActions(screen.get(), id);
        QVERIFY(!actions->canEdit());
        QVERIFY(!actions->canDelete());
        auto* sheet = screen->findChild<QObject*>(u"messageActionsSheet"_s);
        QMetaObject::invokeMethod(sheet, "close");
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }

    void pickedAndPastedPicturesShowInTheirBubbles() {
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        QTRY_VERIFY(chat->connection()->isRealtimeConnected());
        auto& picker = *static_cast<InMemoryFilePicker*>(m_app->context().filePicker());
        const QString png = writePng(QDir(m_files.path()), u"picked.png"_s, 96);
        // Only the path and the name are given. The type is left empty, so the message has to
        // become a picture without help from the picker.
        picker.nextMedia = {{.path = png, .name = u"picked.png"_s, .mimeType = {}, .bytes = {}}};
        m_app->tap(screen->findChild<QQuickItem*>(u"mediaSlot"_s));
        const ChatMessage* sent = nullptr;
        QTRY_VERIFY((sent = sentWithFile(chat, u"picked.png"_s)));
        QQuickItem* view = nullptr;
        QTRY_VERIFY((view = attachmentView(screen.get(), sent->messageId)));
        QCOMPARE(view->property("view").toString(), u"image"_s);
        // Drawn from the service's copy once sent.
        auto* image = view->findChild<QQuickItem*>(u"attachmentImage"_s);
        QVERIFY(image);
        QVERIFY(image->property("source").toUrl().scheme().startsWith(u"http"_s));
        QTRY_COMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
        m_app->saveScreen(u"chat-picture-light.png"_s);

        // The row reused for a text message keeps no room for the picture.
        QQuickItem* row = view;
        // Climbs from the attachment to the list row that holds it, known by its dayDivider
        // property, which the items in between are expected not to have. The loop ends with null
        // if no such parent exists.
        while (row && !row->property("dayDivider").isValid())
            row = row->parentItem();
        QVERIFY(row);
        ChatMessage text = *sent;
        text.kind = u"text"_s;
        text.ciphertext = u"ok"_s;
        // Changes only the row's own property, as the view does when it reuses a row; the chat's
        // list still holds the picture message.
        row->setProperty("message", QVariant::fromValue(text));
        auto* box = row->findChild<QQuickItem*>(u"bubbleBox"_s);
        QTRY_VERIFY2(box->height() < 100, qPrintable(QString::number(box->height())));

        // Ctrl+V of a picture in the composer sends it; of text, pastes the text.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        m_app->context().clipboard().setImage(picture);
        QTRY_VERIFY(input(screen.get())->hasActiveFocus());
        const int before = chat->messages()->count();
        QTest::keySequence(m_app->window(), QKeySequence::Paste);
        QTRY_COMPARE(chat->messages()->count(), before + 1);
        const ChatMessage pasted = chat->messages()->messageAtRow(0);
        QCOMPARE(pasted.kind, u"file"_s);
        // value(0) gives an empty attachment for an empty list, so a payload without files fails
        // the comparison instead of reading past the end.
        QCOMPARE(MessageAttachment::listFromPayload(pasted.ciphertext).value(0).mimeType,
                 u"image/png"_s);
        QCOMPARE(chat->composer()->text(), QString());
        QTRY_VERIFY(!chat->messages()->find(pasted.messageId)->isPending);
        // The input pastes from the system's clipboard, the picture check reads the app's.
        m_app->context().clipboard().setText({});
        QGuiApplication::clipboard()->setText(u"просто текст"_s);
        QTest::keySequence(m_app->window(), QKeySequence::Paste);
        QTRY_COMPARE(chat->composer()->text(), u"просто текст"_s);
        QCOMPARE(chat->messages()->count(), before + 1);
        chat->composer()->setText({});
    }

    void droppedFileSendsAsAFileRow() {
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        QTRY_VERIFY(chat->connection()->isRealtimeConnected());
        // The space in the name is there on purpose: the name has to come back unchanged from the
        // file URL, the upload and the message payload.
        const QString pdf = writePdf(QDir(m_files.path()), u"dropped report.pdf"_s);
        dropFiles({pdf});
        const ChatMessage* sent = nullptr;
        QTRY_VERIFY((sent = sentWithFile(chat, u"dropped report.pdf"_s)));
        QVERIFY(!sent->hasSendError);
        QQuickItem* view = nullptr;
        QTRY_VERIFY((view = attachmentView(screen.get(), sent->messageId)));
        QCOMPARE(view->property("view").toString(), u"file"_s);
        QCOMPARE(chat->errorText(), QString());
        m_app->saveScreen(u"chat-file-light.png"_s);
    }

    void emojiGoesInAtTheCursor() {
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* chat = controller(screen.get());
        QTRY_VERIFY(input(screen.get())->hasActiveFocus());
        type(u"ab"_s);
        // Puts the caret between the two letters, so that an emoji added at the end of the text
        // would give a different result from one added at the caret.
        QTest::keyClick(m_app->window(), Qt::Key_Left);
        m_app->tap(screen->findChild<QQuickItem*>(u"emojiButton"_s));
        QQuickItem* strip = screen->findChild<QQuickItem*>(u"emojiStrip"_s);
        QTRY_VERIFY(strip->isVisible());
        QQuickItem* first = nullptr;
        QTRY_VERIFY(
            (first = strip->property("contentItem").value<QQuickItem*>()->childItems().value(0)));
        // The strip pushes the input row down as it opens: tap once it has been laid out.
        QTest::qWait(100);
        m_app->tap(first);
        QCOMPARE(chat->composer()->text(), u"a🙂b"_s);
        // The emoji takes two UTF-16 units, and positions are counted in units: 1 for the "a" and
        // 2 for the emoji puts the caret at 3, just before the "b".
        QCOMPARE(input(screen.get())->property("cursorPosition").toInt(), 1 + 2);
        QVERIFY(strip->isVisible());
        m_app->saveScreen(u"chat-composer-emoji-light.png"_s);
    }

    void headerOpensTheProfileAndBackOrEscapeLeaves() {
        AppRouter* router = m_app->context().appRouter();
        // Gives Back and Escape a known place to return to. The screen is made by the fixture and
        // not by the router, so it stays on view while the location changes and can be used for
        // the next step.
        router->go(u"/chats"_s);
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* header = screen->findChild<ChatRoomHeader*>(u"chatRoomHeader"_s);
        QTRY_VERIFY(header->canAct());
        m_app->tap(screen->findChild<QQuickItem*>(u"headerIdentity"_s));
        QTRY_COMPARE(router->location(), u"/profile/anna"_s);
        m_app->tap(screen->findChild<QQuickItem*>(u"backButton"_s));
        QTRY_COMPARE(router->location(), u"/chats"_s);

        m_app->tap(screen->findChild<QQuickItem*>(u"moreButton"_s));
        QTRY_COMPARE(router->location(), u"/profile/anna"_s);
        // Puts the keyboard in the composer, as for a user who is typing; from there Escape has to
        // leave the conversation too.
        input(screen.get())->forceActiveFocus();
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_COMPARE(router->location(), u"/chats"_s);
    }

    void groupShowsAuthorsAndItsMemberCount() {
        const QList<Contact> rows = m_app->inbox()->contacts();
        const auto group = std::find_if(rows.cbegin(), rows.cend(),
                                        [](const Contact& row) { return row.kind == u"group"_s; });
        QVERIFY(group != rows.cend());
        auto screen = openRoom(group->roomId);
        QVERIFY(screen);
        auto* header = screen->findChild<ChatRoomHeader*>(u"chatRoomHeader"_s);
        QVERIFY(header->isGroup());
        // Compared with the inbox's own member list and not a fixed number, so that the test
        // follows the demo data.
        QCOMPARE(header->subtitle(), u"%1 участников"_s.arg(group->members.size()));
        QVERIFY(!screen->findChild<QQuickItem*>(u"statusDot"_s)->isVisible());
        // Other people's messages carry their author; the user's own do not.
        QQuickItem* author = nullptr;
        QTRY_VERIFY((author = drawn(u"senderLabel"_s)));
        QVERIFY(!author->property("text").toString().isEmpty());
        QVERIFY(author->property("text").toString() != u"demo"_s);
        m_app->saveScreen(u"chat-group-light.png"_s);
        m_app->setDark(true);
        m_app->saveScreen(u"chat-group-dark.png"_s);
        m_app->setDark(false);
    }

    // The demo group, owned by "demo": its topics bar under the header, and its sheet from
    // the header.
    void groupShowsItsTopicsAndOpensItsSheet() {
        const QList<Contact> rows = m_app->inbox()->contacts();
        const auto group = std::find_if(rows.cbegin(), rows.cend(),
                                        [](const Contact& row) { return row.kind == u"group"_s; });
        QVERIFY(group != rows.cend());
        auto screen = openRoom(group->roomId);
        QVERIFY(screen);
        QQuickItem* chips = nullptr;
        QTRY_VERIFY((chips = drawn(u"topicChips"_s)));
        QTRY_COMPARE(chips->property("count").toInt(), 3); // "Общее", "Релизы", "Дизайн"

        auto* header = screen->findChild<ChatRoomHeader*>(u"chatRoomHeader"_s);
        QTRY_VERIFY(header->canAct());
        m_app->tap(screen->findChild<QQuickItem*>(u"headerIdentity"_s));
        QQuickItem* heading = nullptr;
        QTRY_VERIFY((heading = drawn(u"sheetHeading"_s)));
        QCOMPARE(heading->property("text").toString(), u"Информация о группе"_s);
        QTRY_VERIFY(drawn(u"memberTile"_s));
        QVERIFY(drawn(u"manageButton"_s));
        m_app->saveScreen(u"chat-group-sheet-light.png"_s);
        m_app->setDark(true);
        m_app->saveScreen(u"chat-group-sheet-dark.png"_s);
        m_app->setDark(false);
        // Escape closes the sheet, not the conversation.
        const QString location = m_app->context().appRouter()->location();
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(!drawn(u"sheetHeading"_s));
        QCOMPARE(m_app->context().appRouter()->location(), location);
    }

    void invitationLinkJoinsTheGroupAndOpensIt() {
        // Created by Anna with no other participants, so that "demo" is not a member and really
        // has to join through the link.
        const QString group = m_http->createGroup(m_anna, {}, u"Клуб"_s);
        QVERIFY(!group.isEmpty());
        auto screen = openRoom(annaRoom);
        QVERIFY(screen);
        auto* actions = screen->findChild<MessageActions*>(u"messageActions"_s);
        // The id is percent-encoded because it goes into a query, where a character such as &
        // would otherwise cut it short.
        const QString link = m_app->server().baseUrl().toString() + u"/?joinGroup="_s +
                             QString::fromUtf8(QUrl::toPercentEncoding(group));
        actions->openLink(link);
        QTRY_COMPARE(m_app->context().appRouter()->location(), AppRouter::chatLocation(group));
        // Asks the service as "demo" whether the room is now among that user's contacts. The
        // changed route alone would show only that the app went there, not that the user joined.
        QTRY_VERIFY(m_http->contact(m_app->server().signIn(u"demo"_s, u"zelk-demo"_s), group)
                        .contains("roomId"));
        auto* notice = screen->findChild<QQuickItem*>(u"noticeText"_s);
        QTRY_COMPARE(notice->property("text").toString(), u"Вы вступили в Клуб"_s);

        // Any other link goes to the browser.
        auto* opener = static_cast<InMemoryUrlOpener*>(m_app->context().urlOpener());
        // The in-memory opener keeps a list of addresses instead of starting a browser, so the
        // last entry shows where an ordinary link went.
        actions->openLink(u"https://example.org/page"_s);
        QCOMPARE(opener->opened().constLast(), QUrl(u"https://example.org/page"_s));
        m_app->context().appRouter()->go(u"/chats"_s);
    }
};

QTEST_MAIN(ChatRoomScreenTest)
#include "tst_chatroomscreen.moc"
