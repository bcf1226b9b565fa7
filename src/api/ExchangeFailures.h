#pragma once

#include "api/RequestFailure.h"
#include "zelkcore.h"

#include <QJsonValue>
#include <QNetworkReply>
#include <QString>

#include <chrono>

// The failures of one exchange with the service. Their messages are short Russian lines,
// since a screen may show one as it is (the sign-in form does when no status arrived); the
// kind's English name stays in the text form that screens search.
namespace zelk {

// The transport gave up with `error`; `cause` is the network layer's own text.
ZELKCORE_EXPORT RequestFailure transportFailure(QNetworkReply::NetworkError error,
                                                const QString& cause);

// The connect or receive limit of `limit` ran out.
ZELKCORE_EXPORT RequestFailure timeoutFailure(RequestFailure::Kind kind,
                                              std::chrono::milliseconds limit);

// An answer with a status outside 200 to 299 and its decoded body.
ZELKCORE_EXPORT RequestFailure badResponseFailure(int status, QJsonValue body);

} // namespace zelk
