#include "features/auth/AuthFormController.h"

#include "api/ApiClient.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/Session.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "features/auth/AuthErrorMessage.h"

#include <QPointer>

namespace zelk {

using namespace Qt::StringLiterals;

AuthFormController::AuthFormController(QObject* parent)
    : QObject(parent) {}

void AuthFormController::setLogin(const QString& login) {
    if (m_login == login)
        return;
    m_login = login;
    emit loginChanged();
}

void AuthFormController::setPassword(const QString& password) {
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void AuthFormController::setPasswordVisible(bool visible) {
    if (m_passwordVisible == visible)
        return;
    m_passwordVisible = visible;
    emit passwordVisibleChanged();
}

void AuthFormController::submit() {
    if (m_busy)
        return;
    const QString login = m_login.trimmed();
    const QString password = m_password.trimmed();
    if (login.isEmpty() || password.isEmpty()) {
        setErrorText(emptyFieldsText);
        return;
    }
    // Set before the request starts, so a second submit in the same frame is refused.
    setErrorText({});
    setBusy(true);
    startDetached(signIn(login, password), u"authentication"_s);
}

OrderedJsonObject AuthFormController::requestBody(const QString& login, const QString& password) {
    return OrderedJsonObject()
        .add(u"userId"_s, login.trimmed())
        .add(u"password"_s, password.trimmed())
        .add(u"platform"_s, u"web"_s)
        .add(u"deviceName"_s, deviceName);
}

QCoro::Task<> AuthFormController::signIn(QString login, QString password) {
    QPointer self = this;
    AppContext& context = AppContext::current();
    std::exception_ptr failure;
    try {
        const QJsonObject answer = co_await context.apiClientProvider()->postJson(
            endpoint(), JsonBody(requestBody(login, password)));
        co_await context.sessionProvider()->save(Session::fromJson(answer));
        if (self)
            context.appRouter()->go(u"/chats"_s);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        try {
            setErrorText(authErrorMessage(failure, fallbackErrorText()));
        } catch (...) {
            // A failure while describing the failure still frees the form, then goes on.
            setBusy(false);
            throw;
        }
    }
    setBusy(false);
}

void AuthFormController::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void AuthFormController::setErrorText(const QString& text) {
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

} // namespace zelk
