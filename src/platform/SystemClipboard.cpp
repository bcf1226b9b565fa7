/*
 * Forwards text and images to and from the application's clipboard, keeping no copy, so each read
 * returns what the clipboard holds at that moment.
 */
#include "platform/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zelk {

QString SystemClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

void SystemClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QImage SystemClipboard::image() const {
    return QGuiApplication::clipboard()->image();
}

void SystemClipboard::setImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}

} // namespace zelk
