#pragma once

#include "features/auth/AuthFormController.h"

namespace zelk {

// Signs in an existing account: the state of SignInScreen.
// The base is named with its namespace so that the QML type information records it.
class ZELKCORE_EXPORT SignInController : public zelk::AuthFormController {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SignInController(QObject* parent = nullptr);

protected:
    QString endpoint() const override;
    QString fallbackErrorText() const override;
};

} // namespace zelk
