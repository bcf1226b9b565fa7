/*
 * Table-driven checks of notificationPreview, notificationsSubtitle and isDarkSetting, the last
 * together with the palette sheetColors picks. Qt Test runs each slot once for every row its _data
 * twin adds, so the column names in addColumn, QFETCH and QTEST have to agree. The rows share no
 * state, and the guiless main starts no GUI application.
 */
#include "features/chats/NotificationSheetText.h"
#include "features/chats/SheetPalette.h"
#include "theme/ZelkTheme.h"

#include <QJsonDocument>
#include <QTest>

using namespace zelk;
using namespace Qt::Literals::StringLiterals;

// What a notification card and the sheet's heading say, and when the sheet is dark.
class NotificationSheetTextTest : public QObject {
    Q_OBJECT

private slots:
    void preview_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("preview");
        QTest::newRow("wall post") << "wall_post"
                                   << R"({"preview":"  Вышли на вершину! "})"
                                   << "Новая запись на стене: Вышли на вершину!";
        // The preview is trimmed before it is tested for emptiness, so two spaces leave the bare
        // heading with no colon after it.
        QTest::newRow("blank preview") << "wall_post"
                                       << R"({"preview":"  "})"
                                       << "Новая запись на стене";
        QTest::newRow("no preview") << "wall_post"
                                    << R"({})"
                                    << "Новая запись на стене";
        QTest::newRow("null preview") << "wall_post"
                                      << R"({"preview":null})"
                                      << "Новая запись на стене";
        // QJsonValue::toString() gives an empty string for a number, so the value has to be
        // converted another way for 42 to show.
        QTest::newRow("number preview") << "wall_post"
                                        << R"({"preview":42})"
                                        << "Новая запись на стене: 42";
        // A type other than wall_post gets the general heading, and its preview text is left out.
        QTest::newRow("other type") << "follow"
                                    << R"({"preview":"текст"})"
                                    << "Новое уведомление";
        QTest::newRow("no type") << ""
                                 << R"({})"
                                 << "Новое уведомление";
    }
    void preview() {
        QFETCH(QString, type);
        QFETCH(QString, payload);
        AppNotification notification;
        notification.type = type;
        // fromJson gives a null document for malformed text and object() is then empty, so a typo
        // in a row's payload would act like the row without a preview.
        notification.payload = QJsonDocument::fromJson(payload.toUtf8()).object();
        QTEST(notificationPreview(notification), "preview");
    }

    void subtitle_data() {
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("none") << 0 << "Новых уведомлений нет";
        QTest::newRow("negative") << -1 << "Новых уведомлений нет";
        // The word does not change with the number: 1 and 120 take the same form.
        QTest::newRow("one") << 1 << "1 новых";
        QTest::newRow("many") << 120 << "120 новых";
    }
    void subtitle() {
        QFETCH(int, unread);
        QTEST(notificationsSubtitle(unread), "subtitle");
    }

    void darkSetting_data() {
        QTest::addColumn<bool>("darkTheme");
        QTest::addColumn<QColor>("pageBackground");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light theme") << false << QColor(0xFFFFFAF5) << false;
        QTest::newRow("dark theme") << true << QColor(0xFF121009) << true;
        // Either condition is enough: the dark theme wins over a white page, and a page of low
        // luminance wins over the light theme.
        QTest::newRow("dark theme, light page") << true << QColor(Qt::white) << true;
        QTest::newRow("light theme, dark page") << false << QColor(0xFF121009) << true;
        // Luminance 0.2 lies between sRGB greys 123 (0.198) and 124 (0.202).
        QTest::newRow("just below 0.2") << false << QColor(123, 123, 123) << true;
        QTest::newRow("just above 0.2") << false << QColor(124, 124, 124) << false;
    }
    void darkSetting() {
        QFETCH(bool, darkTheme);
        QFETCH(QColor, pageBackground);
        QFETCH(bool, dark);
        QCOMPARE(isDarkSetting(darkTheme, pageBackground), dark);
        // The palette must reach the same answer from the same two arguments; comparing one colour
        // per variant shows which was chosen.
        QCOMPARE(sheetColors(darkTheme, pageBackground).sheetBackground,
                 dark ? QColor(0xFF1E1912) : QColor(0xFFFFFCF8));
    }
};

QTEST_GUILESS_MAIN(NotificationSheetTextTest)
#include "tst_notificationsheettext.moc"
