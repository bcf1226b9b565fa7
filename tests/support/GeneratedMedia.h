#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>

// Small real media files for tests, written into a folder the test owns. The audio and video
// come from ffmpeg's test sources: a tone and a moving test picture.
namespace zelk::test {

// A PNG of `size` × `size` pixels in one colour with a darker square.
inline QString writePng(const QDir& dir, const QString& name, int size = 64,
                        QColor colour = QColor(0xd9, 0x7f, 0x3b)) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter(&image).fillRect(size / 4, size / 4, size / 2, size / 2, colour.darker());
    const QString path = dir.filePath(name);
    return image.save(path, "PNG") ? path : QString();
}

// A one-page PDF with a line of text.
inline QString writePdf(const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("ZELK"));
    return painter.end() ? path : QString();
}

// Runs ffmpeg with `arguments` writing `path`; "" when ffmpeg is missing or fails.
inline QString runFfmpeg(const QStringList& arguments, const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                     arguments + QStringList{path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

// An Ogg/Opus voice file: a 440 Hz tone of `seconds`.
inline QString writeOpusTone(const QDir& dir, const QString& name, int seconds = 3) {
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                      QStringLiteral("-c:a"), QStringLiteral("libopus"), QStringLiteral("-b:a"),
                      QStringLiteral("32k")},
                     dir.filePath(name));
}

// A voice message as the microphone records it: AAC-LC in an MPEG-4 audio file, 44 100 Hz,
// 2 channels, a 440 Hz tone of `seconds`.
inline QString writeM4aTone(const QDir& dir, const QString& name, int seconds = 1) {
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                      QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-ar"),
                      QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2")},
                     dir.filePath(name));
}

// An MPEG-4 video of `seconds`, 160 × 120, with a tone.
inline QString writeMp4(const QDir& dir, const QString& name, int seconds = 1) {
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=size=160x120:rate=15:duration=%1").arg(seconds),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=660:duration=%1").arg(seconds),
                      QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                      QStringLiteral("aac"), QStringLiteral("-shortest")},
                     dir.filePath(name));
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zelk::test
