#pragma once

#include "zelkcore.h"

#include <QList>
#include <QString>
#include <QStringView>

// The inline markup of user-written text: **bold**, *italic*, [label](http address) and bare
// http(s) addresses. Nothing else is interpreted; markup that does not close is shown as
// written. Pure functions; parsing is linear in the text's length.
namespace zelk::markup {

// The weight and slant a run adds to the body style.
struct RunStyle {
    bool bold = false;
    bool italic = false;

    friend bool operator==(const RunStyle&, const RunStyle&) = default;
};

// One piece of the displayed paragraph: plain text, or a link when `linkTarget` is set.
struct TextRun {
    QString text;
    RunStyle style;
    QString linkTarget;

    bool isLink() const { return !linkTarget.isEmpty(); }
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A markdown link and the position just after its closing parenthesis.
struct ParsedLink {
    TextRun run;
    qsizetype next = 0;
};

// A bare address with the trailing punctuation that does not belong to it.
struct AutoUrl {
    QString url;
    QString trailing;
};

// The runs of `text` in `style`.
ZELKCORE_EXPORT QList<TextRun> parseInline(QStringView text, RunStyle style = {});

// The length of the "http://" or "https://" (any letter case) that `text` starts with, else 0.
ZELKCORE_EXPORT qsizetype schemeLength(QStringView text);
// True for an http or https address with a host.
ZELKCORE_EXPORT bool isHttpUrl(QStringView text);
// Moves trailing ".,!?;:)" of a matched address into `trailing`.
ZELKCORE_EXPORT AutoUrl trimAutoUrl(QStringView match);
// The address with a zero-width space after each "/", ".", "-", "_", "?", "&" and "=", so that
// a long address can wrap there.
ZELKCORE_EXPORT QString breakableUrl(QStringView url);
// A link run showing `shown` and targeting `target`.
ZELKCORE_EXPORT TextRun linkSpan(const QString& shown, const QString& target, RunStyle style);

} // namespace zelk::markup
