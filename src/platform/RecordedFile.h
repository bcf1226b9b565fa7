#pragma once

#include <QFileInfo>
#include <QString>

namespace zelk {

// A file a recording produced: where it is, the name it is known by, and its MIME type when
// the recorder gave one.
struct RecordedFile {
    QString path;
    QString name;
    QString mimeType;

    static RecordedFile at(const QString& path, const QString& mimeType = {}) {
        return {path, QFileInfo(path).fileName(), mimeType};
    }
};

} // namespace zelk
