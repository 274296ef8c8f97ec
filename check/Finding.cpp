/*
 * Gives each severity and file status a fixed lowercase English name.
 */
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
    // This is reached only by a value outside the enumerators, which is named like a note.
    return "note";
}

std::string_view FileStatusName(TFileStatus status) {
    switch (status) {
        case TFileStatus::Checked:
            return "checked";
        case TFileStatus::Unreadable:
            return "unreadable";
        case TFileStatus::Enciphered:
            return "enciphered";
    }
    // Likewise, an unlisted status is named "checked".
    return "checked";
}

}  // namespace orbel::check
