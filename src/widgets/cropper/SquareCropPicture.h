#pragma once

#include "widgets/cropper/SquareImageCropperController.h"
#include "zelkcore.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The cropper's decoded picture stretched over the item. It becomes one texture, so panning
// and zooming only move and scale the item and never redraw the picture.
class ZELKCORE_EXPORT SquareCropPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::SquareImageCropperController* cropper READ cropper WRITE setCropper NOTIFY
                   cropperChanged)

public:
    explicit SquareCropPicture(QQuickItem* parent = nullptr);

    SquareImageCropperController* cropper() const { return m_cropper; }
    void setCropper(SquareImageCropperController* cropper);

signals:
    void cropperChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    QPointer<SquareImageCropperController> m_cropper;
    bool m_pictureChanged = false;
};

} // namespace zelk
