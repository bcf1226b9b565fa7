/*
 * Measures and cuts text by grapheme cluster through one shared boundary walk, and maps password
 * inputs and raw failure texts to a yes or no or to a line for the user. The functions keep no
 * state. Failure texts are matched by substring, and where several checks could match, the first
 * one decides.
 */
#include "features/profile/ProfileEditRules.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace zelk::profileedit {

namespace {
// Where the first `limit` grapheme clusters end, and how many there are up to there.
std::pair<qsizetype, int> graphemeEnd(const QString& text, int limit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    // Stops at the limit or at the end of the text, where toNextBoundary gives -1. With limit 1,
    // "e" plus a combining accent plus "x" yields {2, 1}: two code units, one character. Empty
    // text or a limit of 0 yields {0, 0}.
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++count;
    }
    return {end, count};
}
} // namespace

int visibleLength(const QString& text) {
    return graphemeEnd(text, std::numeric_limits<int>::max()).second;
}

QString truncatedVisible(const QString& text, int limit) {
    return text.left(graphemeEnd(text, limit).first);
}

bool isTransientSaveFailure(const QString& failureText) {
    const QString text = failureText.toLower();
    return text.contains(u"timeout"_s) || text.contains(u"connection"_s) ||
           text.contains(u"aborted"_s) || text.contains(u"socket"_s);
}

QString passwordFormError(const QString& current, const QString& next, const QString& repeated) {
    if (current.isEmpty() || next.isEmpty() || repeated.isEmpty())
        return u"Заполни текущий пароль и новый пароль."_s;
    // Counts UTF-16 code units, not visible characters, so three emoji of two units each pass.
    if (next.size() < 6)
        return u"Новый пароль должен быть не короче 6 символов."_s;
    if (next != repeated)
        return u"Новые пароли не совпадают."_s;
    return {};
}

QString changePasswordErrorMessage(const QString& failureText) {
    if (failureText.contains(u"invalid_current_password"_s) || failureText.contains(u"403"_s))
        return u"Текущий пароль указан неверно."_s;
    if (failureText.contains(u"fieldErrors"_s) || failureText.contains(u"400"_s))
        return u"Новый пароль должен быть не короче 6 символов."_s;
    return u"Не удалось изменить пароль: "_s + failureText;
}

} // namespace zelk::profileedit
