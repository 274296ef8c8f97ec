#pragma once
// Records the local files the window asks the desktop to open, in place of
// the programs that would open them, for as long as it lives.
#include <QList>
#include <QObject>
#include <QUrl>

namespace orbel::test {

class TOpenedUrls : public QObject {
    Q_OBJECT
public:
    TOpenedUrls();
    ~TOpenedUrls() override;

    // Called by its name, as QDesktopServices calls a handler.
    Q_INVOKABLE void Open(const QUrl& url);

    QList<QUrl> urls;
};

}  // namespace orbel::test
