#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace zelk {

class ChatComposer;

// Keeps the unsent text of one conversation's composer between visits and runs: one small
// file per user and room under the app's data folder, named by hashes so that no id can
// reach outside it. A pause in typing or the composer's end writes the text; an emptied
// composer (a sent message) removes the file. The text of a message being edited is not
// a draft and is never written.
class ZELKCORE_EXPORT ComposerDrafts : public QObject {
    Q_OBJECT

public:
    static constexpr int saveDelayMs = 400;

    // `folder` holds the drafts; by default "drafts" in the app's data folder.
    explicit ComposerDrafts(ChatComposer& composer, QString folder = defaultFolder());
    ~ComposerDrafts() override;

    static QString defaultFolder();

    // Puts the stored draft of `user`'s `roomId` in the empty composer and keeps its text
    // from now on.
    void open(const QString& user, const QString& roomId);

private:
    void noteText();
    void save();
    QString draftPath() const;

    ChatComposer& m_composer;
    const QString m_folder;
    QString m_user;
    QString m_roomId;
    QString m_pending;
    QTimer m_saveDelay;
};

} // namespace zelk
