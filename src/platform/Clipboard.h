#pragma once

#include "zelkcore.h"

#include <QImage>
#include <QString>

namespace zelk {

// The system clipboard. It holds one item at a time: putting text on it drops a picture
// that was there, and the other way round.
class ZELKCORE_EXPORT Clipboard {
public:
    virtual ~Clipboard() = default;

    // The text on the clipboard; empty when it holds none.
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // The picture on the clipboard; a null image when it holds none.
    virtual QImage image() const = 0;
    virtual void setImage(const QImage& image) = 0;
};

} // namespace zelk
