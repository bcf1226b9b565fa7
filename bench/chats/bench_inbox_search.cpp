// One keystroke of inbox search over 5 000 rooms: filter, sort and the list model's update.
// Run with `-median 9` for the median time per keystroke.
#include "core/inbox/InboxFilter.h"
#include "core/inbox/InboxListModel.h"

#include <QDateTime>
#include <QTest>

using zelk::Contact;
using zelk::InboxListModel;

namespace {
constexpr int roomCount = 5000;

QList<Contact> inbox() {
    static const QStringList names = {"Анна",   "Борис", "Мария", "Алексей",  "Ольга",
                                      "Dmitry", "Елена", "Иван",  "Светлана", "Kate"};
    static const QStringList kinds = {"direct", "direct", "group", "wall", "direct"};
    const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    QList<Contact> contacts;
    contacts.reserve(roomCount);
    for (int i = 0; i < roomCount; ++i) {
        Contact contact;
        contact.roomId = QStringLiteral("room-%1").arg(i);
        contact.kind = kinds.at(i % kinds.size());
        contact.label = names.at(i % names.size()) + QStringLiteral(" %1").arg(i);
        contact.about = QStringLiteral("О себе: люблю походы и кофе %1").arg(i % 37);
        contact.lastMessagePreview = QStringLiteral("Привет! Как дела с задачей №%1?").arg(i);
        // Scattered times so the sort has real work.
        contact.lastMessageAt =
            start.addSecs((qint64(i) * 7919) % 2'000'000).toString(Qt::ISODateWithMs);
        contacts.append(contact);
    }
    return contacts;
}
} // namespace

class InboxSearchBenchmark : public QObject {
    Q_OBJECT

private slots:
    void filterFunction() {
        const QList<Contact> contacts = inbox();
        QList<zelk::IndexedContact> indexed;
        for (const Contact& contact : contacts)
            indexed.append(zelk::IndexedContact::from(contact, zelk::InboxMode::Inbox));
        QBENCHMARK {
            const auto filter =
                zelk::InboxFilter::of(zelk::InboxMode::Inbox, zelk::InboxTab::All, "анн");
            const auto shown = zelk::filterIndexedContacts(indexed, filter);
            QVERIFY(!shown.isEmpty());
        }
    }

    // Typing a letter and taking it back, as the screen's model sees it.
    void keystrokeInListModel() {
        InboxListModel model(nullptr, nullptr, {});
        model.setContacts(inbox());
        bool longer = false;
        QBENCHMARK {
            longer = !longer;
            model.setSearchText(longer ? QStringLiteral("ан") : QStringLiteral("а"));
        }
        QVERIFY(model.count() > 0);
    }

    // A new message in one room of a 5 000-row inbox: one row moves to the top.
    void newMessageInListModel() {
        InboxListModel model(nullptr, nullptr, {});
        QList<Contact> contacts = inbox();
        model.setContacts(contacts);
        int minute = 0;
        QBENCHMARK {
            Contact& changed = contacts[(minute * 31) % roomCount];
            changed = changed.copyWith(
                {.lastMessagePreview = QStringLiteral("новое %1").arg(minute),
                 .lastMessageAt = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC)
                                      .addSecs(60 * ++minute)
                                      .toString(Qt::ISODateWithMs)});
            model.setContacts(contacts);
        }
    }
};

QTEST_GUILESS_MAIN(InboxSearchBenchmark)
#include "bench_inbox_search.moc"
