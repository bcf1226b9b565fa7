#pragma once

#include "zelkcore.h"

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

namespace zelk {

// The unsent texts of every conversation on disk: one small file per user and room under
// the drafts folder, named by hashes so that no id can reach outside it. Writing happens on
// a thread of its own, one file after another in the order asked, and reading on a pool
// thread, so neither typing nor opening a conversation waits for the disk; a text still on
// its way is what reading gives back, and the end of this object waits for every write asked
// for (the app's quit loses nothing).
class ZELKCORE_EXPORT DraftFiles : public QObject {
public:
    // `folder` holds the drafts; by default "drafts" in the app's data folder. `writers`
    // runs the writes one at a time (a pool of one thread); by default a pool of its own.
    explicit DraftFiles(QString folder = defaultFolder(), QThreadPool* writers = nullptr);
    ~DraftFiles() override;

    static QString defaultFolder();

    // The draft of `user`'s `roomId`: the text last asked to be written (at once), else the
    // file's.
    QFuture<QString> read(const QString& user, const QString& roomId) const;
    // Keeps `text` as the draft (an empty or blank text removes it), written soon after.
    void write(const QString& user, const QString& roomId, const QString& text);
    // Waits until every write asked for is on disk.
    void flush();

private:
    QString pathOf(const QString& user, const QString& roomId) const;
    void store(const QString& path);

    const QString m_folder;
    QThreadPool m_ownWriters;
    QThreadPool& m_writers;
    // Texts asked for and not yet on disk, by path; the writers take the newest one.
    mutable QMutex m_mutex;
    QHash<QString, QString> m_pending;
};

} // namespace zelk
