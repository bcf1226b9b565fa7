// Renders message bubbles with texts of every kind, light and dark, to PNG files for people to
// look at (scripts/screens.sh): short and long plain text, line breaks, bold and italic,
// links, markup characters written as text, emoji, on both sides.
#include "support/InMemoryPlatform.h"

#include "core/AppContext.h"
#include "models/ChatMessage.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

using namespace zelk;
using namespace zelk::test;
using namespace Qt::StringLiterals;

namespace {

const char* gallery = R"(
import QtQuick
import QtQuick.Window
import Zelk

Window {
    id: window
    width: 760
    height: 1000
    visible: true
    color: Theme.colors.pageBackground
    property var messages: []

    Flow {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24
        flow: Flow.TopToBottom

        Repeater {
            model: window.messages
            MessageBubble {
                required property var modelData
                message: modelData
                own: modelData.senderId === "me"
            }
        }
    }
}
)";

const QStringList texts{
    u"Привет!"_s,
    u"Договорились, **в семь** у входа, *если* не будет дождя"_s,
    u"Посмотри https://example.org/articles/12 и [вот это](https://example.org/x)"_s,
    u"Длинное сообщение: "_s +
        u"строка переписки, которая занимает несколько строк в пузыре. "_s.repeated(3),
    u"Список на завтра:\n— хлеб\n— молоко и сыр\n\nИ не забудь ключи"_s,
    u"Первая строка, достаточно длинная, чтобы перенестись на вторую в пузыре\nкороткая"_s,
    u"<b>не жирный</b> & \"кавычки\" 5 < 6"_s,
    u"👍 Ок 🔥"_s,
    u"  отступ   и  пробелы"_s,
    u"строка\n**жирная** вторая"_s,
};

void renderTheme(const QString& mode, const QDir& out) {
    PlatformLayers platform = inMemoryPlatform(QUrl(u"http://127.0.0.1:9"_s));
    platform.preferences->setString(u"zelk_theme_mode"_s, mode);
    AppContext context(std::move(platform));
    AppContext::setCurrent(&context);
    QVariantList messages;
    for (int i = 0; i < texts.size(); ++i) {
        ChatMessage message;
        message.messageId = u"m%1"_s.arg(i);
        message.senderId = i % 3 ? u"other"_s : u"me"_s;
        message.ciphertext = texts[i];
        message.sentAt = u"2026-03-01T10:%1:00.000Z"_s.arg(10 + i);
        messages.append(QVariant::fromValue(message));
    }
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData(gallery, QUrl(u"qrc:/messages-gallery.qml"_s));
    std::unique_ptr<QObject> root(component.create());
    if (!root)
        qFatal("%s", qPrintable(component.errorString()));
    root->setProperty("messages", messages);
    QTest::qWait(300);
    qobject_cast<QQuickWindow*>(root.get())
        ->grabWindow()
        .save(out.filePath(u"messages-%1.png"_s.arg(mode)));
    AppContext::setCurrent(nullptr);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(u"Basic"_s);
    const QDir out(app.arguments().value(1, u"build/screens"_s));
    if (!out.mkpath(u"."_s))
        qFatal("cannot create %s", qPrintable(out.path()));
    renderTheme(u"light"_s, out);
    renderTheme(u"dark"_s, out);
    return 0;
}
