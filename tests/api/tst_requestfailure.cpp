// The text form of RequestFailure, which screens search for status codes and words.
#include "api/ExchangeFailures.h"
#include "api/RequestFailure.h"

#include <QJsonObject>
#include <QtTest>

using namespace zelk;
using namespace Qt::StringLiterals;
using Kind = RequestFailure::Kind;

// Qt Test keeps column values as QVariants, so the enum must be known to the meta-type system
// before addColumn<Kind>() is used. The macro belongs at global scope, outside any namespace.
Q_DECLARE_METATYPE(RequestFailure::Kind)

class TestRequestFailure : public QObject {
    Q_OBJECT

private slots:
    // The expected form is the type name, the kind in brackets, a colon and the message. A cause
    // adds a second line that starts with "Error: "; a row without one must end after the message.
    // The last column is true for the three timeouts and the connection error, and false for the
    // other kinds.
    void textForm_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("unstable");
        QTest::newRow("connection timeout") << Kind::ConnectionTimeout << u"m"_s << QString()
                                            << u"RequestFailure [connection timeout]: m"_s << true;
        QTest::newRow("send timeout") << Kind::SendTimeout << u"m"_s << QString()
                                      << u"RequestFailure [send timeout]: m"_s << true;
        QTest::newRow("receive timeout") << Kind::ReceiveTimeout << u"m"_s << QString()
                                         << u"RequestFailure [receive timeout]: m"_s << true;
        QTest::newRow("bad certificate")
            << Kind::BadCertificate << u"m"_s << u"SSL handshake failed"_s
            << u"RequestFailure [bad certificate]: m\nError: SSL handshake failed"_s << false;
        QTest::newRow("bad response")
            << Kind::BadResponse << u"The server answered with status code 413"_s << QString()
            << u"RequestFailure [bad response]: The server answered with status code 413"_s
            << false;
        QTest::newRow("cancelled") << Kind::Cancelled << u"m"_s << QString()
                                   << u"RequestFailure [request cancelled]: m"_s << false;
        QTest::newRow("connection error with cause")
            << Kind::ConnectionError << u"m"_s << u"Socket error: Connection refused"_s
            << u"RequestFailure [connection error]: m\nError: Socket error: Connection refused"_s
            << true;
        QTest::newRow("unknown") << Kind::Unknown << u"m"_s << QString()
                                 << u"RequestFailure [unknown]: m"_s << false;
    }
    // Status and body are left unset, so the text can only come from kind, message and cause. Even
    // the bad response row has its 413 from the message.
    void textForm() {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, cause);
        QFETCH(QString, expected);
        QFETCH(bool, unstable);
        const RequestFailure failure(kind, message, std::nullopt, QJsonValue::Undefined, cause);
        QCOMPARE(failure.toString(), expected);
        // what() returns bytes, so they are decoded as UTF-8 before the comparison. It must give
        // the same text as toString(), because code that catches std::exception sees only this
        // one.
        QCOMPARE(QString::fromUtf8(failure.what()), expected);
        QCOMPARE(failure.isUnstableConnection(), unstable);
    }

    // The message is the Russian line a form may show alone; the text form keeps the kind's
    // English name and the network layer's words for the screens that search it.
    void transportMessages_data() {
        // The message column is compared whole, while textForm is only a fragment that must occur
        // in the full text. Rows can therefore name just the part they are about.
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("textForm");
        using E = QNetworkReply;
        // Spelled out in full to show how the parts join: the kind, the Russian message, and the
        // cause with "Socket error: " put before it.
        QTest::newRow("refused") << E::ConnectionRefusedError << Kind::ConnectionError
                                 << u"Не удалось подключиться к серверу"_s
                                 << u"RequestFailure [connection error]: Не удалось подключиться к "
                                    u"серверу\nError: Socket error: cause"_s;
        QTest::newRow("no such host") << E::HostNotFoundError << Kind::ConnectionError
                                      << u"Сервер не найден"_s << u"Socket error: cause"_s;
        QTest::newRow("closed by the server")
            << E::RemoteHostClosedError << Kind::ConnectionError
            << u"Соединение с сервером прервано"_s << u"[connection error]"_s;
        QTest::newRow("network down") << E::TemporaryNetworkFailureError << Kind::ConnectionError
                                      << u"Нет подключения к сети"_s << u"connection"_s;
        QTest::newRow("proxy") << E::ProxyConnectionRefusedError << Kind::ConnectionError
                               << u"Не удалось подключиться через прокси-сервер"_s
                               << u"Socket error: cause"_s;
        // Qt's general timeout error counts as a receive timeout, not as a failure to connect.
        QTest::newRow("transfer timeout")
            << E::TimeoutError << Kind::ReceiveTimeout << u"Сервер перестал отвечать"_s
            << u"[receive timeout]"_s;
        QTest::newRow("bad certificate")
            << E::SslHandshakeFailedError << Kind::BadCertificate
            << u"Сертификат сервера не принят"_s << u"[bad certificate]: Сертификат"_s;
        QTest::newRow("cancelled") << E::OperationCanceledError << Kind::Cancelled
                                   << u"Запрос отменён"_s << u"[request cancelled]"_s;
        // Errors outside the known groups become Unknown. The fragment begins with the line break,
        // so it would not match if "Socket error: " stood before the cause as it does for
        // connection errors.
        QTest::newRow("anything else") << E::ProtocolFailure << Kind::Unknown
                                       << u"Запрос не выполнен"_s << u"\nError: cause"_s;
    }
    // The same cause is passed for all rows, so differences in the text come from the error code
    // alone.
    void transportMessages() {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, textForm);
        const RequestFailure failure = transportFailure(error, u"cause"_s);
        QCOMPARE(failure.kind(), kind);
        QCOMPARE(failure.message(), message);
        // Prints the actual text on a mismatch, which a plain QVERIFY would not show.
        QVERIFY2(failure.toString().contains(textForm), qPrintable(failure.toString()));
        // A transport failure has no HTTP answer behind it, so the status must be absent and not
        // 0.
        QCOMPARE(failure.statusCode(), std::nullopt);
    }

    // The unit in the message follows the duration: 35 s is written in seconds, while 150 ms, less
    // than one second, is written in milliseconds.
    void timeoutAndStatusMessages() {
        using namespace std::chrono_literals;
        const RequestFailure connect = timeoutFailure(Kind::ConnectionTimeout, 35s);
        QCOMPARE(connect.message(), u"Не удалось подключиться к серверу за 35 с"_s);
        QVERIFY(connect.toString().contains(u"connection timeout"_s));
        const RequestFailure receive = timeoutFailure(Kind::ReceiveTimeout, 150ms);
        QCOMPARE(receive.message(), u"Сервер не ответил за 150 мс"_s);
        QVERIFY(receive.toString().contains(u"receive timeout"_s));
        // The status goes into the message and the status field, and the text body is kept as a
        // JSON string.
        const RequestFailure status = badResponseFailure(503, u"down"_s);
        QCOMPARE(status.message(), u"Сервер ответил кодом 503"_s);
        QCOMPARE(status.statusCode(), std::optional<int>(503));
        QCOMPARE(status.responseBody(), QJsonValue(u"down"_s));
        QVERIFY(status.toString().startsWith(u"RequestFailure [bad response]: "_s));
    }

    // Only a string under "error" counts as a code. An object there, a body of plain text and an
    // absent body must all give an empty code instead of failing.
    void errorCodeOfTheBody_data() {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("code") << QJsonValue(QJsonObject{{u"error"_s, u"user_not_found"_s}})
                              << u"user_not_found"_s;
        // Here "error" exists but holds details per field, so there is no single code to return.
        QTest::newRow("field errors")
            << QJsonValue(QJsonObject{{u"error"_s, QJsonObject{{u"fieldErrors"_s, QJsonObject{}}}}})
            << QString();
        QTest::newRow("text body") << QJsonValue(u"<html>"_s) << QString();
        QTest::newRow("no body") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void errorCodeOfTheBody() {
        QFETCH(QJsonValue, body);
        QFETCH(QString, code);
        // The kind and the status stay the same for all rows, so the result depends on the body
        // alone.
        const RequestFailure failure(Kind::BadResponse, u"status 400"_s, 400, body);
        QCOMPARE(failure.errorCode(), code);
    }
};

// Runs without any application object, because these tests only build and compare values and wait
// for no events.
QTEST_APPLESS_MAIN(TestRequestFailure)
#include "tst_requestfailure.moc"
