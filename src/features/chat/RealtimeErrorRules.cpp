/*
 * Sorts realtime failures by their text; both public checks share one time-out test, built on the
 * names RequestFailure gives its kinds.
 */
#include "features/chat/RealtimeErrorRules.h"

#include "api/RequestFailure.h"

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

bool namesTimeout(const QString& text) {
    for (const auto kind :
         {RequestFailure::Kind::ConnectionTimeout, RequestFailure::Kind::SendTimeout,
          RequestFailure::Kind::ReceiveTimeout})
        if (text.contains(RequestFailure::kindName(kind)))
            return true;
    return false;
}

} // namespace

bool isTransientRealtimeError(const QString& text, bool transport) {
    return transport || text.contains("join_timeout"_L1) || text.contains("socket_closed"_L1) ||
           text.contains("Connection closed"_L1) || namesTimeout(text);
}

// The "Realtime " prefix is what recognises the notice RoomConnection emits after its last failed
// join, so a rewording there must keep that prefix or change this test too.
bool isRealtimeUiError(const QString& text) {
    return text.startsWith("Realtime "_L1) || text.startsWith(u"Проблема с realtime"_s) ||
           text.contains("join_timeout"_L1) || text.contains("socket_closed"_L1) ||
           namesTimeout(text);
}

} // namespace zelk
