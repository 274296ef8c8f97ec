#pragma once
// Crossing between the core's strings and Qt's: the core speaks UTF-8 with
// CR LF line breaks and native paths; widgets speak QString with LF.
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

class QUrl;

namespace orbel {

// UTF-8 text from the core, with every CR LF (or lone CR) as one LF.
QString FromCoreText(const std::string& utf8);

// The one crossing between paths and Qt's text, each way, lossless on both
// systems. A Windows name is UTF-16 and crosses unit for unit. A POSIX name
// is bytes: UTF-8 crosses as its characters, and a byte that is no UTF-8 as
// a lone surrogate (shown as a replacement character) that turns back into
// that byte, so the path comes back as the file's own.
QString PathToQString(const std::filesystem::path& path);
// Qt's dialogs give "/" on every system; Windows paths are kept with their
// own separator, as the user types them.
std::filesystem::path QStringToPath(const QString& text);

// The native path of a dropped "file:" URL on this machine, byte for byte;
// nothing for a URL that names no local file.
std::optional<std::filesystem::path> PathFromDroppedUrl(const QUrl& url);

}  // namespace orbel
