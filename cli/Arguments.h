#pragma once
// A command's interface declared once: the parser accepts what the
// declaration lists, and the usage text is written from the same lines.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "text/Exception.h"

namespace orbel::cli {

// A command line that does not fit its command; exit status 2.
class EUsage : public Exception {
public:
    using Exception::Exception;
};

// One option of a command; a flag when it takes no value.
struct TOptionUsage {
    std::string_view name;       // "--program-folder"
    std::string_view valueName;  // "DIR"; empty for a flag
    std::string_view help;       // lines after the first are indented in the usage text
};

struct TCommandUsage {
    std::string_view name;      // "convert"
    std::string_view operands;  // "BASIC_FILE", "[FILE ...]"
    std::string_view summary;
    std::vector<TOptionUsage> options;
};

// "orbel NAME [OPTION VALUE]... OPERANDS", the summary, and one entry per
// option with its help aligned in a column.
std::string UsageText(const TCommandUsage& usage);

class TArguments {
public:
    // Throws EUsage for an option the command does not declare, an option
    // without its value, and an option or flag given twice.
    TArguments(const std::vector<std::string>& args, const TCommandUsage& usage);

    bool Has(std::string_view flag) const { return flags_.contains(std::string(flag)); }
    const std::string* Value(std::string_view option) const;
    const std::vector<std::string>& Positional() const { return positional_; }

private:
    std::set<std::string> flags_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

}  // namespace orbel::cli
