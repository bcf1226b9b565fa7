#include "widgets/FormattedTextBuilder.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace zelk {

namespace {

// The line height of shown text, in percent of a line.
constexpr int lineSpacingPercent = 135;

// Appends `text` with every character that rich or styled text would read as markup escaped;
// line breaks become explicit breaks.
void appendEscaped(QString& html, const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<':
            html.append(u"&lt;");
            break;
        case u'>':
            html.append(u"&gt;");
            break;
        case u'&':
            html.append(u"&amp;");
            break;
        case u'"':
            html.append(u"&quot;");
            break;
        case u'\n':
            html.append(u"<br/>");
            break;
        default:
            html.append(c);
        }
    }
}

QString runStyle(const markup::TextRun& run, const QColor& linkColor) {
    QString style;
    if (run.isLink())
        style = u"color:%1;text-decoration:underline;font-weight:600;"_s.arg(linkColor.name());
    else if (run.style.bold)
        style = u"font-weight:800;"_s;
    if (run.style.italic)
        style.append(u"font-style:italic;");
    return style;
}

// White space alone shows as one space, so that the line keeps its height.
QList<markup::TextRun> runsOf(const QString& text) {
    if (text.trimmed().isEmpty())
        return {{u" "_s, {}, {}}};
    return markup::parseInline(text);
}

// Plain and styled text lay out spaces as rich text's pre-wrap does, and plain text line
// breaks too; any other white space (tabs, line breaks in styled text) is left to rich text.
bool hasOnlySpaces(QStringView shown, bool lineBreaks) {
    return std::none_of(shown.cbegin(), shown.cend(), [lineBreaks](QChar c) {
        return c.isSpace() && c != u' ' && !(lineBreaks && c == u'\n');
    });
}

// Styled text also folds runs of spaces into one and drops spaces at either end.
bool keepsItsSpacesStyled(QStringView shown) {
    return !shown.startsWith(u' ') && !shown.endsWith(u' ') && !shown.contains(u"  ");
}

} // namespace

FormattedTextBuilder::FormattedTextBuilder(QObject* parent)
    : QObject(parent)
    , m_runs(runsOf(m_text)) {
    rebuild();
}

void FormattedTextBuilder::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_runs = runsOf(text);
    m_linkTargets.clear();
    for (const markup::TextRun& run : std::as_const(m_runs)) {
        if (run.isLink())
            m_linkTargets.append(run.linkTarget);
    }
    emit textChanged();
    rebuild();
    emit shownTextChanged();
}

void FormattedTextBuilder::setFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    m_naturalWidth = -1;
    emit shownTextChanged();
}

qreal FormattedTextBuilder::naturalWidth() const {
    if (m_format != PlainText)
        return 0;
    if (m_naturalWidth < 0)
        m_naturalWidth = widestLine(m_shownText, m_font);
    return m_naturalWidth;
}

// Rich text places each line a whole 64th of a pixel (rounded down) below the one before, where a
// Text item adds up exact heights: over several lines the two part by enough to move a line by a
// pixel. A factor whose product with the line's height is that rounded height keeps them together.
qreal FormattedTextBuilder::lineHeight() const {
    const qreal line = std::ceil(QFontMetricsF(m_font).height());
    return std::floor(line * lineSpacingPercent / 100.0 * 64) / 64 / line;
}

void FormattedTextBuilder::setLinkColor(const QColor& color) {
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    emit linkColorChanged();
    if (!m_linkTargets.isEmpty()) {
        rebuild();
        emit shownTextChanged();
    }
}

QString FormattedTextBuilder::linkTarget(const QString& href) const {
    bool isIndex = false;
    const int index = href.toInt(&isIndex);
    return isIndex && index >= 0 && index < m_linkTargets.size() ? m_linkTargets[index] : QString();
}

FormattedTextBuilder::ShownFormat FormattedTextBuilder::formatOf(const QList<markup::TextRun>& runs,
                                                                 QStringView shown) {
    const bool hasLink = std::any_of(runs.cbegin(), runs.cend(),
                                     [](const markup::TextRun& run) { return run.isLink(); });
    if (hasLink)
        return RichText;
    const bool styled = std::any_of(runs.cbegin(), runs.cend(), [](const markup::TextRun& run) {
        return run.style != markup::RunStyle{};
    });
    if (!hasOnlySpaces(shown, !styled))
        return RichText;
    if (!styled)
        return PlainText;
    return keepsItsSpacesStyled(shown) ? StyledText : RichText;
}

QString FormattedTextBuilder::toRichText(const QList<markup::TextRun>& runs,
                                         const QColor& linkColor) {
    QString html =
        u"<div style=\"white-space:pre-wrap;line-height:%1%\">"_s.arg(lineSpacingPercent);
    int linkIndex = 0;
    for (const markup::TextRun& run : runs) {
        const QString style = runStyle(run, linkColor);
        if (run.isLink())
            html.append(u"<a href=\"%1\" style=\"%2\">"_s.arg(linkIndex++).arg(style));
        else if (!style.isEmpty())
            html.append(u"<span style=\"%1\">"_s.arg(style));
        appendEscaped(html, run.text);
        if (run.isLink())
            html.append(u"</a>");
        else if (!style.isEmpty())
            html.append(u"</span>");
    }
    html.append(u"</div>");
    return html;
}

QString FormattedTextBuilder::toStyledText(const QList<markup::TextRun>& runs) {
    QString styled;
    for (const markup::TextRun& run : runs) {
        if (run.style.bold)
            styled.append(u"<b>");
        if (run.style.italic)
            styled.append(u"<i>");
        appendEscaped(styled, run.text);
        if (run.style.italic)
            styled.append(u"</i>");
        if (run.style.bold)
            styled.append(u"</b>");
    }
    return styled;
}

QString FormattedTextBuilder::toPlainText(const QList<markup::TextRun>& runs) {
    QString plain;
    for (const markup::TextRun& run : runs)
        plain.append(run.text);
    return plain;
}

qreal FormattedTextBuilder::widestLine(const QString& text, const QFont& font) {
    QString laidOut = text;
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::numeric_limits<float>::max());
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

void FormattedTextBuilder::rebuild() {
    m_naturalWidth = -1;
    const QString plain = toPlainText(m_runs);
    m_format = formatOf(m_runs, plain);
    switch (m_format) {
    case PlainText:
        m_shownText = plain;
        break;
    case StyledText:
        m_shownText = toStyledText(m_runs);
        break;
    case RichText:
        m_shownText = toRichText(m_runs, m_linkColor);
        break;
    }
}

} // namespace zelk
