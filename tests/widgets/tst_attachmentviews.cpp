// The attachment views of a message load without a warning for every kind, pictures come
// from the right place (a received message never reads this computer's files), the grid takes
// its size from the number of pictures, and taps open the viewer or the file's address.
#include "TestServer.h"
#include "support/GeneratedMedia.h"
#include "support/InMemoryPlatform.h"
#include "support/WarningLog.h"

#include "models/MessageAttachment.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {

// Each test wraps a QML snippet in a window through load(), looks items up by objectName with
// find(), and hands them attachment maps through set(), which turns the maps into
// MessageAttachment records by way of JSON. The results are read back as QML properties or from
// the in-memory URL opener. The tests share one engine, one application context and one server,
// and load() points m_window at the newest window. So find() and set() need a successful load()
// first, and the window it returned must still be alive.
QVariantMap attachment(const QString& name, const QString& mime, const QString& url,
                       const QString& localPath = {}) {
    return {{u"fileName"_s, name},
            {u"mimeType"_s, mime},
            {u"sizeBytes"_s, 1025},
            {u"url"_s, url},
            {u"localPath"_s, localPath}};
}

} // namespace

class AttachmentViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt Quick Controls takes its style once, so it has to be set before the engine loads QML
        // that uses the controls.
        QQuickStyle::setStyle(u"Basic"_s);
        m_context = std::make_unique<AppContext>(inMemoryPlatform(m_server.baseUrl()));
        // Made current before any test loads QML. It is a raw pointer, so m_context keeps the
        // ownership.
        AppContext::setCurrent(m_context.get());
        m_engine.addImportPath(u"qrc:/"_s);
        // The space in the name makes the encoded and the plain form of the file's address differ:
        // %20 in one, a space in the other.
        m_png = writePng(QDir(m_dir.path()), u"local picture.png"_s, 120);
    }
    // m_context lives on until the test object is destroyed, so the current pointer is cleared
    // first and can't outlast it.
    void cleanupTestCase() { AppContext::setCurrent(nullptr); }

    void everyKindLoadsWithoutWarnings() {
        // Declared ahead of load(), so that messages logged while the component is being created
        // count as well.
        WarningLog warnings;
        const QString local = QUrl::fromLocalFile(m_png).toString(QUrl::FullyEncoded);
        std::unique_ptr<QObject> window = load(R"(
            Column {
                property alias single: single
                MessageAttachmentContent { objectName: "single"; id: single; localAllowed: true }
                MessageAttachmentContent { objectName: "grid" }
                MessageAttachmentContent { objectName: "file" }
                MessageAttachmentContent { objectName: "audio"; kind: "audio" }
                MessageAttachmentContent { objectName: "video" }
                MessageAttachmentContent { objectName: "note"; kind: "video_note"; own: true }
            })");
        // A component that fails to compile gives a null window and a null m_window, which set()
        // and find() would dereference.
        QVERIFY(window);
        set("single", {attachment(u"p.png"_s, u"image/png"_s, {}, local)});
        // Four pictures in one message give the view "collection", where the one picture of
        // "single" gives "image".
        QVariantList four;
        for (int i = 0; i < 4; ++i)
            four.append(attachment(u"g%1.jpg"_s.arg(i), u"image/jpeg"_s, u"/media/x/g.jpg"_s));
        set("grid", four);
        set("file", {attachment(u"report.pdf"_s, u"application/pdf"_s, u"/media/r/report.pdf"_s)});
        set("audio", {attachment(u"voice.ogg"_s, u"audio/ogg"_s, u"/media/v/voice.ogg"_s)});
        set("video", {attachment(u"clip.mp4"_s, u"video/mp4"_s, u"/media/c/clip.mp4"_s)});
        set("note", {attachment(u"note.mp4"_s, u"video/mp4"_s, u"/media/n/note.mp4"_s)});
        // Gives images, players and network requests time to report trouble, so that late messages
        // are in the log before it is checked.
        QTest::qWait(300);
        QCOMPARE(find("single")->property("view").toString(), u"image"_s);
        QCOMPARE(find("grid")->property("view").toString(), u"collection"_s);
        QCOMPARE(find("file")->property("view").toString(), u"file"_s);
        QCOMPARE(find("audio")->property("view").toString(), u"audio"_s);
        // The clip has the same MIME type as the note below. With no kind set it becomes "video",
        // and kind "video_note" turns it into "videoNote".
        QCOMPARE(find("video")->property("view").toString(), u"video"_s);
        QCOMPARE(find("note")->property("view").toString(), u"videoNote"_s);
        // The local picture is shown from this computer.
        QQuickItem* picture = findIn(find("single"), "AttachmentPicture_QMLTYPE");
        QVERIFY(picture);
        // The record was given the fully encoded address, while the comparison uses the default,
        // decoded form with a plain space.
        QCOMPARE(picture->property("source").toString(), QUrl::fromLocalFile(m_png).toString());
        // The media these rows name are not on the service: the players and pictures say
        // so, which is not a fault of the views.
        warnings.removeIf([](const QString& line) {
            // Just these two network messages are dropped; a binding error or a missing type still
            // fails the test.
            return line.contains("Error transferring"_L1) || line.contains("Failed to connect"_L1);
        });
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.text()));
    }

    // The record is built like the one for "single" above, with an empty url and the picture's
    // local address. The difference is that localAllowed isn't set here.
    void receivedLocalPathShowsNothingFromThisComputer() {
        std::unique_ptr<QObject> window = load(R"(
            MessageAttachmentContent { objectName: "received" })");
        const QString local = QUrl::fromLocalFile(m_png).toString(QUrl::FullyEncoded);
        set("received", {attachment(u"p.png"_s, u"image/png"_s, {}, local)});
        QQuickItem* picture = findIn(find("received"), "AttachmentPicture_QMLTYPE");
        QVERIFY(picture);
        // The picture item exists but has no source: the local address was refused, and there is
        // no url to use instead.
        QCOMPARE(picture->property("source").toString(), QString());
    }

    void gridSizeFollowsThePictures_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // Two cells of 134 with a gap of 4 between them: 2 * 134 + 4 = 272 wide, one row of 134
        // high.
        QTest::newRow("two") << 2 << 2 << 272.0 << 134.0;
        // Three columns have two gaps, 294 - 8 = 286, so a cell is 286 / 3, about 95.33. Five
        // pictures need two rows and one gap: 2 * 95.33 + 4, about 194.67.
        QTest::newRow("five") << 5 << 3 << 294.0 << 2 * (286.0 / 3) + 4;
        // Eight shown cells fill three rows with two gaps: 286 + 8 = 294, so the grid is as high
        // as it is wide.
        QTest::newRow("nine shows eight") << 9 << 3 << 294.0 << 3 * (286.0 / 3) + 8;
    }
    void gridSizeFollowsThePictures() {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(double, width);
        QFETCH(double, height);
        // The grid takes its implicit size as its real one, so width() and height() below give
        // what it worked out from its pictures.
        std::unique_ptr<QObject> window = load(R"(
            ImageAttachmentGrid { objectName: "grid"; width: implicitWidth; height: implicitHeight })");
        QVariantList pictures;
        for (int i = 0; i < count; ++i)
            pictures.append(attachment(u"g.png"_s, u"image/png"_s, u"/media/x/g.png"_s));
        QQuickItem* grid = find("grid");
        grid->setProperty("attachments", toAttachments(pictures));
        QCOMPARE(grid->property("columns").toInt(), columns);
        QCOMPARE(grid->width(), width);
        // A third of 286 has no exact binary form, so the height is compared with a tolerance.
        QVERIFY(qAbs(grid->height() - height) < 0.01);
    }

    void tapsOpenTheViewerOrTheAddress() {
        // The handler stores the signal's arguments in properties of the Column, the parent of the
        // tapped item, where the C++ side can read them.
        std::unique_ptr<QObject> window = load(R"(
            Column {
                objectName: "column"
                property var opened: null
                property bool canSave: false
                MessageAttachmentContent {
                    objectName: "picture"
                    onPreviewRequested: (attachment, save) => { parent.opened = attachment;
                                                                 parent.canSave = save }
                }
                MessageAttachmentContent { objectName: "file" }
                MessageAttachmentContent { objectName: "empty" }
            })");
        set("picture", {attachment(u"p.png"_s, u"image/png"_s, u"/media/p/p.png"_s)});
        set("file", {attachment(u"report.pdf"_s, u"application/pdf"_s, u"/media/r/report.pdf"_s)});
        set("empty", {attachment(u"none.png"_s, u"image/png"_s, {})});
        // The Column has to place its children before their positions are mapped to the window;
        // otherwise a click could land on another item.
        QTest::qWait(100);
        auto* window0 = qobject_cast<QQuickWindow*>(window.get());
        // Clicks 20 points in from the item's top left corner, converted to window coordinates
        // because mouseClick() takes those.
        const auto tap = [&](const char* name) {
            QQuickItem* item = find(name);
            QTest::mouseClick(window0, Qt::LeftButton, {},
                              item->mapToScene(QPointF(20, 20)).toPoint());
        };
        QQuickItem* column = find("column");
        tap("empty"); // nothing to show: no viewer
        QVERIFY(column->property("opened").isNull());
        tap("file");
        // The cast holds because the context was built from inMemoryPlatform(), whose opener
        // records addresses.
        const auto opened = static_cast<InMemoryUrlOpener*>(m_context->urlOpener())->opened();
        // The relative url is completed with the service's base address. Comparing the whole list
        // also shows that the earlier tap on "empty" opened no address.
        QCOMPARE(opened,
                 QList<QUrl>{QUrl(m_server.baseUrl().toString() + u"/media/r/report.pdf"_s)});
        tap("picture");
        QTRY_VERIFY(!column->property("opened").isNull());
        QVERIFY(column->property("canSave").toBool());
    }

    // Captions show under one picture and under a grid of pictures, as formatted text; file
    // rows show none, alone or in a list with a picture.
    void captionsShowUnderPicturesOnly_data() {
        QTest::addColumn<QVariantList>("attachments");
        QTest::addColumn<QString>("shown");
        QVariantMap report = attachment(u"report.pdf"_s, u"application/pdf"_s, u"/media/r.pdf"_s);
        QVariantMap photo = attachment(u"p.png"_s, u"image/png"_s, u"/media/p.png"_s);
        // Copied before the caption is inserted into photo, so this picture has none. In the row
        // "two pictures" the caption therefore comes from the second picture of the list.
        QVariantMap second = photo;
        // The file does carry a caption, so an empty result comes from how file rows are shown and
        // not from missing text.
        report.insert(u"caption"_s, u"  Отчёт за май  "_s);
        photo.insert(u"caption"_s, u"Вид из окна"_s);
        QTest::newRow("one picture") << QVariantList{photo} << u"Вид из окна"_s;
        QTest::newRow("two pictures") << QVariantList{second, photo} << u"Вид из окна"_s;
        QTest::newRow("one file") << QVariantList{report} << QString();
        QTest::newRow("a picture and a file") << QVariantList{photo, report} << QString();
    }
    void captionsShowUnderPicturesOnly() {
        QFETCH(QVariantList, attachments);
        QFETCH(QString, shown);
        std::unique_ptr<QObject> window = load(R"(
            MessageAttachmentContent { objectName: "content" })");
        set("content", attachments);
        QQuickItem* caption = nullptr;
        // A caption item may be present but hidden. isVisible() also counts hidden parents, so
        // only a caption that is really on show is picked.
        for (auto* item : find("content")->findChildren<QQuickItem*>(u"attachmentCaption"_s)) {
            if (item->isVisible())
                caption = item;
        }
        if (shown.isEmpty()) {
            QVERIFY2(!caption, "a file row shows a caption");
            return;
        }
        QVERIFY2(caption, "no caption is shown");
        QCOMPARE(caption->property("text").toString(), shown);
        // The right text isn't enough: the caption must also take up room in the layout.
        QVERIFY(caption->height() > 0);
    }

    // A playing video or video note taken out of its bubble (a row scrolled out of the list's
    // cache, a conversation left) goes without taking the process with it.
    void playingVideosGoAway_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("view");
        QTest::newRow("inline video") << u"file"_s << u"video"_s;
        QTest::newRow("video note") << u"video_note"_s << u"videoNote"_s;
    }
    void playingVideosGoAway() {
        QFETCH(QString, kind);
        QFETCH(QString, view);
        const QString clip = writeMp4(QDir(m_dir.path()), u"clip.mp4"_s, 3);
        QVERIFY2(!clip.isEmpty(), "ffmpeg could not make the test media");
        const QString local = QUrl::fromLocalFile(clip).toString(QUrl::FullyEncoded);
        // The second round builds a new window and player on the same engine after the first pair
        // is gone, so damage left by the first teardown has another chance to show.
        for (int round = 0; round < 2; ++round) {
            std::unique_ptr<QObject> window = load(R"(
                MessageAttachmentContent { objectName: "content"; own: true; localAllowed: true })");
            QQuickItem* content = find("content");
            // Set before the attachments, so the view is chosen with the right kind from the
            // start: the same clip gives "video" for "file" and "videoNote" for "video_note".
            content->setProperty("kind", kind);
            set("content", {attachment(u"clip.mp4"_s, u"video/mp4"_s, {}, local)});
            QCOMPARE(content->property("view").toString(), view);
            QQuickItem* player =
                findIn(content, view == "video"_L1 ? "VideoAttachment_QMLTYPE"
                                                   : "VideoNoteAttachment_QMLTYPE");
            QVERIFY(player);
            // Playback is toggled only once the player reports ready, as loading the clip takes an
            // unknown time.
            QTRY_VERIFY(player->property("ready").toBool());
            // Called by name, because the player is a QML type with no C++ header to call through.
            QMetaObject::invokeMethod(player, "toggle");
            QTRY_VERIFY(player->property("playing").toBool());
            QTest::qWait(200); // frames are flowing into the picture
            // The bubble's slot empties: the player goes while it plays.
            set("content", {});
            // Runs the event loop while the window still exists, so that deferred deletions and
            // queued frames are handled before the round ends.
            QTest::qWait(100);
        }
    }

