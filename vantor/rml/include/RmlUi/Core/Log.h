// Messages of the layer, handed to the system interface's LogMessage.
#pragma once

#include "Types.h"

namespace Rml {

class Log {
public:
    enum Type { LT_ALWAYS = 0, LT_ERROR, LT_ASSERT, LT_WARNING, LT_INFO, LT_DEBUG, LT_MAX };
    static void Message(Type type, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

}  // namespace Rml
