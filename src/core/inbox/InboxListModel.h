#pragma once

#include "core/inbox/InboxController.h"
#include "core/inbox/SortedRows.h"
#include "models/Contact.h"
#include "zelkcore.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The inbox for QML: the controller's rows, newest last message first (ties keep the
// controller's order). Each new state becomes the smallest model change: a changed row is
// updated or moved on its own, one new or gone room is one insertion or removal, and only a
// list that changed shape in other ways is reset.
class ZELKCORE_EXPORT InboxListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelk::InboxController* inbox READ inbox WRITE setInbox NOTIFY inboxChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RoomIdRole = Qt::UserRole + 1,
        KindRole,
        LabelRole,
        UserIdRole,
        OwnerUserIdRole,
        AboutRole,
        AvatarUrlRole,
        MembersRole,
        UnreadCountRole,
        LastMessagePreviewRole,
        LastMessageAtRole,
        LastMessageSenderIdRole,
        LastMessageDeliveryStatusRole,
        // The whole Contact value.
        ContactRole,
    };
    Q_ENUM(Role)

    // One shown row: the contact and its sort key.
    struct Row {
        Contact contact;
        // Milliseconds since the epoch of the last message.
        qint64 time = 0;
    };

    explicit InboxListModel(QObject* parent = nullptr);

    InboxController* inbox() const { return m_inbox; }
    void setInbox(InboxController* inbox);

    int count() const { return static_cast<int>(m_rows.size()); }
    Contact contactAt(int row) const { return m_rows.atRow(row).contact; }

    // Shows `contacts` (in the controller's order) as the smallest change from the rows shown.
    void setContacts(const QList<Contact>& contacts);
    // Shows `contacts` when only the row at `sourceIndex` may differ from the list shown:
    // one row updated, and moved when its time changed. False, changing nothing, when the
    // list shown has other rooms.
    bool updateContact(const QList<Contact>& contacts, qsizetype sourceIndex);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void inboxChanged();
    void countChanged();

private:
    bool hasSameRooms(const QList<Contact>& contacts) const;
    void updateInPlace(const QList<Contact>& contacts);
    void updateRow(qsizetype sourceIndex, const Contact& contact);
    void rebuild(const QList<Contact>& contacts);

    QPointer<InboxController> m_inbox;
    SortedRows<Row> m_rows;
};

} // namespace zelk

Q_DECLARE_TYPEINFO(zelk::InboxListModel::Row, Q_RELOCATABLE_TYPE);
