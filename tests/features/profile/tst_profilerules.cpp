// The profile's and the wall's texts and rules that follow from data alone.
#include "features/profile/ProfileEditRules.h"
#include "features/profile/ProfileRules.h"
#include "features/profile/WallRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {
// The fixed user id matters to the links: a profile without a website is shown as the host
// followed by this id.
Profile profileWith(int followers, bool isFollowing) {
    Profile profile;
    profile.userId = u"anna"_s;
    profile.followersCount = followers;
    profile.isFollowing = isFollowing;
    return profile;
}

// A fixed present, noon on 20 March 2024, so that the expected texts do not depend on when the
// tests run.
QDateTime localNow() {
    return QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::LocalTime);
}

// Turns a local time into the UTC text a server would send. Rows are written in local time and
// converted here, so the dates and clock times expected back hold in whatever zone the tests run.
QString utcText(const QDateTime& local) {
    return local.toUTC().toString(Qt::ISODateWithMs);
}
} // namespace

// Rules that need neither a service nor a screen, mostly as tables in which a row is one case. The
// expected texts are what the user reads, so a change of wording has to be made here as well.
class ProfileRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // The first letters of the first two words, in upper case; runs of spaces count as one
        // break. A single word gives its first two letters instead, as the next row shows.
        QTest::newRow("two words, extra spaces") << u"  анна   мария "_s << u"АМ"_s;
        QTest::newRow("one word") << u"anna"_s << u"AN"_s;
        QTest::newRow("one letter") << u"z"_s << u"Z"_s;
        // A name with nothing in it still needs something to show, and Z is the fallback.
        QTest::newRow("blank") << u"   "_s << u"Z"_s;
        QTest::newRow("three words") << u"Ivan Petrovich Sidorov"_s << u"IP"_s;
    }
    void initials() {
        QFETCH(QString, name);
        QTEST(profile::buildInitials(name), "initials");
    }

    void followerCount_data() {
        QTest::addColumn<int>("followers");
        QTest::addColumn<bool>("isFollowing");
        // A table column needs one plain type, so the three states of the optional are coded as a
        // number and decoded in followerCount().
        QTest::addColumn<int>("override"); // -1 none, 0 false, 1 true
        QTest::addColumn<int>("shown");
        QTest::newRow("no override") << 4 << false << -1 << 4;
        // The loaded 4 already includes this follow, so an override that agrees with it changes
        // nothing; adding one would count the viewer twice.
        QTest::newRow("override equals loaded") << 4 << true << 1 << 4;
        QTest::newRow("follow adds one") << 0 << false << 1 << 1;
        QTest::newRow("unfollow takes one") << 5 << true << 0 << 4;
        // Loaded data can disagree with itself, following yet counting nobody; 0 less 1 is then
        // held at 0.
        QTest::newRow("unfollow never below zero") << 0 << true << 0 << 0;
    }
    void followerCount() {
        QFETCH(int, followers);
        QFETCH(bool, isFollowing);
        QFETCH(int, override);
        const std::optional<bool> given =
            override < 0 ? std::nullopt : std::optional<bool>(override == 1);
        QTEST(profile::displayFollowerCount(profileWith(followers, isFollowing), given), "shown");
    }

    // The month is read from the text itself. The row with an offset would turn into January 2024
    // for a reader at +05:00, where that moment is 01:30 on the 1st. Text that is no date comes
    // back unchanged.
    void profileDate_data() {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        QTest::newRow("utc") << u"2023-03-15T10:00:00.000Z"_s << u"с марта 2023"_s;
        QTest::newRow("january") << u"2024-01-01T00:00:00Z"_s << u"с января 2024"_s;
        // The month as written, not moved into another zone.
        QTest::newRow("offset kept") << u"2023-12-31T23:30:00+03:00"_s << u"с декабря 2023"_s;
        QTest::newRow("unparsable") << u"вчера"_s << u"вчера"_s;
    }
    void profileDate() {
        QFETCH(QString, createdAt);
        QTEST(profile::formatProfileDate(createdAt), "shown");
    }

    void publicationsWord_data() {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QString>("word");
        QTest::newRow("one") << QList<int>{1, 21, 101} << u"публикация"_s;
        QTest::newRow("few") << QList<int>{2, 3, 4, 22} << u"публикации"_s;
        // The last digit decides, except that 11 to 14 take the many form: 21 and 101 go with 1,
        // while 11 and 111 do not, and 22 is few although 12 is many.
        QTest::newRow("many") << QList<int>{0, 5, 11, 12, 14, 111} << u"публикаций"_s;
    }
    void publicationsWord() {
        QFETCH(QList<int>, counts);
        QFETCH(QString, word);
        for (int count : counts)
            QCOMPARE(profile::publicationsWord(count), word);
    }

    void profileLinks_data() {
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("copied");
        // The scheme is recognised in any case, and the outer spaces and the closing slash go.
        // What is copied gets its scheme back in lower case.
        QTest::newRow("upper-case scheme and slash")
            << u"  HTTPS://anna.example/  "_s << u"anna.example"_s << u"https://anna.example"_s;
        // The copied link carries https even where the profile was written with http; the path
        // stays.
        QTest::newRow("plain http kept when copied")
            << u"http://anna.example/blog"_s << u"anna.example/blog"_s
            << u"https://anna.example/blog"_s;
        QTest::newRow("no scheme")
            << u"anna.example"_s << u"anna.example"_s << u"https://anna.example"_s;
        // Without a website the profile's own page stands in: the host, its port included, then
        // the user id.
        QTest::newRow("empty: the service's host")
            << u""_s << u"zelk.example:8787/anna"_s << u"https://zelk.example:8787/anna"_s;
    }
    void profileLinks() {
        QFETCH(QString, website);
        Profile profile = profileWith(0, false);
        profile.website = website;
        const QString host = profile::webHost(QUrl(u"http://zelk.example:8787"_s));
        QTEST(profile::profileDisplayLink(profile, host), "shown");
        QTEST(profile::profileClipboardLink(profile, host), "copied");
    }

    void relativeTime_data() {
        QTest::addColumn<QString>("sentAt");
        QTest::addColumn<QString>("shown");
        const QDateTime now = localNow();
        QTest::newRow("30 s") << utcText(now.addSecs(-30)) << u"только что"_s;
        // A sender's clock may run ahead. Ten minutes in the future reads as just now rather than
        // as a negative age.
        QTest::newRow("future") << utcText(now.addSecs(600)) << u"только что"_s;
        // 59 minutes, 23 hours and 6 days each stay just short of the next larger unit, so they
        // pin the unit chosen below each limit.
        QTest::newRow("59 min") << utcText(now.addSecs(-59 * 60)) << u"59 мин назад"_s;
        QTest::newRow("23 h") << utcText(now.addSecs(-23 * 3600)) << u"23 ч назад"_s;
        QTest::newRow("6 days") << utcText(now.addDays(-6)) << u"6 дн назад"_s;
        // 5 March is 15 days before the fixed present, beyond the ages told in days, so the date
        // itself is shown.
        QTest::newRow("8 days") << utcText(QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::LocalTime))
                                << u"05.03.2024"_s;
        // Text that is no time gives an empty string here, whereas postTime and formatProfileDate
        // hand such text back.
        QTest::newRow("unparsable") << u"когда-то"_s << u""_s;
    }
    void relativeTime() {
        QFETCH(QString, sentAt);
        QTEST(wall::relativeTime(sentAt, localNow()), "shown");
    }

    void postTime() {
        // Single-digit hours and minutes, so that a missing leading zero would show.
        const QDateTime local(QDate(2024, 3, 5), QTime(9, 7), Qt::LocalTime);
        QCOMPARE(wall::postTime(utcText(local)), u"09:07"_s);
        QCOMPARE(wall::postTime(u"не время"_s), u"не время"_s);
    }

    void wallMimeType_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mimeType");
        QTest::newRow("upper-case jpg") << u"IMG_1.JPG"_s << u"image/jpeg"_s;
        QTest::newRow("png") << u"a.png"_s << u"image/png"_s;
        QTest::newRow("voice") << u"wall-voice-1.m4a"_s << u"audio/mp4"_s;
        // The extension alone decides, and for webm it is taken as sound, although the format can
        // hold video too.
        QTest::newRow("webm is audio") << u"clip.webm"_s << u"audio/webm"_s;
        QTest::newRow("mov") << u"clip.MOV"_s << u"video/quicktime"_s;
        // Just the part after the last dot counts, and gz has no type of its own here, so it ends
        // as the general type, like a name without a dot.
        QTest::newRow("tar.gz") << u"backup.tar.gz"_s << u"application/octet-stream"_s;
        QTest::newRow("no dot") << u"README"_s << u"application/octet-stream"_s;
    }
    void wallMimeType() {
        QFETCH(QString, fileName);
        QTEST(wall::guessWallMimeType(fileName), "mimeType");
    }

    // The broadcast's counts and order, with the viewer's own marks kept.
    void reactionBroadcastKeepsOwnMarks() {
        // The merge takes order and counts from the broadcast and the marks from the current list.
        // The heart goes from 1 to 2 and stays marked though the broadcast says false; the thumb
        // goes from 2 to 3 and moves to the front; the flame is new and unmarked.
        const QList<MessageReaction> current = {{wall::heartEmoji, 1, true}, {u"👍"_s, 2, false}};
        const QList<MessageReaction> broadcast = {
            {u"👍"_s, 3, false}, {wall::heartEmoji, 2, false}, {u"🔥"_s, 1, false}};
        const QList<MessageReaction> expected = {
            {u"👍"_s, 3, false}, {wall::heartEmoji, 2, true}, {u"🔥"_s, 1, false}};
        QCOMPARE(wall::mergeWallReactionUpdate(current, broadcast), expected);
        // An empty broadcast means that no reactions are left, so the viewer's own mark goes as
        // well.
        QCOMPARE(wall::mergeWallReactionUpdate(current, {}), QList<MessageReaction>());
    }

    void attachmentPayloads() {
        const wall::WallFile file{.bytes = "12345",
                                  .fileName = u"a.png"_s,
                                  .kind = u"file"_s,
                                  .localPath = u"/tmp/a.png"_s,
                                  .mimeType = u"image/png"_s,
                                  .durationSec = 0};
        // Whole strings are compared, so the order of the keys matters too. The path becomes a
        // file URL, the caption is trimmed, the size is the 5 bytes of the content, and a duration
        // of 0 is left out.
        QCOMPARE(wall::uploadingPayload(file, u"  подпись "_s),
                 u"{\"localPath\":\"file:///tmp/a.png\",\"fileName\":\"a.png\",\"mimeType\":"
                 u"\"image/png\",\"sizeBytes\":5,\"caption\":\"подпись\"}"_s);
        const UploadedFile uploaded{u"f1"_s, u"a.m4a"_s, u"audio/mp4"_s, 9, u"/media/f1/a.m4a"_s};
        // Here the duration of 3 is written, while a caption of just a space is left out rather
        // than stored empty.
        QCOMPARE(wall::uploadedPayload(uploaded, 3, u" "_s),
                 u"{\"fileId\":\"f1\",\"fileName\":\"a.m4a\",\"mimeType\":\"audio/mp4\","
                 u"\"sizeBytes\":9,\"url\":\"/media/f1/a.m4a\",\"durationSec\":3}"_s);
    }

    void wallRecordingLevel_data() {
        QTest::addColumn<double>("dbfs");
        QTest::addColumn<double>("level");
        QTest::newRow("full") << 0.0 << 1.0;
        QTest::newRow("above full") << 6.0 << 1.0;
        // The scale is linear from -60 to 0 dBFS: (-30 + 60) / 60 = 0.5. Results are held between
        // 0.05 and 1, so -60, which works out as 0, still gives a small level.
        QTest::newRow("half way") << -30.0 << 0.5;
        QTest::newRow("quietest") << -60.0 << 0.05;
        QTest::newRow("below the quietest") << -90.0 << 0.05;
        QTest::newRow("silence") << -std::numeric_limits<double>::infinity() << 0.05;
        // NaN compares false with everything and can slip through a plain clamp, so it has to be
        // caught by itself.
        QTest::newRow("no reading") << std::numeric_limits<double>::quiet_NaN() << 0.05;
    }

    void wallRecordingLevel() {
        QFETCH(double, dbfs);
        QFETCH(double, level);
        QCOMPARE(wall::wallRecordingLevel(dbfs), level);
    }

    void plainPost() {
        ChatMessage text;
        text.ciphertext = u"привет"_s;
        QVERIFY(wall::isPlainWallPost(text));
        // Blank text with no attachment is not a plain post either, so there must be something to
        // read.
        ChatMessage blank = text.copyWith({.ciphertext = u"   "_s});
        QVERIFY(!wall::isPlainWallPost(blank));
        ChatMessage picture = text.copyWith(
            {.ciphertext =
                 u"{\"fileName\":\"a.png\",\"mimeType\":\"image/png\",\"url\":\"/m/a.png\"}"_s,
             .kind = u"file"_s});
        QVERIFY(!wall::isPlainWallPost(picture));
        // The text is still present here; the kind alone rules the post out.
        QVERIFY(!wall::isPlainWallPost(text.copyWith({.kind = u"deleted"_s})));
    }

    void changePasswordError_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wrong current") << u"HTTP 403: {\"error\":\"invalid_current_password\"}"_s
                                       << u"Текущий пароль указан неверно."_s;
        // The status number is enough without the service's error code.
        QTest::newRow("403 alone") << u"status 403"_s << u"Текущий пароль указан неверно."_s;
        QTest::newRow("field errors") << u"{\"error\":{\"fieldErrors\":{}}}"_s
                                      << u"Новый пароль должен быть не короче 6 символов."_s;
        QTest::newRow("400") << u"status 400"_s
                             << u"Новый пароль должен быть не короче 6 символов."_s;
        // 401 is not about the typed password, so it must not be reported as a wrong one; it falls
        // to the general message with the failure's text attached.
        QTest::newRow("unauthorized") << u"status 401 unauthorized"_s
                                      << u"Не удалось изменить пароль: status 401 unauthorized"_s;
    }
    void changePasswordError() {
        QFETCH(QString, failure);
        QTEST(profileedit::changePasswordErrorMessage(failure), "shown");
    }

    void passwordForm_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << u"old-pw"_s << u""_s << u""_s
                               << u"Заполни текущий пароль и новый пароль."_s;
        // The two entries match, so length is what is left to refuse: 5 characters where 6 are
        // needed.
        QTest::newRow("five characters, matching")
            << u"old-pw"_s << u"abcde"_s << u"abcde"_s
            << u"Новый пароль должен быть не короче 6 символов."_s;
        // Six spaces are a valid password: nothing is trimmed before the checks, and an empty
        // result means that the form may be sent.
        QTest::newRow("spaces count") << u"old-pw"_s << u"      "_s << u"      "_s << u""_s;
        QTest::newRow("mismatch") << u"old-pw"_s << u"abcdef"_s << u"abcdeg"_s
                                  << u"Новые пароли не совпадают."_s;
        QTest::newRow("ready") << u"old-pw"_s << u"abcdef"_s << u"abcdef"_s << u""_s;
    }
    void passwordForm() {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, repeated);
        // All three arguments are strings, so a swapped order would still compile; the mismatch
        // row depends on the last two.
        QTEST(profileedit::passwordFormError(current, next, repeated), "shown");
    }

    void transientSaveFailure_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("retried");
        // The failure is judged by words in its text, whatever their case, so rewording an error
        // elsewhere can change whether a save is retried.
        QTest::newRow("timeout any case") << u"Receive TIMEOUT"_s << true;
        QTest::newRow("connection") << u"Connection refused"_s << true;
        QTest::newRow("aborted") << u"request aborted"_s << true;
        QTest::newRow("socket") << u"socket closed"_s << true;
        // Here the service was reached and said no, so sending the same data again is not
        // worthwhile.
        QTest::newRow("refused by the service") << u"status 400 bad_request"_s << false;
    }
    void transientSaveFailure() {
        QFETCH(QString, failure);
        QTEST(profileedit::isTransientSaveFailure(failure), "retried");
    }

    // The about text counts what the reader sees as one character.
    void aboutLimit() {
        // One flag is two code points and four UTF-16 units, so three of them have a QString size
        // of 12 but a visible length of 3.
        const QString flag = u"🇷🇺"_s;
        QCOMPARE(profileedit::visibleLength(flag.repeated(3)), 3);
        // 151 flags are 604 units and are cut to 600. Cutting at 150 units instead would keep 37
        // flags and half of another.
        QCOMPARE(profileedit::truncatedVisible(flag.repeated(151), 150), flag.repeated(150));
        QCOMPARE(profileedit::truncatedVisible(u"abc"_s, 150), u"abc"_s);
    }
};

QTEST_GUILESS_MAIN(ProfileRulesTest)
#include "tst_profilerules.moc"
