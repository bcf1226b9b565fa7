#include "widgets/FormattedTextBuilder.h"

using namespace Qt::StringLiterals;

namespace zelk {

namespace {

// Appends `text` with every character that rich text would read as markup escaped; line
// breaks become explicit breaks.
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

} // namespace

FormattedTextBuilder::FormattedTextBuilder(QObject* parent)
    : QObject(parent)
    , m_runs(runsOf(m_text))
    , m_richText(toRichText(m_runs, m_linkColor)) {}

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
}

void FormattedTextBuilder::setLinkColor(const QColor& color) {
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    emit linkColorChanged();
    if (!m_linkTargets.isEmpty())
        rebuild();
}

QString FormattedTextBuilder::linkTarget(const QString& href) const {
    bool isIndex = false;
    const int index = href.toInt(&isIndex);
    return isIndex && index >= 0 && index < m_linkTargets.size() ? m_linkTargets[index] : QString();
}

QString FormattedTextBuilder::toRichText(const QList<markup::TextRun>& runs,
                                         const QColor& linkColor) {
    QString html = u"<div style=\"white-space:pre-wrap;line-height:135%\">"_s;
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

void FormattedTextBuilder::rebuild() {
    m_richText = toRichText(m_runs, m_linkColor);
    emit richTextChanged();
}

} // namespace zelk
