/*
 * Each setter clears the other kind, so at most one item remains.
 */
#include "platform/InMemoryClipboard.h"

namespace zelk {

void InMemoryClipboard::setText(const QString& text) {
    m_text = text;
    m_image = {};
}

void InMemoryClipboard::setImage(const QImage& image) {
    m_image = image;
    m_text.clear();
}

} // namespace zelk
