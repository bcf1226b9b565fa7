/*
 * Gives the shared form its sign-up path and a fallback line that does not blame the fields.
 */
#include "features/auth/SignUpController.h"

namespace zelk {

SignUpController::SignUpController(QObject* parent)
    : AuthFormController(parent) {}

QString SignUpController::endpoint() const {
    return QStringLiteral("/v1/auth/sign-up");
}

QString SignUpController::fallbackErrorText() const {
    return QStringLiteral("Не удалось создать аккаунт.");
}

} // namespace zelk
