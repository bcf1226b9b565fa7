#pragma once

#include "platform/Clipboard.h"

namespace zelk {

// A clipboard kept in memory, for tests.
class ZELKCORE_EXPORT InMemoryClipboard : public Clipboard {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override;
    QImage image() const override { return m_image; }
    void setImage(const QImage& image) override;

private:
    QString m_text;
    QImage m_image;
};

} // namespace zelk
