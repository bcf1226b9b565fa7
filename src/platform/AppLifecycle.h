#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// Whether the app is in the foreground, for the work that pauses while it is not (the inbox
// poll, the badge refresh, a conversation's reload on return). The implementations decide
// when the state changes; everyone else reads it and follows `foregroundChanged`.
class ZELKCORE_EXPORT AppLifecycle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app lifecycle is a platform layer of AppContext")
    Q_PROPERTY(bool foreground READ isForeground NOTIFY foregroundChanged)

public:
    bool isForeground() const { return m_foreground; }

signals:
    void foregroundChanged(bool foreground);

protected:
    // An app starts in the foreground: its window is being opened.
    explicit AppLifecycle(QObject* parent = nullptr)
        : QObject(parent) {}

    void setForeground(bool foreground);

private:
    bool m_foreground = true;
};

} // namespace zelk
