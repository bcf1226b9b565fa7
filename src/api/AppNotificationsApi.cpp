#include "api/AppNotificationsApi.h"

#include "api/ApiClient.h"
#include "api/ApiPath.h"

namespace zelk {

using namespace Qt::StringLiterals;

AppNotificationsApi::AppNotificationsApi(ApiClient* client)
    : m_client(client) {}

QCoro::Task<AppNotificationsResult> AppNotificationsApi::fetch(QString token) const {
    auto request = m_client->getJson(u"/v1/notifications"_s, token);
    const QJsonObject answer = co_await std::move(request);
    co_return AppNotificationsResult::fromJson(answer);
}

QCoro::Task<> AppNotificationsApi::markRead(QString id, QString token) const {
    // Encoded like every other id, so that an id from the service cannot reach another path.
    auto request = m_client->postJson("/v1/notifications/"_L1 + ApiPath::segment(id) + "/read"_L1,
                                      std::nullopt, token);
    co_await std::move(request);
}

} // namespace zelk
