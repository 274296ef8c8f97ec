#pragma once
// The program's own error classes.
#include "text/Exception.h"

namespace orbel {

// Base of the program's own errors; never raised itself.
class EOrbelError : public Exception {
public:
    using Exception::Exception;
};

// A "{" in script text without its "}".
class EInvalidOrbelScript : public EOrbelError {
public:
    using EOrbelError::EOrbelError;
};

}  // namespace orbel
