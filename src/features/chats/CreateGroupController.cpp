/*
 * Gathers a title and chosen members and sends the request that creates a group. The constructor
 * fills the candidate list, whose model signals are passed on as listChanged to keep the texts
 * current. create() checks the input and the token, then runs createGroup through m_creation,
 * which carries the busy state and the error text.
 */
#include "features/chats/CreateGroupController.h"

#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "features/chat/ChatFailureText.h"
#include "features/chats/GroupCandidates.h"
#include "theme/ZelkTheme.h"

using namespace Qt::Literals::StringLiterals;

namespace zelk {

CreateGroupController::CreateGroupController(QObject* parent)
    : CreateGroupController(AppContext::current(), parent) {}

CreateGroupController::CreateGroupController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_rooms(*context.roomsApiProvider())
    , m_session(context.sessionProvider())
    , m_inbox(context.contactsProvider())
    , m_creation(new PendingOperation(this)) {
    // Filtering resets the candidate model and toggling a shown row changes its data, so both
    // signals feed the counter.
    connect(&m_candidates, &QAbstractItemModel::modelReset, this,
            &CreateGroupController::listChanged);
    connect(&m_candidates, &QAbstractItemModel::dataChanged, this,
            &CreateGroupController::listChanged);
    m_candidates.setServerUrl(context.serverUrl());
    // The inbox must exist at this point; createGroup checks the pointer again because it runs
    // later.
    m_candidates.setCandidates(groupCandidates(m_inbox->contacts()));
}

void CreateGroupController::setMemberSearch(const QString& search) {
    if (m_memberSearch == search)
        return;
    m_memberSearch = search;
    m_candidates.setSearch(search);
    emit memberSearchChanged();
}

QString CreateGroupController::counterText() const {
    // The chosen count includes members the search hides, while the second number covers only the
    // rows shown.
    return memberCounterText(int(m_candidates.selectedUserIds().size()), m_candidates.rowCount());
}

QString CreateGroupController::emptyText() const {
    // Comes first because the row count is zero in this case too.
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
    // A second press while the request runs is ignored, so it cannot create another group.
    if (m_creation->busy())
        return;
    const QString title = m_title.trimmed();
    const QStringList userIds = m_candidates.selectedUserIds();
    const QString invalid = groupValidationError(title, int(userIds.size()));
    if (!invalid.isEmpty()) {
        m_creation->setErrorText(invalid);
        return;
    }
    // A session that is gone counts as an empty token, and nothing is sent.
    const QString token = m_session ? m_session->state().authToken : QString();
    if (token.isEmpty())
        return;
    m_creation->run([this, userIds, title, token] { return createGroup(userIds, title, token); },
                    [](std::exception_ptr failure) {
                        return failureLine(u"Не удалось создать группу: "_s, failure);
                    });
}

// The parameters are taken by value because the coroutine still needs them after its caller has
// returned.
QCoro::Task<> CreateGroupController::createGroup(QStringList userIds, QString title,
                                                 QString token) {
    auto request = m_rooms.createGroupRoom(userIds, title, token);
    auto guarded = m_creation->guard(std::move(request));
    const OpenedRoom room = co_await std::move(guarded);
    // Reached only on success, as a failure leaves the await by exception. The refresh is not
    // awaited, so the chat opens without waiting for it.
    if (m_inbox)
        startDetached(m_inbox->refresh(), u"refreshing the inbox"_s);
    emit chatRequested(AppRouter::chatLocation(room.roomId));
}

} // namespace zelk
