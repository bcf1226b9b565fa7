#pragma once

#include "core/async/SessionLoaders.h"
#include "zelkcore.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class ApiClient;
class RoomsApi;
class SessionController;

// One profile loader per user id, created on first use and kept for the app's life; each
// computes again on every change of the session. An empty id is the user's own profile.
class ZELKCORE_EXPORT ProfileViewLoaders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.profileViewProvider")

public:
    ProfileViewLoaders(ApiClient& apiClient, const RoomsApi& rooms, SessionController& session,
                       QObject* parent = nullptr);

    ProfileViewLoader& loader(const QString& userId);
    // The loader for QML; owned by this object.
    Q_INVOKABLE zelk::AsyncLoaderBase* forUser(const QString& userId) { return &loader(userId); }

private:
    ApiClient& m_apiClient;
    const RoomsApi& m_rooms;
    SessionController& m_session;
    QHash<QString, ProfileViewLoader*> m_loaders;
};

} // namespace zelk
