#include "platform/KeychainSecureStore.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Without a credential store on the session bus every call fails to its caller within its
// time limit, and no secret lands anywhere in the clear.
class KeychainUnreachableTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QLocalServer m_silentBus;
    QList<QLocalSocket*> m_heldConnections;

    void expectEveryCallToFail(std::chrono::milliseconds limit) {
        zelk::KeychainSecureStore store(QStringLiteral("ZELK Messenger tests"), limit);
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(zelk::SecureStoreFailure,
                                 zelk::test::awaitValue(store.write("k", "secret-value-123")));
        QVERIFY_THROWS_EXCEPTION(zelk::SecureStoreFailure, zelk::test::awaitValue(store.read("k")));
        QVERIFY_THROWS_EXCEPTION(zelk::SecureStoreFailure,
                                 zelk::test::awaitValue(store.remove("k")));
        QVERIFY(clock.elapsed() < 3 * limit.count() + 2000);

        QDirIterator files(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                QVERIFY2(!file.readAll().contains("secret-value-123"), qPrintable(file.fileName()));
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        qunsetenv("DISPLAY");
        // A bus that accepts connections and never says a word.
        QVERIFY(m_silentBus.listen(m_home.filePath("silent-bus")));
        connect(&m_silentBus, &QLocalServer::newConnection, this, [this] {
            while (auto* connection = m_silentBus.nextPendingConnection())
                m_heldConnections << connection;
        });
    }

    void missingBusFails() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelk-test-bus");
        expectEveryCallToFail(2s);
    }

    // Runs last: the keychain's job queue stays blocked behind the call that never ends.
    void silentBusHitsTheTimeLimit() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_silentBus.fullServerName()).toUtf8());
        expectEveryCallToFail(300ms);
    }
};

QTEST_GUILESS_MAIN(KeychainUnreachableTest)
#include "tst_keychainunreachable.moc"
