#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace zelk {

// What the screens tell the start-up marks (core/StartupTrace.h): the first real screen fully
// shown by the router, and the inbox's first rows once the inbox is shown. Does nothing
// unless the marks were asked for.
class ZELKCORE_EXPORT StartupMarks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled CONSTANT)

public:
    static StartupMarks& instance();
    static StartupMarks* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool enabled() const;
    // The router's page of `screen` has finished its entrance.
    Q_INVOKABLE void screenShown(const QString& screen);
    // The inbox's list has rows.
    void inboxRowsReady();

private:
    StartupMarks() = default;
    void markRowsOnceShown();

    bool m_inboxShown = false;
    bool m_rowsReady = false;
};

} // namespace zelk
