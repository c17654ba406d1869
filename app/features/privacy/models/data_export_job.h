#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace qor {

// The state of one personal data export, in the order a job goes through.
enum class DataExportStatus { pending, processing, ready, failed, expired };

// The member for the word stored in `data_export_jobs.status`; any other word
// throws std::invalid_argument "unknown status: <word>".
DataExportStatus dataExportStatusFromDb(const QString& word);
// "Queued", "Preparing", "Ready", "Failed", "Expired".
QString dataExportStatusLabel(DataExportStatus status);

// One row of `data_export_jobs`.
struct DataExportJob {
  QString id;
  QString riderId;
  DataExportStatus status = DataExportStatus::pending;
  QDateTime requestedAt;
  std::optional<QDateTime> completedAt;
  std::optional<QString> downloadUrl;
  std::optional<QDateTime> expiresAt;
  std::optional<qint64> byteSize;
  std::optional<QString> errorMessage;

  // Throws std::invalid_argument for a missing or mistyped required field, an
  // unknown status or a time that does not parse.
  static DataExportJob fromRow(const QJsonObject& row);

  // Ready, with a link, and either no expiry or one after `now`.
  bool isDownloadable(const QDateTime& now) const;
  // What the page offers to open: a downloadable job whose link is https,
  // or plain http only into the storage of this backend when that is itself
  // plain http on a loopback host (the local one). A link of any other
  // scheme, and plain http elsewhere, is never offered.
  bool offersDownload(const QDateTime& now) const;
};

// The backend refused a new export: the last one was asked for less than
// 24 hours ago.
class DataExportRateLimited : public std::runtime_error {
 public:
  DataExportRateLimited() : std::runtime_error("Data export rate-limited (24h window)") {}
};

}  // namespace qor
