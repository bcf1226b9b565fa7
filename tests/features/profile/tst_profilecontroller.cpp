// Profiles and walls between two people against the in-process service: following with the
// count shown while the request runs, the direct chat opened from a profile, posts and live
// reactions on a wall, profile edits and the password change.
#include "TwoUserFixture.h"
#include "features/chat/ChatPerson.h"
#include "support/GeneratedMedia.h"

#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "features/profile/PasswordChangeForm.h"
#include "features/profile/ProfileController.h"
#include "features/profile/ProfileEditor.h"
#include "features/profile/WallRules.h"
#include "platform/InMemoryFilePicker.h"
#include "realtime/ChatRealtimeClient.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A view-model made on `person`'s composition root, as their screen would make it.
template <typename T> std::unique_ptr<T> makeFor(ChatPerson& person) {
    // T is built without arguments, so the current context decides whose services it works with.
    // Two people live in one process, so the context is set just for the construction and then
    // cleared; nothing made later can pick up the wrong person by accident.
    AppContext::setCurrent(&person.context());
    auto made = std::make_unique<T>();
    AppContext::setCurrent(nullptr);
    return made;
}

// `person`'s screen of the profile of `userId` ("" for their own), once it and its wall show.
std::unique_ptr<ProfileController> openProfile(ChatPerson& person, const QString& userId) {
    // The user is set before start(), so the first load is already for the right profile.
    auto profile = makeFor<ProfileController>(person);
    profile->setUserId(userId);
    profile->start();
    // The wait captures a plain pointer, since the unique_ptr stays here as owner until the
    // return. A timeout merely warns and the controller is returned anyway, so the caller's own
    // checks are what fail.
    ProfileController* opened = profile.get();
    if (!QTest::qWaitFor(
            [opened] { return opened->hasProfile() && !opened->wall()->wallLoading(); }))
        qWarning("the profile of %s did not load", qPrintable(userId));
    return profile;
}

// True once the realtime client sits in the wall's own room. The emptiness check comes first
// because two ids that are both still empty would compare equal.
bool joinedWall(ProfileController& profile) {
    return !profile.wall()->wallRoomId().isEmpty() &&
           profile.wall()->realtimeClient().roomId() == profile.wall()->wallRoomId();
}

// Sends a text post and returns its id without waiting for the service. This relies on the post
// being put at row 0 within sendWallPost(); the same id later finds the post on the other person's
// wall.
QString publish(ProfileController& profile, const QString& text) {
    profile.wall()->setComposerText(text);
    profile.wall()->sendWallPost();
    return profile.wall()->posts()->messageAtRow(0).messageId;
}

// The heart on one post as this viewer sees it. A missing post or a post without hearts gives a
// count of zero, so callers can poll the result before any reaction has arrived.
MessageReaction heartOf(ProfileController& profile, const QString& postId) {
    const ChatMessage* post = profile.wall()->posts()->find(postId);
    if (post) {
        for (const MessageReaction& reaction : post->reactions) {
            if (reaction.emoji == wall::heartEmoji)
                return reaction;
        }
    }
    return {wall::heartEmoji, 0, false};
}

} // namespace

