#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

constexpr int kPixelHeight = 12;

// With none installed, the first name stays and the style hint picks a face.
QFont FirstInstalled(const QStringList& families, QFont::StyleHint hint) {
    const QStringList installed = QFontDatabase::families();
    QString family = families.front();
    for (const QString& candidate : families) {
        if (installed.contains(candidate)) {
            family = candidate;
            break;
        }
    }
    QFont font(family);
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
