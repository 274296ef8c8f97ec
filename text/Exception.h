#pragma once
// The general exception class of the program and the error of text that code
// page 932 cannot hold. Messages are UTF-8 text.
#include <exception>
#include <string>
#include <string_view>

namespace orbel {

// Base of every error the program reports; it carries only its message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// Text that holds a character code page 932 cannot represent.
class EEncodingError : public Exception {
public:
    explicit EEncodingError(char32_t character);
};

// Text as shown in messages, log entries and on a terminal: control
// characters (C0, DEL and, in UTF-8, C1) appear as escapes such as \x1b
// instead of acting on the terminal; everything else is kept.
std::string VisibleText(std::string_view text);

// The message of the exception being handled, for a message that adds to it
// (empty for one that is no std::exception). Call it only inside a catch.
std::string CurrentErrorMessage();

}  // namespace orbel
