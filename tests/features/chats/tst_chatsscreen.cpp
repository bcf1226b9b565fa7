#include "InboxScreenFixture.h"

#include "core/AppRouter.h"
#include "features/chats/ChatsController.h"
#include "support/WarningLog.h"
#include "theme/ThemeModeController.h"

#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The inbox and calls screens, offscreen, on the demo service signed in as "demo": they load
// without a QML warning, show the demo conversations and react to taps. With
// ZELK_SCREENS_DIR set, the inbox is also saved as PNG files in both themes.
class ChatsScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WarningLog> m_warnings;
    std::unique_ptr<InboxScreenFixture> m_app;

    // The entry of a pop-up menu with this text, among the items drawn under `item`.
    static QQuickItem* menuEntry(QQuickItem* item, const QString& text) {
        if (item->inherits("QQuickMenuItem") && item->property("text").toString() == text)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* entry = menuEntry(child, text))
                return entry;
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        m_warnings = std::make_unique<WarningLog>();
        m_app = std::make_unique<InboxScreenFixture>();
        QVERIFY(m_app->start());
    }

    void init() { m_warnings->clear(); }

    void cleanup() { QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text())); }

    void cleanupTestCase() {
        m_app.reset();
        m_warnings.reset();
    }

    void inboxShowsTheDemoConversations() {
        auto screen = m_app->createInbox();
        QVERIFY(screen);
        auto* chats = screen->findChild<ChatsController*>(u"chatsController"_s);
        QVERIFY(chats);
        QVERIFY(chats->rows()->count() >= 3);
        auto* list = screen->findChild<QQuickItem*>(u"chatList"_s);
        QTRY_VERIFY(list->property("count").toInt() >= 3);
        QCOMPARE(chats->bellText(), QString::number(chats->unreadNotifications()));
        m_app->saveScreen(u"chats-light.png"_s);

        // Groups tab by tap, then the search opened and filled.
        const int all = chats->rows()->count();
        chats->setSelectedTab(InboxListModel::GroupsTab);
        QVERIFY(chats->rows()->count() < all);
        chats->setSelectedTab(InboxListModel::AllTab);
        m_app->tap(screen->findChild<QQuickItem*>(u"searchButton"_s));
        QVERIFY(chats->searchOpen());
        auto* search = screen->findChild<QQuickItem*>(u"searchField"_s);
        search->setProperty("text", u"qqqq"_s);
        QCOMPARE(chats->searchText(), u"qqqq"_s);
        QCOMPARE(chats->rows()->count(), 0);
        auto* message = screen->findChild<QQuickItem*>(u"listMessage"_s);
        QCOMPARE(message->property("text").toString(), u"Ничего не найдено"_s);
        m_app->tap(screen->findChild<QQuickItem*>(u"clearSearch"_s));
        QCOMPARE(chats->rows()->count(), all);

        m_app->setDark(true);
        m_app->tap(screen->findChild<QQuickItem*>(u"searchButton"_s));
        QVERIFY(!chats->searchOpen());
        m_app->saveScreen(u"chats-dark.png"_s);
        m_app->setDark(false);
    }

    void tappingARowOpensItsChat() {
        auto screen = m_app->createInbox();
        auto* chats = screen->findChild<ChatsController*>(u"chatsController"_s);
        auto* list = screen->findChild<QQuickItem*>(u"chatList"_s);
        QTRY_VERIFY(list->property("count").toInt() > 0);
        auto* firstRow = list->property("contentItem").value<QQuickItem*>()->childItems().value(0);
        QVERIFY(firstRow);
        const QString roomId = chats->rows()->contactAt(0).roomId;
        m_app->tap(firstRow);
        QTRY_COMPARE(m_app->context().appRouter()->location(), AppRouter::chatLocation(roomId));
        // The conversation's page takes the keyboard once it has slid in; the next test's
        // fields must not lose it then.
        QTRY_VERIFY(m_app->pagesSettled());
    }

    // The panel opened from the pencil menu takes the keyboard in its login field.
    void newContactFromTheMenuTypesIntoTheLogin() {
        auto screen = m_app->createInbox();
        auto* chats = screen->findChild<ChatsController*>(u"chatsController"_s);
        m_app->tap(screen->findChild<QQuickItem*>(u"menuButton"_s));
        QQuickItem* entry = nullptr;
        QTRY_VERIFY((entry = menuEntry(m_app->window()->contentItem(), u"Новый контакт"_s)) &&
                    entry->isVisible());
        m_app->tap(entry);
        QTRY_VERIFY(chats->newContact()->panelOpen());
        auto* login = screen->findChild<QQuickItem*>(u"loginField"_s);
        QTRY_VERIFY(login->hasActiveFocus());
        for (const char key : {'b', 'o', 'b'})
            QTest::keyClick(m_app->window(), key);
        QCOMPARE(chats->newContact()->property("loginInput").toString(), u"bob"_s);
    }

    void callsBackButtonAlwaysGoesToTheInbox() {
        m_app->context().appRouter()->go(u"/calls"_s);
        auto screen = m_app->create(u"features/calls/CallsScreen.qml"_s);
        QVERIFY(screen);
        m_app->saveScreen(u"calls.png"_s);
        m_app->tap(screen->findChild<QQuickItem*>(u"backButton"_s));
        QTRY_COMPARE(m_app->context().appRouter()->location(), u"/chats"_s);
    }
};

QTEST_MAIN(ChatsScreenTest)
#include "tst_chatsscreen.moc"
