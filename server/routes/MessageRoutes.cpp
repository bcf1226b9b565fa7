/*
 * Translates the message endpoints into calls on two services: MessageService for content
 * (sending, history, edits, reactions) and DeliveryService for what has reached or been read by
 * whom. Handlers keep no state; they pick values out of the path, query or body, pass the caller
 * along and wrap what comes back as JSON. Messages leave through restJson, which takes the
 * viewer's ID, so the same record can be rendered per viewer.
 */
#include "routes/MessageRoutes.h"

#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "http/JsonInput.h"
#include "services/DeliveryService.h"
#include "services/MessageService.h"

namespace zelk::server {

namespace {

// History and the offline queue have different default page sizes but share the upper bound, and
// the lower bound is 1 in both.
constexpr int kDefaultPage = 100;
constexpr int kMaxPage = 500;
constexpr int kDefaultOfflinePage = 50;

// Setting and clearing a reaction answer in the same shape, so a client can handle both alike.
HttpReply reactionsReply(const QJsonArray& reactions) {
    return HttpReply::json({{QStringLiteral("reactions"), reactions}});
}

} // namespace

MessageRoutes::MessageRoutes(MessageService& messages, DeliveryService& delivery)
    : m_messages(messages)
    , m_delivery(delivery) {}

void MessageRoutes::registerOn(ApiRouter& router) {
    router.add("POST", QStringLiteral("/v1/messages"), [this](const ApiRequest& request) {
        const MessageService::SendResult result =
            m_messages.send(request.caller, request.jsonObject());
        // restJson works on lists, so the single message is wrapped in one and taken out again
        // with first().
        const QJsonArray items = m_messages.restJson({result.message}, request.caller.userId, true);
        // 201 only when the service reports a newly created message; otherwise the message it
        // returned goes out with 200.
        return HttpReply::json({{QStringLiteral("message"), items.first()}},
                               result.created ? 201 : 200);
    });

    router.add("GET", QStringLiteral("/v1/messages/offline"), [this](const ApiRequest& request) {
        const int limit =
            request.queryInt(QStringLiteral("limit"), kDefaultOfflinePage, 1, kMaxPage);
        // The queue gets the whole caller, which carries a device ID beside the user ID; rendering
        // needs just the user ID.
        return HttpReply::json({{QStringLiteral("messages"),
                                 m_messages.restJson(m_delivery.offlineQueue(request.caller, limit),
                                                     request.caller.userId, true)}});
    });

    router.add("GET", QStringLiteral("/v1/rooms/{}/messages"), [this](const ApiRequest& request) {
        const int limit = request.queryInt(QStringLiteral("limit"), kDefaultPage, 1, kMaxPage);
        const QString topic = request.queryText(QStringLiteral("topicId"));
        // A missing or empty topicId becomes nullopt, so history is asked for no particular topic
        // instead of one with an empty ID. "before" is handed over as plain text.
        const QList<MessageRecord> page = m_messages.history(
            request.caller, request.args[0], request.queryText(QStringLiteral("before")), limit,
            topic.isEmpty() ? std::nullopt : std::optional<QString>(topic));
        return HttpReply::json({{QStringLiteral("messages"),
                                 m_messages.restJson(page, request.caller.userId, false)}});
    });

    router.add("POST", QStringLiteral("/v1/rooms/{}/read"), [this](const ApiRequest& request) {
        m_delivery.markRoomRead(request.caller, request.args[0]);
        return HttpReply::ok();
    });

    router.add("PUT", QStringLiteral("/v1/messages/{}"), [this](const ApiRequest& request) {
        const QJsonObject body = request.jsonObject();
        // toString() would turn a missing or numeric value into an empty string and blank the
        // message, so the type is checked first. An explicit empty string passes this check.
        if (!body.value(QStringLiteral("ciphertext")).isString())
            throw ApiError::badRequest();
        const QString editedAt = m_messages.edit(
            request.caller, request.args[0], body.value(QStringLiteral("ciphertext")).toString());
        return HttpReply::json({{QStringLiteral("editedAt"), editedAt}});
    });

    router.add("DELETE", QStringLiteral("/v1/messages/{}"), [this](const ApiRequest& request) {
        m_messages.remove(request.caller, request.args[0]);
        return HttpReply::ok();
    });

    router.add(
        "POST", QStringLiteral("/v1/messages/{}/reactions"), [this](const ApiRequest& request) {
            const QString emoji =
                json::requiredString(request.jsonObject(), QStringLiteral("emoji"));
            // The reply carries the list returned after the change, so the client need not fetch
            // the message again.
            return reactionsReply(m_messages.setReaction(request.caller, request.args[0], emoji));
        });

    // Takes no emoji: the caller and the message alone identify what to clear.
    router.add("DELETE", QStringLiteral("/v1/messages/{}/reactions"),
               [this](const ApiRequest& request) {
                   return reactionsReply(m_messages.clearReaction(request.caller, request.args[0]));
               });

    router.add("POST", QStringLiteral("/v1/messages/{}/ack"), [this](const ApiRequest& request) {
        // A body without status counts as "received".
        const QString status = json::stringOr(request.jsonObject(), QStringLiteral("status"),
                                              QStringLiteral("received"));
        m_delivery.acknowledge(request.caller, request.args[0], status);
        return HttpReply::ok();
    });
}

} // namespace zelk::server
