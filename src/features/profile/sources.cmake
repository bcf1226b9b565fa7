# Files of src/features/profile, appended to the zelkcore target.
# The profile screen: header, following, the direct chat, the link and the pinned bar.
list(APPEND ZELK_SOURCES
    features/profile/ProfileRules.h features/profile/ProfileRules.cpp
    features/profile/ProfileController.h features/profile/ProfileController.cpp
    features/profile/ProfileCoverGlow.h features/profile/ProfileCoverGlow.cpp
)
list(APPEND ZELK_QML_FILES
    features/profile/ProfileScreen.qml
    features/profile/ProfilePage.qml
    features/profile/ProfileHeroModern.qml
    features/profile/ProfileCover.qml
    features/profile/ProfileActionButton.qml
    features/profile/ProfileFact.qml
    features/profile/ProfileLinkRow.qml
    features/profile/ProfileCounters.qml
    features/profile/ProfileMiniHeader.qml
    features/profile/ProfileLoadError.qml
    features/profile/ProfileMenuSheet.qml
)
# The wall under the profile: posts, live reactions and the composer.
list(APPEND ZELK_SOURCES
    features/profile/WallRules.h features/profile/WallRules.cpp
    features/profile/WallText.h features/profile/WallText.cpp
    features/profile/ProfileWall.h features/profile/ProfileWall.cpp
)
list(APPEND ZELK_QML_FILES
    features/profile/WallHeader.qml
    features/profile/WallComposerCard.qml
    features/profile/WallComposerActions.qml
    features/profile/WallPostCard.qml
    features/profile/WallPlainTextPost.qml
    features/profile/WallPostReactionBar.qml
    features/profile/WallPostActionsSheet.qml
)
# The profile editor and the password form.
list(APPEND ZELK_SOURCES
    features/profile/ProfileEditRules.h features/profile/ProfileEditRules.cpp
    features/profile/ProfileEditor.h features/profile/ProfileEditor.cpp
    features/profile/PasswordChangeForm.h features/profile/PasswordChangeForm.cpp
)
list(APPEND ZELK_QML_FILES
    features/profile/EditProfilePage.qml
    features/profile/EditProfileField.qml
    features/profile/ChangePasswordSheet.qml
)
