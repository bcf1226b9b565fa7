#pragma once

#include "BenchPlatform.h"
#include "SignedInApp.h"
#include "core/AppContext.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>
#include <QTest>

namespace zelk::bench {

// The folder the pictures go to: the tool's first argument, by default "build/screens"; made
// when missing.
inline QDir lookFolder(const QStringList& arguments) {
    const QDir out(arguments.value(1, QStringLiteral("build/screens")));
    if (!out.mkpath(QStringLiteral(".")))
        qFatal("cannot write to %s", qPrintable(out.path()));
    return out;
}

// The app signed in as one person in one colour theme, in a real window, for the tools that
// save pictures of screens for people to look at.
class LookWindow {
public:
    LookWindow(const QUrl& server, const QString& theme, const SignedInPerson& person, QSize size)
        : m_theme(theme)
        , m_context(themedPlatform(server, theme)) {
        m_window = startSignedIn(m_engine, m_context, person);
        if (!m_window)
            qFatal("the app did not start");
        m_window->resize(size);
    }

    AppContext& context() { return m_context; }
    QQuickWindow& window() { return *m_window; }

    // Lets the screen settle (pictures fetched, moves ended), then saves it in `out` as
    // "<name>-<theme>.png".
    void save(const QDir& out, const QString& name) {
        QTest::qWait(1500);
        const QString file = out.filePath(name + u'-' + m_theme + QStringLiteral(".png"));
        if (!m_window->grabWindow().save(file))
            qWarning("cannot write %s", qPrintable(file));
    }

private:
    static PlatformLayers themedPlatform(const QUrl& server, const QString& theme) {
        PlatformLayers platform = benchPlatform(server);
        platform.preferences->setString(QStringLiteral("zelk_theme_mode"), theme);
        return platform;
    }

    const QString m_theme;
    AppContext m_context;
    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
};

} // namespace zelk::bench
