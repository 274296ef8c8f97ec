#include "QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "QtText.h"

using namespace Qt::StringLiterals;

namespace orbel {

namespace {

// A message box that places itself in the middle of its screen once it knows
// its size, rather than over the window that was active.
class TCentredMessageBox : public QMessageBox {
public:
    TCentredMessageBox(Icon icon, const QString& title, const QString& text) : QMessageBox(icon, title, text) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QRect screenArea = screen()->availableGeometry();
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(), screenArea).topLeft());
    }
};

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    TCentredMessageBox box(icon, QGuiApplication::applicationDisplayName(), text);
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(u"OK"_s);
    box.exec();
}

}  // namespace

TQtPrompts::TQtPrompts() : open_(TQtFileDialog::TKind::Open), save_(TQtFileDialog::TKind::Save) {}

void TQtPrompts::Message(const QString& text) {
    ShowBox(QMessageBox::NoIcon, text);
}

bool TQtPrompts::Confirm(const QString& text) {
    TCentredMessageBox box(QMessageBox::Information, u"情報"_s, text);
    QPushButton* ok = box.addButton(u"OK"_s, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(u"キャンセル"_s, QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

void TQtPrompts::ErrorReport(const QString& text) {
    ShowBox(QMessageBox::Critical, text);
}

std::optional<std::filesystem::path> TQtPrompts::ChooseFolder(const QString& caption,
                                                              const std::filesystem::path& start) {
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, PathToQString(start));
    if (folder.isEmpty()) return std::nullopt;
    return QStringToPath(folder);
}

}  // namespace orbel
