// The Dr.Mallow page, a placeholder for the diagnosis that is yet to come.
#include <QLabel>

#include "ui/Controls.h"
#include "ui/UtilMain.h"

using namespace Qt::StringLiterals;

namespace orbel {

void TFormMain::BuildDoctorPage() {
    TabDoctor = AddPage(u"Dr.Mallow"_s);
    Label1 = MakeLabel(TabDoctor, u"準備ちゅう(笑)"_s, {248, 176, 72, 12});
}

}  // namespace orbel
