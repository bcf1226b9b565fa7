#pragma once

#include "core/Session.h"
#include "core/async/SessionLoaders.h"
#include "features/profile/ProfileWall.h"
#include "models/Profile.h"
#include "zelkcore.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace zelk {

class ApiClient;
class AppContext;
class SessionController;

// One open profile, created by its screen with the route's user id ("" for the user's own).
// The profile comes from the shared profile-view loader of that id; the follow changes made
// here (`_followOverrides`) override its `isFollowing` until it reloads. The wall below the
// header is `wall` (`_wall…` fields and operations); the editor and password sheets have their
// own objects. What the header shows follows from the profile and the session:
// `displayName`, `initials`, `isOwnProfile`, `following`, `followerCount` and the links.
class ZELKCORE_EXPORT ProfileController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(zelk::ProfileWall* wall READ wall CONSTANT)
    // The profile view: loading, failed (`loadErrorText`), absent, or present (`hasProfile`).
    Q_PROPERTY(bool loading READ loading NOTIFY profileChanged)
    Q_PROPERTY(bool hasLoadError READ hasLoadError NOTIFY profileChanged)
    Q_PROPERTY(QString loadErrorText READ loadErrorText NOTIFY profileChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    Q_PROPERTY(zelk::Profile profile READ profile NOTIFY profileChanged)
    Q_PROPERTY(bool canPost READ canPost NOTIFY profileChanged)
    Q_PROPERTY(bool hasSessionToken READ hasSessionToken NOTIFY profileChanged)
    Q_PROPERTY(bool isOwnProfile READ isOwnProfile NOTIFY profileChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY profileChanged)
    Q_PROPERTY(QString aboutLine READ aboutLine NOTIFY profileChanged)
    Q_PROPERTY(QString city READ city NOTIFY profileChanged)
    Q_PROPERTY(QString joinedText READ joinedText NOTIFY profileChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY profileChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY profileChanged)
    Q_PROPERTY(QString displayLink READ displayLink NOTIFY profileChanged)
    Q_PROPERTY(bool following READ following NOTIFY profileChanged)
    Q_PROPERTY(int followerCount READ followerCount NOTIFY profileChanged)

public:
    explicit ProfileController(QObject* parent = nullptr);
    ~ProfileController() override;

    QString userId() const { return m_userId; }
    // Until `start`: the user whose profile this is.
    void setUserId(const QString& userId);
    // Shows the profile of `userId` (and loads its wall) for the screen's life; QML starts it
    // once the screen has set the id, or left it empty.
    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }
    ProfileWall* wall() { return &m_wall; }

    bool loading() const;
    bool hasLoadError() const;
    QString loadErrorText() const;
    bool hasProfile() const { return m_view.has_value(); }
    Profile profile() const { return m_view ? m_view->profile : Profile(); }
    bool canPost() const { return m_view && m_view->canPost; }
    bool hasSessionToken() const { return !session().authToken.isEmpty(); }
    bool isOwnProfile() const;
    QString displayName() const;
    QString initials() const;
    QString aboutLine() const;
    QString city() const { return profile().city.trimmed(); }
    QString joinedText() const;
    QString avatarUrl() const;
    QString coverUrl() const;
    QString displayLink() const;
    bool following() const;
    int followerCount() const;

    // The word after a post count in the pinned bar.
    Q_INVOKABLE static QString publicationsWord(int count);

    // "Повторить": loads the profile view again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleProfileFollow();
    Q_INVOKABLE void openChatWithProfile();
    Q_INVOKABLE void copyProfileLink();
    Q_INVOKABLE void showProfileNotificationsHint();
    Q_INVOKABLE void toggleTheme();
    Q_INVOKABLE void logout();

signals:
    void userIdChanged();
    void profileChanged();
    // A transient notice over the page.
    void noticeRequested(const QString& text);
    // Open this location on top of the profile.
    void chatRequested(const QString& location);
    void signedOut();

private:
    Session session() const;
    ProfileViewLoader* loader() const;
    void readProfileView();
    QCoro::Task<> changeFollow(Profile profile, bool current, Session session);
    QCoro::Task<> openChat(QString userId, Session session);
    QCoro::Task<> signOut();

    // The composition root the screen belongs to.
    AppContext& m_context;
    QPointer<ApiClient> m_apiClient;
    QPointer<SessionController> m_session;
    QString m_userId;
    bool m_started = false;
    std::optional<ProfileView> m_view;
    QHash<QString, bool> m_followOverrides;
    ProfileWall m_wall;
};

} // namespace zelk
