/*
 * Hands out one ProfileViewLoader per user id, made on the first request and reused afterwards.
 */
#include "core/inbox/ProfileViewLoaders.h"

namespace zelk {

ProfileViewLoaders::ProfileViewLoaders(ApiClient& apiClient, SessionController& session,
                                       QObject* parent)
    : QObject(parent)
    , m_apiClient(apiClient)
    , m_session(session) {}

ProfileViewLoader& ProfileViewLoaders::loader(const QString& userId) {
    // A reference to the hash's own slot: a new id gets a null entry, which the assignment below
    // fills.
    ProfileViewLoader*& loader = m_loaders[userId];
    if (!loader) {
        loader = new ProfileViewLoader(
            m_session,
            [api = &m_apiClient, userId](Session session) {
                return loadProfileView(api, std::move(session), userId);
            },
            this);
    }
    return *loader;
}

} // namespace zelk
