#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Saves the plugin in `tempDir` (the system's temporary folder when none)
// under "qor-streamdeck", replacing a file of that name, flushed; answers its
// path. A name with a slash, a backslash or ".." is refused ("ArgumentError"
// "bad file name"); a device that cannot host a deck cannot save it
// ("UnsupportedError").
QCoro::Task<QString> savePluginToTemp(QString fileName, QByteArray bytes,
                                      std::optional<QString> tempDir = std::nullopt);
}  // namespace qor
