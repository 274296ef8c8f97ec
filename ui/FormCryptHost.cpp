/*
 * Each callback from the batch's thread is handed to OnThreadOf with the window, and there it
 * reaches either the status line or the prompts.
 */
#include "ui/FormCryptHost.h"

#include "encrypt/EncryptTexts.h"
#include "text/FillText.h"
#include "ui/BackgroundWork.h"
#include "ui/Prompts.h"
#include "ui/QtText.h"
#include "ui/UtilMain.h"

namespace orbel {

void TFormCryptHost::ShowStatus(const std::string& text) {
    OnThreadOf(&form_, [this, &text] { form_.ShowStatus(FromCoreText(text).replace(u'\n', u' ')); });
}

void TFormCryptHost::ShowMessage(const std::string& text) {
    OnThreadOf(&form_, [this, &text] { prompts_.Message(FromCoreText(text)); });
}

bool TFormCryptHost::ConfirmKeyMismatch(const std::string& file) {
    // The file name is filled into the question before the switch of thread, so only the finished
    // text is captured.
    const std::string question = FillText(kKeyMismatchQuestionText, {file});
    return OnThreadOf(&form_, [this, &question] { return prompts_.ConfirmWarning(FromCoreText(question)); });
}

}  // namespace orbel
