/*
 * Answers text messages written to the bot in a direct room. The constructor ties consider() to
 * messageStored; consider() filters the message and starts a timer, and answer() later marks it
 * displayed and sends what replyTo() makes of its text. The message travels inside the timer's
 * closure, so several answers can be pending at once.
 */
#include "demo/DemoBot.h"

#include "Clock.h"
#include "ServerLog.h"
#include "demo/DemoSeeder.h"
#include "services/DeliveryService.h"
#include "services/MessageEvents.h"
#include "services/MessageService.h"
#include "services/RoomService.h"
#include "storage/Database.h"

#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

namespace zelk::server {

namespace {

const QString& kUserId = DemoSeeder::kBotUserId;
constexpr int kQuoteLength = 40;

// "1 слово", "3 слова", "11 слов".
QString wordCount(qsizetype count) {
    // The last two digits decide first, because 11 to 14 take the plural form whatever their last
    // digit: 21 gives "слово", 11 and 112 give "слов", 23 gives "слова".
    const qsizetype lastTwo = count % 100;
    const qsizetype last = count % 10;
    const char* word = "слов";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            word = "слово";
        else if (last >= 2 && last <= 4)
            word = "слова";
    }
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

} // namespace

DemoBot::DemoBot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services) {
    connect(&m_services.events, &MessageEvents::messageStored, this, &DemoBot::consider);
}

QString DemoBot::replyTo(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString simplified = text.simplified();
    if (simplified.isEmpty())
        return QStringLiteral("Сообщение пустое. Напишите мне что-нибудь!");
    const qsizetype words = simplified.split(spaces, Qt::SkipEmptyParts).size();
    QString quote = simplified;
    if (quote.size() > kQuoteLength) {
        // Cut at a word boundary when there is one.
        const qsizetype lastSpace = quote.lastIndexOf(QLatin1Char(' '), kQuoteLength);
        // The search runs backwards from index 40, so a space right after the 40th character keeps
        // all 40; a single long word has no space and is cut at 40.
        quote.truncate(lastSpace > 0 ? lastSpace : kQuoteLength);
        quote += QStringLiteral("…");
    }
    // The two-argument arg() fills both places in one pass, so a "%2" typed by the user stays as
    // it is.
    return QStringLiteral("Вы написали «%1» — %2. Спасибо, я всё прочитал!")
        .arg(quote, wordCount(words));
}

void DemoBot::consider(const MessageRecord& message) {
    // Skipping the bot's own messages keeps it from answering its answers.
    if (message.senderId == kUserId || message.kind != QLatin1String("text") ||
        message.roomId != RoomService::directRoomId(message.senderId, kUserId))
        return;
    // With this as context, the timer does nothing once the bot is destroyed.
    QTimer::singleShot(m_replyDelay, this, [this, message] { answer(message); });
}

void DemoBot::answer(const MessageRecord& message) {
    const std::optional<AuthUser> bot = botDevice();
    if (!bot)
        return;
    try {
        m_services.delivery.acknowledge(*bot, message.messageId, QStringLiteral("displayed"));
        m_services.messages.send(
            *bot, {{QStringLiteral("roomId"), message.roomId},
                   {QStringLiteral("messageId"),
                    QStringLiteral("zelk_ai_") + QUuid::createUuid().toString(QUuid::Id128)},
                   {QStringLiteral("ciphertext"), replyTo(message.ciphertext)},
                   {QStringLiteral("sentAt"), nowIso()},
                   {QStringLiteral("kind"), QStringLiteral("text")}});
    } catch (const std::exception& error) {
        // The message may have been deleted meanwhile; the reason holds no message content.
        qCInfo(lcServer) << "the assistant did not answer:" << error.what();
    }
}

std::optional<AuthUser> DemoBot::botDevice() const {
    const QVariant deviceId = m_services.db.scalar(
        QStringLiteral("SELECT device_id FROM devices WHERE user_id = ? ORDER BY rowid LIMIT 1"),
        {kUserId});
    if (!deviceId.isValid())
        return std::nullopt;
    return AuthUser{kUserId, deviceId.toString()};
}

} // namespace zelk::server