// Every test function gets a new service and two new people from init(), so follows, posts and
// passwords do not carry over. Checks right after a call look at the state shown before the event
// loop has run; the QTRY_ macros run the loop and wait for the service's answer.
class ProfileControllerTest : public QObject {
    Q_OBJECT

private slots:
    // The fixture comes first: both people need its server address and their accounts.
    void init() {
        m_fixture = std::make_unique<TwoUserFixture>();
        // Some tests cut the connection or provoke refusals on purpose, and these rules keep the
        // resulting log lines out of the test output.
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false\n"
                                         u"zelk.tasks.warning=false"_s);
        m_alice = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->alice);
        m_bob = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->bob);
    }

    // The reverse of init(): the people go while the server they talk to still exists.
    void cleanup() {
        m_bob.reset();
        m_alice.reset();
        m_fixture.reset();
    }

    void followCountsAtOnceAndAfterTheAnswer() {
        auto profile = openProfile(*m_alice, u"bob"_s);
        QVERIFY(!profile->isOwnProfile());
        QVERIFY(!profile->canPost());
        QCOMPARE(profile->followerCount(), 0);
        QSignalSpy notices(profile.get(), &ProfileController::noticeRequested);

        // The loaded data still says zero followers and not following, so the 1 checked next comes
        // from the pending choice alone.
        profile->toggleProfileFollow();
        // Before the service has answered.
        QVERIFY(profile->following());
        QCOMPARE(profile->followerCount(), 1);
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), u"Вы подписались на bob"_s);
        // profile() holds the loaded data and may change later than the notice, hence the second
        // wait. Once it counts 1 itself, followerCount() must still be 1; adding the pending
        // follow on top of it would give 2.
        QTRY_VERIFY(profile->profile().isFollowing);
        QCOMPARE(profile->profile().followersCount, 1);
        QCOMPARE(profile->followerCount(), 1);
        // Bob's own profile counts Alice.
        QCOMPARE(openProfile(*m_bob, {})->followerCount(), 1);

        profile->toggleProfileFollow();
        // The same steps backwards: 1 loaded less the pending unfollow shows 0, and it stays 0
        // once the loaded count is 0 too.
        QVERIFY(!profile->following());
        QCOMPARE(profile->followerCount(), 0);
        QTRY_COMPARE(notices.size(), 2);
        QCOMPARE(notices.last().first().toString(), u"Подписка отменена"_s);
        QTRY_VERIFY(!profile->profile().isFollowing);
        QCOMPARE(profile->profile().followersCount, 0);
        QCOMPARE(profile->followerCount(), 0);
    }

    void refusedFollowPutsTheStateBack() {
        auto profile = openProfile(*m_alice, u"bob"_s);
        QSignalSpy notices(profile.get(), &ProfileController::noticeRequested);
        // The service moves to another port: the request finds nobody.
        m_fixture->server.restart();
        profile->toggleProfileFollow();
        // The follow shows at first even though the request is bound to fail, because nothing has
        // been answered yet.
        QVERIFY(profile->following());
        QTRY_COMPARE(notices.size(), 1);
        QVERIFY(notices.first().first().toString().startsWith(u"Не удалось изменить подписку: "_s));
        // No wait here: by the time the notice is seen, the button and the count must already be
        // back.
        QVERIFY(!profile->following());
        QCOMPARE(profile->followerCount(), 0);
    }

    void chatFromProfileOpensTheDirectRoom() {
        auto profile = openProfile(*m_alice, u"bob"_s);
        QSignalSpy chats(profile.get(), &ProfileController::chatRequested);
        profile->openChatWithProfile();
        QTRY_COMPARE(chats.size(), 1);
        // The service is asked for the same pair's direct room separately. Equal ids show that the
        // profile opened that one room and that asking again makes no second one.
        const QString room = m_fixture->http.openDirect(m_fixture->alice, u"bob"_s);
        QCOMPARE(chats.first().first().toString(), AppRouter::chatLocation(room));

        // One's own profile has no chat to open.
        auto own = openProfile(*m_alice, u"alice"_s);
        // The id is given in full here, so one's own profile is recognised by comparing ids and
        // not just by the empty id.
        QVERIFY(own->isOwnProfile());
        QVERIFY(own->canPost());
        QSignalSpy ownChats(own.get(), &ProfileController::chatRequested);
        own->openChatWithProfile();
        // A signal that must not come cannot be waited for, so the event loop gets a fixed 100 ms
        // in which it could have arrived.
        QTest::qWait(100);
        QCOMPARE(ownChats.size(), 0);
    }

    void unknownUserFailsToLoad() {
        auto profile = makeFor<ProfileController>(*m_alice);
        profile->setUserId(u"nobody-here"_s);
        profile->start();
        QTRY_VERIFY(profile->hasLoadError());
        QVERIFY(!profile->hasProfile());
        // The service's status has to reach the error text, which tells an unknown user from a
        // lost connection.
        QVERIFY(profile->loadErrorText().contains(u"404"_s));
    }

    void textAndPicturePostsReachTheOtherPerson() {
        // Holds the picture that the picker hands over by path, so it has to outlive the upload.
        QTemporaryDir dir;
        auto bob = openProfile(*m_bob, {});
        QVERIFY(!bob->wall()->wallRoomId().isEmpty());
        QCOMPARE(bob->wall()->posts()->count(), 0);

        // The spaces around the text are there to be trimmed: Alice later reads it without them.
        // The composer is emptied at once, while the post is still being sent.
        const QString textId = publish(*bob, u"  Первая запись  "_s);
        QVERIFY(bob->wall()->wallSending());
        QCOMPARE(bob->wall()->composerText(), QString());
        QTRY_VERIFY(!bob->wall()->wallSending());
        QCOMPARE(bob->wall()->wallError(), QString());

        auto* picker = dynamic_cast<InMemoryFilePicker*>(m_bob->context().filePicker());
        QVERIFY(picker);
        const QString png = writePng(QDir(dir.path()), u"sunset.PNG"_s);
        // Neither a type nor bytes are given, so the file must be read from its path and its type
        // worked out from the name, upper-case extension included. The image/png Alice sees at the
        // end depends on both.
        picker->nextImage =
            PickedFile{.path = png, .name = u"sunset.PNG"_s, .mimeType = {}, .bytes = std::nullopt};
        bob->wall()->setComposerText(u"закат"_s);
        // The post as it is first shown: a fast upload may settle it before the next check.
        std::optional<ChatMessage> firstShown;
        // Owns the connection below. It is declared after firstShown and so destroyed before it,
        // which ends the connection while the captured variable still exists; the wall outlives
        // both.
        QObject watching;
        connect(bob->wall()->posts(), &QAbstractItemModel::rowsInserted, &watching, [&] {
            if (!firstShown)
                firstShown = bob->wall()->posts()->messageAtRow(0);
        });
        bob->wall()->pickAndSendWallAttachment();
        QTRY_VERIFY(firstShown);
        QCOMPARE(bob->wall()->posts()->count(), 2);
        const ChatMessage local = *firstShown;
        QVERIFY(local.isPending);
        QTRY_VERIFY(!bob->wall()->wallSending());
        // The post is looked up by the id it had while pending: settling must update that row and
        // not replace it under a new id.
        QVERIFY(!bob->wall()->posts()->find(local.messageId)->isPending);
        QCOMPARE(bob->wall()->wallError(), QString());

        auto alice = openProfile(*m_alice, u"bob"_s);
        QCOMPARE(alice->wall()->posts()->count(), 2);
        const ChatMessage text = *alice->wall()->posts()->find(textId);
        QCOMPARE(text.ciphertext, u"Первая запись"_s);
        const ChatMessage picture = *alice->wall()->posts()->find(local.messageId);
        QCOMPARE(picture.kind, u"file"_s);
        const MessageAttachment attachment = picture.attachments().value(0);
        QCOMPARE(attachment.mimeType, u"image/png"_s);
        QCOMPARE(attachment.caption, u"закат"_s);
        // The address now comes from the service; a path on Bob's machine would be of no use to
        // Alice.
        QVERIFY(attachment.urlText().startsWith(u"/media/"_s));
        // The newest first.
        QCOMPARE(alice->wall()->posts()->messageAtRow(0).messageId, local.messageId);
    }

    void tooLargeUploadRemovesThePost() {
        // The upload limit is fixed when the server is built, so this test needs its own fixture.
        // The locals end in reverse order: the profile, then its owner, then the server.
        server::DevServerOptions options;
        options.maxUploadBytes = 1024 * 1024;
        TwoUserFixture small(options);
        ChatPerson owner(small.server.baseUrl(), small.bob);
        auto bob = openProfile(owner, {});
        // 2 MiB against a limit of 1 MiB. The content is filler rather than a real PNG, as the
        // size alone must bring the refusal.
        wall::WallFile file{.bytes = QByteArray(2 * 1024 * 1024, 'x'),
                            .fileName = u"big.png"_s,
                            .kind = u"file"_s,
                            .localPath = {},
                            .mimeType = u"image/png"_s,
                            .durationSec = 0};
        bob->wall()->setComposerText(u"подпись остаётся"_s);
        bob->wall()->sendWallAttachment(file);
        QCOMPARE(bob->wall()->posts()->count(), 1);
        QTRY_VERIFY(!bob->wall()->wallSending());
        QCOMPARE(bob->wall()->posts()->count(), 0);
        QVERIFY(bob->wall()->wallError().startsWith(u"Файл слишком большой."_s));
        // The caption must still be in the composer after the refusal, so that it need not be
        // typed again.
        QCOMPARE(bob->wall()->composerText(), u"подпись остаётся"_s);
    }

    void failedPostGivesItsTextBack() {
        auto bob = openProfile(*m_bob, {});
        m_fixture->server.restart();
        // Sending empties the composer at once, so the text found there at the end has been put
        // back by the failure. The post shows at first and is removed again.
        publish(*bob, u"не дойдёт"_s);
        QCOMPARE(bob->wall()->posts()->count(), 1);
        QTRY_VERIFY(!bob->wall()->wallSending());
        QCOMPARE(bob->wall()->posts()->count(), 0);
        QVERIFY(bob->wall()->wallError().startsWith(u"Не удалось опубликовать запись: "_s));
        QCOMPARE(bob->wall()->composerText(), u"не дойдёт"_s);
    }

    void reactionsReachTheOtherSideLive() {
        auto bob = openProfile(*m_bob, {});
        const QString postId = publish(*bob, u"Кому нравится?"_s);
        QTRY_VERIFY(!bob->wall()->wallSending());
        auto alice = openProfile(*m_alice, u"bob"_s);
        // Both must be in the wall's room before anyone reacts, since a broadcast sent earlier
        // would miss whoever had not joined. The post itself came with Alice's load; just the
        // reactions travel live.
        QTRY_VERIFY(joinedWall(*alice));
        QTRY_VERIFY(joinedWall(*bob));

        alice->wall()->toggleWallReaction(postId, wall::heartEmoji);
        QTRY_COMPARE(heartOf(*alice, postId).count, 1);
        QVERIFY(heartOf(*alice, postId).reactedByMe);
        QTRY_COMPARE(heartOf(*bob, postId).count, 1);
        // The count is shared, but the mark is the viewer's own: Bob sees one heart and none from
        // himself.
        QVERIFY(!heartOf(*bob, postId).reactedByMe);

        bob->wall()->toggleWallReaction(postId, wall::heartEmoji);
        QTRY_COMPARE(heartOf(*alice, postId).count, 2);
        // Bob's reaction reaches Alice as a broadcast, and taking over its count must not wipe the
        // mark she already had.
        QVERIFY(heartOf(*alice, postId).reactedByMe);
        QVERIFY(heartOf(*bob, postId).reactedByMe);

        // Taking it back.
        alice->wall()->toggleWallReaction(postId, wall::heartEmoji);
        QTRY_COMPARE(heartOf(*bob, postId).count, 1);
        QVERIFY(heartOf(*bob, postId).reactedByMe);
        // Bob may see the new count before Alice's own view has settled, so her side is waited for
        // separately.
        QTRY_VERIFY(!heartOf(*alice, postId).reactedByMe);
    }

    void profileEditsShowAfterSaving() {
        QTemporaryDir dir;
        auto own = openProfile(*m_bob, {});
        auto editor = makeFor<ProfileEditor>(*m_bob);
        // The editor starts from the loaded profile, and the edits below are laid over it.
        editor->setProfile(own->profile());
        editor->setProperty("name", u"  Боб Строитель "_s);
        editor->setAbout(u"Строю"_s);
        editor->setProperty("city", u"Казань"_s);
        editor->setProperty("website", u"https://bob.example/"_s);
        editor->setCroppedAvatar(fileBytes(writePng(QDir(dir.path()), u"a.png"_s, 512)), {});
        QSignalSpy saved(editor.get(), &ProfileEditor::saved);
        editor->saveProfile();
        QVERIFY(editor->saving());
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(editor->errorText(), QString());

        // The test never hands the saved profile to this screen. It has to learn of the change
        // through the context it shares with the editor, possibly after saved was emitted, hence
        // the wait.
        QTRY_COMPARE(own->displayName(), u"Боб Строитель"_s);
        QCOMPARE(own->aboutLine(), u"Строю"_s);
        QCOMPARE(own->city(), u"Казань"_s);
        // The link is shown without its scheme and closing slash.
        QCOMPARE(own->displayLink(), u"bob.example"_s);
        QVERIFY(own->avatarUrl().contains(u"/media/"_s));
        QCOMPARE(own->initials(), u"БС"_s);

        auto seen = openProfile(*m_alice, u"bob"_s);
        QCOMPARE(seen->displayName(), u"Боб Строитель"_s);
        QCOMPARE(seen->profile().avatarUrl, own->profile().avatarUrl);
    }

    void passwordChangeRefusesTheWrongCurrentOne() {
        auto form = makeFor<PasswordChangeForm>(*m_bob);
        QSignalSpy changed(form.get(), &PasswordChangeForm::passwordChanged);
        form->setProperty("currentPassword", u"not-my-password"_s);
        // The new password is long enough and repeated exactly, so the form's own checks pass and
        // the refusal has to come from the service.
        form->setProperty("newPassword", u"new-secret"_s);
        form->setProperty("repeatedPassword", u"new-secret"_s);
        form->savePassword();
        QVERIFY(form->saving());
        QTRY_VERIFY(!form->saving());
        QCOMPARE(form->errorText(), u"Текущий пароль указан неверно."_s);
        QCOMPARE(changed.size(), 0);

        // Just the current password is replaced. The second attempt relies on the form still
        // holding both new entries after the refusal.
        form->setProperty("currentPassword", u"secret-pw"_s);
        form->savePassword();
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(form->errorText(), QString());
        // Signing in afresh proves that the service took the new password, which the form's signal
        // alone would not.
        QVERIFY(!m_fixture->server.signIn(u"bob"_s, u"new-secret"_s).token.isEmpty());
    }

private:
    // Declared before the people so that it is destroyed after them, the same order cleanup()
    // follows.
    std::unique_ptr<TwoUserFixture> m_fixture;
    std::unique_ptr<ChatPerson> m_alice;
    std::unique_ptr<ChatPerson> m_bob;
};

QTEST_MAIN(ProfileControllerTest)
#include "tst_profilecontroller.moc"
