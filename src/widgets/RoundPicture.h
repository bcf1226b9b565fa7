#pragma once

#include "zelkcore.h"

#include <QFutureWatcher>
#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// A picture cut to the circle that fills the item (an avatar), made off the window's thread
// at the size shown and drawn as a plain picture, so every scene graph backend shows it round
// without an offscreen layer.
class ZELKCORE_EXPORT RoundPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit RoundPicture(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    Status status() const { return m_status; }

signals:
    void sourceChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& next, const QRectF& previous) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    QSize pixelSize() const;
    void setStatus(Status status);
    void take(const QImage& picture);
    void takeResult(const QFuture<QImage>& picture);

    QUrl m_source;
    QUrl m_requestedSource;
    Status m_status = Null;
    QSize m_requested;
    QImage m_picture;
    bool m_pictureChanged = false;
    // Whether the watched request is still the one to show.
    bool m_waiting = false;
    QFutureWatcher<QImage> m_watcher;
};

} // namespace zelk
