// The manager home's rider profile: the combined radar card with a spoke
// selected, while loading and after a failed first summary; the contract
// and career grid for a rider with a contract and for a free agent.
#include "tools/gallery/gallery_registry.h"

#include "app/features/home/models/contract_panel_values.h"
#include "app/features/home/views/contract_panel.h"
#include "app/features/home/views/radar_card.h"
#include "app/features/home/views/radar_panel.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor::gallery {
namespace {

QWidget* column(std::vector<ui::Item> items) {
  auto* page = new QWidget;
  using namespace ui;
  Column{padding(16), gap(16), Item(std::move(items)), Stretch{}}.into(page);
  return page;
}

RadarCardInputs rider() {
  RadarCardInputs in;
  in.loaded = true;
  in.riderName = QStringLiteral("Mara Lind");
  in.hasPower = true;
  in.powerValues = {66, 58, 71, 69, 78, 62};
  in.conditionValues = {0.82, 0.76, 388.0 / 500, 0.24, 9750.0 / 50000};
  in.conditionTexts = {QStringLiteral("82%"), QStringLiteral("76%"), QStringLiteral("388"), QStringLiteral("24%"),
                       QStringLiteral("10k LC")};
  in.raceScore = 388;
  in.marketValue = 9750;
  return in;
}

// Pictures show the polygon grown; the first event-loop turn after showing.
CombinedRadarCard* grown(CombinedRadarCard* card, int selected = -1) {
  QMetaObject::invokeMethod(
      card,
      [card, selected] {
        card->powerPanel()->showGrown();
        card->conditionPanel()->showGrown();
        card->powerPanel()->setSelected(selected);
      },
      Qt::QueuedConnection);
  return card;
}

QWidget* radar() {
  return column({grown(new CombinedRadarCard(rider()), 2)});
}

QWidget* radarStates() {
  RadarCardInputs loading = rider();
  loading.loaded = false;
  RadarCardInputs failed;
  failed.loaded = true;
  failed.retry = [] {};
  RadarCardInputs twoFigures;
  twoFigures.loaded = true;
  twoFigures.conditionValues = {0.82, 0.76, std::nullopt, std::nullopt, std::nullopt};
  twoFigures.conditionTexts = {QStringLiteral("82%"), QStringLiteral("76%"), QStringLiteral("—"),
                               QStringLiteral("—"), QStringLiteral("—")};
  return column({new CombinedRadarCard(loading), new CombinedRadarCard(failed),
                 grown(new CombinedRadarCard(twoFigures))});
}

QWidget* career() {
  HomeSummary contracted;
  contracted.isFreeAgent = false;
  contracted.rosterRow = MyRosterRow{};
  contracted.rosterRow->teamName = QStringLiteral("Harbour Flyers");
  contracted.rosterRow->divisionName = QStringLiteral("Pro Tour");
  contracted.teamRoles = {QStringLiteral("manager")};
  contracted.contract = HomeContract{2};
  contracted.dowry = 2500;
  contracted.races = 12;
  contracted.wins = 3;
  HomeSummary free;
  free.pouch = 1200;
  free.races = 3;
  return column({contractCareerGridView(contractCareerGrid(ContractCareerFields::from(contracted), true, true)),
                 contractCareerGridView(contractCareerGrid(ContractCareerFields::from(free), true, false)),
                 contractCareerGridView(contractCareerGrid(ContractCareerFields{}, false, std::nullopt))});
}

const GalleryRegistration radarCard{QStringLiteral("home-profile-radar"), radar};
const GalleryRegistration radarCardStates{QStringLiteral("home-profile-radar-states"), radarStates};
const GalleryRegistration careerGrid{QStringLiteral("home-profile-career"), career};

}  // namespace
}  // namespace qor::gallery
