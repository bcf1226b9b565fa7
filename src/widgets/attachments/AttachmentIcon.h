#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The icons of attachment views, drawn on a 24-unit grid scaled to the item: "play",
// "pause", "error", "brokenImage", "imageNotSupported", "image", "video", "audio", "file",
// "openInNew", "download", "close". An unknown name draws nothing.
class ZELKCORE_EXPORT AttachmentIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit AttachmentIcon(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
};

} // namespace zelk
