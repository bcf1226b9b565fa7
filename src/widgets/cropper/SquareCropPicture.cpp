#include "widgets/cropper/SquareCropPicture.h"

#include "widgets/cropper/SquareImageCropperController.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace zelk {

SquareCropPicture::SquareCropPicture(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void SquareCropPicture::setCropper(SquareImageCropperController* cropper) {
    if (m_cropper == cropper)
        return;
    if (m_cropper)
        disconnect(m_cropper, nullptr, this, nullptr);
    m_cropper = cropper;
    if (m_cropper) {
        connect(m_cropper, &SquareImageCropperController::decodedChanged, this, [this] {
            m_pictureChanged = true;
            update();
        });
    }
    m_pictureChanged = true;
    emit cropperChanged();
    update();
}

QSGNode* SquareCropPicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    auto* imageNode = static_cast<QSGImageNode*>(node);
    const bool hasPicture = m_cropper && m_cropper->isDecoded();
    if (!hasPicture || width() <= 0 || height() <= 0) {
        delete imageNode;
        m_pictureChanged = true;
        return nullptr;
    }
    if (!imageNode) {
        imageNode = window()->createImageNode();
        imageNode->setOwnsTexture(true);
        imageNode->setFiltering(QSGTexture::Linear);
        m_pictureChanged = true;
    }
    if (m_pictureChanged) {
        imageNode->setTexture(window()->createTextureFromImage(m_cropper->picture()));
        m_pictureChanged = false;
    }
    imageNode->setRect(boundingRect());
    return imageNode;
}

} // namespace zelk
