#pragma once
// Building blocks the pages share: the page size their places are given for,
// and the kinds of control every page makes.
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace orbel {

// Places on the pages are pixels at 96 dpi on a page of this size; controls
// anchored on all edges keep their distances to the edges of this page.
inline constexpr QSize kDesignPageSize(552, 374);

// A push button; Enter presses it while it has the focus.
QPushButton* MakeButton(QWidget* page, const QString& caption, const QRect& place);

// The style's green check mark, which greys itself while the button is
// disabled. Qt's own picture for OK is a return arrow and its picture for
// Apply the check mark; icon themes usually draw both as a check mark.
void AddOkGlyph(QPushButton* button);

// A label sized to its caption, at least `place`'s size; its access key
// focuses `buddy`. (Without a buddy Qt would show the "&" itself.)
QLabel* MakeLabel(QWidget* page, const QString& caption, const QRect& place, QWidget* buddy = nullptr);

}  // namespace orbel
