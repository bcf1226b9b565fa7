#include "widgets/InlineMarkup.h"

#include "widgets/MarkupScanner.h"

#include <QUrl>

#include <optional>

namespace zelk::markup {

namespace {

constexpr QChar zeroWidthSpace(0x200B);

bool isTrailingPunctuation(QChar c) {
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u'!':
    case u'?':
    case u';':
    case u':':
    case u')':
        return true;
    default:
        return false;
    }
}

bool isBreakAfter(QChar c) {
    switch (c.unicode()) {
    case u'/':
    case u'.':
    case u'-':
    case u'_':
    case u'?':
    case u'&':
    case u'=':
        return true;
    default:
        return false;
    }
}

// One parse of one text: spans are parsed in place by their bounds, so the scanner's
// positions stay those of the whole text.
class InlineParser {
public:
    explicit InlineParser(QStringView text)
        : m_text(text)
        , m_scanner(text) {}

    QList<TextRun> parse(RunStyle style) {
        parseSpan(0, m_text.size(), style);
        return std::move(m_runs);
    }

private:
    // The spans nest at most a few levels deep: a bold span ends at the first "**", so it
    // holds no bold span, and an italic span ends at the first unpaired star.
    void parseSpan(qsizetype start, qsizetype end, RunStyle style) {
        qsizetype p = start;
        while (p < end) {
            if (const std::optional<ParsedLink> link = tryMarkdownLink(p, end, style)) {
                m_runs.append(link->run);
                p = link->next;
                continue;
            }
            const bool starAt = m_text[p] == u'*';
            const bool doubleStarAt = starAt && p + 1 < end && m_text[p + 1] == u'*';
            if (doubleStarAt) {
                const std::optional<qsizetype> close = m_scanner.doubleStar(p + 2, end);
                if (close && *close > p + 2) {
                    parseSpan(p + 2, *close, {.bold = true, .italic = style.italic});
                    p = *close + 2;
                    continue;
                }
            } else if (starAt) {
                const std::optional<qsizetype> close = m_scanner.italicClose(p + 1, end);
                if (close && *close > p + 1) {
                    parseSpan(p + 1, *close, {.bold = style.bold, .italic = true});
                    p = *close + 1;
                    continue;
                }
            }
            if (const qsizetype length = m_scanner.addressLengthAt(p, end); length > 0) {
                appendAddress(m_text.sliced(p, length), style);
                p += length;
                continue;
            }
            // Always takes the character at p, so an unmatched "[", "*" or "**" shows as
            // written and the loop advances.
            const qsizetype next = m_scanner.nextTokenStart(p + 1, end);
            appendPlain(m_text.sliced(p, next - p), style);
            p = next;
        }
    }

    std::optional<ParsedLink> tryMarkdownLink(qsizetype p, qsizetype end, RunStyle style) {
        if (m_text[p] != u'[')
            return std::nullopt;
        const std::optional<qsizetype> labelEnd = m_scanner.closingBracket(p + 1, end);
        if (!labelEnd || *labelEnd <= p + 1 || *labelEnd + 1 >= end ||
            m_text[*labelEnd + 1] != u'(')
            return std::nullopt;
        const qsizetype targetStart = *labelEnd + 2;
        const std::optional<qsizetype> targetEnd = m_scanner.closingParenthesis(targetStart, end);
        if (!targetEnd || *targetEnd <= targetStart || !hasVisibleCharacter(p + 1, *labelEnd) ||
            !m_scanner.isLinkTarget(targetStart, *targetEnd))
            return std::nullopt;
        const QString label = m_text.sliced(p + 1, *labelEnd - p - 1).trimmed().toString();
        const QString target =
            m_text.sliced(targetStart, *targetEnd - targetStart).trimmed().toString();
        return ParsedLink{linkSpan(label, target, style), *targetEnd + 1};
    }

    // Stops at the first character that is not white space, so the labels that several "["
    // before one "]" try are scanned once in all.
    bool hasVisibleCharacter(qsizetype start, qsizetype end) const {
        for (qsizetype at = start; at < end; ++at) {
            if (!MarkupScanner::isSpace(m_text[at]))
                return true;
        }
        return false;
    }

    void appendAddress(QStringView match, RunStyle style) {
        const AutoUrl address = trimAutoUrl(match);
        m_runs.append(linkSpan(breakableUrl(address.url), address.url, style));
        if (!address.trailing.isEmpty())
            appendPlain(address.trailing, style);
    }

    // Neighbouring plain pieces in one style make one run.
    void appendPlain(QStringView text, RunStyle style) {
        if (!m_runs.isEmpty() && !m_runs.last().isLink() && m_runs.last().style == style)
            m_runs.last().text.append(text);
        else
            m_runs.append(TextRun{text.toString(), style, {}});
    }

    QStringView m_text;
    MarkupScanner m_scanner;
    QList<TextRun> m_runs;
};

} // namespace

QList<TextRun> parseInline(QStringView text, RunStyle style) {
    return InlineParser(text).parse(style);
}

qsizetype schemeLength(QStringView text) {
    // Compared by hand: this runs at every position a parse passes.
    static constexpr char16_t http[] = u"http";
    if (text.size() < 8)
        return 0;
    for (int i = 0; i < 4; ++i) {
        if ((text[i].unicode() | 0x20) != http[i])
            return 0;
    }
    const qsizetype secure = (text[4].unicode() | 0x20) == u's' ? 1 : 0;
    return text.sliced(4 + secure, 3) == u"://" ? 7 + secure : 0;
}

bool isHttpUrl(QStringView text) {
    // Anything else fails the scheme test: no need to parse it.
    if (schemeLength(text) == 0)
        return false;
    const QUrl url(text.toString(), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

AutoUrl trimAutoUrl(QStringView match) {
    qsizetype end = match.size();
    while (end > 0 && isTrailingPunctuation(match[end - 1]))
        --end;
    return {match.first(end).toString(), match.sliced(end).toString()};
}

QString breakableUrl(QStringView url) {
    QString shown;
    shown.reserve(url.size() * 3 / 2);
    for (const QChar c : url) {
        shown.append(c);
        if (isBreakAfter(c))
            shown.append(zeroWidthSpace);
    }
    return shown;
}

TextRun linkSpan(const QString& shown, const QString& target, RunStyle style) {
    return TextRun{shown, style, target};
}

} // namespace zelk::markup
