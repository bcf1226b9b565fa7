#include "widgets/attachments/CoverDecoding.h"

#include <QBuffer>
#include <QImageReader>

namespace zelk {

QImage decodeToCover(const QByteArray& bytes, QSize box) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !box.isEmpty()) {
        // The scaled size applies before the picture is turned upright.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            box.transpose();
        const QSize covering = stored.scaled(box, Qt::KeepAspectRatioByExpanding);
        if (covering.width() < stored.width())
            reader.setScaledSize(covering);
    }
    QImage image = reader.read();
    // The form the scene graph draws without converting each time.
    if (!image.isNull() && image.hasAlphaChannel())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace zelk
