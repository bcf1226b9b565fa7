/*
 * Tests the stored session from the platform stores up to the controller that publishes it. A
 * SessionController starts restoring as soon as it is built and reports the result through
 * stateChanged; the repository beneath it reads the secure store and takes over an entry left in
 * the preferences. Each test prepares the stores first, then builds a controller, waits for
 * hasRestored and compares both the state and what is left in the stores.
 */
#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"

#include "support/AwaitTask.h"
#include <QSignalSpy>
#include <QTest>

using zelk::Session;
using zelk::SessionController;
using zelk::SessionRepository;

namespace {
// The same key names the entry in the secure store and in the preferences.
const QString key = QStringLiteral("peltomob_session");
const QString storedAlice =
    QStringLiteral(R"({"authToken":"tok","userId":"alice","deviceId":"dev-1","deviceName":"Mac"})");
const Session alice{"tok", "alice", "dev-1", "Mac", true};
} // namespace

// The repository and its observable holder over in-memory platform layers.
class SessionStoreTest : public QObject {
    Q_OBJECT

    zelk::InMemorySecureStore m_secure;
    // The repository works on these two objects themselves, so entries set after init() are seen
    // by it. It is declared after them and is therefore destroyed first.
    zelk::InMemoryPreferences m_preferences;
    std::unique_ptr<SessionRepository> m_repository;

    // Plays a relaunch: a fresh controller over the same repository knows only what the stores
    // hold.
    Session restoredState() {
        SessionController controller(*m_repository);
        // Waits only if the restore is still running. Once it has finished no further signal would
        // come, and the wait would last its full two seconds.
        if (!controller.state().hasRestored)
            QSignalSpy(&controller, &SessionController::stateChanged).wait(2000);
        return controller.state();
    }

private slots:
    // Runs before each data row as well, so no row sees entries left by the one before.
    void init() {
        m_secure = {};
        m_preferences = {};
        m_repository = std::make_unique<SessionRepository>(m_secure, m_preferences);
    }

    void restoresStoredText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Session>("expected");
        QTest::addColumn<bool>("entryKept");

        QTest::newRow("full session") << storedAlice << alice << true;
        QTest::newRow("no device name")
            << QStringLiteral(R"({"authToken":"tok","userId":"alice","deviceId":"dev-1"})")
            << Session{"tok", "alice", "dev-1", "", true} << true;
        // The stored flag is overruled: a state that came out of a restore has hasRestored set,
        // whatever the text says.
        QTest::newRow("stored restored flag false")
            << QStringLiteral(R"({"authToken":"tok","hasRestored":false})")
            << Session{"tok", "", "", "", true} << true;
        QTest::newRow("empty text") << QString() << Session{}.withRestored() << true;
        // Text that cannot be read as a session is deleted from the secure store, and the user
        // ends up signed out. The same holds for the two rows below, while the readable rows above
        // keep their entry.
        QTest::newRow("not JSON") << QStringLiteral("{broken") << Session{}.withRestored() << false;
        QTest::newRow("not an object")
            << QStringLiteral(R"(["tok"])") << Session{}.withRestored() << false;
        QTest::newRow("wrongly typed member")
            << QStringLiteral(R"({"authToken":17})") << Session{}.withRestored() << false;
    }

    void restoresStoredText() {
        QFETCH(QString, stored);
        QFETCH(Session, expected);
        QFETCH(bool, entryKept);
        // Has to come before the controller is built, because building it starts the restore.
        m_secure.setEntry(key, stored);

        QCOMPARE(restoredState(), expected);
        QCOMPARE(m_secure.entries().contains(key), entryKept);
    }

    void firstLaunchEndsRestoredAndSignedOut() {
        SessionController controller(*m_repository);
        QSignalSpy changes(&controller, &SessionController::stateChanged);
        QTRY_VERIFY(controller.state().hasRestored);
        QCOMPARE(controller.state(), Session{}.withRestored());
        QVERIFY(m_secure.entries().isEmpty());
    }

    void movesEntryOfEarlierVersionsOnce() {
        m_preferences.setString(key, storedAlice);

        QCOMPARE(restoredState(), alice);
        QCOMPARE(m_secure.entries().value(key), storedAlice);
        QVERIFY(!m_preferences.string(key));
        // The preferences entry is gone by now, so this second launch can only have read the copy
        // in the secure store.
        QCOMPARE(restoredState(), alice);
    }

    void keepsEarlierEntryWhenSecureStoreIsUnreachable() {
        m_preferences.setString(key, storedAlice);
        m_secure.setUnavailable(true);

        QCOMPARE(restoredState(), Session{}.withRestored());
        // The entry could not be moved, so it must stay where it is. Deleting it here would lose
        // the only copy of the session.
        QCOMPARE(m_preferences.string(key), storedAlice);
    }

    void savePublishesAfterStoringAndSurvivesRelaunch() {
        SessionController controller(*m_repository);
        QTRY_VERIFY(controller.state().hasRestored);
        // Attached only after the restore has ended, so that the count below covers the save
        // alone.
        QSignalSpy changes(&controller, &SessionController::stateChanged);

        // Saved with hasRestored false but published with true: the controller must not fall back
        // to an unrestored state because of what the caller passed in.
        zelk::test::awaitValue(controller.save(Session{"tok", "alice", "dev-1", "Mac", false}));

        QCOMPARE(changes.size(), 1);
        // The signal carries the previous state first and the new one second.
        QCOMPARE(changes[0][0].value<Session>(), Session{}.withRestored());
        QCOMPARE(changes[0][1].value<Session>(), alice);
        QCOMPARE(restoredState(), alice);
    }

    void clearRemovesBothStoresAndRelaunchIsSignedOut() {
        m_secure.setEntry(key, storedAlice);
        m_preferences.setString(key, storedAlice);
        SessionController controller(*m_repository);
        QTRY_COMPARE(controller.state(), alice);

        zelk::test::awaitValue(controller.clear());

        QCOMPARE(controller.state(), Session{}.withRestored());
        QVERIFY(!m_secure.entries().contains(key));
        // If the preferences entry survived, the next launch would move it into the secure store
        // again and sign the user back in.
        QVERIFY(!m_preferences.string(key));
        QCOMPARE(restoredState(), Session{}.withRestored());
    }

    void storageFailureReachesCallerAndKeepsState() {
        SessionController controller(*m_repository);
        QTRY_VERIFY(controller.state().hasRestored);
        // Switched off only after the restore, so the failures below come from save and clear
        // themselves.
        m_secure.setUnavailable(true);
        QSignalSpy changes(&controller, &SessionController::stateChanged);

        QVERIFY_THROWS_EXCEPTION(zelk::SecureStoreFailure,
                                 zelk::test::awaitValue(controller.save(alice)));
        QVERIFY_THROWS_EXCEPTION(zelk::SecureStoreFailure,
                                 zelk::test::awaitValue(controller.clear()));

        // Neither failed call may publish anything, or the state would no longer match what is
        // stored.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(controller.state(), Session{}.withRestored());
        // A failed save must not fall back to writing the session into the preferences.
        QVERIFY(m_preferences.entries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(SessionStoreTest)
#include "tst_sessionstore.moc"
