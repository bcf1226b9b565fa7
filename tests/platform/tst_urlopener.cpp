/*
 * Feeds a table of addresses to InMemoryUrlOpener and checks both its answer and its list of
 * opened addresses, then runs DesktopUrlOpener against a shell script named xdg-open. The second
 * test changes PATH for the whole process and waits for the script to write a file.
 */
#include "platform/DesktopUrlOpener.h"
#include "platform/InMemoryUrlOpener.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which addresses leave the app, and that the desktop opener really hands them to the
// system's launcher.
class UrlOpenerTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnlyWebAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.com/a?b=1#c" << true;
        QTest::newRow("http with port") << "http://127.0.0.1:8787/u/demo" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://Example.com" << true;
        // A web scheme is not enough: the third slash leaves the host empty, so the address is
        // refused.
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("mailto") << "mailto:someone@example.com" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "steam://run/1" << false;
        QTest::newRow("relative") << "/profile/demo" << false;
        QTest::newRow("empty") << "" << false;
    }

    void opensOnlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        zelk::InMemoryUrlOpener opener;
        QCOMPARE(opener.open(QUrl(address)), opens);
        // A refused address must also stay out of the list; returning false alone does not pass.
        QCOMPARE(opener.opened(), opens ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    }

    // An X11 desktop starts the browser through xdg-open; a stand-in on PATH records its call.
    void desktopOpenerStartsTheSystemLauncher() {
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString record = bin.filePath(QStringLiteral("opened.txt"));
        QFile launcher(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(launcher.open(QIODevice::WriteOnly));
        // The script writes a .part file and renames it, so the record appears only when complete.
        // The test reads it as soon as it exists and could otherwise see half an address.
        launcher.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' "
                                      "'%1'\n")
                           .arg(record)
                           .toUtf8());
        launcher.close();
        launcher.setPermissions(launcher.permissions() | QFileDevice::ExeOwner);
        // Put in front of the old PATH, so that this script is found before an installed xdg-open
        // while mv can still be found.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));

        zelk::DesktopUrlOpener opener;
        const QUrl address(QStringLiteral("https://example.com/статья?id=7"));
        QVERIFY(opener.open(address));
        QTRY_VERIFY(QFile::exists(record));
        QFile opened(record);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // Parsing the recorded bytes back into a QUrl lets the Cyrillic path compare equal in its
        // percent-encoded form.
        QCOMPARE(QUrl::fromEncoded(opened.readAll()), address);
    }
};

QTEST_MAIN(UrlOpenerTest)
#include "tst_urlopener.moc"
