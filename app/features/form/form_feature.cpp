#include "app/core/feature/feature_registry.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/features/form/views/form_section.h"

namespace qor {

// Form and fitness: the "FORM" section other areas place on a rider's sheet
// (the CV, the peloton's rider sheet).
void installFormFeature(FeatureRegistry&) {
  RiderTrainingPieces pieces = installedRiderTrainingPieces();
  pieces.formSection = [](const RiderSectionArgs& args, QWidget* parent) -> QWidget* {
    return new FormSection(args.riderId, parent);
  };
  installRiderTrainingPieces(std::move(pieces));
}

}  // namespace qor
