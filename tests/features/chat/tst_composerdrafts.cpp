#include "features/chat/ChatComposer.h"
#include "features/chat/ComposerDrafts.h"
#include "features/chat/DraftFiles.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using zelk::ChatComposer;
using zelk::ComposerDrafts;
using zelk::DraftFiles;

namespace {
// One composer of a room with its drafts, as a conversation screen holds them.
struct OpenComposer {
    ChatComposer composer;
    ComposerDrafts drafts;

    OpenComposer(DraftFiles& files, const QString& user, const QString& room)
        : drafts(composer, files) {
        drafts.open(user, room);
        // The stored text is read on a pool thread: it is in once the pool is idle and its
        // answer delivered.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
};

// The one writer thread of a draft store, kept busy until `release`: what a slow disk does.
struct HeldWriter {
    QThreadPool pool;
    QSemaphore gate;

    HeldWriter() {
        pool.setMaxThreadCount(1);
        pool.start([this] { gate.acquire(); });
    }
    void release() { gate.release(); }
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
    std::unique_ptr<DraftFiles> m_files = std::make_unique<DraftFiles>(m_folder.path());

    std::unique_ptr<OpenComposer> open(const QString& user, const QString& room) {
        return std::make_unique<OpenComposer>(*m_files, user, room);
    }

private slots:
    void cleanup() {
        m_files->flush();
        for (const QString& file : filesUnder(m_folder.path()))
            QFile::remove(file);
    }

    // Closed and the app quit before the pause in typing ended: the last text is kept and
    // comes back in the next run.
    void unsentTextComesBackInItsOwnRoom() {
        auto chat = open("alice", "room/1");
        chat->composer.setText("Привет");
        chat->composer.setText("Привет, как дела?");
        chat.reset();
        m_files = std::make_unique<DraftFiles>(m_folder.path());

        QCOMPARE(open("alice", "room/1")->composer.text(), "Привет, как дела?");
        QCOMPARE(open("alice", "room-2")->composer.text(), QString());
        QCOMPARE(open("bob", "room/1")->composer.text(), QString());
        // The ids name no file: nothing lies outside the folder's own hashed names.
        for (const QString& file : filesUnder(m_folder.path()))
            QVERIFY2(!file.contains("room") && !file.contains("alice"), qPrintable(file));
    }

    // Words typed before the stored draft is read stand: the draft does not replace them.
    void typingBeforeTheDraftIsReadWins() {
        open("alice", "room-1")->composer.setText("старый черновик");
        m_files = std::make_unique<DraftFiles>(m_folder.path()); // the next run
        ChatComposer composer;
        ComposerDrafts drafts(composer, *m_files);
        drafts.open("alice", "room-1");
        composer.setText("новое");
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(composer.text(), "новое");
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

    // The disk is slow: typing and closing never wait for it, a room opened again before its
    // text is written shows the newest text, and the app's end waits for every write asked.
    void writesWaitingForTheDiskAreNeitherLostNorStale() {
        HeldWriter writer;
        auto slow = std::make_unique<DraftFiles>(m_folder.path(), &writer.pool);
        const auto released = qScopeGuard([&writer] { writer.release(); });
        const auto openSlow = [&slow](const QString& room) {
            return std::make_unique<OpenComposer>(*slow, "alice", room);
        };
        auto chat = openSlow("room-1");
        chat->composer.setText("первый вариант");
        chat.reset();
        chat = openSlow("room-1");
        QCOMPARE(chat->composer.text(), "первый вариант");
        chat->composer.setText("второй вариант");
        chat.reset();
        openSlow("room-2")->composer.setText("другой чат");
        QVERIFY(filesUnder(m_folder.path()).isEmpty());
        QCOMPARE(openSlow("room-1")->composer.text(), "второй вариант");

        writer.release();
        slow.reset(); // the app quits
        QCOMPARE(open("alice", "room-1")->composer.text(), "второй вариант");
        QCOMPARE(open("alice", "room-2")->composer.text(), "другой чат");
        QCOMPARE(filesUnder(m_folder.path()).size(), 2);
    }
};

QTEST_GUILESS_MAIN(ComposerDraftsTest)
#include "tst_composerdrafts.moc"
