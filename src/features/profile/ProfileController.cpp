/*
 * Presents one user's profile and carries out the actions of its page. The user id is fixed first;
 * start then connects to the shared loader for that id, and each loader state is copied into
 * m_view, from which the getters derive what they return. Follow changes are laid over the loaded
 * data through m_followOverrides. Network actions run as detached tasks that may finish after the
 * page has closed, so they hold a QPointer to this object and test it after waiting.
 */
#include "features/profile/ProfileController.h"

#include "api/ApiClient.h"
#include "api/ApiPath.h"
#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/async/ProfileViewLoaders.h"
#include "core/inbox/InboxController.h"
#include "features/chat/ChatFailureText.h"
#include "features/profile/ProfileRules.h"
#include "platform/Clipboard.h"
#include "theme/ThemeModeController.h"
#include "widgets/ContactAvatar.h"

namespace zelk {

using namespace Qt::StringLiterals;

ProfileController::ProfileController(QObject* parent)
    : QObject(parent)
    , m_context(AppContext::current())
    , m_apiClient(m_context.apiClientProvider())
    , m_session(m_context.sessionProvider()) {
    // Whether the profile is the user's own, and whether there is a token, depend on the session,
    // so a session change has to refresh the bindings too.
    connect(m_session, &SessionController::stateChanged, this, &ProfileController::profileChanged);
}

ProfileController::~ProfileController() = default;

void ProfileController::setUserId(const QString& userId) {
    // The id is frozen after start because loader() looks it up on each call; a later change would
    // read a loader whose stateChanged is not connected here.
    if (m_started || m_userId == userId)
        return;
    m_userId = userId;
    emit userIdChanged();
}

void ProfileController::start() {
    if (m_started)
        return;
    // Must come before the next line: loader() returns null until m_started is set.
    m_started = true;
    connect(loader(), &AsyncLoaderBase::stateChanged, this, &ProfileController::readProfileView);
    // The shared loader may already hold its result and send no further signal, so the current
    // state is read once by hand.
    readProfileView();
}

Session ProfileController::session() const {
    return m_session ? m_session->state() : Session();
}

// Callers have to test m_started first or handle null.
ProfileViewLoader* ProfileController::loader() const {
    return m_started ? &m_context.profileViewProvider()->loader(m_userId) : nullptr;
}

void ProfileController::readProfileView() {
    const ProfileViewLoader::State state = loader()->state();
    // The loader's data is itself optional, so m_view is empty both while there is no data and
    // when loading ended without a profile.
    m_view = state.hasData() ? state.data() : std::nullopt;
    emit profileChanged();
    if (m_view)
        m_wall.ensureWallLoaded(m_view->profile, m_view->roomId);
}

bool ProfileController::loading() const {
    // Counts as loading before start, so the page does not take the empty view for a missing
    // profile.
    return !m_started || loader()->isLoading();
}

bool ProfileController::hasLoadError() const {
    return m_started && loader()->hasError();
}

QString ProfileController::loadErrorText() const {
    return m_started ? loader()->errorText() : QString();
}

bool ProfileController::isOwnProfile() const {
    return m_view && m_view->profile.userId == session().userId;
}

QString ProfileController::displayName() const {
    return profile::displayName(profile());
}

QString ProfileController::initials() const {
    const QString name = displayName();
    return profile::buildInitials(name.isEmpty() ? profile().userId : name);
}

QString ProfileController::aboutLine() const {
    const QString about = profile().about.trimmed();
    // With a blank description, the user id "anna" gives "@anna".
    return about.isEmpty() ? u"@"_s + profile().userId : about;
}

QString ProfileController::joinedText() const {
    const QString createdAt = profile().createdAt;
    return createdAt.trimmed().isEmpty() ? QString() : profile::formatProfileDate(createdAt);
}

QString ProfileController::avatarUrl() const {
    return resolveAvatarUrl(profile().avatarUrl, m_context.serverUrl());
}

QString ProfileController::coverUrl() const {
    return resolveAvatarUrl(profile().coverUrl, m_context.serverUrl());
}

QString ProfileController::displayLink() const {
    return profile::profileDisplayLink(profile(), profile::webHost(m_context.serverUrl()));
}

bool ProfileController::following() const {
    const Profile shown = profile();
    // A local change wins over the loaded isFollowing; reload leaves the entry in the hash.
    return m_followOverrides.value(shown.userId, shown.isFollowing);
}

int ProfileController::followerCount() const {
    const Profile shown = profile();
    const auto override = m_followOverrides.constFind(shown.userId);
    // nullopt means that no local change was made, which differs from an override of false, an
    // explicit unfollow.
    return profile::displayFollowerCount(shown, override == m_followOverrides.cend()
                                                    ? std::nullopt
                                                    : std::optional<bool>(*override));
}

QString ProfileController::publicationsWord(int count) {
    return profile::publicationsWord(count);
}

void ProfileController::reload() {
    if (m_started)
        loader()->reload();
}

// Following

void ProfileController::toggleProfileFollow() {
    if (!m_view)
        return;
    const Profile shown = m_view->profile;
    // Read before the insert below, since following() would then return the new value. It also
    // selects the request and is what a failure restores.
    const bool current = following();
    // The button, the menu and the count change at once; the service's answer follows.
    m_followOverrides.insert(shown.userId, !current);
    emit profileChanged();
    const Session now = session();
    if (now.authToken.isEmpty())
        return;
    startDetached(changeFollow(shown, current, now), u"Profile follow"_s);
}

// The parameters are copies, so the task works with the profile and the session as they were at
// the press, whatever is loaded meanwhile.
QCoro::Task<> ProfileController::changeFollow(Profile shown, bool current, Session session) {
    QPointer self = this;
    const QString path = u"/v1/profile/"_s + ApiPath::segment(shown.userId) + u"/follow"_s;
    try {
        // current is the state before the press: true means unfollow and sends DELETE, false means
        // follow and sends POST.
        if (current) {
            auto request = m_apiClient->deleteJson(path, session.authToken);
            co_await std::move(request);
        } else {
            auto request = m_apiClient->postJson(path, std::nullopt, session.authToken);
            co_await std::move(request);
        }
        if (!self)
            co_return;
        reload();
        const QString name = shown.displayName.trimmed();
        emit noticeRequested(current ? u"Подписка отменена"_s
                                     : u"Вы подписались на "_s +
                                           (name.isEmpty() ? shown.userId : name));
    } catch (...) {
        if (!self)
            co_return;
        // Puts the old value back. If the user was not following, the press stored true and this
        // stores false, so the button and the count return to what they were.
        m_followOverrides.insert(shown.userId, current);
        emit profileChanged();
        emit noticeRequested(
            failureLine(u"Не удалось изменить подписку: "_s, std::current_exception()));
    }
}

// Direct chat

void ProfileController::openChatWithProfile() {
    const Session now = session();
    // isOwnProfile is also false when no profile is loaded, so m_view needs its own test before it
    // is read below.
    if (now.authToken.isEmpty() || !m_view || isOwnProfile())
        return;
    startDetached(openChat(m_view->profile.userId, now), u"Profile direct chat"_s);
}

QCoro::Task<> ProfileController::openChat(QString userId, Session session) {
    QPointer self = this;
    try {
        auto creating = m_context.roomsApiProvider()->createDirectRoom({userId}, session.authToken);
        const OpenedRoom room = co_await std::move(creating);
        if (!self)
            co_return;
        // The inbox is refreshed in a separate task, so the chat opens without waiting for it. The
        // refresh also runs when the reply carries no room id, in which case no chat is requested.
        startDetached(m_context.contactsProvider()->refresh(), u"Inbox refresh"_s);
        if (!room.roomId.isEmpty())
            emit chatRequested(AppRouter::chatLocation(room.roomId));
    } catch (...) {
        // This failure appears as the wall's error, unlike a follow failure, which is a notice.
        if (self)
            m_wall.setWallError(
                failureLine(u"Не удалось открыть чат: "_s, std::current_exception()));
    }
}

// The link, the bell, the theme and signing out

void ProfileController::copyProfileLink() {
    if (!m_view)
        return;
    // Both links are built from the same host, so the notice names the host that was copied.
    const QString host = profile::webHost(m_context.serverUrl());
    m_context.clipboard().setText(profile::profileClipboardLink(m_view->profile, host));
    emit noticeRequested(u"Ссылка скопирована: "_s +
                         profile::profileDisplayLink(m_view->profile, host));
}

void ProfileController::showProfileNotificationsHint() {
    emit noticeRequested(u"Уведомления для стены добавим отдельной настройкой"_s);
}

void ProfileController::toggleTheme() {
    m_context.themeModeProvider()->toggle();
}

void ProfileController::logout() {
    startDetached(signOut(), u"Sign-out"_s);
}

QCoro::Task<> ProfileController::signOut() {
    // Clearing the session may lead to the page being closed, so the object is tested before it
    // emits. signedOut comes after the clearing has finished, so its receivers do not act on a
    // session still being cleared.
    QPointer self = this;
    auto clearing = m_session->clear();
    co_await std::move(clearing);
    if (self)
        emit signedOut();
}

} // namespace zelk
