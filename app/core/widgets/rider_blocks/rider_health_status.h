#pragma once

#include "app/core/rider/rider_rules.h"
#include "app/core/widgets/rider_blocks/self_loading_block.h"

#include <QColor>
#include <QMargins>
#include <QString>

#include <optional>

namespace qor {

// A health tone's colour: fit the success colour, doubtful the warning
// colour, out the error colour.
QColor healthToneColor(HealthTone tone);

// "CONDITION" over a dot in the tone's colour, the label ("health-label")
// and, for doubtful and out, the availability note ("health-detail") at the
// row's end, cut to one line.
class RiderHealthStatusBlock : public QWidget {
  Q_OBJECT
 public:
  explicit RiderHealthStatusBlock(const std::optional<RiderCondition>& condition, QWidget* parent = nullptr);
};

// One rider's health status ("rider-health-status"), from the first row of
// "fn_rider_availability": the placeholder while loading, nothing without a
// row or after a failure, else RiderHealthStatusBlock inside the padding.
// setRiderId() starts over for another rider; an answer for the rider shown
// before is dropped.
class RiderHealthStatusLoader : public SelfLoadingBlock<std::optional<RiderCondition>> {
  Q_OBJECT
 public:
  RiderHealthStatusLoader(QString riderId, QMargins padding = {}, QWidget* placeholder = nullptr,
                          QWidget* parent = nullptr);

  void setRiderId(QString riderId) { changeId(std::move(riderId)); }
  std::optional<RiderCondition> condition() const;

 private:
  QCoro::Task<std::optional<RiderCondition>> fetchData() override;
  QWidget* buildContent() override;
};

}  // namespace qor
