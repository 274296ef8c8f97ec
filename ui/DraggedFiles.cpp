/*
 * Lists the existing local files a drag offers, keeping their order.
 */
#include "ui/DraggedFiles.h"

#include <QMimeData>
#include <QUrl>

#include "platform/FileIO.h"
#include "ui/QtText.h"

namespace fs = std::filesystem;

namespace orbel {

std::vector<fs::path> DraggedFiles(const QMimeData* data) {
    std::vector<fs::path> files;
    // Null data or a drag without URLs gives an empty list.
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (const auto path = PathFromDroppedUrl(url); path && FileExists(*path)) files.push_back(*path);
    return files;
}

}  // namespace orbel
