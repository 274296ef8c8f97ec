#pragma once
// Crossing between the core's strings and Qt's: the core speaks UTF-8 with
// CR LF line breaks and native paths; widgets speak QString with LF.
#include <QString>

#include <filesystem>
#include <string>

namespace orbel {

// UTF-8 text from the core, with every CR LF (or lone CR) as one LF.
QString FromCoreText(const std::string& utf8);

QString PathToQString(const std::filesystem::path& path);
std::filesystem::path QStringToPath(const QString& path);

}  // namespace orbel
