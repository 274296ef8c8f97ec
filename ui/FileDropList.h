#pragma once
// A list box that takes files dropped from a file manager.
#include <QListWidget>

#include <filesystem>
#include <functional>
#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace orbel {

// The drop is taken as a copy, never a move, so the source never removes
// what was dropped; `dropped` gets the files among it (DraggedFiles).
class TFileDropList : public QListWidget {
public:
    using TDropped = std::function<void(const std::vector<std::filesystem::path>&)>;

    TFileDropList(QWidget* parent, TDropped dropped);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The files the event offers, when it is accepted; none when it is not.
    static std::vector<std::filesystem::path> AcceptAsCopy(QDropEvent& event);

    TDropped dropped_;
};

}  // namespace orbel
