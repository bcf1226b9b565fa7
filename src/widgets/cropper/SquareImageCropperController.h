#pragma once

#include "widgets/cropper/SquareCropGeometry.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

namespace zelk {

// The state of the square cropper page: the picture decoded once off the UI thread, its pan
// and zoom behind the square frame, and the crop of the framed square to a 512 × 512 PNG.
// The page lays out the frame with `ensureInitialTransform`, shows the picture where
// `pictureX/Y/Width/Height` say, and closes with the bytes of `cropped`.
class ZELKCORE_EXPORT SquareImageCropperController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(bool decoded READ isDecoded NOTIFY decodedChanged)
    Q_PROPERTY(bool cropping READ isCropping NOTIFY croppingChanged)
    Q_PROPERTY(qreal zoom READ zoom NOTIFY viewChanged)
    // Where the picture is drawn inside the frame, in frame units.
    Q_PROPERTY(qreal pictureX READ pictureX NOTIFY viewChanged)
    Q_PROPERTY(qreal pictureY READ pictureY NOTIFY viewChanged)
    Q_PROPERTY(qreal pictureWidth READ pictureWidth NOTIFY viewChanged)
    Q_PROPERTY(qreal pictureHeight READ pictureHeight NOTIFY viewChanged)

public:
    static constexpr int outputSide = 512;

    explicit SquareImageCropperController(QObject* parent = nullptr);

    QByteArray bytes() const { return m_bytes; }
    // The encoded picture; decoding starts at once (only the first bytes given count).
    void setBytes(const QByteArray& bytes);
    bool isDecoded() const { return !m_picture.isNull(); }
    bool isCropping() const { return m_cropping; }
    const QImage& picture() const { return m_picture; }
    SquareCropView view() const { return m_view; }
    qreal frameSide() const { return m_frameSide; }
    qreal zoom() const { return m_view.zoom; }
    qreal pictureX() const { return m_view.offset.x(); }
    qreal pictureY() const { return m_view.offset.y(); }
    qreal pictureWidth() const { return displayedSize().width() * m_view.zoom; }
    qreal pictureHeight() const { return displayedSize().height() * m_view.zoom; }

    // On every layout of the frame: a new side re-centres the picture at 1×.
    Q_INVOKABLE void ensureInitialTransform(qreal frameSide);
    // Back to the initial placement.
    Q_INVOKABLE void reset();
    // The same as `reset`, for the centre button.
    Q_INVOKABLE void fitCenter();
    Q_INVOKABLE void panBy(qreal dx, qreal dy);
    // Zooms by `factor` around the frame point (`anchorX`, `anchorY`), within 1× to 6×.
    Q_INVOKABLE void zoomBy(qreal factor, qreal anchorX, qreal anchorY);
    // Renders the framed square off the UI thread, then emits `cropped`. Does nothing before
    // the picture is decoded and laid out, or while a crop runs.
    Q_INVOKABLE void crop();

signals:
    void bytesChanged();
    void decodedChanged();
    void croppingChanged();
    void viewChanged();
    // The 512 × 512 PNG of the framed square.
    void cropped(const QByteArray& png);

private:
    QSizeF displayedSize() const;
    void setView(const SquareCropView& view);
    void setCropping(bool cropping);
    QCoro::Task<> decode(QByteArray bytes);
    QCoro::Task<> render(QImage picture, QRectF source);

    QByteArray m_bytes;
    QImage m_picture;
    SquareCropView m_view;
    qreal m_frameSide = 0;
    bool m_cropping = false;
};

} // namespace zelk
