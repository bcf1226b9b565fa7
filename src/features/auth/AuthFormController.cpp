/*
 * Runs the shared part of the two account forms, from the typed fields to the stored session and
 * the change of screen. submit() checks the trimmed fields and hands signIn() to the pending
 * operation, which also gets a function that turns a failure into the error line. signIn() posts
 * the body, waits until the session is saved and only then routes. The subclass supplies the path
 * and the fallback line.
 */
#include "features/auth/AuthFormController.h"

#include "api/ApiClient.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/PendingOperation.h"
#include "core/Session.h"
#include "core/SessionController.h"
#include "features/auth/AuthErrorMessage.h"

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// Trades the body for a session and stores it. Not tied to the form: a session the service
// has granted is kept even when the form was closed meanwhile.
QCoro::Task<> exchangeForSession(ApiClient* api, SessionController* session, QString endpoint,
                                 OrderedJsonObject body) {
    // The endpoint and body are taken by value because a coroutine outlives the call that started
    // it; references could dangle after the first co_await.
    auto request = api->postJson(endpoint, JsonBody(body));
    const QJsonObject answer = co_await std::move(request);
    auto saving = session->save(Session::fromJson(answer));
    co_await std::move(saving);
}

} // namespace

AuthFormController::AuthFormController(QObject* parent)
    : QObject(parent)
    , m_apiClient(AppContext::current().apiClientProvider())
    , m_session(AppContext::current().sessionProvider())
    , m_router(AppContext::current().appRouter())
    , m_submission(new PendingOperation(this)) {
    // The form keeps no busy flag or error text of its own, so the operation's signals are passed
    // on for bindings to the form to refresh.
    connect(m_submission, &PendingOperation::busyChanged, this, &AuthFormController::busyChanged);
    connect(m_submission, &PendingOperation::errorTextChanged, this,
            &AuthFormController::errorTextChanged);
}

bool AuthFormController::busy() const {
    return m_submission->busy();
}

QString AuthFormController::errorText() const {
    return m_submission->errorText();
}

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
    if (m_submission->busy())
        return;
    // Only the copies are trimmed and the fields keep what was typed. A password of spaces alone
    // therefore counts as empty.
    const QString login = m_login.trimmed();
    const QString password = m_password.trimmed();
    if (login.isEmpty() || password.isEmpty()) {
        m_submission->setErrorText(emptyFieldsText);
        return;
    }
    // The task works on the captured login and password, so typing during the request does not
    // alter it. The fallback line is fetched now and captured by value, which lets the failure
    // function do without the form.
    m_submission->run([this, login, password] { return signIn(login, password); },
                      [fallback = fallbackErrorText()](std::exception_ptr failure) {
                          return authErrorMessage(failure, fallback);
                      });
}

OrderedJsonObject AuthFormController::requestBody(const QString& login, const QString& password) {
    // Trims again because this is also callable on its own; for values from submit() it changes
    // nothing.
    return OrderedJsonObject()
        .add(u"userId"_s, login.trimmed())
        .add(u"password"_s, password.trimmed())
        .add(u"platform"_s, u"web"_s)
        .add(u"deviceName"_s, deviceName);
}

QCoro::Task<> AuthFormController::signIn(QString login, QString password) {
    auto signingIn = m_submission->guard(
        exchangeForSession(m_apiClient, m_session, endpoint(), requestBody(login, password)));
    co_await std::move(signingIn);
    // Reached only when the exchange ended without an exception, so the inbox opens after the
    // session has been saved.
    m_router->go(u"/chats"_s);
}

} // namespace zelk
