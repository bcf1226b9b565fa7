/*
 * Runs the same sequence of text, picture and text again on the system clipboard and on the
 * in-memory one. Each data row carries a factory, so a clipboard is created only when its row
 * runs.
 */
#include "platform/InMemoryClipboard.h"
#include "platform/SystemClipboard.h"

#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>

using ClipboardFactory = std::function<std::unique_ptr<zelk::Clipboard>()>;
// Lets the factory type be stored in a test data column.
Q_DECLARE_METATYPE(ClipboardFactory)

namespace {
QImage picture() {
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(QColor(0xDE, 0x86, 0x44));
    // The blue corner makes the picture asymmetric, so a flipped or shifted copy would not compare
    // equal.
    QPainter(&image).fillRect(0, 0, 8, 8, Qt::blue);
    return image;
}

// A clipboard may hand the picture back in another pixel format, so both are converted before
// comparing.
bool samePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}
} // namespace

// One contract for the system clipboard and its in-memory stand-in, so that tests on the
// stand-in mean what they say: text and pictures come back as put, and each replaces the other.
class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void keepsOneItem_data() {
        QTest::addColumn<ClipboardFactory>("make");
        QTest::newRow("system") << ClipboardFactory(
            [] { return std::make_unique<zelk::SystemClipboard>(); });
        QTest::newRow("in memory")
            << ClipboardFactory([] { return std::make_unique<zelk::InMemoryClipboard>(); });
    }

    void keepsOneItem() {
        QFETCH(ClipboardFactory, make);
        const std::unique_ptr<zelk::Clipboard> clipboard = make();
        // Cyrillic, a percent escape and an emoji must all come back unchanged.
        const QString link = QStringLiteral("https://zelk.example/?joinGroup=группа%201 🎉");

        clipboard->setText(link);
        QCOMPARE(clipboard->text(), link);
        QVERIFY(clipboard->image().isNull());

        clipboard->setImage(picture());
        QVERIFY(samePixels(clipboard->image(), picture()));
        QCOMPARE(clipboard->text(), QString());

        clipboard->setText(QStringLiteral("Скопировать"));
        QCOMPARE(clipboard->text(), QStringLiteral("Скопировать"));
        QVERIFY(clipboard->image().isNull());
    }
};

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"
