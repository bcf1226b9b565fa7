#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace zelk::bench {

// An ISO time `minute` minutes after the start of 2026, in UTC.
QString timeAt(int minute);

// The body of a contact list of `roomCount` direct rooms of alice's, oldest first: text
// previews, every tenth an attachments payload as the service sends it.
QByteArray contactListBody(int roomCount);

// Answers every HTTP request on loopback with the same JSON body.
class FixedJsonService : public QTcpServer {
public:
    explicit FixedJsonService(const QByteArray& body);
    QUrl baseUrl() const;

private:
    QByteArray m_response;
};

} // namespace zelk::bench
