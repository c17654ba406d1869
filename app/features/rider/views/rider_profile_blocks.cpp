#include "app/features/rider/views/rider_profile_blocks.h"

namespace qor {

namespace {

RiderProfileBlocks::Dossier& dossierBuilder() {
  static RiderProfileBlocks::Dossier builder;
  return builder;
}

RiderProfileBlocks::AgeBlock& ageBuilder() {
  static RiderProfileBlocks::AgeBlock builder;
  return builder;
}

}  // namespace

void RiderProfileBlocks::installDossier(Dossier builder) {
  dossierBuilder() = std::move(builder);
}

void RiderProfileBlocks::installAgeBlock(AgeBlock builder) {
  ageBuilder() = std::move(builder);
}

QWidget* RiderProfileBlocks::dossier(const QString& riderId, int radarSize) {
  return dossierBuilder() ? dossierBuilder()(riderId, radarSize) : nullptr;
}

QWidget* RiderProfileBlocks::ageBlock(const QString& riderId) {
  return ageBuilder() ? ageBuilder()(riderId) : nullptr;
}

}  // namespace qor
