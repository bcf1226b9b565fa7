#include "features/chat/ChatComposer.h"
#include "features/chat/ComposerDrafts.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using zelk::ChatComposer;
using zelk::ComposerDrafts;

namespace {
// One composer of a room with its drafts, as a conversation screen holds them.
struct OpenComposer {
    ChatComposer composer;
    ComposerDrafts drafts;

    OpenComposer(const QString& folder, const QString& user, const QString& room)
        : drafts(composer, folder) {
        drafts.open(user, room);
    }
};

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}
} // namespace

class ComposerDraftsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    std::unique_ptr<OpenComposer> open(const QString& user, const QString& room) {
        return std::make_unique<OpenComposer>(m_folder.path(), user, room);
    }

private slots:
    void cleanup() {
        for (const QString& file : filesUnder(m_folder.path()))
            QFile::remove(file);
    }

    // Closed (or the app quit) before the pause in typing ended: the last text is kept.
    void unsentTextComesBackInItsOwnRoom() {
        auto chat = open("alice", "room/1");
        chat->composer.setText("Привет");
        chat->composer.setText("Привет, как дела?");
        chat.reset();

        QCOMPARE(open("alice", "room/1")->composer.text(), "Привет, как дела?");
        QCOMPARE(open("alice", "room-2")->composer.text(), QString());
        QCOMPARE(open("bob", "room/1")->composer.text(), QString());
        // The ids name no file: nothing lies outside the folder's own hashed names.
        for (const QString& file : filesUnder(m_folder.path()))
            QVERIFY2(!file.contains("room") && !file.contains("alice"), qPrintable(file));
    }

    void pauseInTypingWritesAndSendingClears() {
        auto chat = open("alice", "room-1");
        chat->composer.setText("черновик");
        QTRY_COMPARE(filesUnder(m_folder.path()).size(), 1);

        // Sending empties the composer.
        chat->composer.setText({});
        QTRY_VERIFY(filesUnder(m_folder.path()).isEmpty());
        chat.reset();
        QCOMPARE(open("alice", "room-1")->composer.text(), QString());
    }

    // The text of a message being edited is not a draft.
    void editedTextIsNotKept() {
        auto chat = open("alice", "room-1");
        zelk::ChatMessage message;
        message.messageId = "m1";
        message.ciphertext = "старый текст";
        chat->composer.startEditing(message);
        chat->composer.setText("старый текст, исправленный");
        chat.reset();
        QVERIFY(filesUnder(m_folder.path()).isEmpty());
        QCOMPARE(open("alice", "room-1")->composer.text(), QString());
    }

    // An edit puts the typed text aside and its end gives it back; the stored draft is the
    // text typed before the edit all along.
    void endingAnEditGivesBackTheDraft() {
        auto chat = open("alice", "room-1");
        chat->composer.setText("недописанный ответ");
        QTRY_COMPARE(filesUnder(m_folder.path()).size(), 1);
        zelk::ChatMessage message;
        message.messageId = "m1";
        message.ciphertext = "старый текст";
        chat->composer.startEditing(message);
        QCOMPARE(chat->composer.text(), "старый текст");
        chat->composer.setText("старый текст, исправленный");
        chat->composer.cancelEditing();
        QCOMPARE(chat->composer.text(), "недописанный ответ");
        QVERIFY(!chat->composer.isEditing());
        QTest::qWait(ComposerDrafts::saveDelayMs * 2);
        chat.reset();
        QCOMPARE(open("alice", "room-1")->composer.text(), "недописанный ответ");
    }
};

QTEST_GUILESS_MAIN(ComposerDraftsTest)
#include "tst_composerdrafts.moc"
