/*
 * Every drag event over the list goes through AcceptAsCopy, which accepts it as a copy only when
 * the source allows copying and the data holds files. On the drop, those files go to the callback
 * given at construction.
 */
#include "ui/FileDropList.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include <utility>

#include "ui/DraggedFiles.h"

namespace fs = std::filesystem;

namespace orbel {

TFileDropList::TFileDropList(QWidget* parent, TDropped dropped) : QListWidget(parent), dropped_(std::move(dropped)) {
    setAcceptDrops(true);
    // In a scroll area the viewport is the child that receives the drag events, so it must accept
    // drops as well.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

void TFileDropList::dragEnterEvent(QDragEnterEvent* event) {
    AcceptAsCopy(*event);
}

void TFileDropList::dragMoveEvent(QDragMoveEvent* event) {
    AcceptAsCopy(*event);
}

void TFileDropList::dropEvent(QDropEvent* event) {
    const std::vector<fs::path> files = AcceptAsCopy(*event);
    if (!files.empty()) dropped_(files);
}

std::vector<fs::path> TFileDropList::AcceptAsCopy(QDropEvent& event) {
    std::vector<fs::path> files;
    if (event.possibleActions() & Qt::CopyAction) files = DraggedFiles(event.mimeData());
    // Refusing when copying is not offered or no files came keeps dropEvent from calling the
    // callback with an empty list.
    if (files.empty()) {
        event.ignore();
    } else {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    }
    return files;
}

}  // namespace orbel
