/*
 * Shows the controller's decoded image through the scene graph. Setting another cropper or
 * receiving its decodedChanged marks the picture as changed and asks for an update; the next
 * updatePaintNode then passes that mark and the image, or an empty one, to updatePictureNode.
 */
#include "widgets/cropper/SquareCropPicture.h"

#include "widgets/PictureNode.h"
#include "widgets/cropper/SquareImageCropperController.h"

namespace zelk {

SquareCropPicture::SquareCropPicture(QQuickItem* parent)
    : QQuickItem(parent) {
    // Without this flag Qt Quick never calls updatePaintNode for the item.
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
    const bool hasPicture = m_cropper && m_cropper->isDecoded();
    return updatePictureNode(*this, node, hasPicture ? m_cropper->picture() : QImage(),
                             m_pictureChanged);
}

} // namespace zelk
