#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

namespace zelk {

// The node an item draws `picture` with over its bounds, from its updatePaintNode(): made on
// first use, dropped while there is nothing to draw, given a new texture only when
// `pictureChanged` says the picture was replaced (which it then clears).
inline QSGImageNode* updatePictureNode(QQuickItem& item, QSGNode* node, const QImage& picture,
                                       bool& pictureChanged) {
    auto* imageNode = static_cast<QSGImageNode*>(node);
    if (picture.isNull() || item.width() <= 0 || item.height() <= 0) {
        delete imageNode;
        pictureChanged = true;
        return nullptr;
    }
    if (!imageNode) {
        imageNode = item.window()->createImageNode();
        imageNode->setOwnsTexture(true);
        imageNode->setFiltering(QSGTexture::Linear);
        pictureChanged = true;
    }
    if (pictureChanged) {
        imageNode->setTexture(item.window()->createTextureFromImage(picture));
        pictureChanged = false;
    }
    imageNode->setRect(item.boundingRect());
    return imageNode;
}

} // namespace zelk
