/*
 * Checks just the top page, so unlike AppRouter::openRoomId it also reports a chat opened over
 * another screen.
 */
#include "core/OpenRoom.h"

#include "core/AppRouter.h"

using namespace Qt::Literals::StringLiterals;

namespace zelk {

QString openRoomId(const AppRouter& router) {
    const QList<RoutePage> pages = router.pages();
    if (pages.isEmpty() || pages.constLast().screen != u"ChatRoomScreen")
        return {};
    return pages.constLast().properties.value(u"roomId"_s).toString();
}

} // namespace zelk
