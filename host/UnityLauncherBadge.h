#pragma once

#include <QDBusConnection>
#include <QString>

// The badge on the application's launcher icon on Linux desktops: the launcher entry signal
// (com.canonical.Unity.LauncherEntry "Update") that the Ubuntu dock, KDE Plasma's task
// manager and other docks follow. The entry is named by the application's .desktop id.
class UnityLauncherBadge {
public:
    static const QString interface;
    static const QString path;

    UnityLauncherBadge(QDBusConnection bus, const QString& desktopId);

    // Shows `count`; 0 hides the badge. Throws std::runtime_error without a session bus or
    // when the signal cannot be sent.
    void show(int count);

private:
    QDBusConnection m_bus;
    const QString m_appUri;
};
