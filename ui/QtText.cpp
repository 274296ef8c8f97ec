#include "ui/QtText.h"

#include <QDir>
#include <QUrl>

#include "platform/NativePath.h"

using namespace Qt::StringLiterals;

namespace orbel {

QString FromCoreText(const std::string& utf8) {
    QString text = QString::fromUtf8(utf8);
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QString PathToQString(const std::filesystem::path& path) {
    return QString::fromStdU16String(PathToText(path));
}

std::filesystem::path QStringToPath(const QString& text) {
    return PathFromText(QDir::toNativeSeparators(text).toStdU16String());
}

// The percent-encoded path is decoded to bytes, not to UTF-16 text, so
// that a name that is not valid UTF-8 arrives unchanged (file:///C:/…
// becomes C:\… on Windows).
std::optional<std::filesystem::path> PathFromDroppedUrl(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    if (!url.host().isEmpty() && url.host().compare(u"localhost"_s, Qt::CaseInsensitive) != 0) return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (bytes.isEmpty()) return std::nullopt;
    return PathFromFileUrl(bytes.toStdString());
}

}  // namespace orbel
