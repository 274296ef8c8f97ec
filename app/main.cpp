// Start-up: the application with its title, the one window, the event loop.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QWidget>

#include <memory>

#include "platform/FileSystem.h"
#include "platform/Signals.h"
#include "ui/Application.h"
#include "ui/QtPrompts.h"
#include "ui/UtilMain.h"

using namespace Qt::StringLiterals;

namespace {

// The icon theme's icon of an installed copy; else the sizes rendered into
// the share folder beside the program's folder (a build, an unpacked package),
// read as PNG by name: an icon file of unnamed format would have every image
// format plugin loaded to find its reader.
QIcon ProgramIcon() {
    QIcon icon = QIcon::fromTheme(u"" ORBEL_APP_ID ""_s);
    if (!icon.isNull()) return icon;
    const QDir icons(QCoreApplication::applicationDirPath() + u"/../share/icons/hicolor"_s);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = icons.filePath(u"%1x%1/apps/"_s.arg(size) + u"" ORBEL_APP_ID ".png"_s);
        if (QFileInfo::exists(file)) icon.addPixmap(QPixmap(file, "PNG"));
    }
    return icon;
}

// Sets the program icon once the window's first frame is painted: reading
// and scaling its sizes is work the first frame does not show, and on a
// desktop the icon comes a moment later without being noticed. The paint
// event comes while the first expose is handled; the icon is set from the
// event loop after that, once the frame is flushed.
class TIconAfterFirstFrame : public QObject {
public:
    explicit TIconAfterFirstFrame(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(ProgramIcon());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    orbel::IgnoreFileSizeSignal();
    orbel::RemoveTemporariesOnInterrupt();
    QApplication app(argc, argv);
    orbel::SetUpApplication(app);
    // The desktop matches the window to its desktop entry, and so to its icon.
    QGuiApplication::setDesktopFileName(u"" ORBEL_APP_ID ""_s);

    orbel::TQtPrompts prompts;
    auto window = std::make_unique<orbel::TFormMain>(prompts);
    orbel::FormMain = window.get();
    prompts.SetOwner(window.get());
    new TIconAfterFirstFrame(window.get());
    window->show();
    return QApplication::exec();
}
