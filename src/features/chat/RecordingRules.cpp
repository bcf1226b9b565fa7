/*
 * Pure calculations for recordings: the caller passes in the clock and the readings, so equal
 * input gives equal output.
 */
#include "features/chat/RecordingRules.h"

#include <algorithm>
#include <cmath>

namespace zelk::recording {

using namespace Qt::StringLiterals;

double levelFromDbfs(double dbfs) {
    // NaN has to go before the clamp, which would let it through; −80 then ends as level 0.
    if (std::isnan(dbfs) || (std::isinf(dbfs) && dbfs < 0))
        dbfs = -80;
    const double level = std::clamp((dbfs + 48) / 48, 0.0, 1.0);
    // For example −24 dBFS gives 0.5, while −45 gives 0.0625 and drops to 0.
    return level < 0.08 ? 0 : level;
}

QString recordingLabel(bool preparing, const std::optional<QDateTime>& startedAt,
                       const QDateTime& now) {
    if (preparing)
        return u"Подготовка записи..."_s;
    if (!startedAt)
        return u"Идёт запись..."_s;
    return u"Идёт запись • %1s"_s.arg(startedAt->secsTo(now));
}

int voiceNoteDuration(const std::optional<QDateTime>& startedAt, const QDateTime& now) {
    if (!startedAt)
        return 0;
    // A start later than `now`, as after a clock change, gives a negative span and so counts as 1.
    return int(std::clamp<qint64>(startedAt->secsTo(now), 1, 3600));
}

QString videoNoteClock(int seconds) {
    const int shown = std::clamp(seconds, 0, 599);
    return u"%1:%2"_s.arg(shown / 60).arg(shown % 60, 2, 10, QLatin1Char('0'));
}

QString extensionForVideoDraft(const QString& fileName, const std::optional<QString>& mimeType) {
    const QString name = fileName.toLower();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The length limit includes the dot: "clip.webm" keeps ".webm", while "clip." falls through to
    // the MIME type.
    if (dot >= 0 && dot < name.size() - 1 && name.size() - dot <= 8)
        return name.mid(dot);
    const QString type = mimeType.value_or(QString()).toLower();
    if (type.contains(u"quicktime"))
        return u".mov"_s;
    if (type.contains(u"webm"))
        return u".webm"_s;
    return u".mp4"_s;
}

} // namespace zelk::recording
