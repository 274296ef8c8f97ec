#include "check/Finding.h"

namespace orbel::check {

std::string_view SeverityName(TSeverity severity) {
    switch (severity) {
        case TSeverity::Error:
            return "error";
        case TSeverity::Warning:
            return "warning";
        case TSeverity::Note:
            return "note";
    }
    return "note";
}

}  // namespace orbel::check
