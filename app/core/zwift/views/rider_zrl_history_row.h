#pragma once

#include "app/core/widgets/qor_data_section.h"
#include "app/core/zwift/zwift_zrl_results.h"

#include <QList>
#include <QString>

class QVBoxLayout;

namespace qor {

// A rider's recent ZRL results ("rider-zrl-history"): the caption "ZRL" and
// one line a race ("rider-zrl-<event id>": place, category, round, team and
// day), or "No ZRL results yet". Loads once; shows nothing until its list is
// in, and nothing after a failed read.
class RiderZrlHistoryRow : public QorDataSection<QList<ZrlHistoryEntry>> {
  Q_OBJECT
 public:
  explicit RiderZrlHistoryRow(QString riderId, QWidget* parent = nullptr);

 protected:
  QCoro::Task<QList<ZrlHistoryEntry>> fetchData() override;
  void loadEnded() override;

 private:
  QWidget* line(const ZrlHistoryEntry& entry) const;

  QString riderId_;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace qor
