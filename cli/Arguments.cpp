#include "Arguments.h"

namespace orbel::cli {

namespace {

// Which of two values was meant cannot be known, so neither is taken.
EUsage GivenTwice(const std::string& option) {
    return EUsage("オプション " + option + " が二度指定されています");
}

}  // namespace

TArguments::TArguments(const std::vector<std::string>& args, const std::set<std::string>& flags,
                       const std::set<std::string>& options) {
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            positional_.push_back(arg);
        } else if (arg == "--") {
            onlyPositional = true;
        } else if (flags.count(arg)) {
            if (!flags_.insert(arg).second) throw GivenTwice(arg);
        } else if (options.count(arg)) {
            if (i + 1 == args.size()) throw EUsage("オプション " + arg + " には値が必要です");
            if (!values_.emplace(arg, args[++i]).second) throw GivenTwice(arg);
        } else {
            throw EUsage("不明なオプション " + arg + " です");
        }
    }
}

const std::string* TArguments::Value(const std::string& option) const {
    const auto it = values_.find(option);
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace orbel::cli
