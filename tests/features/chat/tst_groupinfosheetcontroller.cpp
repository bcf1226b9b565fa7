/*
 * Drives the group sheet's controller without any QML, each test against its own in-process
 * service. Alice and Bob each get a client context, and openSheet or openLoaded builds a
 * controller on one of them. Operations raise the busy flag before they return and finish later in
 * the event loop, so tests start one, call settle, and then read the error, the inputs and the
 * group info. Results are often read again through a second sheet, which shows what the service
 * really stored. Table-driven tests cover the invite link and the initials, which are plain
 * functions.
 */
#include "ChatPerson.h"

#include "api/RoomsApi.h"
#include "core/AppRouter.h"
#include "core/inbox/InboxController.h"
#include "features/chat/BotRules.h"
#include "features/chat/MessageActions.h"
#include "features/chat/groups/GroupInfoSheetController.h"
#include "features/chat/groups/GroupInviteLink.h"
#include "platform/Clipboard.h"
#include "platform/InMemoryFilePicker.h"
#include "platform/InMemoryUrlOpener.h"
#include "support/AwaitTask.h"
#include "support/TwoUserFixture.h"
#include "widgets/cropper/SquareImageCropperController.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {
// Ids in the order the loaded group lists its members; empty before the group has loaded.
QStringList memberIds(const GroupInfoSheetController& sheet) {
    QStringList ids;
    for (const GroupMember& member : sheet.groupInfo().members)
        ids.append(member.userId);
    return ids;
}

// The unchecked cast relies on ChatPerson's context holding the in-memory picker.
InMemoryFilePicker& pickerOf(ChatPerson& person) {
    return *static_cast<InMemoryFilePicker*>(person.context().filePicker());
}

QByteArray jpegPicture() {
    // Deliberately not square, so that the 512 by 512 result in the picture test can only come
    // from cropping or scaling.
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg");
    return bytes;
}
} // namespace

// The group sheet's state for the group's owner (alice) and a member (bob) against the
// service in-process; carol is signed up but not in the group.
class GroupInfoSheetControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TwoUserFixture> m_service;
    // Both clients talk to the server inside m_service, so they must be destroyed before it.
    std::unique_ptr<ChatPerson> m_alice;
    std::unique_ptr<ChatPerson> m_bob;
    TestUser m_carol;
    QString m_groupId;

    // Returns while the group is still loading, since setting the room id starts the load. The
    // header title stands in for the group's title until then.
    std::unique_ptr<GroupInfoSheetController> openSheet(ChatPerson& person, const QString& roomId) {
        auto sheet = std::make_unique<GroupInfoSheetController>(person.context());
        sheet->setProperty("headerTitle", u"Команда"_s);
        sheet->setRoomId(roomId);
        return sheet;
    }

    std::unique_ptr<GroupInfoSheetController> openLoaded(ChatPerson& person) {
        auto sheet = openSheet(person, m_groupId);
        GroupInfoSheetController* opened = sheet.get();
        // QVERIFY cannot be used in a function that returns a value, so a load that times out is
        // only logged here and the caller's own checks fail. A load that ends in an error counts
        // as finished.
        if (!QTest::qWaitFor([opened] { return !opened->isLoadingGroup(); }))
            qWarning("the group sheet did not load");
        return sheet;
    }

    // Runs an operation of the sheet and waits until it is no longer busy.
    static void settle(GroupInfoSheetController& sheet) {
        // Waits for both flags, so a reload of the group after the operation is covered too. It
        // returns at once when nothing is running, which is why several tests check isBusy()
        // first.
        QVERIFY(QTest::qWaitFor([&sheet] { return !sheet.isBusy() && !sheet.isLoadingGroup(); }));
    }

