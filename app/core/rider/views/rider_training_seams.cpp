#include "app/core/rider/views/rider_training_seams.h"

namespace qor {

namespace {

RiderTrainingPieces& pieces() {
  static RiderTrainingPieces installed;
  return installed;
}

}  // namespace

void installRiderTrainingPieces(RiderTrainingPieces installed) { pieces() = std::move(installed); }

RiderTrainingPieces installedRiderTrainingPieces() { return pieces(); }

QWidget* makeRiderFormSection(const RiderSectionArgs& args, QWidget* parent) {
  return pieces().formSection ? pieces().formSection(args, parent) : nullptr;
}

QWidget* makeRiderTrainingSection(const RiderSectionArgs& args, QWidget* parent) {
  return pieces().trainingSection ? pieces().trainingSection(args, parent) : nullptr;
}

}  // namespace qor
