/*
 * Keeps decoded pictures in a cost-limited cache and running loads in a hash, both under the key's
 * text. A load goes from fetch to decodeOffThread to settle, which stores the picture, removes the
 * load and tells its waiters. Only reading local files and decoding run on the pool; results come
 * back to the cache's own thread, so neither container needs a lock.
 */
#include "widgets/attachments/PictureCache.h"

#include "widgets/attachments/CoverDecoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// A service that stops sending mid-picture ends the load instead of leaving it spinning.
constexpr int stalledTransferMs = 30'000;

} // namespace

// The size is part of the key, so one address at two sizes makes two entries and two loads.
QString PictureKey::text() const {
    return QString::number(size.width()) + u'x' + QString::number(size.height()) + u' ' +
           url.toString(QUrl::FullyEncoded);
}

PictureLoad::PictureLoad(PictureKey key, QObject* parent)
    : QObject(parent)
    , m_key(std::move(key)) {}

PictureCache::PictureCache(qsizetype budgetBytes, QObject* parent)
    : QObject(parent)
    , m_pictures(budgetBytes) {}

PictureCache& PictureCache::shared() {
    static QPointer<PictureCache> cache;
    if (!cache)
        cache = new PictureCache(defaultBudgetBytes, QCoreApplication::instance());
    return *cache;
}

// The returned image shares its pixels with the held one and stays valid if the cache drops that
// entry.
QImage PictureCache::cached(const PictureKey& key) {
    const QImage* picture = m_pictures.object(key.text());
    return picture ? *picture : QImage();
}

// Does not look among the held pictures, so callers try `cached` first. A new load and a joined
// one are counted alike, and each call needs its own release unless the load finishes first.
PictureLoad* PictureCache::load(const PictureKey& key) {
    const QString text = key.text();
    PictureLoad* load = m_loads.value(text);
    if (!load) {
        load = new PictureLoad(key, this);
        m_loads.insert(text, load);
        fetch(load);
    }
    ++load->m_waiters;
    return load;
}

void PictureCache::release(PictureLoad* load) {
    const QString text = load->m_key.text();
    // A settled load is no longer in the hash and is left alone. With two waiters, the first
    // release lowers the count to 1 and returns; the second reaches 0 and cancels.
    if (m_loads.value(text) != load || --load->m_waiters > 0)
        return;
    // Removed before the abort, so a later request for the same key starts a new load instead of
    // joining a cancelled one.
    m_loads.remove(text);
    if (load->m_reply)
        load->m_reply->abort();
    load->deleteLater();
}

void PictureCache::fetch(PictureLoad* load) {
    const PictureKey key = load->m_key;
    if (key.url.isLocalFile() || key.url.scheme() == "qrc"_L1) {
        // A qrc address becomes the ":/" form that QFile opens. A file that cannot be opened gives
        // empty bytes, which decode to a null image and so reach the waiters as a failure.
        const QString path = key.url.isLocalFile() ? key.url.toLocalFile() : u':' + key.url.path();
        decodeOffThread(key, [path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        });
        return;
    }
    QNetworkRequest request(key.url);
    request.setTransferTimeout(stalledTransferMs);
    QNetworkReply* reply = m_network.get(request);
    load->m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, load, [load](qint64 received, qint64 total) {
        load->m_progress = total > 0 ? qreal(received) / qreal(total) : 0;
        emit load->progressChanged();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
        reply->deleteLater();
        // Cancelled because nobody waits for it any more.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return;
        if (reply->error() != QNetworkReply::NoError) {
            settle(key.text(), QImage());
            return;
        }
        // The reply is read here, on its own thread, before its deferred deletion; the pool
        // receives only the bytes.
        decodeOffThread(key, [bytes = reply->readAll()] { return bytes; });
    });
}

void PictureCache::decodeOffThread(const PictureKey& key, std::function<QByteArray()> bytes) {
    auto* decoding = new QFutureWatcher<QImage>(this);
    connect(decoding, &QFutureWatcher<QImage>::finished, this, [this, decoding, text = key.text()] {
        decoding->deleteLater();
        settle(text, decoding->result());
    });
    decoding->setFuture(QtConcurrent::run(
        [bytes = std::move(bytes), size = key.size] { return decodeToCover(bytes(), size); }));
}

// The cost is the size in bytes: a 1000 by 1000 picture at 4 bytes per pixel costs 4,000,000, so
// the default budget holds 16. One larger than the whole budget is not kept, but its waiters still
// receive it.
void PictureCache::settle(const QString& keyText, const QImage& picture) {
    // Held even when its views have gone meanwhile: the decoding is paid for.
    if (!picture.isNull())
        m_pictures.insert(keyText, new QImage(picture), picture.sizeInBytes());
    // Taken out before the signal, so a slot that calls back into the cache finds the load already
    // settled. Deferred deletion keeps it alive while the slots run.
    PictureLoad* load = m_loads.take(keyText);
    if (!load)
        return;
    load->deleteLater();
    emit load->finished(picture);
}

} // namespace zelk
