#pragma once

#include "zelkcore.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class QPainterPath;

namespace zelk {

// A small outline icon drawn with lines, chosen by `name`: "search", "close", "bell", "edit",
// "arrowForward", "arrowBack", "home", "phone", "article", "group", "chatBubble", "plus",
// "removeCircle", "person", "link", "camera", "crop", "focus"; for messages "attach",
// "photo", "mic", "stop", "videocam", "send", "check", "emoji", "more", "file", "reply",
// "forward", "copy", "trash"; for attachments "brokenImage", "imageNotSupported", "error",
// "audio", "openInNew", "download", and the filled "play" and "pause"; for profiles
// "location", "calendar", "logout", "personAdd", "personRemove", "cloudOff", "chevronRight",
// "heart", "addReaction", and the filled "heartFilled". Drawn on a 24-unit grid scaled to the
// item; an unknown name draws nothing.
class ZELKCORE_EXPORT LineIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit LineIcon(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The outline of `name` on the 24-unit grid; empty for an unknown name.
    static QPainterPath outline(const QString& name);
    // The filled shape of `name`; empty for a name drawn as an outline or unknown.
    static QPainterPath solid(const QString& name);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
};

} // namespace zelk
