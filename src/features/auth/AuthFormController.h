#pragma once

#include "models/OrderedJsonObject.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelk {

class ApiClient;
class AppRouter;
class PendingOperation;
class SessionController;

// The state of a form that trades a login and password for a session at the service: the
// sign-in and the sign-up screens differ only in the endpoint and their fallback error line.
// On success the session is stored and the app goes to the inbox. The holders come from the
// composition root that is current when the form is created; the request runs as one pending
// operation, whose busy flag and error line the form shows.
class ZELKCORE_EXPORT AuthFormController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of SignInController and SignUpController")
    Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY loginChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool passwordVisible READ passwordVisible WRITE setPasswordVisible NOTIFY
                   passwordVisibleChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    static inline const QString emptyFieldsText = QStringLiteral("Заполни логин и пароль.");
    // How this client names itself when the service registers a device for it.
    static inline const QString deviceName = QStringLiteral("ZELK Messenger для компьютера");

    QString login() const { return m_login; }
    void setLogin(const QString& login);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    bool passwordVisible() const { return m_passwordVisible; }
    void setPasswordVisible(bool visible);
    bool busy() const;
    QString errorText() const;

    // Sends the form unless a request is already in flight.
    Q_INVOKABLE void submit();

    // The body of both endpoints, members in this order: the trimmed login and password, the
    // platform and this client's device name.
    static OrderedJsonObject requestBody(const QString& login, const QString& password);

signals:
    void loginChanged();
    void passwordChanged();
    void passwordVisibleChanged();
    void busyChanged();
    void errorTextChanged();

protected:
    explicit AuthFormController(QObject* parent = nullptr);

    // The endpoint path, e.g. "/v1/auth/sign-in".
    virtual QString endpoint() const = 0;
    // The error line when a failure says nothing more specific.
    virtual QString fallbackErrorText() const = 0;

private:
    QCoro::Task<> signIn(QString login, QString password);

    ApiClient* const m_apiClient;
    SessionController* const m_session;
    AppRouter* const m_router;
    PendingOperation* const m_submission;
    QString m_login;
    QString m_password;
    bool m_passwordVisible = false;
};

} // namespace zelk
