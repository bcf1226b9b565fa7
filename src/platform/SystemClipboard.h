#pragma once

#include "platform/Clipboard.h"

namespace zelk {

// The clipboard of the desktop session, through Qt (needs the GUI application).
class ZELKCORE_EXPORT SystemClipboard : public Clipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
    QImage image() const override;
    void setImage(const QImage& image) override;
};

} // namespace zelk
