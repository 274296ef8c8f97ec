// Start-up: the application with its title, the one window, the event loop.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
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

// One icon size, read as PNG by Qt's own reader. Told the format, a reader
// still asks every image format plugin first whether it reads PNG, loading
// them all, unless it is told not to look for the format itself.
QPixmap ReadPng(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The icon sizes in the share folder beside the program's folder: an
// installed copy's own place in the icon theme, and a build's or an unpacked
// package's copy of it. They are read before the icon theme is asked:
// asking it reads the theme's whole index first, which costs more than
// reading the sizes. The theme gives the icon of an installed copy that has
// no PNG sizes (only the scalable one).
QIcon ProgramIcon() {
    QIcon icon;
    const QDir icons(QCoreApplication::applicationDirPath() + u"/../share/icons/hicolor"_s);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = icons.filePath(u"%1x%1/apps/"_s.arg(size) + u"" ORBEL_APP_ID ".png"_s);
        if (QFileInfo::exists(file)) icon.addPixmap(ReadPng(file));
    }
    return icon.isNull() ? QIcon::fromTheme(u"" ORBEL_APP_ID ""_s) : icon;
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
