#include "app/core/feature/feature_registry.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/features/zrl/views/zrl_availability_buttons.h"

namespace qor {

// ZRL rounds and seasons: the season grid, the answer buttons, the result
// form and the WTRL hand-off sheet so far (the sheets open through
// zrl_api.h); its screens register here as they arrive.
void installZrlFeature(FeatureRegistry&) {
  ZrlHomePieces pieces;
  // The home and the calendar's event sheet place the rider's answer
  // buttons; they reload themselves, so no after-save action here.
  pieces.answerButtons = [](const QString& eventId, std::optional<StageAvailability> current, bool oneTap, bool onDark,
                            QWidget* parent) -> QWidget* {
    return new ZrlAvailabilityButtons(eventId, current, oneTap, onDark, {}, parent);
  };
  installZrlHomePieces(std::move(pieces));
}

}  // namespace qor
