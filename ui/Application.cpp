#include "ui/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/DeferredIconStyle.h"

using namespace Qt::StringLiterals;

namespace orbel {

void SetUpApplication(QApplication& app) {
    // The application's name, not its display name: Qt adds a display name
    // to the caption of every window that does not end in it, so the
    // confirmation box's "情報" would show as "情報 — Orbel Utilities".
    QApplication::setApplicationName(u"Orbel Utilities"_s);

    QApplication::setStyle(new TDeferredIconStyle);

    // A portable copy ships Qt's translations in its own folder; an
    // installed one finds them where the system's Qt keeps them.
    auto* qtTexts = new QTranslator(&app);
    for (const QString& folder : {QCoreApplication::applicationDirPath() + u"/translations"_s,
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (qtTexts->load(QLocale(), u"qtbase"_s, u"_"_s, folder)) {
            QApplication::installTranslator(qtTexts);
            break;
        }
    }
}

}  // namespace orbel
