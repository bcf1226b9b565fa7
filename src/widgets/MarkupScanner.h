#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace zelk::markup {

// Finds the markup tokens of one text for the parser. Every search a parse makes moves
// forward through the text (an inner span is parsed before the text after it), so each kind
// of search keeps a cursor and never scans the same characters twice: the whole parse stays
// linear however many unmatched "[", "*" or addresses the text holds.
//
// Positions are absolute in the text; `end` bounds the span being parsed, whose own tokens
// must lie inside it.
class MarkupScanner {
public:
    explicit MarkupScanner(QStringView text);

    QStringView text() const { return m_text; }

    // The first "]" at or after `from`, the first ")" at or after `from`.
    std::optional<qsizetype> closingBracket(qsizetype from, qsizetype end);
    std::optional<qsizetype> closingParenthesis(qsizetype from, qsizetype end);
    // The first "**" at or after `from`.
    std::optional<qsizetype> doubleStar(qsizetype from, qsizetype end);
    // The star closing an italic span whose text starts at `from` (not a star): the first
    // star not taken by a "**" pair. A span's end never falls inside an even run of stars
    // (a bold span ends before its "**", an italic one at the last star of an odd run), so
    // the first odd run decides.
    std::optional<qsizetype> italicClose(qsizetype from, qsizetype end);
    // Where the next "[", "*" or address starts at or after `from`; `end` when none does.
    qsizetype nextTokenStart(qsizetype from, qsizetype end);
    // The length of the address starting exactly at `at`, 0 when none does.
    qsizetype addressLengthAt(qsizetype at, qsizetype end) const;
    // Whether the target between `from` and `end` is a link address; remembers the last
    // answer, since every "[" before one "](" asks about the same target.
    bool isLinkTarget(qsizetype from, qsizetype end);

    static bool isSpace(QChar c) { return c.isSpace(); }

private:
    // A forward search: `found` is the first hit at or after `from` (the text's length when
    // there is none) and answers every later query up to it.
    struct Cursor {
        qsizetype from = -1;
        qsizetype found = -1;
    };
    template <typename Hit> qsizetype search(Cursor& cursor, qsizetype from, Hit hit);

    bool isStar(qsizetype at) const { return at < m_text.size() && m_text[at] == u'*'; }
    qsizetype schemeLengthAt(qsizetype at) const;

    QStringView m_text;
    Cursor m_bracket;
    Cursor m_parenthesis;
    Cursor m_doubleStar;
    Cursor m_oddStarRun;
    qsizetype m_oddStarRunEnd = 0;
    Cursor m_token;
    Cursor m_address;
    qsizetype m_checkedTargetFrom = -1;
    qsizetype m_checkedTargetEnd = -1;
    bool m_checkedTargetIsLink = false;
};

} // namespace zelk::markup
