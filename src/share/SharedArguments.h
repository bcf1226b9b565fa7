#pragma once

#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zelk {

// What the command line shares: `zelk --share PATH_OR_URL…`, `zelk FILE…` (as the desktop's
// "Open with" passes files) and `zelk --share-text TEXT`.
struct ZELKCORE_EXPORT SharedArguments {
    QList<SharedItem> items;
    // One Russian line per argument that was left out, for the terminal.
    QStringList refused;

    // Reads `arguments` (without the program's name); relative paths are taken from
    // `workingDirectory`. Files that do not exist, cannot be read or are folders, and
    // addresses other than file, http and https, are left out with a line in `refused`.
    static SharedArguments read(const QStringList& arguments, const QString& workingDirectory);
    // Reads files and links dropped on the window, with the same checks.
    static SharedArguments readDropped(const QList<QUrl>& urls);
};

} // namespace zelk
