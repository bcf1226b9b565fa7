#pragma once

#include "zelkcore.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zelk {

// One message from the push-messaging service.
struct RemoteMessage {
    QString messageId;
    QVariantMap data;
};

class PushMessaging;
using BackgroundMessageHandler = std::function<QCoro::Task<>(PushMessaging&, RemoteMessage)>;

// The app's push-messaging client. This desktop build has no push service behind it: the
// layer records whether its application instance was initialised and hands background
// messages to the registered handler.
class ZELKCORE_EXPORT PushMessaging {
public:
    // The process-wide client the start-up entry registers its handler with.
    static PushMessaging& instance();

    bool isInitialized() const { return m_initialized; }
    QCoro::Task<> initialize();

    void setBackgroundMessageHandler(BackgroundMessageHandler handler);
    bool hasBackgroundMessageHandler() const { return static_cast<bool>(m_backgroundHandler); }
    // Runs the registered handler for a message that arrived while the app was in the
    // background; does nothing when none is registered.
    QCoro::Task<> deliverBackgroundMessage(RemoteMessage message);

private:
    bool m_initialized = false;
    BackgroundMessageHandler m_backgroundHandler;
};

} // namespace zelk
