/*
 * Finds the opaque colour an item is drawn on by climbing from parent to parent. At each level the
 * siblings drawn earlier are tried, last child first, then the parent itself; the window's colour
 * is the last resort. Opaque items that were weighed are recorded even when passed over, so a
 * caller can watch them and search again.
 */
#include "widgets/SurfaceBelow.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace zelk {

namespace {

// Whether `sibling` is drawn before `child` in their parent.
bool drawnBefore(const QQuickItem& sibling, const QQuickItem& child, const QQuickItem& parent) {
    if (sibling.z() != child.z())
        return sibling.z() < child.z();
    // With equal z the order among the children decides, later ones being drawn on top.
    const auto children = parent.childItems();
    return children.indexOf(&sibling) < children.indexOf(&child);
}

bool covers(const QQuickItem& surface, const QQuickItem& item) {
    return surface.width() >= item.width() && surface.height() >= item.height();
}

} // namespace

QColor SurfaceBelow::fillOf(const QQuickItem& item) {
    const QMetaObject* meta = item.metaObject();
    const char* name = item.inherits("QQuickRectangle") ? "color" : "fill";
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return {};
    const QVariant value = meta->property(index).read(&item);
    // A property called fill may hold something other than a colour; such an item does not count
    // as a surface.
    if (value.metaType() != QMetaType::fromType<QColor>())
        return {};
    const auto color = value.value<QColor>();
    // Only full opacity counts, since even alpha 254 lets what lies beneath show through.
    return color.alpha() == 255 ? color : QColor();
}

SurfaceBelow SurfaceBelow::of(const QQuickItem& item) {
    SurfaceBelow found;
    const QQuickItem* child = &item;
    for (QQuickItem* parent = item.parentItem(); parent; parent = parent->parentItem()) {
        const auto siblings = parent->childItems();
        for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
            QQuickItem* sibling = *it;
            if (sibling == child || !drawnBefore(*sibling, *child, *parent))
                continue;
            const QColor fill = fillOf(*sibling);
            if (!fill.isValid())
                continue;
            // Recorded before the checks: a sibling hidden or too small now may become the surface
            // later.
            found.looked.append(sibling);
            if (sibling->isVisible() && covers(*sibling, item)) {
                found.color = fill;
                return found;
            }
        }
        const QColor own = fillOf(*parent);
        if (own.isValid()) {
            found.looked.append(parent);
            // Visibility is not asked here, because a hidden parent hides the item as well.
            if (covers(*parent, item)) {
                found.color = own;
                return found;
            }
        }
        // One level up, siblings are compared with the branch just left, not with the item itself.
        child = parent;
    }
    if (item.window())
        found.color = item.window()->color();
    return found;
}

} // namespace zelk
