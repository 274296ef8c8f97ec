/*
 * While the object lives, file URLs that QDesktopServices is asked to open go to Open, which only
 * records them in urls.
 */
#include "tests/ui/OpenedUrls.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace orbel::test {

TOpenedUrls::TOpenedUrls() {
    QDesktopServices::setUrlHandler(u"file"_s, this, "Open");
}

TOpenedUrls::~TOpenedUrls() {
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

void TOpenedUrls::Open(const QUrl& url) {
    urls << url;
}

}  // namespace orbel::test
