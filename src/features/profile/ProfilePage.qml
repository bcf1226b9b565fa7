import QtQuick
import QtQuick.Controls
import Zelk

// The profile's one scrolling column: the header, the room the pinned bar takes once the
// header is gone, the wall's composer, its error line and title, then the posts. The bar
// itself floats over the list at the header's lower edge and stops at the top.
Item {
    id: page

    required property ProfileController profile
    readonly property ProfileWall wall: profile.wall
    // How far the list has scrolled from its top.
    readonly property real scrolled: posts.contentY - posts.originY
    // The header's height, where the pinned bar starts.
    property real heroHeight: 0

    signal backRequested
    signal editRequested
    signal menuRequested
    signal postActionsRequested(string messageId)

    ListView {
        id: posts
        objectName: "wallPosts"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        spacing: 16
        // No cards kept beyond the edges: kept cards still cost every frame their share of the
        // scene's upkeep, and refilling the kept range after a pause puts a whole post's
        // drawing into a frame of its own. A picture shown before comes from the pictures'
        // cache in the frame its card appears.
        cacheBuffer: 0
        // Cards scrolled away take the next posts instead of being made anew.
        reuseItems: true
        model: page.wall.wallLoading ? null : page.wall.posts
        onMovementStarted: page.forceActiveFocus()

        header: Column {
            width: posts.width
            bottomPadding: 16

            ProfileHeroModern {
                id: hero
                objectName: "profileHero"
                width: parent.width
                profile: page.profile
                onBackRequested: page.backRequested()
                onEditRequested: page.editRequested()
                onHeightChanged: page.heroHeight = height
                Component.onCompleted: page.heroHeight = height
            }
            Item {
                width: parent.width
                height: miniHeader.height
            }
            WallHeader {
                width: parent.width
                profile: page.profile
            }
        }

        delegate: WallPostCard {
            width: ListView.view.width
            profile: page.profile
            onActionsRequested: messageId => page.postActionsRequested(messageId)
        }

        ScrollBar.vertical: ScrollBar {}
    }

    ProfileMiniHeader {
        id: miniHeader
        objectName: "profileMiniHeader"
        width: page.width
        y: Math.max(0, page.heroHeight - page.scrolled)
        pinned: y === 0
        profile: page.profile
        postCount: page.wall.posts.count
        onBackRequested: page.backRequested()
        onEditRequested: page.editRequested()
        onMenuRequested: page.menuRequested()
    }
}
