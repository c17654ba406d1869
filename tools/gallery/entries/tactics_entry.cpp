// The tactics screen's header card for the next stage: with every fact, and
// with a long name and no facts at all (the line is left out).
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_tokens.h"
#include "app/features/tactics/screens/tactics_screen.h"
#include "app/features/tactics/tactics_api.h"
#include "app/features/tactics/views/next_stage_header.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor::gallery {
namespace {

QWidget* headers() {
  Stage full;
  full.id = QStringLiteral("s4");
  full.stageNumber = 4;
  full.name = QStringLiteral("Stage 4 · Royal Pump Room 8");
  full.raceDate = clock().nowDateTime().addDays(2);
  full.world = QStringLiteral("Yorkshire");
  full.distanceKm = 21.54;
  Stage bare;
  bare.id = QStringLiteral("s9");
  bare.stageNumber = 9;
  bare.name = QStringLiteral("Stage 9 · The Long Way Round the Volcano and Back Up the Epic KOM Again");
  auto* host = ui::Column{ui::padding(QorSpace::s16), ui::gap(QorSpace::s16), new NextStageHeader(full),
                          new NextStageHeader(bare)}
                   .widget();
  host->setAutoFillBackground(true);
  return host;
}

const GalleryRegistration nextStageHeaders{QStringLiteral("tactics-next-stage-header"), headers};

}  // namespace
}  // namespace qor::gallery
