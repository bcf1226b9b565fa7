/*
 * Makes circular copies of pictures and shares them through a cache keyed by address and size. A
 * request returns the cached future, finished or not, or starts the work: files and resources are
 * read on a pool thread, while downloads arrive on the calling thread and only their decoding goes
 * to the pool. Both paths meet in the same decode, crop and cut, and a null image stands for
 * failure throughout. The cache has no lock, so requests must all come from one thread.
 */
#include "widgets/RoundPictures.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

namespace zelk {

namespace {

constexpr qsizetype maximumPictureBytes = 32 * 1024 * 1024;

QImage roundFromDevice(QIODevice& device, const QSize& pixels) {
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // Expanding keeps the shorter side at the wanted size: 400x200 asked for at 50x50 is decoded
    // at 100x50.
    if (natural.isValid()) {
        // Decoding straight at the shown size spares a large photo's full decode.
        reader.setScaledSize(natural.scaled(pixels, Qt::KeepAspectRatioByExpanding));
    }
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    // Still needed when the reader could not tell the size beforehand and decoded the picture in
    // full.
    picture = picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Half of what sticks out on each axis: 100x50 for 50x50 gives an offset of 25, 0.
    const QPoint offset((picture.width() - pixels.width()) / 2,
                        (picture.height() - pixels.height()) / 2);

    QImage round(pixels, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The picture is the brush of an ellipse rather than clipped to one, so antialiasing smooths
    // its edge. The origin is moved back by the offset to put the picture's middle in the circle.
    painter.setBrush(QBrush(picture));
    painter.setBrushOrigin(-offset);
    painter.drawEllipse(QRectF(QPointF(0, 0), pixels));
    return round;
}

QImage roundFromFile(const QString& path, const QSize& pixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return roundFromDevice(file, pixels);
}

QFuture<QImage> download(const QUrl& source, const QSize& pixels, QNetworkAccessManager& network) {
    QNetworkRequest request(source);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    // abort() makes the reply finish with an error, so a download over the limit ends below as
    // empty data and a null picture.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        if (received > maximumPictureBytes)
            reply->abort();
    });
    // Held by the reply's connection: a reply that goes unanswered (its network torn down)
    // drops the promise, which then ends with no picture.
    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise, pixels] {
        reply->deleteLater();
        // Read here because the reply belongs to this thread; the pool thread gets only the bytes.
        QByteArray data =
            reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        QThreadPool::globalInstance()->start([promise, data = std::move(data), pixels] {
            promise->addResult(RoundPictures::roundFromData(data, pixels));
            promise->finish();
        });
    });
    return promise->future();
}

using Key = std::pair<QUrl, QSize>;

} // namespace

QImage RoundPictures::roundFromData(const QByteArray& data, const QSize& pixels) {
    // QBuffer wants a non-const array; the copy shares its data with the original.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (data.isEmpty() || !buffer.open(QIODevice::ReadOnly))
        return {};
    return roundFromDevice(buffer, pixels);
}

QFuture<QImage> RoundPictures::request(const QUrl& source, const QSize& pixels,
                                       QNetworkAccessManager& network) {
    if (pixels.isEmpty() || !source.isValid())
        return QtFuture::makeReadyFuture(QImage());
    // About sixty avatars of a list at twice their size.
    static QCache<Key, QFuture<QImage>> made(16 * 1024 * 1024);
    const Key key(source, pixels);
    if (const QFuture<QImage>* known = made.object(key)) {
        // isFinished() is asked first because result() would block on a picture still being made.
        // Failures are dropped so that a later request tries again.
        const bool failed =
            known->isFinished() && (known->resultCount() == 0 || known->result().isNull());
        if (!failed)
            return *known;
        made.remove(key);
    }

    QFuture<QImage> future;
    const QString scheme = source.scheme();
    if (source.isLocalFile() || scheme == u"qrc") {
        // QFile knows resources by a colon path: qrc:/a/b.png becomes :/a/b.png.
        const QString path = source.isLocalFile() ? source.toLocalFile() : u':' + source.path();
        future = QtConcurrent::run(&roundFromFile, path, pixels);
    } else if (scheme == u"http" || scheme == u"https") {
        future = download(source, pixels, network);
    } else {
        return QtFuture::makeReadyFuture(QImage());
    }
    // The cost is reckoned from the size, four bytes a pixel, as the picture may not exist yet:
    // 256x256 costs 262144, and 64 of those fill the cache. The cache owns its own copy of the
    // future, so eviction leaves the caller's intact.
    made.insert(key, new QFuture<QImage>(future), int(pixels.width() * pixels.height() * 4));
    return future;
}

} // namespace zelk
