#include "InboxScreenFixture.h"
#include "ServerTestClient.h"

#include "core/AppRouter.h"
#include "core/inbox/InboxListModel.h"
#include "models/Contact.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QTest>

#include <algorithm>

namespace {
bool derivesFrom(const QObject* object, const char* className) {
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    }
    return false;
}

// Something a pointer or the keyboard acts on: a button, a field, or an item that takes taps.
bool isControl(const QQuickItem* item) {
    if (derivesFrom(item, "QQuickAbstractButton") || derivesFrom(item, "QQuickTextInput") ||
        derivesFrom(item, "QQuickTextEdit") || derivesFrom(item, "QQuickMouseArea"))
        return true;
    const auto handlers = item->children();
    return std::any_of(handlers.cbegin(), handlers.cend(), [](const QObject* child) {
        return derivesFrom(child, "QQuickTapHandler") && child->property("enabled").toBool();
    });
}

QString accessibleName(QQuickItem* item) {
    return QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item))
        .read()
        .toString();
}

// The visible controls under `root` that a screen reader could not name.
QStringList unnamedControls(QQuickItem* root) {
    QStringList unnamed;
    if (!root->isVisible())
        return unnamed;
    if (isControl(root) && accessibleName(root).trimmed().isEmpty()) {
        QString path;
        for (const QQuickItem* at = root; at && path.size() < 200; at = at->parentItem())
            path += QString::fromLatin1(at->metaObject()->className()) + u'(' + at->objectName() +
                    QStringLiteral(") < ");
        unnamed << path;
    }
    for (QQuickItem* child : root->childItems())
        unnamed << unnamedControls(child);
    return unnamed;
}
} // namespace

using namespace Qt::Literals::StringLiterals;

// The app's own pages on the demo service in a wide window, driven from the keyboard alone.
class DesktopKeyboardTest : public QObject {
    Q_OBJECT

    zelk::test::InboxScreenFixture m_app;

    QQuickWindow* window() { return m_app.window(); }
    zelk::AppRouter& router() { return *m_app.context().appRouter(); }
    QQuickItem* find(const char* name) { return findShown(window()->contentItem(), name); }
    // Pages are found through the visual tree: a loaded screen's object parent is elsewhere.
    static QQuickItem* findShown(QQuickItem* root, const char* name) {
        if (root->objectName() == QLatin1String(name))
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = findShown(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* list() { return find("chatList"); }
    QString roomAt(int row) {
        auto* rows = list()->property("model").value<zelk::InboxListModel*>();
        return rows && row < rows->count() ? rows->contactAt(row).roomId : QString();
    }
    bool focused(const char* name) {
        QQuickItem* item = find(name);
        return item && item->hasActiveFocus();
    }
    // The conversation beside the inbox.
    QObject* conversation() {
        QQuickItem* pane = find("conversationPane");
        auto* screen = pane ? pane->property("item").value<QQuickItem*>() : nullptr;
        return screen ? screen->findChild<QObject*>(u"chatRoomController"_s) : nullptr;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window(), key, modifiers);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_app.start());
        for (QQuickItem* page : window()->contentItem()->childItems())
            page->setVisible(true);
        window()->resize(1280, 800);
        QTRY_COMPARE(router().location(), u"/chats"_s);
        QTRY_VERIFY2(list() && list()->property("count").toInt() >= 3,
                     qPrintable(router().location() + u' ' +
                                (list() ? list()->property("count").toString() : u"none"_s)));
    }

    // The inbox has the keyboard as soon as it shows: the first arrow already moves in it.
    void arrowsReachTheListAtOnce() {
        press(Qt::Key_Down);
        QTRY_VERIFY(list()->hasActiveFocus());
        QCOMPARE(list()->property("currentIndex").toInt(), 0);
    }

