#pragma once

#include "app/features/peloton/v2/rider_filter.h"

#include <QObject>

namespace qor {

// The directory's current rider filter. The panel, the sheet and the chips
// replace its value; the cards view and the table repaint on `changed`.
class RiderFilterNotifier : public QObject {
  Q_OBJECT
 public:
  explicit RiderFilterNotifier(QObject* parent = nullptr) : QObject(parent) {}

  const RiderFilter& value() const { return value_; }
  // No signal when the new filter equals the current one.
  void setValue(RiderFilter filter) {
    if (filter.toJson() == value_.toJson()) return;
    value_ = std::move(filter);
    Q_EMIT changed();
  }

 Q_SIGNALS:
  void changed();

 private:
  RiderFilter value_ = RiderFilter::empty();
};

}  // namespace qor
