#include "widgets/MarkupScanner.h"

#include "widgets/InlineMarkup.h"

namespace zelk::markup {

MarkupScanner::MarkupScanner(QStringView text)
    : m_text(text) {}

template <typename Hit> qsizetype MarkupScanner::search(Cursor& cursor, qsizetype from, Hit hit) {
    // A query before the cursor's start scans afresh: always right, linear when the parse
    // moves forward, which it does.
    if (from >= cursor.from && from <= cursor.found)
        return cursor.found;
    cursor.from = from;
    qsizetype at = from;
    while (at < m_text.size() && !hit(at))
        ++at;
    cursor.found = at;
    return at;
}

std::optional<qsizetype> MarkupScanner::closingBracket(qsizetype from, qsizetype end) {
    const qsizetype at = search(m_bracket, from, [this](qsizetype i) { return m_text[i] == u']'; });
    return at < end ? std::optional(at) : std::nullopt;
}

std::optional<qsizetype> MarkupScanner::closingParenthesis(qsizetype from, qsizetype end) {
    const qsizetype at =
        search(m_parenthesis, from, [this](qsizetype i) { return m_text[i] == u')'; });
    return at < end ? std::optional(at) : std::nullopt;
}

std::optional<qsizetype> MarkupScanner::doubleStar(qsizetype from, qsizetype end) {
    const qsizetype at =
        search(m_doubleStar, from, [this](qsizetype i) { return isStar(i) && isStar(i + 1); });
    return at + 2 <= end ? std::optional(at) : std::nullopt;
}

std::optional<qsizetype> MarkupScanner::italicClose(qsizetype from, qsizetype end) {
    if (from >= end)
        return std::nullopt;
    // From a position that is not a star, "**" pairs are skipped run by run: a run of an
    // even number of stars is skipped whole, and the last star of the first odd run closes.
    const qsizetype runStart = search(m_oddStarRun, from, [this](qsizetype i) {
        if (!isStar(i) || (i > 0 && isStar(i - 1)))
            return false;
        qsizetype runEnd = i;
        while (isStar(runEnd))
            ++runEnd;
        m_oddStarRunEnd = runEnd;
        return (runEnd - i) % 2 == 1;
    });
    if (runStart < end) {
        if (m_oddStarRunEnd <= end)
            return m_oddStarRunEnd - 1;
        // The span's end cuts the run: what is left of it counts.
        return (end - runStart) % 2 == 1 ? std::optional(end - 1) : std::nullopt;
    }
    return std::nullopt;
}

qsizetype MarkupScanner::nextTokenStart(qsizetype from, qsizetype end) {
    const qsizetype token = std::min(end, search(m_token, from, [this](qsizetype i) {
                                         return m_text[i] == u'[' || m_text[i] == u'*';
                                     }));
    const qsizetype address = search(m_address, from, [this](qsizetype i) {
        const qsizetype scheme = schemeLengthAt(i);
        return scheme > 0 && i + scheme < m_text.size() && !isSpace(m_text[i + scheme]);
    });
    // The first address that needs more than the span holds leaves none that fits later.
    if (address <= token && address + schemeLengthAt(address) < end)
        return address;
    return token;
}

qsizetype MarkupScanner::addressLengthAt(qsizetype at, qsizetype end) const {
    const qsizetype scheme = schemeLengthAt(at);
    if (scheme == 0)
        return 0;
    qsizetype stop = at + scheme;
    while (stop < end && !isSpace(m_text[stop]))
        ++stop;
    return stop > at + scheme ? stop - at : 0;
}

bool MarkupScanner::isLinkTarget(qsizetype from, qsizetype end) {
    if (from != m_checkedTargetFrom || end != m_checkedTargetEnd) {
        m_checkedTargetFrom = from;
        m_checkedTargetEnd = end;
        m_checkedTargetIsLink = isHttpUrl(m_text.sliced(from, end - from).trimmed());
    }
    return m_checkedTargetIsLink;
}

qsizetype MarkupScanner::schemeLengthAt(qsizetype at) const {
    return markup::schemeLength(m_text.sliced(at));
}

} // namespace zelk::markup
