/*
 * Checks the typed passwords locally and, when they pass, sends the change to the service. One
 * PendingOperation holds the busy flag and the error line for both steps, and its signals are
 * passed on as the form's own. The form therefore keeps no saving state besides that operation.
 */
#include "features/profile/PasswordChangeForm.h"

#include "api/ApiClient.h"
#include "core/AppContext.h"
#include "core/PendingOperation.h"
#include "core/SessionController.h"
#include "features/chat/ChatFailureText.h"
#include "features/profile/ProfileEditRules.h"

namespace zelk {

using namespace Qt::StringLiterals;

PasswordChangeForm::PasswordChangeForm(QObject* parent)
    : QObject(parent)
    , m_apiClient(AppContext::current().apiClientProvider())
    , m_session(AppContext::current().sessionProvider())
    , m_saving(new PendingOperation(this)) {
    connect(m_saving, &PendingOperation::busyChanged, this, &PasswordChangeForm::savingChanged);
    connect(m_saving, &PendingOperation::errorTextChanged, this,
            &PasswordChangeForm::errorTextChanged);
    connect(m_saving, &PendingOperation::succeeded, this, &PasswordChangeForm::passwordChanged);
}

bool PasswordChangeForm::saving() const {
    return m_saving->busy();
}

QString PasswordChangeForm::errorText() const {
    return m_saving->errorText();
}

void PasswordChangeForm::savePassword() {
    // A second press during a save is ignored, so two password changes are not sent at once.
    if (m_saving->busy())
        return;
    const QString invalid =
        profileedit::passwordFormError(m_currentPassword, m_newPassword, m_repeatedPassword);
    if (!invalid.isEmpty()) {
        // A failed check uses the same error text as a failed request, so the form has a single
        // line to show, and nothing is sent.
        m_saving->setErrorText(invalid);
        return;
    }
    const QString token = m_session ? m_session->state().authToken : QString();
    if (token.isEmpty())
        return;
    // The lambda holds copies of the fields, so typing during the save does not alter what is
    // sent. The repeated password serves only the check above.
    m_saving->run([this, token, current = m_currentPassword,
                   next = m_newPassword] { return send(token, current, next); },
                  [](std::exception_ptr failure) {
                      return profileedit::changePasswordErrorMessage(failureText(failure));
                  });
}

QCoro::Task<> PasswordChangeForm::send(QString token, QString current, QString next) {
    auto request = m_apiClient->putJson(
        u"/v1/profile/password"_s,
        QJsonObject{{u"currentPassword"_s, current}, {u"newPassword"_s, next}}, token);
    co_await m_saving->guard(std::move(request));
}

} // namespace zelk
