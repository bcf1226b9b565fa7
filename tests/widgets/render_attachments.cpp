// Renders the attachment views, light and dark, to PNG files for people to look at
// (scripts/screens.sh): one picture, grids of 4 and 8, a file row, an inline video, a video
// note, a voice message mid-playback and the picture viewer. The media are generated and
// served by the local service in-process; the voice message plays into a silent sound server.
#include "TestServer.h"
#include "support/AwaitTask.h"
#include "support/GeneratedMedia.h"
#include "support/InMemoryPlatform.h"

#include "api/MessagesApi.h"
#include "models/VariantList.h"
#include "platform/QtAudioPlayer.h"

#include <QGuiApplication>
#include <QLoggingCategory>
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

const char* gallery = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Zelk

Window {
    id: window
    width: 1240
    height: 900
    visible: true
    color: Theme.colors.pageBackground
    property var media: ({})

    Flow {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 28

        MessageAttachmentContent { attachments: window.media.one || [] }
        MessageAttachmentContent { attachments: window.media.four || [] }
        MessageAttachmentContent { attachments: window.media.eight || [] }
        Column {
            spacing: 20
            MessageAttachmentContent { attachments: window.media.file || [] }
            MessageAttachmentContent { attachments: window.media.mixed || [] }
        }
        MessageAttachmentContent { attachments: window.media.video || [] }
        MessageAttachmentContent { kind: "video_note"; own: true
                                   attachments: window.media.note || [] }
        Column {
            spacing: 12
            MessageAttachmentContent { objectName: "voice"; kind: "audio"; own: true
                                       attachments: window.media.voice || [] }
            MessageAttachmentContent { kind: "audio"; attachments: window.media.voice || [] }
        }
    }
}
)";

QVariantList uploadAll(MessagesApi& api, const TestUser& user, const QStringList& paths,
                       const QString& mimeType, int durationSec = 0) {
    QList<MessageAttachment> attachments;
    for (const QString& path : paths) {
        const UploadedFile file = awaitValue(api.uploadAttachment(
            fileBytes(path), QFileInfo(path).fileName(), mimeType, user.token));
        MessageAttachment attachment;
        attachment.fileName = file.fileName;
        attachment.mimeType = file.mimeType;
        attachment.sizeBytes = file.sizeBytes;
        attachment.url = file.url;
        attachment.durationSec = durationSec;
        attachments.append(attachment);
    }
    return toVariantList(attachments);
}

void renderTheme(const QString& mode, const QDir& out) {
    TestServer server;
    QTemporaryDir dir;
    const QDir media(dir.path());
    PlatformLayers platform = inMemoryPlatform(server.baseUrl());
    platform.preferences->setString(u"zelk_theme_mode"_s, mode);
    platform.audioPlayers = std::make_unique<QtAudioPlayers>();
    AppContext context(std::move(platform));
    AppContext::setCurrent(&context);
    const TestUser user = server.signUp(u"alice"_s);
    MessagesApi api(context.apiClientProvider());

    const QList<QColor> colours{"#D97F3B", "#3B8ED9", "#5CB85C", "#9B59B6",
                                "#E74C3C", "#1ABC9C", "#F1C40F", "#34495E"};
    QStringList pictures;
    for (int i = 0; i < 8; ++i)
        pictures.append(writePng(media, u"photo-%1.png"_s.arg(i + 1), 480, colours[i]));
    QVariantMap sources{
        {u"one"_s, uploadAll(api, user, {pictures[0]}, u"image/png"_s)},
        {u"four"_s, uploadAll(api, user, pictures.mid(0, 4), u"image/png"_s)},
        {u"eight"_s, uploadAll(api, user, pictures, u"image/png"_s)},
        {u"file"_s,
         uploadAll(api, user, {writePdf(media, u"Отчёт за март.pdf"_s)}, u"application/pdf"_s)},
        {u"video"_s, uploadAll(api, user, {writeMp4(media, u"clip.mp4"_s, 3)}, u"video/mp4"_s, 3)},
        {u"note"_s, uploadAll(api, user, {writeMp4(media, u"note.mp4"_s, 2)}, u"video/mp4"_s, 2)},
        {u"voice"_s,
         uploadAll(api, user, {writeOpusTone(media, u"voice.ogg"_s, 6)}, u"audio/ogg"_s, 6)},
    };
    QVariantList mixed = sources[u"one"_s].toList() + sources[u"file"_s].toList();
    sources[u"mixed"_s] = mixed;

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData(gallery, QUrl(u"qrc:/attachments-gallery.qml"_s));
    std::unique_ptr<QObject> root(component.create());
    if (!root)
        qFatal("%s", qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    root->setProperty("media", sources);
    QTest::qWait(1500);

    // The first voice message plays; the picture shows it mid-way.
    auto* player = root->findChild<QObject*>(u"voice"_s)->findChild<QObject*>();
    for (QObject* candidate : root->findChild<QObject*>(u"voice"_s)->findChildren<QObject*>()) {
        if (candidate->metaObject()->indexOfMethod("togglePlayback()") >= 0)
            player = candidate;
    }
    QMetaObject::invokeMethod(player, "togglePlayback");
    if (!QTest::qWaitFor([player] { return player->property("progress").toDouble() > 0.3; }, 20000))
        qWarning("the voice message never got a third of the way; its picture shows it earlier");
    window->grabWindow().save(out.filePath(u"attachments-%1.png"_s.arg(mode)));

    // The viewer over the single picture.
    QQuickItem* first = window->contentItem()->childItems().value(0)->childItems().value(0);
    QTest::mouseClick(window, Qt::LeftButton, {}, first->mapToScene(QPointF(60, 60)).toPoint());
    QTest::qWait(1200);
    window->grabWindow().save(out.filePath(u"picture-viewer-%1.png"_s.arg(mode)));
    AppContext::setCurrent(nullptr);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(u"Basic"_s);
    QLoggingCategory::setFilterRules(u"zelk.server.info=false"_s);
    const QDir out(app.arguments().value(1, u"build/screens"_s));
    if (!out.mkpath(u"."_s))
        qFatal("cannot create %s", qPrintable(out.path()));
    renderTheme(u"light"_s, out);
    renderTheme(u"dark"_s, out);
    return 0;
}
