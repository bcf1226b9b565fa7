# Files of src/theme, appended to the zelkcore target.
list(APPEND ZELK_SOURCES
    theme/ZelkThemeColors.h theme/ZelkThemeColors.cpp
    theme/ZelkTheme.h theme/ZelkTheme.cpp
    theme/ThemeModeController.h theme/ThemeModeController.cpp
    theme/AppFonts.h theme/AppFonts.cpp
    theme/AppTheme.h theme/AppTheme.cpp
)
list(APPEND ZELK_QML_FILES
    theme/ZelkTextField.qml
    theme/ZelkMainButton.qml
    theme/ZelkOutlinedButton.qml
    theme/ZelkTextButton.qml
    theme/ZelkCard.qml
    theme/ZelkDialog.qml
    theme/ZelkBottomSheet.qml
    theme/ZelkMenu.qml
    theme/ZelkBackButton.qml
)
