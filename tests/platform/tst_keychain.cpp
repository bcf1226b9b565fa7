/*
 * Runs a write, read, overwrite and removal round trip against a real KeychainSecureStore, first
 * directly and then through a SessionRepository. Both tests share one store object, and awaitValue
 * runs each of its tasks to the end before the next step starts. A test that passes has removed
 * what it wrote.
 */
#include "core/Session.h"
#include "core/SessionRepository.h"
#include "platform/InMemoryPreferences.h"
#include "platform/KeychainSecureStore.h"

#include "support/AwaitTask.h"
#include <QDateTime>
#include <QTest>

using namespace std::chrono_literals;

// The system credential store, reached through a private session bus with gnome-keyring.
class KeychainTest : public QObject {
    Q_OBJECT

    zelk::KeychainSecureStore m_store{QStringLiteral("ZELK Messenger tests"), 20s};

private slots:
    void storesReplacesAndRemovesEntries() {
        // The millisecond timestamp gives the run its own key, so an entry left by an aborted run
        // cannot upset the first read, which expects nothing.
        const QString key = QStringLiteral("entry-%1").arg(QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(zelk::test::awaitValue(m_store.read(key)), std::nullopt);

        zelk::test::awaitValue(m_store.write(key, QStringLiteral("first ✓")));
        QCOMPARE(zelk::test::awaitValue(m_store.read(key)), QStringLiteral("first ✓"));
        zelk::test::awaitValue(m_store.write(key, QStringLiteral("second")));
        QCOMPARE(zelk::test::awaitValue(m_store.read(key)), QStringLiteral("second"));

        zelk::test::awaitValue(m_store.remove(key));
        QCOMPARE(zelk::test::awaitValue(m_store.read(key)), std::nullopt);
        // Removing a key that is already gone has to end without a failure.
        zelk::test::awaitValue(m_store.remove(key));
    }

    void sessionSurvivesInTheKeychain() {
        zelk::InMemoryPreferences preferences;
        zelk::SessionRepository repository(m_store, preferences);
        const zelk::Session session{"token-1", "alice", "dev-1", "Mac", true};

        zelk::test::awaitValue(repository.write(session));
        QCOMPARE(zelk::test::awaitValue(repository.read()), session);
        // Reads past the repository to pin the stored form: the session's JSON text under
        // storageKey.
        QCOMPARE(zelk::test::awaitValue(m_store.read(zelk::SessionRepository::storageKey)),
                 QString::fromUtf8(session.toJsonText()));

        zelk::test::awaitValue(repository.clear());
        QCOMPARE(zelk::test::awaitValue(repository.read()), zelk::Session{});
        QVERIFY(preferences.entries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(KeychainTest)
#include "tst_keychain.moc"
