// Files sent in a conversation between two people against the service in-process: one file
// and eight arrive once for the other person with the right kinds and sizes, the local copy
// shows at once from this computer, the picking rules and their lines, and uploads that fail
// leave the message marked failed.
#include "ChatPerson.h"
#include "TestHttpClient.h"
#include "TestServer.h"
#include "TwoUserFixture.h"
#include "support/AwaitTask.h"
#include "support/GeneratedMedia.h"

#include "features/chat/ChatRoomController.h"
#include "features/chat/attachments/ChatAttachments.h"
#include "platform/InMemoryFilePicker.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Opens the room through the HTTP interface with the sender's token. A reply without a roomId
// gives an empty string, which init() turns into a failure.
QString openDirectRoom(TestServer& server, const TestUser& from, const QString& to) {
    TestHttpClient http(server.baseUrl());
    return http
        .postJson(u"/v1/rooms/direct"_s, {{u"participantUserIds"_s, QJsonArray{to}}}, from.token)
        .json()
        .value("roomId"_L1)
        .toString();
}

// The cast is unchecked, so it holds only while a ChatPerson's context is built with the in-memory
// picker. The tests set what the next pick returns through this reference, and it must not outlive
// the person.
InMemoryFilePicker& pickerOf(ChatPerson& person) {
    return *static_cast<InMemoryFilePicker*>(person.context().filePicker());
}

// The type and the bytes stay empty, so the types and sizes the tests compare have to be worked
// out from the path.
PickedFile picked(const QString& path) {
    return {.path = path, .name = QFileInfo(path).fileName(), .mimeType = {}, .bytes = {}};
}

} // namespace

class ChatAttachmentsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so every case starts with a new service,
    // two new clients and an empty room.
    void init() {
        server::DevServerOptions options;
        // The limit of 400 KiB lies between the two large test files: 600 KiB is refused, while
        // 300 KiB is accepted and fails only when the connection drops.
        options.maxUploadBytes = 400 * 1024;
        m_fixture = std::make_unique<TwoUserFixture>(options);
        // Each call to setFilterRules replaces the rules set by the previous one, so all three go
        // into one string. The failure tests provoke the silenced warnings on purpose.
        QLoggingCategory::setFilterRules(u"zelk.server.info=false\nzelk.realtime.warning=false\n"
                                         u"zelk.tasks.warning=false"_s);
        m_alice = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->alice);
        m_bob = std::make_unique<ChatPerson>(m_fixture->server.baseUrl(), m_fixture->bob);
        m_room = openDirectRoom(m_fixture->server, m_alice->user(), m_bob->user().userId);
        QVERIFY(!m_room.isEmpty());
        // The folder belongs to the test object and lives through all the tests, so a file such as
        // a.png is simply written again by the next test that uses the name.
        m_media = QDir(m_dir.path());
    }

    // The clients go first, because they hold connections to the service that the fixture owns.
    void cleanup() {
        m_bob.reset();
        m_alice.reset();
        m_fixture.reset();
    }

    void oneFileShowsAtOnceAndArrivesOnce() {
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        // The space and the capital extension matter: the local address must encode the name as
        // photo%20one.PNG, and the type must still be found as image/png.
        const QString png = writePng(m_media, u"photo one.PNG"_s);
        pickerOf(*m_alice).nextMedia = {picked(png)};
        // The message as it is first shown: a fast upload may settle it before the next check.
        std::optional<ChatMessage> firstShown;
        // Connected before the pick, or the first insertion could be missed. Row 0 is the newest
        // message, and only the first state is kept, since later ones may already be uploaded.
        connect(alice->messages(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (!firstShown)
                firstShown = alice->messages()->messageAtRow(0);
        });
        alice->attachments()->pickMediaAndSendAttachments();

        // Shown from this computer before any byte is uploaded.
        QTRY_VERIFY(firstShown);
        QTRY_COMPARE(alice->messages()->count(), 1);
        // A copy of the captured state, so it still reads as pending even if the model's own
        // message has settled by now.
        const ChatMessage local = *firstShown;
        QVERIFY(local.isPending);
        QCOMPARE(local.kind, u"file"_s);
        const QList<MessageAttachment> shown = MessageAttachment::listFromPayload(local.ciphertext);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].localPathText(), QUrl::fromLocalFile(png).toString(QUrl::FullyEncoded));
        // Without a service address at this point, the picture can only be shown from the local
        // file.
        QCOMPARE(shown[0].url, std::nullopt);
        QCOMPARE(shown[0].mimeType, u"image/png"_s);

        // The id given on alice's side is the one bob receives, which is what lets her own list
        // match the echo to the row already shown.
        QTRY_COMPARE(messageIds(*bob), QStringList{local.messageId});
        const ChatMessage received = bob->messages()->messageAtRow(0);
        QCOMPARE(received.kind, u"file"_s);
        const QList<MessageAttachment> arrived =
            MessageAttachment::listFromPayload(received.ciphertext);
        QCOMPARE(arrived.size(), 1);
        // One attachment travels as the attachment's object itself.
        QVERIFY(!received.ciphertext.contains("\"attachments\""_L1));
        QCOMPARE(arrived[0].fileName, u"photo one.PNG"_s);
        QCOMPARE(arrived[0].sizeBytes, QFileInfo(png).size());
        // The path on the sender's computer must not travel with the message.
        QCOMPARE(arrived[0].localPath, std::nullopt);
        const HttpResult media = m_fixture->http.get(arrived[0].urlText());
        QCOMPARE(media.status, 200);
        QCOMPARE(media.body, fileBytes(png));

        // Bob can have the message before alice hears that it was accepted, so her side is waited
        // for separately.
        QTRY_VERIFY(!alice->messages()->find(local.messageId)->isPending);
        QVERIFY(!alice->messages()->find(local.messageId)->hasSendError);
        QCOMPARE(alice->errorText(), QString());
        // QTRY_COMPARE stops at the first match and would not notice a second copy. The pause
        // gives a duplicate time to arrive before the list is compared again.
        QTest::qWait(100);
        QCOMPARE(messageIds(*bob), QStringList{local.messageId});
    }

    void eightFilesArriveAsOneMessage() {
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        const QString mp4 = writeMp4(m_media, u"clip.mp4"_s);
        const QString opus = writeOpusTone(m_media, u"voice.ogg"_s, 1);
        QVERIFY2(!mp4.isEmpty() && !opus.isEmpty(), "ffmpeg could not make the test media");
        // The kinds are mixed on purpose, and the position counts: the checks below compare names,
        // types and sizes index by index.
        const QStringList paths{
            writePng(m_media, u"a.png"_s),      mp4,
            writePdf(m_media, u"report.pdf"_s), opus,
            writePng(m_media, u"b.png"_s, 32),  writePng(m_media, u"c.png"_s, 48),
            writePng(m_media, u"d.png"_s, 80),  writePng(m_media, u"e.png"_s, 96)};
        QList<PickedFile> files;
        for (const QString& path : paths)
            files.append(picked(path));
        pickerOf(*m_alice).nextFiles = files;
        alice->attachments()->pickFilesAndSendAttachments();

        // Eight uploads have to finish before bob sees anything, hence a longer limit than the
        // default 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(bob->messages()->count(), 1, 20000);
        const ChatMessage received = bob->messages()->messageAtRow(0);
        const QList<MessageAttachment> arrived =
            MessageAttachment::listFromPayload(received.ciphertext);
        QCOMPARE(arrived.size(), 8);
        // The .ogg file picked as an ordinary file arrives as application/octet-stream. Only the
        // voice path, which passes audio/ogg itself, delivers it as sound.
        const QStringList types{
            u"image/png"_s, u"video/mp4"_s, u"application/pdf"_s, u"application/octet-stream"_s,
            u"image/png"_s, u"image/png"_s, u"image/png"_s,       u"image/png"_s};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(arrived[i].fileName, QFileInfo(paths[i]).fileName());
            QCOMPARE(arrived[i].mimeType, types[i]);
            QCOMPARE(arrived[i].sizeBytes, QFileInfo(paths[i]).size());
            // The address is a path relative to the service, not a full URL.
            QVERIFY(arrived[i].urlText().startsWith("/media/"_L1));
        }
        QTRY_VERIFY(!alice->messages()->messageAtRow(0).isPending);
        QTest::qWait(100);
        QCOMPARE(bob->messages()->count(), 1);
    }

    void voiceMessageBlocksTheComposerUntilSent() {
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        const QString opus = writeOpusTone(m_media, u"voice.ogg"_s, 1);
        QVERIFY(!opus.isEmpty());
        // The task is held and not awaited yet, so the state in the middle can be checked. This
        // relies on sendAttachment marking the composer busy before it first gives control back.
        auto sending = alice->attachments()->sendAttachment(
            fileBytes(opus), 1, u"voice.ogg"_s, u"audio"_s, opus, u"audio/ogg"_s, alice->session());
        QVERIFY(alice->composer()->isSending());
        // Runs the event loop until the task completes, after which the composer has to be free
        // again.
        awaitValue(std::move(sending));
        QVERIFY(!alice->composer()->isSending());
        QTRY_COMPARE(bob->messages()->count(), 1);
        const ChatMessage received = bob->messages()->messageAtRow(0);
        QCOMPARE(received.kind, u"audio"_s);
        const MessageAttachment voice = MessageAttachment::fromCiphertext(received.ciphertext);
        QCOMPARE(voice.mimeType, u"audio/ogg"_s);
        // The length is the value handed to sendAttachment, carried through to the other side.
        QCOMPARE(voice.durationSec, 1);
    }

    void pickingRules_data() {
        QTest::addColumn<QString>("files"); // names; "empty" files have no bytes, "gone" vanished
        // The start of the expected notice. It is compared only for rows where nothing is sent, so
        // the row that sends a file leaves it empty.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("sentFiles");
        // Nine names, one above the limit of eight: the whole pick is refused instead of being cut
        // down to eight.
        QTest::newRow("nine files")
            << u"a,b,c,d,e,f,g,h,i"_s << u"Можно прикрепить не больше 8 файлов"_s << 0;
        QTest::newRow("an empty file is left out") << u"a,empty"_s << QString() << 1;
        QTest::newRow("all empty")
            << u"empty,empty"_s << u"Не удалось прочитать выбранные файлы"_s << 0;
        // One missing file stops the whole pick even though "a" is readable, unlike an empty file,
        // which is just left out while another has content.
        QTest::newRow("a vanished file")
            << u"a,gone"_s << u"Не удалось выбрать файлы: Файл не найден: "_s << 0;
    }
    void pickingRules() {
        QFETCH(QString, files);
        QFETCH(QString, line);
        QFETCH(int, sentFiles);
        auto alice = m_alice->openJoined(m_room);
        QList<PickedFile> picks;
        int index = 0;
        for (const QString& kind : files.split(u',')) {
            // The running index keeps repeated kinds apart: "empty,empty" gives empty-0.txt and
            // empty-1.txt.
            const QString name = u"%1-%2.txt"_s.arg(kind).arg(index++);
            const QString path = m_media.filePath(name);
            // A "gone" file gets a path but is never created. An "empty" one is created with no
            // bytes, and the others hold five. Each file is closed at the end of this block, so
            // its content is on disk before the pick.
            if (kind != "gone"_L1) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                if (kind != "empty"_L1)
                    file.write("hello");
            }
            picks.append(picked(path));
        }
        pickerOf(*m_alice).nextFiles = picks;
        alice->attachments()->pickFilesAndSendAttachments();
        if (sentFiles == 0) {
            // Only the beginning is compared, because the notice for a vanished file goes on with
            // text that depends on the file.
            QTRY_VERIFY(alice->errorText().startsWith(line));
            // The notice alone does not prove that nothing was sent, so a message gets a moment to
            // appear before the list is checked.
            QTest::qWait(50);
            QCOMPARE(alice->messages()->count(), 0);
            return;
        }
        QTRY_COMPARE(alice->messages()->count(), 1);
        const ChatMessage sent = alice->messages()->messageAtRow(0);
        QCOMPARE(MessageAttachment::listFromPayload(sent.ciphertext).size(), sentFiles);
        // Waits for the send to finish, so that an error arriving late would show in the check
        // below and no upload is still running when cleanup() stops the service.
        QTRY_VERIFY(!alice->messages()->messageAtRow(0).isPending);
        QCOMPARE(alice->errorText(), QString());
    }

    // One of three files is over the service's limit: the others upload, the message is
    // not sent and stays marked failed with the size notice.
    void refusedUploadMarksTheMessageFailed() {
        auto alice = m_alice->openJoined(m_room);
        auto bob = m_bob->openJoined(m_room);
        const QString big = m_media.filePath(u"big.zip"_s);
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(600 * 1024, 'z'));
        file.close();
        // The oversized file sits in the middle, with one acceptable file on each side, so the
        // failure does not depend on it being first or last.
        pickerOf(*m_alice).nextFiles = {picked(writePng(m_media, u"a.png"_s)), picked(big),
                                        picked(writePdf(m_media, u"b.pdf"_s))};
        alice->attachments()->pickFilesAndSendAttachments();
        QTRY_COMPARE(alice->messages()->count(), 1);
        // The id is remembered because the later checks look the message up again by it and see
        // its current state, not an old copy.
        const QString id = alice->messages()->messageAtRow(0).messageId;
        QTRY_VERIFY_WITH_TIMEOUT(alice->messages()->find(id)->hasSendError, 20000);
        QVERIFY(!alice->messages()->find(id)->isPending);
        QCOMPARE(alice->errorText(),
                 u"Файл слишком большой. Видео автоматически ужимаются до 480p, но этот файл всё "
                 u"равно не удалось загрузить."_s);
        // The failed message keeps its local files.
        const QList<MessageAttachment> kept =
            MessageAttachment::listFromPayload(alice->messages()->find(id)->ciphertext);
        // All three stay, including the refused one at index 1, which still points to its file on
        // disk.
        QCOMPARE(kept.size(), 3);
        QVERIFY(kept[1].localPathText().startsWith("file://"_L1));
        // Gives a wrongly sent message time to reach bob before his empty list is taken as proof.
        QTest::qWait(200);
        QCOMPARE(bob->messages()->count(), 0);
    }

    // The service goes away while the files upload.
    void droppedConnectionMarksTheMessageFailed() {
        auto alice = m_alice->openJoined(m_room);
        const QString big = m_media.filePath(u"archive.zip"_s);
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 300 KiB is under the 400 KiB limit, so this send cannot fail with the size notice and
        // the error has to come from the lost connection.
        file.write(QByteArray(300 * 1024, 'q'));
        file.close();
        // The first inserted row shows that sending has begun. The restart waits for the next pass
        // of the event loop, so the service is not torn down inside the model's signal, and the
        // single-shot connection keeps later rows from restarting it again.
        connect(
            alice->messages(), &QAbstractItemModel::rowsInserted, this,
            [this] { QTimer::singleShot(0, this, [this] { m_fixture->restartServer(); }); },
            Qt::SingleShotConnection);
        pickerOf(*m_alice).nextFiles = {picked(big), picked(writePng(m_media, u"a.png"_s))};
        alice->attachments()->pickFilesAndSendAttachments();
        QTRY_COMPARE(alice->messages()->count(), 1);
        const QString id = alice->messages()->messageAtRow(0).messageId;
        QTRY_VERIFY_WITH_TIMEOUT(alice->messages()->find(id)->hasSendError, 30000);
        // Only the fixed beginning is compared, and the actual text is printed on failure, since
        // what follows varies with how the connection broke.
        QVERIFY2(alice->errorText().startsWith(u"Не удалось отправить вложения: "_s),
                 qPrintable(alice->errorText()));
    }

private:
    QTemporaryDir m_dir;
    QDir m_media;
    // Declared before the two people, so even without cleanup() the service would be destroyed
    // after the clients that use it.
    std::unique_ptr<TwoUserFixture> m_fixture;
    std::unique_ptr<ChatPerson> m_alice;
    std::unique_ptr<ChatPerson> m_bob;
    QString m_room;
};

QTEST_MAIN(ChatAttachmentsTest)
#include "tst_chatattachments.moc"
