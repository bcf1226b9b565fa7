#pragma once

#include "platform/ShareService.h"

#include <QLocalServer>

#include <chrono>
#include <memory>

class QLocalSocket;

namespace zelk {

// The desktop's share service of this app, which also keeps it to one running instance per
// user and home folder: the first start listens on a local socket in the user's runtime
// folder; a later start hands its shared items over that socket and ends. Only the same user
// can connect, and a message that is not one line of shared items is refused.
class ZELKCORE_EXPORT LocalShareService : public ShareService {
    Q_OBJECT

public:
    // The socket of this user's app for this home folder.
    static QString socketPath();

    // Hands `items` to the instance listening at `path` and gives none back (the caller
    // ends); when no instance answers, gives back the service of this start, holding `items`
    // as its start-up items and listening at `path` for later starts. Starts at the same
    // moment are taken one after the other.
    static std::unique_ptr<LocalShareService> claim(const QString& path, QList<SharedItem> items);

    // Gives `items` to the instance listening at `path` (none: it only shows its window).
    // True once it has taken them; false when none answers in time.
    static bool handOver(const QString& path, const QList<SharedItem>& items,
                         std::chrono::milliseconds limit = std::chrono::seconds(3));

    LocalShareService(QString path, QList<SharedItem> initialItems, QObject* parent = nullptr);

    // Listens at the path, taking over a socket left by an instance that ended without
    // removing it. False (and one log line) when it cannot.
    bool listen();
    bool isListening() const { return m_server.isListening(); }

    QList<SharedItem> initialItems() const override { return m_initialItems; }
    void reset() override { m_initialItems.clear(); }

private:
    void accept(QLocalSocket* socket);
    void receive(QLocalSocket* socket);

    const QString m_path;
    QList<SharedItem> m_initialItems;
    QLocalServer m_server;
};

} // namespace zelk
