#include "ui/QtText.h"

#include <QDir>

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

}  // namespace orbel
