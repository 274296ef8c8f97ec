#include "ui/Fonts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

constexpr int kPixelHeight = 12;

// Qt takes the first of the families that is installed, by any of its names:
// on a Japanese desktop the font database lists IPA's faces under their
// Japanese names ("IPA Pゴシック"), and Qt still finds them by their English
// ones. With none installed, the style hint picks a face.
QFont FirstInstalled(const QStringList& families, QFont::StyleHint hint) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(kPixelHeight);
    font.setStyleHint(hint);
    return font;
}

}  // namespace

QFont FormFont() {
    return FirstInstalled({u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s}, QFont::SansSerif);
}

QFont FixedPitchFont() {
    return FirstInstalled({u"ＭＳ ゴシック"_s, u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s, u"Noto Sans CJK JP"_s},
                          QFont::TypeWriter);
}

}  // namespace orbel