private slots:
    void init() {
        m_service = std::make_unique<TwoUserFixture>();
        m_carol = m_service->server.signUp(u"carol"_s);
        // Alice creates the group and so owns it. Carol has an account but is left out, which lets
        // tests add her or have her join.
        m_groupId =
            m_service->http.createGroup(m_service->alice, {m_service->bob.userId}, u"Команда"_s);
        m_alice = std::make_unique<ChatPerson>(m_service->server.baseUrl(), m_service->alice);
        m_bob = std::make_unique<ChatPerson>(m_service->server.baseUrl(), m_service->bob);
    }

    void cleanup() {
        m_alice.reset();
        m_bob.reset();
        m_service.reset();
    }

    void opensLoadingThenShowsTheGroup() {
        auto sheet = openSheet(*m_alice, m_groupId);
        // Loading is already true when setRoomId returns. Until the answer arrives there are no
        // members and nobody counts as owner, so no owner's control can show too early.
        QVERIFY(sheet->isLoadingGroup());
        QCOMPARE(sheet->shownTitle(), u"Команда"_s);
        QCOMPARE(sheet->memberCount(), 0);
        QVERIFY(!sheet->isOwner());
        QTRY_VERIFY(!sheet->isLoadingGroup());
        QCOMPARE(sheet->sheetError(), QString());
        // The load also fills the edit field, so saving without typing would send the current
        // title.
        QCOMPARE(sheet->titleInput(), u"Команда"_s);
        QCOMPARE(sheet->memberCount(), 2);
        QVERIFY(sheet->isOwner());
        QVERIFY(!sheet->isManaging());
        const QStringList ids = memberIds(*sheet);
        QVERIFY(ids.contains(m_service->alice.userId) && ids.contains(m_service->bob.userId));
    }

    void ownerRenamesTheGroup() {
        auto sheet = openLoaded(*m_alice);
        sheet->toggleManaging();
        QVERIFY(sheet->isManaging());
        // The spy must exist before the save, or it would miss the notice.
        QSignalSpy notices(sheet.get(), &GroupInfoSheetController::noticeRequested);
        // The outer spaces have to go and the inner ones stay: "  Поход в горы " is stored as
        // "Поход в горы", and the input field shows the stored form afterwards.
        sheet->setTitleInput(u"  Поход в горы "_s);
        sheet->setAboutInput(u" Собираемся в субботу  "_s);
        sheet->saveGroup();
        QVERIFY(sheet->isBusy());
        settle(*sheet);
        QCOMPARE(sheet->sheetError(), QString());
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), u"Группа сохранена"_s);
        QCOMPARE(sheet->groupInfo().title, u"Поход в горы"_s);
        QCOMPARE(sheet->titleInput(), u"Поход в горы"_s);
        QCOMPARE(sheet->aboutInput(), u"Собираемся в субботу"_s);

        // The member sees it on opening, and the owner's inbox row takes the new title.
        auto bobs = openLoaded(*m_bob);
        QCOMPARE(bobs->groupInfo().about, u"Собираемся в субботу"_s);
        // The inbox row is updated separately from the sheet, so it is polled. While no row is
        // found, value_or supplies an empty contact and the comparison simply fails until the next
        // try.
        QTRY_COMPARE(findContact(m_alice->context().contactsProvider()->contacts(), m_groupId)
                         .value_or(Contact{})
                         .label,
                     u"Поход в горы"_s);

        // An empty title goes to the service, which refuses it.
        sheet->setTitleInput(u"   "_s);
        sheet->saveGroup();
        settle(*sheet);
        QVERIFY2(sheet->sheetError().startsWith(u"Не удалось сохранить: "_s),
                 qPrintable(sheet->sheetError()));
        // A refused save leaves the loaded group as it was, although the input field still differs
        // from it.
        QCOMPARE(sheet->groupInfo().title, u"Поход в горы"_s);
    }

    // Follows a picture through the whole chain: the picker gives a path, cropRequested carries
    // the file's bytes, the cropper returns a square picture, and uploadAvatar sends that to the
    // service.
    void ownerChangesThePicture() {
        auto sheet = openLoaded(*m_alice);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"горы.jpg"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpegPicture());
        file.close();

        QSignalSpy crops(sheet.get(), &GroupInfoSheetController::cropRequested);
        // The last field is nullopt, meaning the picker supplied no bytes, so the controller has
        // to read them from the path.
        pickerOf(*m_alice).nextImage = PickedFile{path, u"горы.jpg"_s, {}, std::nullopt};
        sheet->pickAvatar();
        // A read that finishes at once asks for the cropper before the call returns.
        QTRY_COMPARE_WITH_TIMEOUT(crops.size(), 1, 15000);
        QCOMPARE(crops.at(0).at(1).toString(), u"Обрезать фото группы"_s);

        SquareImageCropperController cropper;
        cropper.setBytes(crops.at(0).at(0).toByteArray());
        // The argument gives the cropper its frame size; the crop is asked for only after the
        // picture is decoded.
        cropper.ensureInitialTransform(300);
        QTRY_VERIFY(cropper.isDecoded());
        QSignalSpy cropped(&cropper, &SquareImageCropperController::cropped);
        cropper.crop();
        QTRY_COMPARE_WITH_TIMEOUT(cropped.size(), 1, 15000);

        sheet->uploadAvatar(cropped.at(0).at(0).toByteArray());
        QVERIFY(sheet->isBusy());
        settle(*sheet);
        QCOMPARE(sheet->sheetError(), QString());
        const QString avatarUrl = sheet->groupInfo().avatarUrl;
        // The service answers with a path and not a full address. avatarSource, checked below,
        // puts the server's address in front of it.
        QVERIFY(avatarUrl.startsWith(u"/media/"_s));
        const HttpResult served = m_service->http.get(avatarUrl, m_service->alice.token);
        const QImage uploaded = QImage::fromData(served.body, "png");
        // The 800 by 600 source must arrive as a 512 by 512 picture.
        QCOMPARE(uploaded.size(), QSize(512, 512));
        QVERIFY(sheet->avatarSource(avatarUrl).startsWith(m_service->server.baseUrl().toString()));
    }

    // Three ways to get no picture: a file of zero bytes, a path with no file behind it, and bytes
    // that were supplied but are empty.
    void anUnreadablePictureIsNamed_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("asBytes");
        QTest::newRow("empty file") << true << false;
        QTest::newRow("missing file") << false << false;
        QTest::newRow("empty contents") << false << true;
    }
    void anUnreadablePictureIsNamed() {
        QFETCH(bool, exists);
        QFETCH(bool, asBytes);
        auto sheet = openLoaded(*m_alice);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"empty.png"_s);
        if (exists) {
            QFile file(path);
            // Opening for writing creates the file with no contents; nothing is written to it.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QSignalSpy crops(sheet.get(), &GroupInfoSheetController::cropRequested);
        pickerOf(*m_alice).nextImage =
            PickedFile{asBytes ? QString() : path,
                       u"empty.png"_s,
                       {},
                       asBytes ? std::optional(QByteArray()) : std::nullopt};
        sheet->pickAvatar();
        // The same message is expected in all three cases. The cropper must not be asked for, and
        // the sheet must not stay busy.
        QTRY_COMPARE(sheet->sheetError(), u"Не удалось прочитать фото"_s);
        QVERIFY(crops.isEmpty());
        QVERIFY(!sheet->isBusy());
    }

    // Nothing chosen in the picker: no cropper, no error.
    void aCancelledPickChangesNothing() {
        auto sheet = openLoaded(*m_alice);
        QSignalSpy crops(sheet.get(), &GroupInfoSheetController::cropRequested);
        sheet->pickAvatar();
        // Something that must not happen gives nothing to wait for, so the event loop runs for a
        // short fixed time to let a late signal or error arrive.
        QTest::qWait(50);
        QVERIFY(crops.isEmpty());
        QCOMPARE(sheet->sheetError(), QString());
    }

    void ownerAddsAndRemovesMembers() {
        auto sheet = openLoaded(*m_alice);
        sheet->setMemberInput(u"  carol "_s);
        sheet->addMember();
        QVERIFY(sheet->isBusy());
        settle(*sheet);
        QCOMPARE(sheet->sheetError(), QString());
        // A successful add clears the field; a refused one keeps it, as the refusal test below
        // checks.
        QCOMPARE(sheet->memberInput(), QString());
        QCOMPARE(sheet->memberCount(), 3);
        QVERIFY(memberIds(*sheet).contains(m_carol.userId));

        // Removal takes the user id, while adding takes the typed login.
        sheet->removeMember(m_carol.userId);
        settle(*sheet);
        QCOMPARE(sheet->sheetError(), QString());
        QCOMPARE(sheet->memberCount(), 2);
        QVERIFY(!memberIds(*sheet).contains(m_carol.userId));

        // A blank login sends nothing.
        sheet->setMemberInput(u"   "_s);
        sheet->addMember();
        // Busy goes up before addMember returns when a request is sent, so reading it right away
        // is enough here.
        QVERIFY(!sheet->isBusy());
    }

    // Each row names who acts, what they do, the start of the expected message and the HTTP status
    // it must contain. The owner is refused for a bad target, the member for lacking the right.
    void refusedChangesSayWhatFailed_data() {
        QTest::addColumn<bool>("asOwner");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("status");
        QTest::newRow("unknown login")
            << true << u"add nobody"_s << u"Не удалось добавить участника: "_s << u"404"_s;
        QTest::newRow("removing the owner")
            << true << u"remove alice"_s << u"Не удалось убрать участника: "_s << u"400"_s;
        QTest::newRow("member adds")
            << false << u"add carol"_s << u"Не удалось добавить участника: "_s << u"403"_s;
        QTest::newRow("member removes")
            << false << u"remove alice"_s << u"Не удалось убрать участника: "_s << u"403"_s;
        QTest::newRow("member renames")
            << false << u"save"_s << u"Не удалось сохранить: "_s << u"403"_s;
    }
    void refusedChangesSayWhatFailed() {
        QFETCH(bool, asOwner);
        QFETCH(QString, action);
        QFETCH(QString, prefix);
        QFETCH(QString, status);
        auto sheet = openLoaded(asOwner ? *m_alice : *m_bob);
        // Taken from the acting person's sheet and later compared with one opened by Alice, so the
        // group info must be equal for every viewer.
        const GroupInfo before = sheet->groupInfo();
        if (action == u"add nobody"_s || action == u"add carol"_s) {
            // Drops the four characters of "add ", so "add nobody" types "nobody".
            sheet->setMemberInput(action.mid(4));
            sheet->addMember();
        } else if (action == u"remove alice"_s) {
            sheet->removeMember(m_service->alice.userId);
        } else {
            // The "save" row. Bob saves without management mode; the controller still sends the
            // request, and it is the service that refuses it.
            sheet->setTitleInput(u"Захват"_s);
            sheet->saveGroup();
        }
        settle(*sheet);
        QVERIFY2(sheet->sheetError().startsWith(prefix), qPrintable(sheet->sheetError()));
        QVERIFY2(sheet->sheetError().contains(status), qPrintable(sheet->sheetError()));
        // Nothing changed on the service; a failed add keeps the typed login.
        auto fresh = openLoaded(*m_alice);
        QCOMPARE(fresh->groupInfo(), before);
        if (action.startsWith(u"add"_s))
            QCOMPARE(sheet->memberInput(), action.mid(4));
    }

    void aMemberHasNoOwnerControls() {
        auto sheet = openLoaded(*m_bob);
        QCOMPARE(sheet->memberCount(), 2);
        QVERIFY(!sheet->isOwner());
        // For a non-owner the toggle must do nothing, so hiding the button is not the only guard.
        sheet->toggleManaging();
        QVERIFY(!sheet->isManaging());
    }

    void aVanishedGroupShowsTheLoadError() {
        auto sheet = openSheet(*m_alice, u"group_vanished"_s);
        QTRY_VERIFY(!sheet->isLoadingGroup());
        QVERIFY2(sheet->sheetError().startsWith(u"Не удалось загрузить группу: "_s),
                 qPrintable(sheet->sheetError()));
        QVERIFY(sheet->sheetError().contains(u"404"_s));
        QVERIFY(!sheet->hasGroupInfo());
        // With no group loaded, the title falls back to the one given when the sheet was opened.
        QCOMPARE(sheet->shownTitle(), u"Команда"_s);
    }

    void theInviteLinkJoinsAnotherAccount() {
        // Bob is not the owner: any member can copy the link.
        auto sheet = openLoaded(*m_bob);
        QSignalSpy notices(sheet.get(), &GroupInfoSheetController::noticeRequested);
        sheet->copyInviteLink();
        QCOMPARE(notices.at(0).at(0).toString(), u"Ссылка скопирована"_s);
        const QString link = m_bob->context().clipboard().text();
        QCOMPARE(link, m_service->server.baseUrl().toString() + u"/?joinGroup="_s + m_groupId);

        // Carol taps the link in a conversation of hers: it joins her and opens the group.
        ChatPerson carol(m_service->server.baseUrl(), m_carol);
        // MessageActions takes no context argument, so Carol's is made current while it is
        // constructed and cleared right after. It keeps working later, so it must pick the context
        // up in its constructor.
        AppContext::setCurrent(&carol.context());
        MessageActions actions;
        AppContext::setCurrent(nullptr);
        QSignalSpy opened(&actions, &MessageActions::chatRequested);
        QSignalSpy joinNotices(&actions, &MessageActions::noticeRequested);
        actions.openLink(link);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), AppRouter::chatLocation(m_groupId));
        QCOMPARE(joinNotices.at(0).at(0).toString(), u"Вы вступили в Команда"_s);
        // The link is the app's own, not handed to the browser.
        QCOMPARE(static_cast<InMemoryUrlOpener*>(carol.context().urlOpener())->opened(),
                 QList<QUrl>());
        // Bob's sheet was loaded before Carol joined, so it is loaded again to see her.
        sheet->load();
        QTRY_VERIFY(!sheet->isLoadingGroup() && memberIds(*sheet).contains(m_carol.userId));
    }

    void inviteLinksEncodeTheRoomId_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << u"https://zelk.example"_s << u"group_ab12"_s
                               << u"https://zelk.example/?joinGroup=group_ab12"_s;
        // The server address ends in a slash here, and the link must still have only one before
        // the query. In the id, the space becomes %20 and the slash %2F.
        QTest::newRow("space and slash") << u"http://127.0.0.1:8787/"_s << u"group a/b"_s
                                         << u"http://127.0.0.1:8787/?joinGroup=group%20a%2Fb"_s;
        // Each Cyrillic letter is two bytes in UTF-8, so six letters become twelve escapes; "г" is
        // %D0%B3.
        QTest::newRow("cyrillic")
            << u"https://zelk.example"_s << u"группа"_s
            << u"https://zelk.example/?joinGroup=%D0%B3%D1%80%D1%83%D0%BF%D0%BF%D0%B0"_s;
    }
    void inviteLinksEncodeTheRoomId() {
        QFETCH(QString, server);
        QFETCH(QString, roomId);
        QFETCH(QString, link);
        QCOMPARE(groupInviteLink(QUrl(server), roomId), link);
        // What the link handling reads back is the id itself.
        QCOMPARE(QUrlQuery(QUrl(link)).queryItemValue(u"joinGroup"_s, QUrl::FullyDecoded), roomId);
    }

    void initialsOfAGroupOrMember_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("name") << u"  поход в горы"_s << u"ПО"_s;
        QTest::newRow("one letter") << u"a"_s << u"A"_s;
        QTest::newRow("blank") << u"   "_s << u"??"_s;
        QTest::newRow("user id") << u"bob_1"_s << u"BO"_s;
    }
    void initialsOfAGroupOrMember() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(groupAvatarInitials(name), initials);
    }

    void closingMidSaveIsHarmless() {
        auto sheet = openLoaded(*m_alice);
        sheet->setTitleInput(u"Позже"_s);
        sheet->saveGroup();
        // Destroys the controller while its save is under way. The wait below runs the event loop
        // so that a late answer arrives with the sheet already gone, and the new title must still
        // have reached the service.
        sheet.reset();
        QTest::qWait(300);
        auto fresh = openLoaded(*m_alice);
        QCOMPARE(fresh->groupInfo().title, u"Позже"_s);
    }
};

QTEST_MAIN(GroupInfoSheetControllerTest)
#include "tst_groupinfosheetcontroller.moc"
