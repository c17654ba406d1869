#pragma once

#include <QString>

#include <optional>

namespace qor {

// Whether the live cockpit shows inside the team car or on its own. The
// user's choice is kept under "ds_live_car_view"; until one is stored (or
// when the store cannot be read) windows at least 1400 pixels wide show the
// car. The car shows only where the scene has plates for the current
// layout; the choice still flips and is stored without them.
class CarViewSwitch {
 public:
  static constexpr double kWideWidth = 1400;
  static QString preferenceKey() { return QStringLiteral("ds_live_car_view"); }

  // Reads the stored choice; true when one was found (the view rebuilds).
  // A failing store leaves the default by width.
  bool load();
  // The available width of the last layout.
  void setWidth(double availableWidth) { wide_ = availableWidth >= kWideWidth; }

  bool wide() const { return wide_; }
  const std::optional<bool>& stored() const { return stored_; }
  // The car view as chosen, or by width while nothing is chosen.
  bool wanted() const { return stored_.value_or(wide_); }
  bool showsCar(bool platesExist) const { return wanted() && platesExist; }

  // Flips the car view for this screen at once and stores the new choice
  // (a failed save is ignored). Answers the new choice.
  bool toggle();

 private:
  std::optional<bool> stored_;
  bool wide_ = false;
};

}  // namespace qor
