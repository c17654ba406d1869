#include "app/core/feature/feature_registry.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/features/intervals/screens/intervals_onboarding_screen.h"
#include "app/features/intervals/views/rider_training_section.h"

namespace qor {

// The training-service link: the rider training section other areas place
// (the CV, the performance page, the team's training board) and the
// onboarding step that offers the link.
void installIntervalsFeature(FeatureRegistry& registry) {
  RiderTrainingPieces pieces = installedRiderTrainingPieces();
  pieces.trainingSection = [](const RiderSectionArgs& args, QWidget* parent) -> QWidget* {
    return new RiderTrainingSection(args.riderId, args.isSelf, parent);
  };
  installRiderTrainingPieces(std::move(pieces));
  registry.registerScreen(QStringLiteral("IntervalsOnboardingScreen"),
                          [](const ScreenRequest&) { return new IntervalsOnboardingScreen; });
}

}  // namespace qor
