// Start-up: the application with its title, the one window, the event loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

#include "QtPrompts.h"
#include "UtilMain.h"

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(u"Orbel Utilities"_s);

    // Qt's own dialogs speak the desktop's language where Qt has a translation.
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(), u"qtbase"_s, u"_"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    orbel::TQtPrompts prompts;
    auto window = std::make_unique<orbel::TFormMain>(prompts);
    orbel::FormMain = window.get();
    window->show();
    return QApplication::exec();
}
