#pragma once

#include "features/chat/DraftFiles.h"
#include "zelkcore.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace zelk {

class ChatComposer;

// Keeps the unsent text of one conversation's composer between visits and runs in the
// draft files. A pause in typing or the composer's end hands the text over to be written;
// an emptied composer (a sent message) removes the draft. The text of a message being
// edited is not a draft and is never written.
class ZELKCORE_EXPORT ComposerDrafts : public QObject {
    Q_OBJECT

public:
    static constexpr int saveDelayMs = 400;

    ComposerDrafts(ChatComposer& composer, DraftFiles& files);
    ~ComposerDrafts() override;

    // Puts the stored draft of `user`'s `roomId` in the empty composer once it is read and
    // keeps its text from now on.
    void open(const QString& user, const QString& roomId);

private:
    QCoro::Task<> restore(QFuture<QString> reading);
    void noteText();
    void save();

    ChatComposer& m_composer;
    // Gone only when the app's holders end before the conversation does.
    QPointer<DraftFiles> m_files;
    QString m_user;
    QString m_roomId;
    QString m_pending;
    QTimer m_saveDelay;
};

} // namespace zelk
