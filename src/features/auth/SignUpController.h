#pragma once

#include "features/auth/AuthFormController.h"

namespace zelk {

// Creates an account and signs it in: the state of SignUpScreen.
// The base is named with its namespace so that the QML type information records it.
class ZELKCORE_EXPORT SignUpController : public zelk::AuthFormController {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SignUpController(QObject* parent = nullptr);

protected:
    QString endpoint() const override;
    QString fallbackErrorText() const override;
};

} // namespace zelk
