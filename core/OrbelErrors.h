#pragma once
// The program's own error classes.
#include <string>

#include "core/CoreTexts.h"
#include "text/Exception.h"

namespace orbel {

// Base of the program's own errors; never raised itself.
class EOrbelError : public Exception {
public:
    using Exception::Exception;
};

// A "{" in script text without its "}". Its message is the one every edge
// shows the author as it is (kBracesNotClosedMessage).
class EInvalidOrbelScript : public EOrbelError {
public:
    EInvalidOrbelScript() : EOrbelError(std::string(kBracesNotClosedMessage)) {}
};

}  // namespace orbel
