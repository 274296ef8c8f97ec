#include "ui/Anchors.h"

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QResizeEvent>
#include <QWidget>

namespace orbel {

namespace {

// Watches the page and resizes the control whenever the page is resized.
class TEdgeAnchor : public QObject {
public:
    TEdgeAnchor(QWidget* control, QSize designPage)
        : QObject(control), control_(control), place_(control->geometry()), designPage_(designPage) {
        control->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const QSize growth = static_cast<QResizeEvent*>(event)->size() - designPage_;
            control_->setGeometry(place_.adjusted(0, 0, growth.width(), growth.height()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* control_;
    QRect place_;
    QSize designPage_;
};

}  // namespace

void AnchorToAllEdges(QWidget* control, QSize designPage) {
    new TEdgeAnchor(control, designPage);
}

}  // namespace orbel
