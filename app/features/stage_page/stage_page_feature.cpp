#include "app/core/feature/feature_registry.h"
#include "app/features/stage_page/screens/stage_detail_screen.h"

namespace qor {

// The stage page at "/stage/:id", reached from every stage row, card and
// notice that names a stage.
void installStagePageFeature(FeatureRegistry& registry) {
  registry.registerScreen(QStringLiteral("StageDetailScreen"), [](const ScreenRequest& request) -> QWidget* {
    return new StageDetailScreen(request.text(QStringLiteral("id")).value_or(QString()),
                                 request.value<int>(QStringLiteral("initialTab")).value_or(0),
                                 request.text(QStringLiteral("team")));
  });
}

}  // namespace qor
