#pragma once
// The window's two faces: a proportional and a fixed-pitch Japanese gothic,
// 12 pixels high. Each is the first of its candidates that is installed:
// the Windows face, then IPA's (Debian's fonts-ipafont-gothic), then Noto.
#include <QFont>

namespace orbel {

QFont FormFont();
QFont FixedPitchFont();

}  // namespace orbel
