#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// A rider's form and training as other areas place them (the CV, the peloton's
// rider sheet, the team's training board): the "FORM" section with its weekly
// form, and the training section with the training service's curves and, on
// the rider's own profile, its connect card. The form and training areas
// install them; until they do, each maker answers null and the place shows
// nothing.
struct RiderSectionArgs {
  QString riderId;
  // Whether it is the signed-in rider's own section; none compares the
  // rider id with the signed-in user's.
  std::optional<bool> isSelf;
};

using RiderSectionFactory = std::function<QWidget*(const RiderSectionArgs& args, QWidget* parent)>;

struct RiderTrainingPieces {
  RiderSectionFactory formSection;
  RiderSectionFactory trainingSection;
};

void installRiderTrainingPieces(RiderTrainingPieces pieces);
// What is installed now, for an area that installs one piece and keeps the other.
RiderTrainingPieces installedRiderTrainingPieces();

QWidget* makeRiderFormSection(const RiderSectionArgs& args, QWidget* parent = nullptr);
QWidget* makeRiderTrainingSection(const RiderSectionArgs& args, QWidget* parent = nullptr);

}  // namespace qor
