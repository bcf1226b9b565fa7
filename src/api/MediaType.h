#pragma once

#include "zelkcore.h"

#include <QString>

namespace zelk {

// Media type texts ("type/subtype; name=value") as HTTP defines them.
class ZELKCORE_EXPORT MediaType {
public:
    // "image/png" and "text/plain; charset=utf-8" are valid; "png", "image/" and texts with
    // line breaks are not.
    static bool isValid(const QString& text);
    // A body of this declared type is JSON: application/json, text/json or any "+json" type.
    static bool isJson(const QString& text);
};

} // namespace zelk
