// Renders the app's screens and its themed controls, light and dark, to PNG files for people
// to look at (scripts/screens.sh). Runs offscreen on an in-memory composition root.
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "support/InMemoryPlatform.h"
#include "zelkcore.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Locations worth a picture; screens join this list as they are built.
const QStringList locations = {"/bootstrap", "/signin", "/signup", "/chats", "/nowhere"};

// A sheet of text styles and themed controls. Its root fills the window's content item with the
// page background, so it is drawn over the router's last screen.
const char* controlsSample = R"(
import QtQuick
import QtQuick.Controls
import Zelk

Rectangle {
    anchors.fill: parent
    color: Theme.colors.pageBackground

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        Label { text: "Заголовок"; font: Theme.headlineLarge; color: Theme.colors.textPrimary }
        Label { text: "Подзаголовок"; font: Theme.headlineMedium; color: Theme.colors.textPrimary }
        Label { text: "Привет! 👋😀🎉❤️ Hello"; font: Theme.bodyLarge; color: Theme.colors.textPrimary }
        Label { text: "Вторичный текст 🔥"; font: Theme.bodyMedium; color: Theme.colors.textSecondary }
        ZelkTextField { width: parent.width; label: "Логин"; text: "alice" }
        ZelkTextField { width: parent.width; label: "Пароль" }
        ZelkMainButton { width: parent.width; text: "Войти 🚀" }
        ZelkOutlinedButton { width: parent.width; text: "Создать аккаунт" }
        ZelkTextButton { text: "Забыли пароль?" }
        ZelkCard {
            width: parent.width
            height: 72
            Label {
                anchors.centerIn: parent
                text: "Карточка"
                font: Theme.bodyLarge
                color: Theme.colors.textPrimary
            }
        }
    }
}
)";

// The popups are made visible at creation, with no call to open(). The root item paints nothing
// itself, so the router's last screen stays behind them in the picture.
const char* overlaysSample = R"(
import QtQuick
import QtQuick.Controls
import Zelk

Item {
    anchors.fill: parent

    ZelkDialog {
        title: "Удалить сообщение?"
        width: 360
        visible: true
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: "Сообщение удалится у всех участников чата."
            font: Theme.bodyMedium
            color: Theme.colors.textSecondary
        }
        footer: Row {
            leftPadding: 16
            bottomPadding: 12
            ZelkTextButton { text: "Отмена" }
            ZelkTextButton { text: "Удалить" }
        }
    }
    ZelkBottomSheet {
        height: 220
        visible: true
        modal: false
        Column {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 8
            Label { text: "Группа"; font: Theme.headlineMedium; color: Theme.colors.textPrimary }
            Label { text: "3 участника"; font: Theme.bodyMedium; color: Theme.colors.textSecondary }
        }
    }
}
)";

// Builds one sample from QML text and hands it to the caller, who owns it: the content item is its
// visual parent, not its owner, so destroying the pointer takes the sample off the window. A
// sample that fails to build ends the program.
std::unique_ptr<QObject> overlay(QQmlEngine& engine, QQuickWindow* window, const char* qml) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/sample.qml")));
    // The parent is given at creation because the samples' roots anchor to it; set afterwards,
    // their first bindings would run without one.
    std::unique_ptr<QObject> sample(component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}}));
    if (!sample)
        qFatal("%s", qPrintable(component.errorString()));
    return sample;
}

// The wait runs the event loop, so page changes and popups have half a second to finish before the
// grab. A picture that cannot be written is reported and the run goes on.
void save(QQuickWindow* window, const QString& path) {
    QTest::qWait(500);
    if (!window->grabWindow().save(path))
        qWarning("cannot write %s", qPrintable(path));
}

void renderTheme(const QString& mode, const QDir& out) {
    zelk::PlatformLayers platform =
        zelk::test::inMemoryPlatform(QUrl(QStringLiteral("http://127.0.0.1:1")));
    // Stored before the platform is moved into the context, so the mode is already there when the
    // root object starts.
    platform.preferences->setString(QStringLiteral("zelk_theme_mode"), mode);
    // Declared before the engine, so it is destroyed after it and outlives the QML objects that
    // use it.
    zelk::AppContext context(std::move(platform));
    QQmlApplicationEngine engine;
    if (!zelk::start(engine, context))
        qFatal("the root object did not load");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));

    for (const QString& location : locations) {
        context.appRouter()->go(location);
        // "/signin" in light mode becomes signin-light.png; a slash further in would turn into a
        // dash, not a subdirectory.
        const QString name = location.mid(1).replace(u'/', u'-');
        save(window, out.filePath(QStringLiteral("%1-%2.png").arg(name, mode)));
    }

    auto controls = overlay(engine, window, controlsSample);
    save(window, out.filePath(QStringLiteral("controls-%1.png").arg(mode)));
    // Removed before the next sample is built, or the controls would show behind the dialog and
    // the sheet.
    controls.reset();
    auto overlays = overlay(engine, window, overlaysSample);
    save(window, out.filePath(QStringLiteral("overlays-%1.png").arg(mode)));
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    // The first argument names the output directory; the default is relative to the working
    // directory.
    const QDir out(app.arguments().value(1, QStringLiteral("build/screens")));
    if (!out.mkpath(QStringLiteral(".")))
        qFatal("cannot create %s", qPrintable(out.path()));
    renderTheme(QStringLiteral("light"), out);
    renderTheme(QStringLiteral("dark"), out);
    return 0;
}
