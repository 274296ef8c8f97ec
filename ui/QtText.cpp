#include "QtText.h"

#include <QDir>
#include <QFile>

#include "NativePath.h"

using namespace Qt::StringLiterals;

namespace orbel {

QString FromCoreText(const std::string& utf8) {
    QString text = QString::fromUtf8(utf8);
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QString PathToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(PathToUtf8(path)));
}

// Qt's dialogs give "/" on every system; Windows paths are shown and kept
// with their own separator, as the user types them.
std::filesystem::path QStringToPath(const QString& path) {
    return PathFromUtf8(QFile::encodeName(QDir::toNativeSeparators(path)).toStdString());
}

}  // namespace orbel
