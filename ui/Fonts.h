#pragma once
// The window's two faces: a proportional and a fixed-pitch Japanese gothic,
// 12 pixels high. Each is the first of its candidates that is installed:
// the Windows face, then IPA's (Debian's fonts-ipafont-gothic), then Noto.
#include <QFont>

class QWidget;

namespace orbel {

QFont FormFont();
QFont FixedPitchFont();

// Gives `widget` the fixed-pitch face once it is first shown. No control of
// the first page uses that face, and a face is loaded when a control with it
// is first laid out, so this keeps loading it out of the window's first
// frame.
void UseFixedPitchFontWhenShown(QWidget& widget);

}  // namespace orbel
