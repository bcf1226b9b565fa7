/*
 * Turns command-line arguments or dropped URLs into items to share, and gathers a Russian line for
 * each path or address it refuses. Both entry points pass their input through the same check,
 * which sorts it into web links, local files and refused addresses; files are then tested on disk
 * and typed by MIME type. Items and refusals go into one result, so a bad argument does not stop
 * the ones after it.
 */
#include "share/SharedArguments.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

// Options of the app that take a value and share nothing.
const QStringList valueOptions{u"--server"_s};

bool isWebAddress(const QUrl& url) {
    return (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// A scheme of two letters or more: "C:" is a drive, "ftp:" an address.
bool looksLikeAddress(const QUrl& url) {
    return url.isValid() && url.scheme().size() > 1;
}

std::optional<SharedItem> fileItem(const QString& path, const QString& workingDirectory,
                                   QStringList& refused) {
    // QDir is applied only to a relative path; an absolute one ignores the working directory.
    const QFileInfo file(QDir(workingDirectory), path);
    if (!file.exists()) {
        refused << u"Файл не найден: "_s + path;
        return std::nullopt;
    }
    if (file.isDir()) {
        refused << u"Папку отправить нельзя: "_s + path;
        return std::nullopt;
    }
    if (!file.isReadable()) {
        refused << u"Нет доступа к файлу: "_s + path;
        return std::nullopt;
    }
    const QString mimeType = QMimeDatabase().mimeTypeForFile(file).name();
    const SharedItemType type = mimeType.startsWith(u"image/")   ? SharedItemType::Image
                                : mimeType.startsWith(u"video/") ? SharedItemType::Video
                                                                 : SharedItemType::File;
    return SharedItem{.path = file.absoluteFilePath(), .type = type, .mimeType = mimeType};
}

std::optional<SharedItem> pathOrAddressItem(const QString& argument,
                                            const QString& workingDirectory, QStringList& refused) {
    // The order of the checks matters. Web links go first and file URLs second, because both also
    // have a long scheme and would be refused by the third check. What is left, such as
    // "notes.txt" or "C:/notes.txt", is tried as a plain path.
    const QUrl url(argument, QUrl::StrictMode);
    if (isWebAddress(url))
        return SharedItem{.path = argument, .type = SharedItemType::Url};
    if (url.isLocalFile())
        return fileItem(url.toLocalFile(), workingDirectory, refused);
    if (looksLikeAddress(url)) {
        refused << u"Такие адреса не отправить: "_s + argument;
        return std::nullopt;
    }
    return fileItem(argument, workingDirectory, refused);
}

SharedItem textItem(const QString& text) {
    const QString trimmed = text.trimmed();
    if (isWebAddress(QUrl(trimmed, QUrl::StrictMode)) && !trimmed.contains(u' '))
        return {.path = trimmed, .type = SharedItemType::Url};
    // Plain text keeps its outer spaces and line breaks; only a link is stored trimmed.
    return {.path = text, .type = SharedItemType::Text};
}

} // namespace

SharedArguments SharedArguments::read(const QStringList& arguments,
                                      const QString& workingDirectory) {
    SharedArguments shared;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (valueOptions.contains(argument)) {
            // Steps over the option's value, so that the address after "--server" is not taken for
            // something to share.
            ++i;
        } else if (argument == u"--share-text" || argument.startsWith(u"--share-text=")) {
            // Everything after the first "=" is the text, so "--share-text=a=b" gives "a=b".
            // Without "=", the next argument is used up as the text even if it starts with "-";
            // past the end of the list, value() gives an empty string, which the blank check
            // drops.
            const QString text =
                argument.contains(u'=') ? argument.section(u'=', 1) : arguments.value(++i);
            if (!text.trimmed().isEmpty())
                shared.items << textItem(text);
        } else if (argument.startsWith(u'-')) {
            // "--share" needs no handling of its own: the paths and links after it are read as
            // they would be without it.
            continue; // "--share" and options of others
        } else if (auto item = pathOrAddressItem(argument, workingDirectory, shared.refused)) {
            shared.items << *item;
        }
    }
    return shared;
}

SharedArguments SharedArguments::readDropped(const QList<QUrl>& urls) {
    SharedArguments shared;
    for (const QUrl& url : urls) {
        // The encoded form passes the strict parse: a space travels as "%20", and toLocalFile()
        // turns it back for a file.
        if (auto item = pathOrAddressItem(url.toString(QUrl::FullyEncoded), QDir::homePath(),
                                          shared.refused))
            shared.items << *item;
    }
    return shared;
}

} // namespace zelk
