/*
 * Gives the shared form its sign-in path and the line shown when a failure carries no details.
 */
#include "features/auth/SignInController.h"

namespace zelk {

SignInController::SignInController(QObject* parent)
    : AuthFormController(parent) {}

QString SignInController::endpoint() const {
    return QStringLiteral("/v1/auth/sign-in");
}

QString SignInController::fallbackErrorText() const {
    return QStringLiteral("Не удалось войти. Проверь логин и пароль.");
}

} // namespace zelk
