/*
 * Turns what the screens report into start-up trace marks. The mark for the inbox rows needs both
 * the inbox shown and its rows ready, in either order, so each event sets a flag and then runs the
 * same check.
 */
#include "core/StartupMarks.h"

#include "core/StartupTrace.h"

#include <QJSEngine>

namespace zelk {

StartupMarks& StartupMarks::instance() {
    static StartupMarks marks;
    return marks;
}

StartupMarks* StartupMarks::create(QQmlEngine*, QJSEngine*) {
    // The instance is a function-local static, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

bool StartupMarks::enabled() const {
    return startupTrace::enabled();
}

void StartupMarks::screenShown(const QString& screen) {
    if (!enabled())
        return;
    const bool inbox = screen == QLatin1String("ChatsScreen");
    if (inbox || screen == QLatin1String("SignInScreen"))
        startupTrace::markNextFrame("first-screen-drawn");
    if (inbox) {
        m_inboxShown = true;
        markRowsOnceShown();
    }
}

void StartupMarks::inboxRowsReady() {
    if (!enabled())
        return;
    m_rowsReady = true;
    markRowsOnceShown();
}

// May ask for the mark repeatedly; the trace prints each name once.
void StartupMarks::markRowsOnceShown() {
    if (m_inboxShown && m_rowsReady)
        startupTrace::markNextFrame("inbox-rows-drawn");
}

} // namespace zelk
