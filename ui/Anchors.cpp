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
        QWidget* page = control->parentWidget();
        page->installEventFilter(this);
        // A control made on a page that has its size already (a page built
        // when first shown) takes its place at once: no resize may follow.
        if (page->testAttribute(Qt::WA_Resized)) Follow(page->size());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) Follow(static_cast<QResizeEvent*>(event)->size());
        return QObject::eventFilter(watched, event);
    }

private:
    void Follow(QSize page) {
        const QSize growth = page - designPage_;
        control_->setGeometry(place_.adjusted(0, 0, growth.width(), growth.height()));
    }

    QWidget* control_;
    QRect place_;
    QSize designPage_;
};

}  // namespace

void AnchorToAllEdges(QWidget* control, QSize designPage) {
    new TEdgeAnchor(control, designPage);
}

}  // namespace orbel
