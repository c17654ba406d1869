#pragma once

#include "app/core/widgets/rider_blocks/self_loading_block.h"

#include <QMargins>
#include <QString>

#include <optional>

namespace qor {

// The age block of one rider ("rider-age-loader"), from the birth year of
// the rider's "riders" row: nothing until loaded, nothing without a birth
// year, for an age outside 12..80 or after a failed read; otherwise
// RiderAgeBlock inside the padding. setRiderId() starts over for another
// rider; an answer for the rider shown before is dropped.
class RiderAgeBlockLoader : public SelfLoadingBlock<std::optional<int>> {
  Q_OBJECT
 public:
  RiderAgeBlockLoader(QString riderId, QMargins padding = {}, QWidget* parent = nullptr);

  void setRiderId(QString riderId) { changeId(std::move(riderId)); }
  // The age shown, none before the load and when nothing is shown.
  std::optional<int> age() const;

  // The age of a birth year in the local calendar year `year`, none outside 12..80.
  static std::optional<int> ageOf(std::optional<int> birthYear, int year);

 private:
  QCoro::Task<std::optional<int>> fetchData() override;
  QWidget* buildContent() override;
};

}  // namespace qor
