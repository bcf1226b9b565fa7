// The text form of RequestFailure, which screens search for status codes and words.
#include "api/RequestFailure.h"

#include <QJsonObject>
#include <QtTest>

using namespace zelk;
using namespace Qt::StringLiterals;
using Kind = RequestFailure::Kind;

Q_DECLARE_METATYPE(RequestFailure::Kind)

class TestRequestFailure : public QObject {
    Q_OBJECT

private slots:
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
    void textForm() {
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, cause);
        QFETCH(QString, expected);
        QFETCH(bool, unstable);
        const RequestFailure failure(kind, message, std::nullopt, QJsonValue::Undefined, cause);
        QCOMPARE(failure.toString(), expected);
        QCOMPARE(QString::fromUtf8(failure.what()), expected);
        QCOMPARE(failure.isUnstableConnection(), unstable);
    }

    void errorCodeOfTheBody_data() {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("code") << QJsonValue(QJsonObject{{u"error"_s, u"user_not_found"_s}})
                              << u"user_not_found"_s;
        QTest::newRow("field errors")
            << QJsonValue(QJsonObject{{u"error"_s, QJsonObject{{u"fieldErrors"_s, QJsonObject{}}}}})
            << QString();
        QTest::newRow("text body") << QJsonValue(u"<html>"_s) << QString();
        QTest::newRow("no body") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void errorCodeOfTheBody() {
        QFETCH(QJsonValue, body);
        QFETCH(QString, code);
        const RequestFailure failure(Kind::BadResponse, u"status 400"_s, 400, body);
        QCOMPARE(failure.errorCode(), code);
    }
};

QTEST_APPLESS_MAIN(TestRequestFailure)
#include "tst_requestfailure.moc"
