#include "features/chats/CreateGroupController.h"

#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/StartDetached.h"
#include "features/chats/GroupCandidates.h"
#include "theme/ZelkTheme.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

CreateGroupController::CreateGroupController(QObject* parent)
    : QObject(parent) {
    connect(&m_candidates, &QAbstractItemModel::modelReset, this,
            &CreateGroupController::listChanged);
    connect(&m_candidates, &QAbstractItemModel::dataChanged, this,
            &CreateGroupController::listChanged);
}

void CreateGroupController::setInbox(InboxController* inbox) {
    const bool changed = m_inbox != inbox;
    m_inbox = inbox;
    m_candidates.setCandidates(groupCandidates(m_inbox ? m_inbox->contacts() : QList<Contact>{}));
    if (changed)
        emit inboxChanged();
}

void CreateGroupController::setServerUrl(const QUrl& serverUrl) {
    if (m_serverUrl == serverUrl)
        return;
    m_serverUrl = serverUrl;
    m_candidates.setServerUrl(serverUrl);
    emit serverUrlChanged();
}

void CreateGroupController::setMemberSearch(const QString& search) {
    if (m_memberSearch == search)
        return;
    m_memberSearch = search;
    m_candidates.setSearch(search);
    emit memberSearchChanged();
}

QString CreateGroupController::counterText() const {
    return memberCounterText(int(m_candidates.selectedUserIds().size()), m_candidates.rowCount());
}

QString CreateGroupController::emptyText() const {
    if (m_candidates.candidateCount() == 0)
        return u"Нет контактов для добавления"_s;
    if (m_candidates.rowCount() == 0)
        return u"Никого не нашли"_s;
    return {};
}

ZelkThemeColors CreateGroupController::colors() const {
    return buildAppTheme().colors;
}

void CreateGroupController::toggle(const QString& userId) {
    m_candidates.toggle(userId);
}

void CreateGroupController::create() {
    if (m_creating)
        return;
    const QString title = m_title.trimmed();
    const QStringList userIds = m_candidates.selectedUserIds();
    const QString invalid = groupValidationError(title, int(userIds.size()));
    if (!invalid.isEmpty()) {
        setError(invalid);
        return;
    }
    const QString token = m_session ? m_session->state().authToken : QString();
    if (token.isEmpty())
        return;
    if (!m_rooms)
        m_rooms = AppContext::current().roomsApiProvider();
    setCreating(true);
    setError({});
    startDetached(createGroup(userIds, title, token), u"creating a group"_s);
}

QCoro::Task<> CreateGroupController::createGroup(QStringList userIds, QString title,
                                                 QString token) {
    QPointer self = this;
    QString roomId;
    std::optional<QString> failure;
    try {
        auto request = m_rooms->createGroupRoom(userIds, title, token);
        const OpenedRoom room = co_await std::move(request);
        roomId = room.roomId;
    } catch (const std::exception& caught) {
        failure = QString::fromUtf8(caught.what());
    } catch (...) {
        failure = u"unknown error"_s;
    }
    // Gone with the sheet: the sheet was closed or the inbox left meanwhile.
    if (!self)
        co_return;
    setCreating(false);
    if (failure) {
        setError(u"Не удалось создать группу: "_s + *failure);
        co_return;
    }
    if (m_inbox)
        startDetached(m_inbox->refresh(), u"refreshing the inbox"_s);
    emit chatRequested(AppRouter::chatLocation(roomId));
}

void CreateGroupController::setError(const QString& error) {
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void CreateGroupController::setCreating(bool creating) {
    if (m_creating == creating)
        return;
    m_creating = creating;
    emit creatingChanged();
}

} // namespace zelk
