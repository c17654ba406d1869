#pragma once

#include "app/core/zwift/zwift_data_records.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace qor {

// What a Zwift data loader hands to its content: the rider's data, or the
// text to show instead, or the failure of the read with its retry.
struct ZwiftDataView {
  std::optional<RiderZwiftData> data;
  std::optional<QString> missingText;
  bool loading = true;
  std::exception_ptr failure;      // the read failed: nothing is known
  QString what;                    // what failed to load ("your Zwift data")
  std::function<void()> retry;     // loads again
};

// A rider's Zwift data in up to three lines: nothing while loading; the
// missing text ("zwift-missing", "No Zwift data" without one); a failed read
// as its error with Retry; else ("zwift-data-line") the summary
// ("zwift-summary"), the power line ("zwift-power") and the source line
// ("zwift-source-line").
class ZwiftDataLine : public QWidget {
  Q_OBJECT
 public:
  explicit ZwiftDataLine(const ZwiftDataView& view, QWidget* parent = nullptr);
};

}  // namespace qor
