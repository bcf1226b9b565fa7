/*
 * Runs command lines and dropped links through SharedArguments and compares the items it accepts,
 * and how many it refuses, with what is expected. initTestCase fills one temporary folder that
 * both tests read; Qt Test calls it before the rows are built, so a row can already ask whether a
 * file is readable. Each row holds expected paths, types and a refusal count, and the test body
 * turns the items read into the same parallel lists.
 */
#include "share/SharedArguments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

// What the command line shares, and what it refuses with a line for the terminal.
class SharedArgumentsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Ends the whole program on failure, because QVERIFY returns without a value and so cannot
    // stand in a function that returns a path.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        file.write(bytes);
        return file.fileName();
    }

private slots:
    void initTestCase() {
        write(u"photo.png"_s, QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
        write(u"notes.pdf"_s, "%PDF-1.4\n");
        write(u"clip.mp4"_s, QByteArray::fromHex("000000186674797069736f6d"));
        QDir(m_dir.path()).mkdir(u"folder"_s);
        // The handle that wrote the content is closed when write() returns; only then are the
        // permissions taken away, from the owner too.
        QFile locked(write(u"locked.txt"_s, "x"));
        locked.setPermissions({});
    }

    void readsItemsAndRefusesTheRest_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("refused");
        const QString dir = m_dir.path();
        // Expected and read types are both turned into int, so they meet as QList<int>.
        const auto t = [](SharedItemType type) { return int(type); };
        QTest::newRow("files after --share, relative to the working folder")
            << QStringList{u"--share"_s, u"photo.png"_s, u"notes.pdf"_s, dir + u"/clip.mp4"_s}
            << QStringList{dir + u"/photo.png"_s, dir + u"/notes.pdf"_s, dir + u"/clip.mp4"_s}
            << QList<int>{t(SharedItemType::Image), t(SharedItemType::File),
                          t(SharedItemType::Video)}
            << 0;
        // No --share stands in front here: a bare file address is accepted and comes back as a
        // plain local path.
        QTest::newRow("a file address, as Open with passes it")
            << QStringList{u"file://"_s + dir + u"/photo.png"_s}
            << QStringList{dir + u"/photo.png"_s} << QList<int>{t(SharedItemType::Image)} << 0;
        QTest::newRow("web link; other schemes refused")
            << QStringList{u"--share"_s, u"https://zelk.app/a?b=1"_s, u"ftp://host/file"_s,
                           u"javascript:alert(1)"_s}
            << QStringList{u"https://zelk.app/a?b=1"_s} << QList<int>{t(SharedItemType::Url)} << 2;
        // The superuser reads every file: there the locked one is shared.
        const bool lockedReadable = QFileInfo(dir + u"/locked.txt"_s).isReadable();
        // Of three names, a normal user gets no item and 3 refusals; a user who can read the
        // locked file gets 1 item and 2 refusals.
        QTest::newRow("missing, folder, unreadable")
            << QStringList{u"--share"_s, u"nowhere.png"_s, u"folder"_s, u"locked.txt"_s}
            << (lockedReadable ? QStringList{dir + u"/locked.txt"_s} : QStringList{})
            << (lockedReadable ? QList<int>{t(SharedItemType::File)} : QList<int>{})
            << (lockedReadable ? 2 : 3);
        // The address after --server must not turn up as an item. Text may follow --share-text or
        // an equals sign, and the blank text at the end counts neither as an item nor as a
        // refusal.
        QTest::newRow("text and a link as text, the server option skipped")
            << QStringList{u"--server"_s,
                           u"http://127.0.0.1:1"_s,
                           u"--share-text"_s,
                           u"Привет, мир"_s,
                           u"--share-text=https://zelk.app"_s,
                           u"--share-text"_s,
                           u"   "_s}
            << QStringList{u"Привет, мир"_s, u"https://zelk.app"_s}
            << QList<int>{t(SharedItemType::Text), t(SharedItemType::Url)} << 0;
    }
    void readsItemsAndRefusesTheRest() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, paths);
        QFETCH(QList<int>, types);
        // The folder is passed in, so relative names resolve there whatever the test's own working
        // directory is.
        const SharedArguments shared = SharedArguments::read(arguments, m_dir.path());
        QStringList readPaths;
        QList<int> readTypes;
        for (const SharedItem& item : shared.items) {
            readPaths << item.path;
            readTypes << int(item.type);
        }
        QCOMPARE(readPaths, paths);
        QCOMPARE(readTypes, types);
        // QTEST fetches the "refused" column itself; the cast matches the column's int type.
        QTEST(int(shared.refused.size()), "refused");
    }

    void droppedFilesAndLinks() {
        const SharedArguments dropped = SharedArguments::readDropped(
            {QUrl::fromLocalFile(m_dir.filePath(u"photo.png"_s)),
             QUrl::fromLocalFile(m_dir.filePath(u"folder"_s)), QUrl(u"https://zelk.app/"_s),
             QUrl(u"smb://server/share"_s)});
        // A failed size check leaves the test here, before at(0) and at(1) could reach past the
        // end.
        QCOMPARE(dropped.items.size(), 2);
        QCOMPARE(dropped.items.at(0).path, m_dir.filePath(u"photo.png"_s));
        QCOMPARE(dropped.items.at(0).type, SharedItemType::Image);
        QCOMPARE(dropped.items.at(1).type, SharedItemType::Url);
        QCOMPARE(dropped.refused.size(), 2);
    }
};

} // namespace zelk

QTEST_GUILESS_MAIN(zelk::SharedArgumentsTest)
#include "tst_sharedarguments.moc"
