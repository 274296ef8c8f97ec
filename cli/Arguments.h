#pragma once
// A small command-line parser: flags, options with one value, and positional
// arguments, with a usage error for anything else.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Exception.h"

namespace orbel::cli {

// A command line that does not fit its command; exit status 2.
class EUsage : public Exception {
public:
    using Exception::Exception;
};

class TArguments {
public:
    // Throws EUsage for an unknown option, an option without its value, and
    // an option or flag given twice.
    TArguments(const std::vector<std::string>& args, const std::set<std::string>& flags,
               const std::set<std::string>& options);

    bool Has(const std::string& flag) const { return flags_.count(flag) != 0; }
    const std::string* Value(const std::string& option) const;
    const std::vector<std::string>& Positional() const { return positional_; }

private:
    std::set<std::string> flags_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> positional_;
};

}  // namespace orbel::cli
