#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zelk::test {

// Collects every warning, critical and fatal message while it lives, so a screen test can
// assert that loading and using a screen printed none; the messages are still printed. The
// in-process service's own log lines are not the screen's and are left out, and so is Qt's own
// animation-driver bookkeeping, which a render loop prints when a window's driver is stopped in
// a frame where it had not yet started (a matter of timing on a loaded machine, nothing a screen
// does). One log at a time.
class WarningLog {
public:
    WarningLog() {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&WarningLog::collect);
    }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    bool isEmpty() const { return s_messages.isEmpty(); }
    qsizetype size() const { return s_messages.size(); }
    QString text() const { return s_messages.join(u'\n'); }
    void clear() { s_messages.clear(); }
    // Drops the messages a test expects, so that only unexpected ones remain.
    template <typename Predicate> void removeIf(Predicate expected) {
        s_messages.removeIf(expected);
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (qstrcmp(context.category, "zelk.server") == 0)
            return;
        const bool qtTiming = text.startsWith(QLatin1String("QUnifiedTimer::"));
        if (type != QtDebugMsg && type != QtInfoMsg && !qtTiming)
            s_messages << text;
        if (s_previous)
            s_previous(type, context, text);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_messages;
};

} // namespace zelk::test
