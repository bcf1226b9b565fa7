// Reading one history page of 100 messages, each with a reply, a forward and reactions,
// from its JSON bytes into ChatMessage values, against parsing the same bytes alone.
#include "models/ChatMessage.h"
#include "models/JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace zelk;
using namespace Qt::StringLiterals;

namespace {

// Even `i` makes a message from bob, odd from alice. `edited_at` holds a time where `i % 5` is 0
// (0, 5, up to 95), so 20 messages carry one and the other 80 an explicit null. The null keys stay
// in the JSON, so the mapping meets them as well.
QByteArray historyPage() {
    QJsonArray messages;
    for (int i = 0; i < 100; ++i) {
        const QString n = QString::number(i);
        messages.append(QJsonObject{
            {u"message_id"_s, u"zelkdesktop1714557600000000_"_s + n},
            {u"sender_id"_s, i % 2 ? u"alice"_s : u"bob"_s},
            {u"sender_device_id"_s, u"device-0123456789abcdef"_s},
            {u"sender_display_name"_s, i % 2 ? u"Алиса"_s : u"Боб"_s},
            {u"sender_avatar_url"_s, u"/media/avatar/"_s + n + u".png"_s},
            {u"ciphertext"_s, u"Сообщение номер "_s + n + u" с **форматированием** и ссылкой"_s},
            {u"sent_at"_s, u"2024-05-01T10:00:00.000Z"_s},
            {u"kind"_s, u"text"_s},
            {u"delivery_status"_s, u"displayed"_s},
            {u"edited_at"_s, i % 5 ? QJsonValue() : QJsonValue(u"2024-05-01T10:05:00.000Z"_s)},
            {u"topic_id"_s, QJsonValue()},
            {u"reply_to_message_id"_s, u"zelkdesktop1714557500000000_"_s + n},
            {u"reply_to_sender_id"_s, u"bob"_s},
            {u"reply_to_kind"_s, u"text"_s},
            {u"reply_to_ciphertext"_s, u"Цитата из предыдущего сообщения"_s},
            {u"reply_to_sent_at"_s, u"2024-05-01T09:59:00.000Z"_s},
            {u"forward_of_message_id"_s, u"zelkdesktop1714557400000000_"_s + n},
            {u"forward_of_sender_id"_s, u"carol"_s},
            {u"forward_of_kind"_s, u"text"_s},
            {u"forward_of_ciphertext"_s, u"Пересланный текст"_s},
            {u"forward_of_sent_at"_s, u"2024-05-01T09:58:00.000Z"_s},
            {u"reactions"_s,
             QJsonArray{
                 QJsonObject{{u"emoji"_s, u"👍"_s}, {u"count"_s, 3}, {u"reacted_by_me"_s, true}},
                 QJsonObject{{u"emoji"_s, u"🔥"_s}, {u"count"_s, 1}, {u"reacted_by_me"_s, false}}}},
        });
    }
    // Compact output leaves out indentation and line breaks, which would otherwise add to the
    // bytes each parse goes through.
    return QJsonDocument(QJsonObject{{u"messages"_s, messages}}).toJson(QJsonDocument::Compact);
}

// The same steps as MessagesApi::fetchMessages after the response arrived.
QList<ChatMessage> readPage(const QJsonObject& answer) {
    // The messages carry no room id of their own, so the mapping hands the same one to each.
    return json::objects(json::array(answer, u"messages"_s), [](const QJsonObject& item) {
        return ChatMessage::fromJson(item, u"direct_alice__bob"_s);
    });
}

} // namespace

class BenchHistoryPage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the benchmarks and skips them if it fails, so they can count on
    // `m_bytes` holding a page that maps to 100 messages.
    void initTestCase() {
        m_bytes = historyPage();
        qInfo("page: %lld bytes", qlonglong(m_bytes.size()));
        QCOMPARE(readPage(QJsonDocument::fromJson(m_bytes).object()).size(), 100);
    }

    // `fromJson` gives a null document on malformed input, so the check keeps a failed parse from
    // passing for a fast one.
    void parseOnly() {
        QBENCHMARK {
            const QJsonDocument document = QJsonDocument::fromJson(m_bytes);
            QVERIFY(document.isObject());
        }
    }

    // The page is parsed once, outside the timed block, so the mapping is measured without the
    // parse.
    void mappingOnly() {
        const QJsonObject answer = QJsonDocument::fromJson(m_bytes).object();
        QBENCHMARK {
            QCOMPARE(readPage(answer).size(), 100);
        }
    }

    // Starts from the bytes in every iteration, so its time can be set against the two benchmarks
    // above.
    void parseAndMap() {
        QBENCHMARK {
            QCOMPARE(readPage(QJsonDocument::fromJson(m_bytes).object()).size(), 100);
        }
    }

private:
    QByteArray m_bytes;
};

QTEST_GUILESS_MAIN(BenchHistoryPage)
#include "bench_history_page.moc"
