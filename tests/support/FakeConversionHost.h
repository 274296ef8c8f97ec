#pragma once
// A conversion host that answers from a script and records what it was told.
#include <string>
#include <vector>

#include "convert/ConversionRun.h"

namespace orbel::test {

class FakeConversionHost : public TConversionHost {
public:
    bool confirm = true;

    std::vector<std::string> log;
    std::vector<std::string> confirmations;
    std::vector<std::string> messages;

    void Log(const std::string& entry) override { log.push_back(entry); }
    bool Confirm(const std::string& text) override {
        confirmations.push_back(text);
        return confirm;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

}  // namespace orbel::test