private:
    // Wraps the body in a visible Window and returns the sole owner of everything in it. Each test
    // keeps the result in a local variable, so the window closes when the test or round ends.
    std::unique_ptr<QObject> load(const char* body) {
        QQmlComponent component(&m_engine);
        component.setData(QByteArray("import QtQuick\nimport QtQuick.Window\nimport Zelk\n"
                                     "Window { width: 400; height: 900; visible: true\n") +
                              body + "\n}",
                          QUrl(u"qrc:/attachment-views-check.qml"_s));
        // Logs the QML errors, which would otherwise be lost; create() then returns null.
        if (!component.isReady())
            qWarning() << component.errorString();
        std::unique_ptr<QObject> window(component.create());
        // A borrowed pointer, valid only as long as the caller keeps the returned window, and
        // replaced by the next load().
        m_window = qobject_cast<QQuickWindow*>(window.get());
        return window;
    }
    // Searches all levels below the window and returns null for an unknown name.
    QQuickItem* find(const char* name) {
        return m_window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // QML class names end in a generated number, as in AttachmentPicture_QMLTYPE_12, so only the
    // start is compared. The root itself isn't searched, and null means no match.
    static QQuickItem* findIn(QQuickItem* root, const char* typePrefix) {
        for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
            if (QByteArray(item->metaObject()->className()).startsWith(typePrefix))
                return item;
        }
        return nullptr;
    }
    void set(const char* name, const QVariantList& attachments) {
        find(name)->setProperty("attachments", toAttachments(attachments));
    }
    // As a message gives them to its bubble.
    static QVariantList toAttachments(const QVariantList& maps) {
        // The keys written by attachment() are read back by MessageAttachment::fromJson(), so the
        // views get parsed records and not raw maps.
        QVariantList records;
        for (const QVariant& map : maps)
            records.append(QVariant::fromValue(
                MessageAttachment::fromJson(QJsonObject::fromVariantMap(map.toMap()))));
        return records;
    }

    // Holds the generated media and deletes them when the test object goes.
    QTemporaryDir m_dir;
    QString m_png;
    // Members are destroyed in reverse order: the engine first, then the context, and the server
    // last. Keep this order, since the context is built on the server's address.
    TestServer m_server;
    std::unique_ptr<AppContext> m_context;
    QQmlEngine m_engine;
    QQuickWindow* m_window = nullptr;
};

// Creates the application object before the test object, which the QQmlEngine member needs.
QTEST_MAIN(AttachmentViewsTest)
#include "tst_attachmentviews.moc"
