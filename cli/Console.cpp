#include "Console.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "ErrorReport.h"

namespace orbel::cli {

void PrintText(std::ostream& out, const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out << line << '\n';
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    out << line << '\n';
    out.flush();
}

void ReportError(const std::string& message) {
    PrintText(std::cerr, GeneralErrorText(message));
}

bool StdinIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool AskYesNo(const std::string& prompt) {
    std::cout << prompt << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

std::optional<std::string> ReadSecretLine(const std::string& prompt) {
    std::cerr << prompt << std::flush;
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
    if (!got) return std::nullopt;
    return line;
}

}  // namespace orbel::cli
