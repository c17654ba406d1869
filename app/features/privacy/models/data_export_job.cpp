/*
 * Turns one JSON row into a typed export job and decides whether its link may be offered. The
 * small readers at the top tell an absent value from a mistyped one and report errors through one
 * throwing helper, so a caller gets either a fully read job or std::invalid_argument. The two
 * download checks build on each other: state, link and expiry first, then the form of the link
 * itself.
 */
#include "app/features/privacy/models/data_export_job.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/json_readers.h"
#include "lib/base/loopback_host.h"

#include <QUrl>

#include <cmath>

namespace qor {

namespace {

[[noreturn]] void fail(const QString& what) {
  throw std::invalid_argument(what.toStdString());
}

QString requiredText(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  if (!v.isString()) fail(QStringLiteral("data export job: %1 missing").arg(QLatin1StringView(key)));
  return v.toString();
}

std::optional<QString> optionalText(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  // Absent and null both mean no value; a number such as 5 gets past this line and throws below.
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (!v.isString()) fail(QStringLiteral("data export job: %1 is not text").arg(QLatin1StringView(key)));
  return v.toString();
}

std::optional<QDateTime> optionalTime(const QJsonObject& row, const char* key) {
  const std::optional<QString> text = optionalText(row, key);
  if (!text) return std::nullopt;
  const std::optional<QDateTime> time = readDateTime(QJsonValue(*text));
  if (!time) fail(QStringLiteral("data export job: %1 is not a time").arg(QLatin1StringView(key)));
  return time;
}

}  // namespace

DataExportStatus dataExportStatusFromDb(const QString& word) {
  if (word == u"pending") return DataExportStatus::pending;
  if (word == u"processing") return DataExportStatus::processing;
  if (word == u"ready") return DataExportStatus::ready;
  if (word == u"failed") return DataExportStatus::failed;
  if (word == u"expired") return DataExportStatus::expired;
  // The match is case-sensitive, so "Ready" ends up here. The helper never returns, which is why
  // no value follows.
  fail(QStringLiteral("unknown status: ") + word);
}

QString dataExportStatusLabel(DataExportStatus status) {
  switch (status) {
    case DataExportStatus::pending: return QStringLiteral("Queued");
    case DataExportStatus::processing: return QStringLiteral("Preparing");
    case DataExportStatus::ready: return QStringLiteral("Ready");
    case DataExportStatus::failed: return QStringLiteral("Failed");
    case DataExportStatus::expired: return QStringLiteral("Expired");
  }
  return {};
}

DataExportJob DataExportJob::fromRow(const QJsonObject& row) {
  DataExportJob job;
  job.id = requiredText(row, "id");
  job.riderId = requiredText(row, "rider_id");
  job.status = dataExportStatusFromDb(requiredText(row, "status"));
  // Read as optional first: an absent time gets its own message below, while one that does not
  // parse has already thrown inside optionalTime.
  const std::optional<QDateTime> requested = optionalTime(row, "requested_at");
  if (!requested) fail(QStringLiteral("data export job: requested_at missing"));
  job.requestedAt = *requested;
  job.completedAt = optionalTime(row, "completed_at");
  job.downloadUrl = optionalText(row, "download_url");
  job.expiresAt = optionalTime(row, "expires_at");
  const QJsonValue size = row.value(u"byte_size");
  if (!size.isUndefined() && !size.isNull()) {
    // A whole, non-negative number within range; anything else is a wrong type.
    const double d = size.isDouble() ? size.toDouble() : std::nan("");
    // Up to 9.0e15, just under 2^53, a double holds whole numbers exactly and the cast to qint64
    // cannot overflow. So 1024 passes, 1024.5 fails the trunc test, and the text "1024" has become
    // NaN above and fails the first test.
    if (!std::isfinite(d) || d < 0 || d > 9.0e15 || std::trunc(d) != d)
      fail(QStringLiteral("data export job: byte_size is not a whole number"));
    job.byteSize = static_cast<qint64>(d);
  }
  job.errorMessage = optionalText(row, "error_message");
  return job;
}

bool DataExportJob::isDownloadable(const QDateTime& now) const {
  if (status != DataExportStatus::ready || !downloadUrl) return false;
  // The moment of expiry itself already counts as expired.
  return !expiresAt || *expiresAt > now;
}

bool DataExportJob::offersDownload(const QDateTime& now) const {
  if (!isDownloadable(now)) return false;
  const QUrl url(*downloadUrl, QUrl::StrictMode);
  // A link without a host or with a user part is refused whatever its scheme.
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
  if (url.scheme().compare(u"https", Qt::CaseInsensitive) == 0) return true;
  return url.scheme().compare(u"http", Qt::CaseInsensitive) == 0 && isLoopbackHost(url.host()) &&
         SupabaseService::isBackendAddress(url) && url.path().startsWith(QStringLiteral("/storage/v1/object/"));
}

}  // namespace qor
