#pragma once

#include "app/core/zwift/zwift_id_status.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {
class IsThisYouCard;
class ZwiftDataSettingsRows;
}

namespace qor {

// Asks what the admin should know about a Zwift ID the rider says is his:
// the trimmed note (possibly empty), or none when cancelled.
QCoro::Task<std::optional<QString>> showZwiftReportDialog(QWidget* context, qint64 zwiftId);

// The rider's Zwift ID in the settings: its check state and what it means,
// link / change / remove, open checks and held results, the refused panel
// for an ID another rider holds, the rider's Zwift data rows and, without
// an ID, the "Is this you?" lookup. Everything goes through ZwiftIdApi.
class ZwiftIdCard : public QWidget {
  Q_OBJECT
 public:
  explicit ZwiftIdCard(std::optional<qint64> zwiftId, QWidget* parent = nullptr);

  // The ID the settings page read with the profile; taken while no status is loaded.
  void setZwiftId(std::optional<qint64> zwiftId);

  std::optional<qint64> zwiftId() const;
  const std::optional<ZwiftIdStatus>& status() const { return status_; }
  bool busy() const { return busy_; }
  std::optional<qint64> refusedId() const { return refused_; }
  int revision() const { return revision_; }

 private:
  static QCoro::Task<> load(QPointer<ZwiftIdCard> self, bool force);
  static QCoro::Task<> edit(QPointer<ZwiftIdCard> self);
  static QCoro::Task<> report(QPointer<ZwiftIdCard> self, qint64 zwiftId);
  void rebuild();

  QVBoxLayout* column_;  // the parts that follow the state
  ZwiftDataSettingsRows* dataRows_;
  IsThisYouCard* isThisYou_;
  std::optional<ZwiftIdStatus> status_;
  std::optional<qint64> fallbackId_;
  bool busy_ = false;
  bool loading_ = true;
  std::optional<qint64> refused_;
  int revision_ = 0;
};

}  // namespace qor