    void arrowsAndEnterOpenARowAndAltArrowsSwitch() {
        press(Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(focused("searchField"));
        press(Qt::Key_Down);
        QTRY_VERIFY(list()->hasActiveFocus());
        QCOMPARE(list()->property("currentIndex").toInt(), 0);
        press(Qt::Key_Down);
        QCOMPARE(list()->property("currentIndex").toInt(), 1);
        press(Qt::Key_Return);
        QTRY_COMPARE(router().openRoomId(), roomAt(1));

        QTRY_VERIFY(conversation());
        press(Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(router().openRoomId(), roomAt(2));
        QCOMPARE(list()->property("currentIndex").toInt(), 2);
        press(Qt::Key_Up, Qt::AltModifier);
        press(Qt::Key_Up, Qt::AltModifier);
        QTRY_COMPARE(router().openRoomId(), roomAt(0));
        QCOMPARE(router().pages().size(), 2);
        // Leaving the conversation, the keyboard is back in the list and goes on from its row.
        press(Qt::Key_Escape);
        QTRY_COMPARE(router().location(), u"/chats"_s);
        QTRY_VERIFY(list()->hasActiveFocus());
        press(Qt::Key_Down);
        QCOMPARE(list()->property("currentIndex").toInt(), 1);
    }

    // Page Up and Page Down move the messages by most of the list's height each way, with the
    // keyboard in the composer or in the list itself.
    void pageKeysScrollTheMessages() {
        // Anna writes into her chat with demo, older than its own messages: the inbox order,
        // the last message and demo's own last message stay.
        const zelk::test::TestUser anna = m_app.server().signIn(u"anna"_s, u"zelk-demo"_s);
        zelk::test::ServerTestClient http(m_app.server().baseUrl());
        const QString room = http.openDirect(anna, u"demo"_s);
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
        for (int i = 0; i < 40; ++i)
            http.sendMessage(anna, room, u"page-key-%1"_s.arg(i),
                             u"Строка %1, чтобы было что листать"_s.arg(i),
                             {{"sentAt", start.addSecs(i).toString(Qt::ISODateWithMs)}});
        router().showChat(zelk::AppRouter::chatLocation(room));
        QTRY_VERIFY(conversation() && !conversation()->property("isLoading").toBool());
        QQuickItem* messages = find("messageList");
        QVERIFY(messages);
        QTRY_VERIFY(messages->property("contentHeight").toReal() > 2 * messages->height());
        QTRY_VERIFY(focused("composerInput"));
        auto contentY = [messages] { return messages->property("contentY").toReal(); };
        // Opening may leave the newest row within the list's bottom margin.
        auto atNewest = [messages] {
            return messages->property("distanceFromBottom").toReal() <=
                   messages->property("bottomMargin").toReal();
        };
        QTRY_VERIFY(atNewest());
        // The opened conversation follows its newest message until its rows are laid out.
        QTRY_VERIFY(!messages->property("scrollScheduled").toBool() &&
                    !messages->property("moving").toBool());
        // About a page, whatever the rows measured on their way into view.
        auto pageStep = [&](Qt::Key key) {
            const qreal before = contentY();
            press(key);
            const qreal step = qAbs(contentY() - before);
            return step > messages->height() * 0.6 && step < messages->height();
        };

        QVERIFY(pageStep(Qt::Key_PageUp));
        QVERIFY(pageStep(Qt::Key_PageDown));
        messages->forceActiveFocus();
        QVERIFY(pageStep(Qt::Key_PageUp));
        // Page Down stops at the newest message.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_PageDown);
        QVERIFY(atNewest());
    }

    // Escape closes the sheet first, then the conversation.
    void escapeClosesTheSheetThenTheChat() {
        router().showChat(zelk::AppRouter::chatLocation(roomAt(0)));
        QTRY_VERIFY(conversation());
        press(Qt::Key_F1);
        QObject* sheet = window()->findChild<QObject*>(u"shortcutsSheet"_s);
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        m_app.saveScreen(u"shortcut-sheet.png"_s);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(router().openRoomId(), roomAt(0));
        press(Qt::Key_Escape);
        QTRY_COMPARE(router().location(), u"/chats"_s);
    }

    // Ctrl+N and Ctrl+K open their field; Escape closes it and the arrows go on in the list.
    void ctrlNAndCtrlKOpenTheirFieldAndEscapeClosesIt() {
        for (const auto& [key, field] :
             {std::pair{Qt::Key_N, "loginField"}, std::pair{Qt::Key_K, "searchField"}}) {
            press(key, Qt::ControlModifier);
            QTRY_VERIFY(focused(field));
            press(Qt::Key_Escape);
            QTRY_VERIFY2(!find(field)->isVisible(), field);
            QVERIFY2(list()->hasActiveFocus(), field);
        }
        // Tab from the login goes to its button and then to the list, never to the
        // conversation beside the inbox.
        router().showChat(zelk::AppRouter::chatLocation(roomAt(0)));
        QTRY_VERIFY(conversation());
        press(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(focused("loginField"));
        press(Qt::Key_Tab);
        QVERIFY(focused("openChatButton"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focused("loginField"));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QVERIFY(list()->hasActiveFocus());
        // Escape from the list closes the panel above it, and then the search.
        press(Qt::Key_K, Qt::ControlModifier);
        press(Qt::Key_Down);
        QTRY_VERIFY(list()->hasActiveFocus());
        QVERIFY(find("loginField")->isVisible() && find("searchField")->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!find("loginField")->isVisible());
        QVERIFY(find("searchField")->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!find("searchField")->isVisible());
        QVERIFY(list()->hasActiveFocus());
        press(Qt::Key_N, Qt::ControlModifier);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!find("loginField")->isVisible());
        auto* composer = conversation()->property("composer").value<QObject*>();
        QCOMPARE(composer->property("text").toString(), QString());
    }

    // Up in the empty composer takes back the message just sent for editing.
    void upInAnEmptyComposerEditsTheLastOwnMessage() {
        router().showChat(zelk::AppRouter::chatLocation(roomAt(0)));
        QTRY_VERIFY(conversation() && !conversation()->property("isLoading").toBool());
        auto* composer = conversation()->property("composer").value<QObject*>();
        composer->setProperty("text", u"Проверка клавиш"_s);
        QTRY_VERIFY(window()->activeFocusItem() &&
                    window()->activeFocusItem()->property("text") == u"Проверка клавиш"_s);
        press(Qt::Key_Return);
        QTRY_COMPARE(composer->property("text").toString(), QString());
        QTRY_VERIFY(!composer->property("isSending").toBool());
        // Until the service has the message it is still pending, and Up passes it by.
        QTRY_VERIFY((press(Qt::Key_Up), composer->property("isEditing").toBool()));
        QCOMPARE(composer->property("text").toString(), u"Проверка клавиш"_s);
        // Escape drops the edit and stays in the conversation; the next one leaves it.
        const QString open = router().openRoomId();
        press(Qt::Key_Escape);
        QVERIFY(!composer->property("isEditing").toBool());
        QCOMPARE(composer->property("text").toString(), QString());
        QCOMPARE(router().openRoomId(), open);

        // Every control of the inbox, the conversation and its composer has a name.
        auto* frame = find("routerView")->property("currentItem").value<QQuickItem*>();
        QVERIFY(isControl(find("searchButton")) && isControl(find("composerInput")));
        const QStringList unnamed = unnamedControls(frame);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));

        m_app.setDark(false);
        m_app.saveScreen(u"two-panes-light.png"_s);
        m_app.setDark(true);
        m_app.saveScreen(u"two-panes-dark.png"_s);
        m_app.setDark(false);
    }
};

QTEST_MAIN(DesktopKeyboardTest)
#include "tst_desktopkeyboard.moc"
