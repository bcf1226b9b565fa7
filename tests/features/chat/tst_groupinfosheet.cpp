/*
 * Runs the group sheet in the fixture's window and checks what is drawn and how it answers taps,
 * the wheel and keys. Each test calls startAs, which builds a fresh app for one user, and then
 * openSheet, which creates the sheet from inline QML and points m_sheet and m_group into it. Items
 * are looked up by objectName, so a name changed in the QML must change here too. The warning log
 * is shared by the whole run: init empties it and cleanup fails a test that left something in it.
 */
#include "features/chats/InboxScreenFixture.h"

#include "features/chat/groups/GroupInfoSheetController.h"
#include "platform/Clipboard.h"
#include "platform/InMemoryFilePicker.h"
#include "support/GeneratedMedia.h"
#include "support/WarningLog.h"

#include <QTemporaryDir>
#include <QWheelEvent>

#include <QQmlComponent>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

// The group sheet in the app's window on the demo service, where "demo" owns the group
// "Команда ZELK": it loads without a QML warning, shows the owner's controls only in
// management mode and only to the owner. With ZELK_SCREENS_DIR set, it is saved as PNG files.
class GroupInfoSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WarningLog> m_warnings;
    std::unique_ptr<InboxScreenFixture> m_app;
    // Owns the QML root that holds the sheet. m_sheet and m_group below are borrowed from it and
    // dangle once it is reset; it is declared after m_app so that it is destroyed first.
    std::unique_ptr<QObject> m_holder;
    QObject* m_sheet = nullptr;
    GroupInfoSheetController* m_group = nullptr;

    // Takes the first group among the contacts. The result is empty when there is none, which
    // startAs treats as a failure.
    QString demoGroupId() {
        for (const Contact& contact : m_app->inbox()->contacts()) {
            if (contact.kind == u"group")
                return contact.roomId;
        }
        return {};
    }

    // The sheet's items named `name`, found through the drawn items (the member tiles a
    // repeater makes are no QObject children of the sheet).
    QList<QQuickItem*> findAll(const QString& name) const {
        QList<QQuickItem*> found;
        // A popup is not an item itself, so the walk starts at its contentItem. If that property
        // gives null, the check in the loop skips it and the result is empty.
        QList<QQuickItem*> pending{m_sheet->property("contentItem").value<QQuickItem*>()};
        while (!pending.isEmpty()) {
            // Taking from the end visits siblings last to first: of children A and B, B comes
            // first. The order found is therefore not the order on screen.
            QQuickItem* item = pending.takeLast();
            if (!item)
                continue;
            if (item->objectName() == name)
                found.append(item);
            pending.append(item->childItems());
        }
        return found;
    }

    // Null when nothing has that name. A hidden item is found as well, so use shown() to ask about
    // visibility.
    QQuickItem* find(const QString& name) const { return findAll(name).value(0); }

    // Searches the whole window, for items that are not inside the sheet's contentItem, such as
    // the cropper page. It also returns hidden items, and null once the item is gone.
    QQuickItem* findInWindow(const QString& name) const {
        QList<QQuickItem*> pending{m_app->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            if (item->objectName() == name)
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    }

    // How many items named `name` are shown.
    int shownCount(const QString& name) const {
        int count = 0;
        // isVisible() is false for an item under a hidden parent too, so hiding a whole section
        // hides its buttons for this count.
        for (QQuickItem* item : findAll(name))
            count += item->isVisible() ? 1 : 0;
        return count;
    }

    bool shown(const QString& name) const { return shownCount(name) > 0; }

    void startAs(const QString& userId) {
        // The old sheet was made by the old app's engine and sits in its window, so it has to go
        // before that app is replaced.
        m_holder.reset();
        m_app = std::make_unique<InboxScreenFixture>();
        QVERIFY(m_app->start(userId));
        QVERIFY(!demoGroupId().isEmpty());
    }

    void openSheet() {
        QQmlComponent component(m_app->engine());
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import Zelk
            Item {
                property alias sheet: sheet
                GroupInfoSheet {
                    id: sheet
                    parent: Overlay.overlay
                    headerTitle: "Команда ZELK"
                }
            }
        )",
                          {});
        // The parent is set during creation, so the holder is already in the window whose overlay
        // the sheet asks for. The caller owns the created object, hence the unique_ptr.
        m_holder.reset(component.createWithInitialProperties(
            {{u"parent"_s, QVariant::fromValue(m_app->window()->contentItem())}}));
        QVERIFY2(m_holder, qPrintable(component.errorString()));
        m_sheet = m_holder->property("sheet").value<QObject*>();
        m_sheet->setProperty("roomId", demoGroupId());
        m_group = m_sheet->findChild<GroupInfoSheetController*>(u"groupInfoSheetController"_s);
        QVERIFY(m_group);
        QMetaObject::invokeMethod(m_sheet, "open");
        QTRY_VERIFY(!m_group->isLoadingGroup());
        // "opened" turns true only after the enter transition, so taps and screenshots meet a
        // sheet that has stopped moving.
        QTRY_VERIFY(m_sheet->property("opened").toBool());
    }

