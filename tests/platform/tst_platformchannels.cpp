/*
 * Checks that PlatformChannels passes a call to the handler registered under the channel's name
 * and returns that handler's result, and that a name without a handler throws.
 */
#include "platform/PlatformChannels.h"

#include <QTest>

class PlatformChannelsTest : public QObject {
    Q_OBJECT

private slots:
    void invokesTheHandlerRegisteredUnderTheChannel() {
        zelk::PlatformChannels channels;
        QStringList calls;
        channels.registerHandler("zelk/notifications",
                                 [&calls](const QString& method, const QVariantList& arguments) {
                                     // Joins the method and its first argument, so the call with 3
                                     // is logged as "setBadgeCount:3"; value(0) would give an
                                     // invalid QVariant for an empty list.
                                     calls << method + ":" + arguments.value(0).toString();
                                     return QVariant(true);
                                 });

        QCOMPARE(channels.invoke("zelk/notifications", "setBadgeCount", {3}), QVariant(true));
        QCOMPARE(calls, QStringList{"setBadgeCount:3"});
        QVERIFY(channels.hasHandler("zelk/notifications"));
        QVERIFY(!channels.hasHandler("zelk/other"));
        QVERIFY_THROWS_EXCEPTION(zelk::MissingPlatformHandler,
                                 channels.invoke("zelk/other", "setBadgeCount", {1}));
    }
};

QTEST_GUILESS_MAIN(PlatformChannelsTest)
#include "tst_platformchannels.moc"
