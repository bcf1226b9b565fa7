#pragma once

#include "models/ChatMessage.h"
#include "zelkcore.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

namespace zelk {

// The messages of a conversation (or a wall) for a bottom-to-top list: row 0 is the newest
// message, so a live message inserts at row 0 and an older page appends at the far end while
// the rows the user reads stay where they are. Every change is the smallest model change: one
// row inserted or changed for a live message, an acknowledgement, an edit, a deletion or a
// reaction; one block for an older page; a reset only for a full load. No message id is shown
// twice.
class ZELKCORE_EXPORT ChatMessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation or a wall")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        MessageIdRole = Qt::UserRole + 1, // the message's unique id
        SenderIdRole,                     // user id of the author
        SenderDisplayNameRole,            // author's name when the service gave one, else ""
        SenderAvatarUrlRole,              // author's avatar link (may be relative), else ""
        CiphertextRole,                   // the text, or the attachments payload of media
        SentAtRole,                       // send time, ISO 8601
        KindRole,                         // "text", "file", "audio", "video_note", "forward"…
        DeliveryStatusRole,               // "sent", "received" or "displayed"
        EditedAtRole,                     // time of the last edit, "" when never edited
        TopicIdRole,                      // group topic, "" for none
        ReplyToRole,                      // the quoted MessageReference (empty id: none)
        ForwardOfRole,                    // the forwarded MessageReference (empty id: none)
        ReactionsRole,                    // list of MessageReaction
        IsPendingRole,                    // a send is in progress
        HasSendErrorRole,                 // the last send failed
        IsDeletedRole,                    // kind "deleted"
        IsEditedRole,                     // edited at least once
        AttachmentsRole,                  // list of MessageAttachment of a media message
        MessageRole,                      // the whole ChatMessage value
        DayDividerRole,                   // the day above the first message of a day, else ""
    };
    Q_ENUM(Role)

    using Change = std::function<ChatMessage(const ChatMessage&)>;

    explicit ChatMessageListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_messages.size()); }
    // Oldest first.
    const QList<ChatMessage>& messages() const { return m_messages; }
    // The message with this id, or nullptr; valid until the next change.
    const ChatMessage* find(const QString& messageId) const;
    ChatMessage messageAtRow(int row) const;

    // A full load: the list becomes `messages`, one per id (a later copy wins), ordered by
    // send time; the model resets.
    void setMessages(QList<ChatMessage> messages);
    // Replaces the message with the same id where it is, or inserts it by its send time.
    void upsertMessage(const ChatMessage& message);
    // An older page: its messages not loaded yet go before the loaded ones by send time (the
    // loaded copy wins). Returns how many were added.
    qsizetype mergeOlderPage(const QList<ChatMessage>& page);
    // Replaces only the message with this id by `change` of it; false when none has it.
    bool updateMessage(const QString& messageId, const Change& change);
    // Takes out the message with this id (one row removed); false when none has it.
    bool removeMessage(const QString& messageId);

signals:
    void countChanged();

private:
    qsizetype indexOf(const QString& messageId) const;
    int rowOf(qsizetype index) const { return static_cast<int>(m_messages.size() - 1 - index); }
    // Where a message of this send time goes among the loaded ones: after equal times.
    qsizetype insertionIndex(const QString& sentAt) const;
    void insertAt(qsizetype index, const ChatMessage& message);
    void prependBlock(const QList<ChatMessage>& olderFirst);
    void reindex();
    // The day divider above the message at `index`, from its send time and the one before;
    // "" past either end.
    QString dayDividerAt(qsizetype index) const;
    // The message now at `index` has another message just before it: its row is told when its
    // divider is no longer `before`.
    void dividerMayChange(qsizetype index, const QString& before);

    QList<ChatMessage> m_messages;
    // Position of each id, as index − m_shift, so that a block put in front only moves the
    // shift instead of every key.
    QHash<QString, qsizetype> m_keys;
    qsizetype m_shift = 0;
};

} // namespace zelk
