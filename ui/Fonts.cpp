#include "ui/Fonts.h"

#include <QEvent>
#include <QFontDatabase>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

constexpr int kPixelHeight = 12;

// The font of the first of the families that is installed, by any of its
// names: on a Japanese desktop the font database lists IPA's faces under
// their Japanese names ("IPA Pゴシック"), and finds them by their English
// ones too. The font names that family alone: a font of several families
// has each family before the installed one looked for and missed, and the
// system asked for the fallbacks of each, again for every script of the
// text drawn. With none installed, the style hint picks a face.
QFont FirstInstalled(const QStringList& families, QFont::StyleHint hint) {
    QFont font;
    const auto installed =
        std::ranges::find_if(families, [](const QString& family) { return QFontDatabase::hasFamily(family); });
    if (installed != families.end())
        font.setFamily(*installed);
    else
        font.setFamilies(families);
    font.setPixelSize(kPixelHeight);
    font.setStyleHint(hint);
    return font;
}

// Sets the face at the widget's first show event, which comes before its
// first paint, and then lets the widget be.
class TFixedPitchWhenShown : public QObject {
public:
    explicit TFixedPitchWhenShown(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            static_cast<QWidget*>(watched)->setFont(FixedPitchFont());
            deleteLater();
        }
        return false;
    }
};

}  // namespace

QFont FormFont() {
    return FirstInstalled({u"ＭＳ Ｐゴシック"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s}, QFont::SansSerif);
}

QFont FixedPitchFont() {
    return FirstInstalled({u"ＭＳ ゴシック"_s, u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s, u"Noto Sans CJK JP"_s},
                          QFont::TypeWriter);
}

void UseFixedPitchFontWhenShown(QWidget& widget) {
    new TFixedPitchWhenShown(widget);
}

}  // namespace orbel
