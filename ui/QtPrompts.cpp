#include "ui/QtPrompts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include "ui/FocusReturn.h"
#include "ui/QtText.h"
#include "ui/UiTexts.h"
#include "ui/WindowFrame.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

// A message box that stands in the middle of its screen, frame included,
// rather than over the window that was active. Its buttons bear only their
// text, like the buttons of a Windows box, and a box without an icon starts
// its text at the margin.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon icon, const QString& title, const QString& text, QWidget* owner)
        : QMessageBox(icon, title, text, NoButton, owner) {
        // Centred once its size is known, and again once the window manager
        // has framed it.
        OnFrameChange(this, [this] { Centre(); });
    }

protected:
    void showEvent(QShowEvent* event) override {
        if (icon() == NoIcon) RemoveIconIndent();
        QMessageBox::showEvent(event);
        Centre();
    }

    // Qt can still resize the box after it is shown.
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        if (isVisible()) Centre();
    }

private:
    void Centre() {
        const QRect screenArea = screen()->availableGeometry();
        MoveFrameTo(this,
                    QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, OuterSize(*this), screenArea).topLeft());
    }

    // Without an icon, Qt still sets the text off the margin by a spacer in
    // the icon's column; the text takes that column instead.
    void RemoveIconIndent() {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* text = findChild<QLabel*>(u"qt_msgbox_label"_s);
        if (!grid || !text || grid->indexOf(text) < 0) return;
        for (int i = grid->count() - 1; i >= 0; --i)
            if (grid->itemAt(i)->spacerItem()) delete grid->takeAt(i);
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
        grid->removeWidget(text);
        grid->addWidget(text, row, 0, rows, column + columns);
    }
};

void ShowBox(QMessageBox::Icon icon, const QString& text, QWidget* owner) {
    const TFocusReturn focusReturn(owner);
    TMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, owner);
    box.setDefaultButton(box.addButton(u"OK"_s, QMessageBox::AcceptRole));
    box.exec();
}

// A box with OK and Cancel; true for OK. Esc and closing the box answer
// Cancel; Enter answers the default.
bool AskOkCancel(QMessageBox::Icon icon, QStringView caption, const QString& text, bool okIsDefault, QWidget* owner) {
    const TFocusReturn focusReturn(owner);
    TMessageBox box(icon, caption.toString(), text, owner);
    QPushButton* ok = box.addButton(u"OK"_s, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(kCancelCaption.toString(), QMessageBox::RejectRole);
    box.setDefaultButton(okIsDefault ? ok : cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

}  // namespace

bool TQtPrompts::Confirm(const QString& text) {
    return AskOkCancel(QMessageBox::Information, kConfirmCaption, text, true, PromptOwner(owner_));
}

bool TQtPrompts::ConfirmWarning(const QString& text) {
    return AskOkCancel(QMessageBox::Warning, kWarningCaption, text, false, PromptOwner(owner_));
}

TQtPrompts::TQtPrompts() : open_(TQtFileDialog::TKind::Open), save_(TQtFileDialog::TKind::Save) {}

void TQtPrompts::SetOwner(QWidget* window) {
    owner_ = window;
    open_.SetOwner(window);
    save_.SetOwner(window);
}

void TQtPrompts::Message(const QString& text) {
    ShowBox(QMessageBox::NoIcon, text, PromptOwner(owner_));
}

void TQtPrompts::ErrorReport(const QString& text) {
    ShowBox(QMessageBox::Critical, text, PromptOwner(owner_));
}

std::optional<std::filesystem::path> TQtPrompts::ChooseFolder(const QString& caption,
                                                              const std::filesystem::path& start) {
    QWidget* owner = PromptOwner(owner_);
    const TFocusReturn focusReturn(owner);
    const QString folder = ShowFolderChooser(caption, PathToQString(start), owner);
    if (folder.isEmpty()) return std::nullopt;
    return QStringToPath(folder);
}

}  // namespace orbel
