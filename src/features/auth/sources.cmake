# Files of src/features/auth, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    features/auth/AuthErrorMessage.h features/auth/AuthErrorMessage.cpp
    features/auth/AuthFormController.h features/auth/AuthFormController.cpp
    features/auth/SignInController.h features/auth/SignInController.cpp
    features/auth/SignUpController.h features/auth/SignUpController.cpp
    features/auth/SessionBootstrapController.h features/auth/SessionBootstrapController.cpp
)
list(APPEND ZELK_QML_FILES
    features/auth/SessionBootstrapScreen.qml
    features/auth/SignInScreen.qml
    features/auth/SignUpScreen.qml
    features/auth/AuthForm.qml
    features/auth/PasswordField.qml
    features/auth/PasswordVisibilityButton.qml
)
