#pragma once

#include "zelkcore.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

class PictureLoad;

// A picture filling the item, cropped to its frame and decoded at the size it is shown. Taken
// from the shared cache when held there, drawn in the same frame; else fetched and decoded off
// the window's thread. Its status and progress read like an Image's.
class ZELKCORE_EXPORT CachedPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)

public:
    // The values of Image's statuses.
    enum Status { Null, Ready, Loading, Error };
    Q_ENUM(Status)

    explicit CachedPicture(QQuickItem* parent = nullptr);
    ~CachedPicture() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    Status status() const { return m_status; }
    qreal progress() const { return m_progress; }

signals:
    void sourceChanged();
    void statusChanged();
    void progressChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    QSize pixelSize() const;
    void show(const QImage& picture, const QUrl& source);
    void stopWaiting();
    void setStatus(Status status);
    void setProgress(qreal progress);

    QUrl m_source;
    QString m_requested; // the key of the picture shown or awaited
    QImage m_picture;
    QUrl m_shownSource; // where m_picture came from
    bool m_pictureChanged = false;
    QPointer<PictureLoad> m_load;
    Status m_status = Null;
    qreal m_progress = 0;
};

} // namespace zelk
