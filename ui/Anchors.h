#pragma once
// Controls that follow all four edges of their page: they keep the distances
// to the page's edges that they have on a page of the design size, so they
// grow and shrink with the window.
#include <QSize>

class QWidget;

namespace orbel {

// `control`'s present geometry is its place on a page of `designPage` size.
void AnchorToAllEdges(QWidget* control, QSize designPage);

}  // namespace orbel
