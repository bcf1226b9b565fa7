/*
 * Checks media type texts against the HTTP grammar and recognises JSON ones by type and subtype
 * alone.
 */
#include "api/MediaType.h"

#include <QRegularExpression>

namespace zelk {

using namespace Qt::StringLiterals;

bool MediaType::isValid(const QString& text) {
    // RFC 9110: token "/" token *( OWS ";" OWS token "=" ( token / quoted-string ) )
    static const QRegularExpression pattern(
        uR"(^[!#$%&'*+.^_`|~0-9A-Za-z-]+/[!#$%&'*+.^_`|~0-9A-Za-z-]+)"
        uR"((?:[ \t]*;[ \t]*[!#$%&'*+.^_`|~0-9A-Za-z-]+=)"
        uR"((?:[!#$%&'*+.^_`|~0-9A-Za-z-]+|"(?:[^"\\\x00-\x1f\x7f]|\\[\x20-\x7e])*"))*[ \t]*$)"_s);
    return pattern.match(text).hasMatch();
}

bool MediaType::isJson(const QString& text) {
    // Parameters are cut off and case is folded first, so "Application/JSON; charset=utf-8" is
    // compared as "application/json".
    const QString essence = text.section(u';', 0, 0).trimmed().toLower();
    const qsizetype slash = essence.indexOf(u'/');
    if (slash < 0)
        return false;
    // Both views point into essence, so it must stay alive and unchanged while they are used.
    const QStringView type = QStringView(essence).left(slash);
    const QStringView subtype = QStringView(essence).mid(slash + 1);
    return (type == u"application" || type == u"text") &&
           (subtype == u"json" || subtype.endsWith(u"+json"));
}

} // namespace zelk
