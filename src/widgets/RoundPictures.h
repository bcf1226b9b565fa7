#pragma once

#include "zelkcore.h"

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QUrl>

class QNetworkAccessManager;

namespace zelk {

// Round copies of pictures (avatars): read or downloaded, decoded at the size shown, cropped
// to a centred square and cut to a circle with a smooth edge, all off the window's thread.
// Copies already made, and those being made, are shared by every caller asking for the same
// picture at the same size.
class ZELKCORE_EXPORT RoundPictures {
public:
    // A null image when the picture cannot be had. `network` is used for http(s) addresses
    // and must live on the calling thread.
    static QFuture<QImage> request(const QUrl& source, const QSize& pixels,
                                   QNetworkAccessManager& network);

    // The round copy of an encoded picture, `pixels` large; null when it does not decode.
    static QImage roundFromData(const QByteArray& data, const QSize& pixels);
};

} // namespace zelk
