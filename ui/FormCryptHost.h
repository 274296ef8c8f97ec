#pragma once
// What the encryption batch calls back, supplied from the window.
#include <string>

#include "encrypt/CryptBatch.h"

namespace orbel {

class TFormMain;
class TPrompts;

// The batch's status texts go to the status line, which has room for one
// line, so a line break shows there as a space; its message goes to the
// plain box as it is; the wrong-key question is a warning, Cancel its
// default. The batch runs on a thread of its own; all are shown on the
// window's thread.
class TFormCryptHost : public TCryptBatchHost {
public:
    TFormCryptHost(TFormMain& form, TPrompts& prompts) : form_(form), prompts_(prompts) {}

    void ShowStatus(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool ConfirmKeyMismatch(const std::string& file) override;

private:
    TFormMain& form_;
    TPrompts& prompts_;
};

}  // namespace orbel
