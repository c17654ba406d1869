#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

class QWidget;

namespace qor {

// 512 B, 1.5 KB, 2.5 MB.
QString privacyFormatBytes(qint64 bytes);
// The whole hours and "h" from one hour on, else the whole minutes and "m".
QString privacyFormatCooldown(std::chrono::milliseconds left);
// The download row's line: "Expires in 6d", "Expires in 23h", "Expires soon".
QString privacyExpiryLine(const QDateTime& expiresAt, const QDateTime& now);
// Opens an export's link in the browser when it is a web link; otherwise, or
// when the browser cannot open it, says so in a snack bar over `page`.
void launchExportDownload(QWidget* page, const QString& link);

}  // namespace qor
