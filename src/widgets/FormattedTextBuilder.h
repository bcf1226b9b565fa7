#pragma once

#include "widgets/InlineMarkup.h"
#include "zelkcore.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// Turns user-written text into what FormattedMessageText shows: the text is parsed once when
// it changes, and every character of it is escaped, so a message never acts as markup. The
// text is shown in the lightest format of a Text item that draws it exactly as rich text
// would: plain text lays out several times faster than rich text, and most messages have no
// markup. Links carry their index as address; linkTarget() gives the real one back. Plain
// text is measured here: a Text item sums the widths of lines broken by hand as if they were
// one wrapped paragraph, and measured text can be given its width before it is laid out.
class ZELKCORE_EXPORT FormattedTextBuilder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY linkColorChanged)
    // The font the text is shown in, for naturalWidth.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY shownTextChanged)
    // The text to show, in `textFormat` (a value of Text.textFormat).
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
    Q_PROPERTY(int textFormat READ textFormat NOTIFY shownTextChanged)
    // The width of the widest line of plain text in `font`, unwrapped; 0 in the other formats.
    Q_PROPERTY(qreal naturalWidth READ naturalWidth NOTIFY shownTextChanged)
    // The proportional line height (Text.lineHeight) of plain and styled text in `font` that
    // spaces lines exactly as rich text does: 1.35, rounded as rich text rounds each line.
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY shownTextChanged)

public:
    // The values of Text.textFormat the builder uses.
    enum ShownFormat { PlainText = Qt::PlainText, RichText = Qt::RichText, StyledText = 4 };
    Q_ENUM(ShownFormat)

    explicit FormattedTextBuilder(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& color);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QString shownText() const { return m_shownText; }
    int textFormat() const { return m_format; }
    qreal naturalWidth() const;
    qreal lineHeight() const;

    // The address of the link shown with `href`; empty for anything else.
    Q_INVOKABLE QString linkTarget(const QString& href) const;

    // The lightest format that shows `runs`, whose text is `shown` (toPlainText), as their
    // rich text does: plain text when no run is styled, styled text when only bold and italic
    // are, rich text for links and for white space that only rich text keeps (tabs, line
    // breaks in styled text, and for styled text runs of spaces and spaces at either end).
    static ShownFormat formatOf(const QList<markup::TextRun>& runs, QStringView shown);
    // The rich text of `runs`, links drawn in `linkColor`.
    static QString toRichText(const QList<markup::TextRun>& runs, const QColor& linkColor);
    // The styled text of `runs`, which hold no link.
    static QString toStyledText(const QList<markup::TextRun>& runs);
    // The text of `runs` as shown.
    static QString toPlainText(const QList<markup::TextRun>& runs);
    // The width of the widest line of `text` in `font`, laid out as a Text item lays out
    // plain text, unwrapped.
    static qreal widestLine(const QString& text, const QFont& font);

signals:
    void textChanged();
    void linkColorChanged();
    void shownTextChanged();

private:
    void rebuild();

    QString m_text;
    QColor m_linkColor;
    QList<markup::TextRun> m_runs;
    QStringList m_linkTargets;
    ShownFormat m_format = PlainText;
    QString m_shownText;
    QFont m_font;
    // naturalWidth, measured when first asked after a change; negative until then.
    mutable qreal m_naturalWidth = -1;
};

} // namespace zelk
