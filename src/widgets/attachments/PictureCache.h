#pragma once

#include "zelkcore.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace zelk {

// One picture as a view shows it: its address and the size in pixels it is decoded to cover.
struct PictureKey {
    QUrl url;
    QSize size;

    QString text() const;
};

// One picture on its way: fetched, then decoded off the window's thread. Shared by every view
// that waits for the same picture at the same size.
class ZELKCORE_EXPORT PictureLoad : public QObject {
    Q_OBJECT

public:
    // The share of the bytes received, 0 while the total is unknown.
    qreal progress() const { return m_progress; }

signals:
    void progressChanged();
    // The decoded picture; a null image when it could not be fetched or is no picture.
    void finished(const QImage& picture);

private:
    friend class PictureCache;
    PictureLoad(PictureKey key, QObject* parent);

    PictureKey m_key;
    int m_waiters = 0;
    qreal m_progress = 0;
    QPointer<QNetworkReply> m_reply;
};

// Decoded pictures at their shown size, held up to a budget of bytes and dropped least
// recently used first, so that a picture scrolled back into view is drawn without being
// fetched or decoded again. Lives on the window's thread; decoding runs on the thread pool.
class ZELKCORE_EXPORT PictureCache : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype defaultBudgetBytes = 64 * 1024 * 1024;

    explicit PictureCache(qsizetype budgetBytes, QObject* parent = nullptr);

    // The cache every picture view of the app shares.
    static PictureCache& shared();

    // The picture when it is held (it becomes the most recently used), else a null image.
    QImage cached(const PictureKey& key);
    // The load of a picture that is not held, started unless one already runs. The caller
    // waits on it until `release`.
    PictureLoad* load(const PictureKey& key);
    // The caller waits no more; a fetch nobody waits for is cancelled.
    void release(PictureLoad* load);

    qsizetype heldBytes() const { return m_pictures.totalCost(); }

private:
    void fetch(PictureLoad* load);
    // `bytes` runs on the thread pool too, so that reading a local file never blocks.
    void decodeOffThread(const PictureKey& key, std::function<QByteArray()> bytes);
    void settle(const QString& keyText, const QImage& picture);

    QCache<QString, QImage> m_pictures;
    QHash<QString, PictureLoad*> m_loads;
    QNetworkAccessManager m_network;
};

} // namespace zelk
