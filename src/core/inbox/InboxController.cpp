#include "core/inbox/InboxController.h"

#include "api/ApiClient.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {
// In the room index: the room has several rows.
constexpr qsizetype ambiguousRoom = -2;
} // namespace

InboxController::InboxController(ApiClient& apiClient, SessionController& session, QObject* parent)
    : QObject(parent)
    , m_apiClient(apiClient)
    , m_session(session) {}

QList<Contact> InboxController::contacts() const {
    return m_state.hasData() ? m_state.data() : QList<Contact>{};
}

QCoro::Task<QList<Contact>> InboxController::refresh() {
    const QString token = m_session.state().authToken;
    // A refresh started for another session must not answer for this one.
    if (m_refresh.isRunning() && token != m_refreshToken)
        m_refresh = {};
    m_refreshToken = token;
    QCoro::Task<QList<Contact>> running =
        m_refresh.run([this, token] { return loadContacts(token); });
    co_return co_await std::move(running);
}

QCoro::Task<QList<Contact>> InboxController::ensureLoaded() {
    if (m_state.hasData())
        co_return m_state.data();
    auto refreshing = refresh();
    co_return co_await std::move(refreshing);
}

void InboxController::clear() {
    m_activities.clear();
    setState(State::fromData({}));
}

void InboxController::applyMessage(const ChatMessage& message, const QString& preview) {
    applyActivity(message.roomId, RoomActivity{message.messageId, preview, message.sentAt,
                                               message.senderId, message.deliveryStatus});
}

void InboxController::applyDeliveryStatus(const QString& deliveryStatus, const QString& messageId,
                                          const QString& roomId) {
    if (m_activities.applyDeliveryStatus(deliveryStatus, messageId, roomId))
        emitMerged(roomId);
}

void InboxController::followSession() {
    connect(
        &m_session, &SessionController::stateChanged, this,
        [this](const Session& previous, const Session& next) { reactToSession(previous, next); });
    reactToSession(std::nullopt, m_session.state());
}

QCoro::Task<QList<Contact>> InboxController::loadContacts(QString token) {
    if (token.isEmpty()) {
        clear();
        co_return QList<Contact>{};
    }
    const std::optional<QList<Contact>> previous =
        m_state.hasData() ? std::optional(m_state.data()) : std::nullopt;
    if (!previous)
        setState(State::loading());

    QPointer self = this;
    QList<Contact> contacts;
    try {
        auto request = m_apiClient.getJson(u"/v1/contact-list"_s, token);
        const QJsonObject body = co_await std::move(request);
        contacts = Contact::listFromJson(body.value("contacts"_L1));
    } catch (...) {
        // Whatever was learnt locally meanwhile stays merged into the list kept on screen.
        if (self && isCurrentToken(token)) {
            setState(previous
                         ? State::fromData(m_activities.mergeContactsWithLocalActivity(*previous))
                         : State::fromError(std::current_exception()));
        }
        throw;
    }
    if (!self)
        co_return contacts;
    const QList<Contact> merged = m_activities.mergeContactsWithLocalActivity(std::move(contacts));
    // The user signed out or changed while the list was on its way: it is not theirs.
    if (isCurrentToken(token))
        setState(State::fromData(merged));
    co_return merged;
}

void InboxController::applyActivity(const QString& roomId, const RoomActivity& activity) {
    if (m_activities.applyActivity(roomId, activity))
        emitMerged(roomId);
}

// Every other row of the shown list already carries the activity known for its room, so
// merging the one room that changed is enough.
void InboxController::emitMerged(const QString& roomId) {
    const qsizetype row = indexOfRoom(roomId);
    if (row < 0) {
        // Absent, or shown in several rows: every row of the room is merged.
        setState(State::fromData(m_activities.mergeRoom(contacts(), roomId)));
        return;
    }
    // The spare list is the one before the latest one-row change: bringing that row up to date
    // makes it the current list without copying every row.
    const QList<Contact> current = contacts();
    QList<Contact> next = std::exchange(m_spare, {});
    if (m_changedIndex >= 0 && next.size() == current.size())
        next[m_changedIndex] = current.at(m_changedIndex);
    else
        next = current;
    if (std::optional<Contact> merged = m_activities.mergedContact(std::as_const(next).at(row)))
        next[row] = std::move(*merged);
    setState(State::fromData(std::move(next)), row);
}

void InboxController::setState(State next, qsizetype changedIndex) {
    if (changedIndex < 0) {
        m_indexOfRoom.clear();
        m_roomsIndexed = false;
    }
    m_changedIndex = changedIndex;
    // A listener that changes the inbox again from inside the signal starts from the whole
    // list: the spare one is only valid for the change that made it.
    m_spare = {};
    const quint64 change = ++m_changeCount;
    const State previous = std::exchange(m_state, std::move(next));
    emit stateChanged(previous, m_state);
    // Kept for the next one-row change rather than freed with the previous state.
    if (change == m_changeCount && changedIndex >= 0 && previous.hasData())
        m_spare = previous.data();
}

qsizetype InboxController::indexOfRoom(const QString& roomId) {
    if (!m_roomsIndexed) {
        const QList<Contact> shown = contacts();
        m_indexOfRoom.reserve(shown.size());
        for (qsizetype row = 0; row < shown.size(); ++row) {
            const auto known = m_indexOfRoom.find(shown.at(row).roomId);
            if (known == m_indexOfRoom.end())
                m_indexOfRoom.insert(shown.at(row).roomId, row);
            else
                known.value() = ambiguousRoom;
        }
        m_roomsIndexed = true;
    }
    return m_indexOfRoom.value(roomId, -1);
}

bool InboxController::isCurrentToken(const QString& token) const {
    return m_session.state().authToken == token;
}

void InboxController::reactToSession(const std::optional<Session>& previous, const Session& next) {
    if (next.authToken.isEmpty()) {
        clear();
        return;
    }
    const bool sameIdentity = previous && previous->authToken == next.authToken &&
                              previous->userId == next.userId &&
                              previous->deviceId == next.deviceId;
    if (!sameIdentity)
        startDetached(refresh(), u"Inbox refresh"_s);
}

} // namespace zelk
