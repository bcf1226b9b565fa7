#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

namespace zelk {

class ApiClient;
class PendingOperation;
class SessionController;

// The password form: the current password, the new one twice, whether each is shown, and the
// save (`savePassword`) with its one red line. Created by the sheet while it is open; what is
// typed is never trimmed, logged or kept after the sheet closes.
class ZELKCORE_EXPORT PasswordChangeForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentPassword MEMBER m_currentPassword NOTIFY inputChanged)
    Q_PROPERTY(QString newPassword MEMBER m_newPassword NOTIFY inputChanged)
    Q_PROPERTY(QString repeatedPassword MEMBER m_repeatedPassword NOTIFY inputChanged)
    Q_PROPERTY(bool currentVisible MEMBER m_currentVisible NOTIFY visibilityChanged)
    // One switch for both new-password fields.
    Q_PROPERTY(bool newVisible MEMBER m_newVisible NOTIFY visibilityChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit PasswordChangeForm(QObject* parent = nullptr);

    bool saving() const;
    QString errorText() const;

    Q_INVOKABLE void savePassword();

signals:
    void inputChanged();
    void visibilityChanged();
    void savingChanged();
    void errorTextChanged();
    // The service took the new password.
    void passwordChanged();

private:
    QCoro::Task<> send(QString token, QString current, QString next);

    QPointer<ApiClient> m_apiClient;
    QPointer<SessionController> m_session;
    PendingOperation* m_saving;
    QString m_currentPassword;
    QString m_newPassword;
    QString m_repeatedPassword;
    bool m_currentVisible = false;
    bool m_newVisible = false;
};

} // namespace zelk
