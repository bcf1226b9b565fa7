/*
 * Hands out one loader per user id, created on first request and owned by this object as its
 * parent, so later requests for that id share its state.
 */
#include "core/async/ProfileViewLoaders.h"

namespace zelk {

ProfileViewLoaders::ProfileViewLoaders(ApiClient& apiClient, const RoomsApi& rooms,
                                       SessionController& session, QObject* parent)
    : QObject(parent)
    , m_apiClient(apiClient)
    , m_rooms(rooms)
    , m_session(session) {}

ProfileViewLoader& ProfileViewLoaders::loader(const QString& userId) {
    // A reference to the map's entry, so the assignment below also stores the new loader.
    ProfileViewLoader*& loader = m_loaders[userId];
    if (!loader) {
        loader = new ProfileViewLoader(
            m_session,
            [api = &m_apiClient, rooms = &m_rooms, userId](Session session) {
                return loadProfileView(api, rooms, std::move(session), userId);
            },
            this);
    }
    return *loader;
}

} // namespace zelk