private slots:
    void initTestCase() { m_warnings = std::make_unique<WarningLog>(); }

    void init() { m_warnings->clear(); }

    void cleanup() {
        // Destroying the sheet before the check lets warnings raised by its teardown count against
        // this test.
        m_holder.reset();
        QVERIFY2(m_warnings->isEmpty(), qPrintable(m_warnings->text()));
    }

    void cleanupTestCase() {
        m_app.reset();
        m_warnings.reset();
    }

    void ownerSwitchesToManagement_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void ownerSwitchesToManagement() {
        QFETCH(bool, dark);
        startAs(u"demo"_s);
        m_app->setDark(dark);
        openSheet();
        QVERIFY(m_group->isOwner());
        QCOMPARE(find(u"sheetHeading"_s)->property("text").toString(), u"Информация о группе"_s);
        QCOMPARE(find(u"membersHeading"_s)->property("text").toString(), u"Участники · 4"_s);
        QVERIFY(shown(u"groupTitle"_s));
        QVERIFY(shown(u"manageButton"_s));
        QVERIFY(!shown(u"saveGroupButton"_s));
        QVERIFY(!shown(u"removeMemberButton"_s));
        m_app->saveScreen(dark ? u"group-sheet-dark.png"_s : u"group-sheet-light.png"_s);

        // The heading and the controls are read straight after the tap, without polling: the
        // switch to management mode must be immediate.
        m_app->tap(find(u"manageButton"_s));
        QVERIFY(m_group->isManaging());
        QCOMPARE(find(u"sheetHeading"_s)->property("text").toString(), u"Управление группой"_s);
        QVERIFY(shown(u"saveGroupButton"_s));
        QVERIFY(shown(u"uploadPhotoButton"_s));
        QVERIFY(shown(u"memberLoginField"_s));
        QCOMPARE(find(u"groupTitleField"_s)->property("text").toString(), u"Команда ZELK"_s);
        // A remove button on every member but the owner.
        QCOMPARE(findAll(u"memberTile"_s).size(), 4);
        QCOMPARE(shownCount(u"removeMemberButton"_s), 3);
        m_app->saveScreen(dark ? u"group-sheet-manage-dark.png"_s
                               : u"group-sheet-manage-light.png"_s);
    }

    void aMemberSeesNoOwnerControls() {
        startAs(u"maria"_s);
        openSheet();
        QVERIFY(!m_group->isOwner());
        QCOMPARE(find(u"sheetHeading"_s)->property("text").toString(), u"Информация о группе"_s);
        QCOMPARE(find(u"groupAbout"_s)->property("text").toString(),
                 u"Обсуждаем релизы и дизайн"_s);
        QVERIFY(shown(u"copyInviteLinkButton"_s));
        QVERIFY(!shown(u"manageButton"_s));
        QVERIFY(!shown(u"uploadPhotoButton"_s));
        QCOMPARE(findAll(u"memberTile"_s).size(), 4);
        QVERIFY(!shown(u"removeMemberButton"_s));
        m_app->tap(find(u"copyInviteLinkButton"_s));
        // Only the end of the link is compared, so the check does not depend on the service's
        // address.
        QVERIFY(m_app->context().clipboard().text().endsWith(u"/?joinGroup="_s + demoGroupId()));
        m_app->saveScreen(u"group-sheet-member-light.png"_s);
    }

    // The picture comes from the app's picker; the cropper page over the sheet zooms with the
    // mouse wheel and the keyboard, and Escape leaves it for the sheet, still open.
    void cropperOverTheSheetTakesTheWheelAndKeys() {
        startAs(u"demo"_s);
        openSheet();
        m_app->tap(find(u"manageButton"_s));
        QTemporaryDir dir;
        // The cast is unchecked and relies on the fixture's context being built with the in-memory
        // picker.
        auto* picker = static_cast<InMemoryFilePicker*>(m_app->context().filePicker());
        // Must be set before the tap below, which makes the picker answer. The file lives in dir,
        // which is deleted when the test returns.
        picker->nextImage =
            PickedFile{writePng(QDir(dir.path()), u"группа.png"_s, 300), {}, {}, std::nullopt};
        m_app->tap(find(u"uploadPhotoButton"_s));

        QQuickItem* frame = nullptr;
        // The lookup is repeated on each poll because the page appears some time after the tap;
        // the assignment leaves the found item in frame.
        QTRY_VERIFY((frame = findInWindow(u"cropperFrame"_s)) && frame->isVisible());
        auto* cropper = m_holder->findChild<QObject*>(u"cropperController"_s);
        QVERIFY(cropper);
        // The starting zoom is read only once the picture is decoded, so that it is a settled
        // value to compare with.
        QTRY_VERIFY(cropper->property("decoded").toBool());
        const qreal before = cropper->property("zoom").toReal();
        QQuickWindow* window = m_app->window();
        const QPointF centre = frame->mapToScene({frame->width() / 2, frame->height() / 2});
        // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
        // sendEvent delivers it before returning, so the new zoom can be read at once.
        QWheelEvent wheel(centre, window->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &wheel);
        const qreal wheeled = cropper->property("zoom").toReal();
        QVERIFY2(wheeled > before, qPrintable(QString::number(wheeled)));
        QTest::keyClick(window, Qt::Key_Plus);
        QVERIFY(cropper->property("zoom").toReal() > wheeled);

        QTest::keyClick(window, Qt::Key_Escape);
        // Escape must close one layer only: the cropper disappears, while the sheet stays open and
        // modal.
        QTRY_VERIFY(!findInWindow(u"cropperFrame"_s));
        QVERIFY(m_sheet->property("opened").toBool());
        QVERIFY(m_sheet->property("modal").toBool());
        QCOMPARE(m_group->sheetError(), QString());
    }
};

QTEST_MAIN(GroupInfoSheetTest)
#include "tst_groupinfosheet.moc"
