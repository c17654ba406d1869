/*
 * Turns sizes, waiting times and expiry times into short labels for the export section, and opens
 * a finished export's link. The time labels round down, so they do not promise more time than is
 * left.
 */
#include "app/features/privacy/services/privacy_texts.h"

#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/outside_link.h"

#include <QUrl>

#include <cmath>

namespace qor {

QString privacyFormatBytes(qint64 bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes >= 1048576) return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
  return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

// 23 h 59 min gives "23h" and 59 min 59 s gives "59m". Under a minute, or a negative time, gives
// "0m".
QString privacyFormatCooldown(std::chrono::milliseconds left) {
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(left).count();
  if (hours >= 1) return QString::number(hours) + u'h';
  const auto minutes = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::minutes>(left).count());
  return QString::number(minutes) + u'm';
}

QString privacyExpiryLine(const QDateTime& expiresAt, const QDateTime& now) {
  const qint64 left = now.msecsTo(expiresAt);
  // Division drops the fraction: 6 days 23 hours gives 6. A time already past gives zero or less
  // in both steps and ends at "Expires soon".
  const qint64 days = left / 86400000;
  if (days >= 1) return QStringLiteral("Expires in %1d").arg(days);
  const qint64 hours = left / 3600000;
  if (hours >= 1) return QStringLiteral("Expires in %1h").arg(hours);
  return QStringLiteral("Expires soon");
}

void launchExportDownload(QWidget* page, const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty()) {
    showSnackBar(page, QStringLiteral("Invalid download link."));
    return;
  }
  const QString scheme = url.scheme().toLower();
  // Only web schemes go on to the system's link opener; a "file:" link, for instance, ends in the
  // snack bar.
  if (scheme != u"https" && scheme != u"http") {
    showSnackBar(page, QStringLiteral("Invalid download link."));
    return;
  }
  openOutsideLink(page, url, QStringLiteral("your download"));
}

}  // namespace qor
