/*
 * Parses a command's arguments against its usage table and builds its help text. TArguments sorts
 * each argument into operands, flags (options with no valueName) and valued options. It throws
 * EUsage on an unknown option, a flag given a value, a missing value, or any option given twice.
 * UsageText joins a synopsis line, the summary and the option help, aligned in one column.
 */
#include "cli/Arguments.h"

#include <algorithm>

#include "cli/CliTexts.h"
#include "text/FillText.h"

namespace orbel::cli {

namespace {

// Which of two values was meant cannot be known, so neither is taken.
EUsage GivenTwice(const std::string& option) {
    return EUsage(FillText(kOptionGivenTwiceText, {option}));
}

const TOptionUsage* FindOption(const TCommandUsage& usage, std::string_view name) {
    for (const TOptionUsage& option : usage.options)
        if (option.name == name) return &option;
    return nullptr;
}

std::string Synopsis(const TCommandUsage& usage) {
    std::string line = "orbel ";
    line += usage.name;
    for (const TOptionUsage& option : usage.options) {
        line.append(" [").append(option.name);
        if (!option.valueName.empty()) line.append(" ").append(option.valueName);
        line += "]";
    }
    if (!usage.operands.empty()) line.append(" ").append(usage.operands);
    return line;
}

// Each help line starts in the column after the longest option name.
std::string OptionLines(const TCommandUsage& usage) {
    size_t width = 0;
    for (const TOptionUsage& option : usage.options) width = std::max(width, option.name.size());
    // For example, with "--key" as the widest name (5), continuation lines start at column 9,
    // under the first help line.
    const std::string indent(2 + width + 2, ' ');
    std::string text;
    for (const TOptionUsage& option : usage.options) {
        std::string_view help = option.help;
        // Pads each name to the widest, plus two spaces.
        text += "\n  " + std::string(option.name) + std::string(width - option.name.size() + 2, ' ');
        for (size_t br; (br = help.find('\n')) != std::string_view::npos; help.remove_prefix(br + 1))
            text += std::string(help.substr(0, br)) + "\n" + indent;
        text += help;
    }
    return text;
}

}  // namespace

std::string UsageText(const TCommandUsage& usage) {
    return Synopsis(usage) + "\n  " + std::string(usage.summary) + OptionLines(usage);
}

TArguments::TArguments(const std::vector<std::string>& args, const TCommandUsage& usage) {
    bool onlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument, a lone "-" and everything after "--" are operands.
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            positional_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        // "--name=value" gives the value in the same argument, as "--name value" does.
        const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const TOptionUsage* option = FindOption(usage, name);
        // A flag written with "=value" is rejected as unknown rather than having its value
        // dropped.
        if (!option || (option->valueName.empty() && equals != std::string::npos))
            throw EUsage(FillText(kUnknownOptionText, {arg}));
        if (option->valueName.empty()) {
            if (!flags_.insert(name).second) throw GivenTwice(name);
            continue;
        }
        // The next argument is taken as the value even when it starts with "-", so "--key --x"
        // gives "--x".
        if (equals == std::string::npos && i + 1 == args.size()) throw EUsage(FillText(kOptionNeedsValueText, {arg}));
        std::string value = equals == std::string::npos ? args[++i] : arg.substr(equals + 1);
        if (!values_.emplace(name, std::move(value)).second) throw GivenTwice(name);
    }
}

// Null when the option was not given; flags are never in values_.
const std::string* TArguments::Value(std::string_view option) const {
    const auto it = values_.find(std::string(option));
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace orbel::cli
