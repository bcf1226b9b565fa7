/*
 * Supplies the table that AppRouter::match scans from the top to turn a path into a screen and its
 * QML file. The screen names "ChatsScreen" and "ChatRoomScreen" and the parameter "roomId" are
 * also compared or read as texts by the open-room lookups, so renaming one here means changing it
 * there too.
 */
#include "core/AppRoutes.h"

namespace zelk {

namespace {
// Shows the location it stands for until the route's screen exists.
const QString placeholder = QStringLiteral("core/PlaceholderScreen.qml");
} // namespace

const QList<RouteDefinition>& appRoutes() {
    // Built on the first call and kept, so the returned reference stays valid afterwards. The two
    // profile patterns differ in segment count, so their relative order doesn't matter.
    static const QList<RouteDefinition> routes = {
        {QStringLiteral("/bootstrap"), QStringLiteral("SessionBootstrapScreen"),
         QStringLiteral("features/auth/SessionBootstrapScreen.qml")},
        {QStringLiteral("/signin"), QStringLiteral("SignInScreen"),
         QStringLiteral("features/auth/SignInScreen.qml")},
        {QStringLiteral("/signup"), QStringLiteral("SignUpScreen"),
         QStringLiteral("features/auth/SignUpScreen.qml")},
        {QStringLiteral("/chats"), QStringLiteral("ChatsScreen"),
         QStringLiteral("features/chats/ChatsScreen.qml")},
        {QStringLiteral("/calls"), QStringLiteral("CallsScreen"),
         QStringLiteral("features/calls/CallsScreen.qml")},
        {QStringLiteral("/share"), QStringLiteral("ShareTargetScreen"),
         QStringLiteral("features/share/ShareTargetScreen.qml")},
        {QStringLiteral("/chat/:roomId"), QStringLiteral("ChatRoomScreen"),
         QStringLiteral("features/chat/ChatRoomScreen.qml"), true},
        {QStringLiteral("/profile"), QStringLiteral("ProfileScreen"),
         QStringLiteral("features/profile/ProfileScreen.qml")},
        {QStringLiteral("/profile/:userId"), QStringLiteral("ProfileScreen"),
         QStringLiteral("features/profile/ProfileScreen.qml")},
    };
    return routes;
}

} // namespace zelk
