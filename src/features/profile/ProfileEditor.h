#pragma once

#include "core/Session.h"
#include "models/Profile.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

namespace zelk {

class ApiClient;
class AppContext;
class PendingOperation;
class SessionController;

// The profile editor's state while its page is open: the four texts, a new avatar (cropped by
// the page) and cover, and the save (`saveProfile`) with its red line. Given the user's own
// profile; the pictures upload only when saved, and again on every new attempt.
class ZELKCORE_EXPORT ProfileEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::Profile profile READ profile WRITE setProfile NOTIFY profileChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY textsChanged)
    Q_PROPERTY(QString about READ about WRITE setAbout NOTIFY textsChanged)
    Q_PROPERTY(int aboutLength READ aboutLength NOTIFY textsChanged)
    Q_PROPERTY(QString city MEMBER m_city NOTIFY textsChanged)
    Q_PROPERTY(QString website MEMBER m_website NOTIFY textsChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY textsChanged)
    // An example address on the service's own host, for the empty website field.
    Q_PROPERTY(QString websiteHint READ websiteHint NOTIFY profileChanged)
    // What the avatar and the cover show: the new picture, else the current address.
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY picturesChanged)
    Q_PROPERTY(QString coverSource READ coverSource NOTIFY picturesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    static constexpr std::chrono::milliseconds saveReceiveLimit{60000};
    static constexpr std::chrono::milliseconds retryPause{700};

    explicit ProfileEditor(QObject* parent = nullptr);

    Profile profile() const { return m_profile; }
    // Fills the inputs from the profile being edited.
    void setProfile(const Profile& profile);
    QString about() const { return m_about; }
    // At most the about limit of characters are kept.
    void setAbout(const QString& about);
    int aboutLength() const;
    QString initials() const;
    QString websiteHint() const;
    QString avatarSource() const;
    QString coverSource() const;
    bool saving() const;
    QString errorText() const;

    // Asks for a picture, then for its square (`cropRequested`); `setCroppedAvatar` takes it.
    Q_INVOKABLE void pickAvatar();
    Q_INVOKABLE void setCroppedAvatar(const QByteArray& png, const QString& fileName);
    Q_INVOKABLE void pickCover();
    Q_INVOKABLE void saveProfile();

    // The save's request, for tests that replace it: one PUT with the body.
    using Put = std::function<QCoro::Task<>(QJsonObject body, QString token)>;
    void setPutForTests(Put put) { m_put = std::move(put); }

signals:
    void profileChanged();
    void textsChanged();
    void picturesChanged();
    void savingChanged();
    void errorTextChanged();
    // The picked picture waits for its square; the page shows the cropper.
    void cropRequested(const QByteArray& bytes, const QString& fileName);
    // Saved: the page closes.
    void saved();

private:
    Session session() const;
    QCoro::Task<> pickPicture(bool avatar);
    QCoro::Task<> save(Session session);
    QCoro::Task<> saveProfileWithRetry(QJsonObject body, QString token);
    QCoro::Task<QString> upload(QByteArray bytes, QString fileName, QString mimeType,
                                QString token);

    // The composition root the screen belongs to.
    AppContext& m_context;
    QPointer<ApiClient> m_apiClient;
    QPointer<SessionController> m_session;
    PendingOperation* m_saving;
    Put m_put;
    Profile m_profile;
    QString m_name;
    QString m_about;
    QString m_city;
    QString m_website;
    QByteArray m_avatarBytes;
    QByteArray m_coverBytes;
    QString m_avatarFileName = QStringLiteral("avatar.png");
    QString m_coverFileName = QStringLiteral("cover.jpg");
};

} // namespace zelk
