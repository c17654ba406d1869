// The manager home's rider profile: the combined radar card with a spoke
// selected, while loading and after a failed first summary; the contract
// and career grid for a rider with a contract and for a free agent; the
// team report with a team on course for promotion, without a team, loading,
// failed, and with an empty table.
#include "tools/gallery/gallery_registry.h"

#include "app/features/home/models/contract_panel_values.h"
#include "app/features/home/views/contract_panel.h"
#include "app/features/home/views/radar_card.h"
#include "app/features/home/views/radar_panel.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/team_report_view.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"

#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace qor::gallery {
namespace {

// Pictures show the end of every entrance: motion is reduced while a page lives.
class StillPage : public QWidget {
 public:
  // The override is a single setting, not a count: when a page is destroyed it is cleared whatever
  // other pages are alive. Pages should therefore live one at a time.
  StillPage() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  ~StillPage() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

// The cards are constructed by the caller before this page exists, so reduced motion holds from
// here on but not inside their constructors.
QWidget* column(std::vector<ui::Item> items) {
  auto* page = new StillPage;
  using namespace ui;
  Column{padding(16), gap(16), Item(std::move(items)), Stretch{}}.into(page);
  return page;
}

// A fully loaded rider that the other states are derived from. Values and texts of the condition
// figures pair up by position, so they have to be changed together.
RadarCardInputs rider() {
  RadarCardInputs in;
  in.loaded = true;
  in.riderName = QStringLiteral("Mara Lind");
  in.hasPower = true;
  in.powerValues = {66, 58, 71, 69, 78, 62};
  // Shares between 0 and 1. The race score gives 388 / 500 = 0.776 and the market value 9750 /
  // 50000 = 0.195; the decimal point in the numerators avoids integer division, which would give
  // 0.
  in.conditionValues = {0.82, 0.76, 388.0 / 500, 0.24, 9750.0 / 50000};
  in.conditionTexts = {QStringLiteral("82%"), QStringLiteral("76%"), QStringLiteral("388"), QStringLiteral("24%"),
                       QStringLiteral("10k LC")};
  in.raceScore = 388;
  in.marketValue = 9750;
  return in;
}

// Sets the power panel's selection and returns the same card, so it can be used inside a list of
// items. The default of -1 lies outside the index range and selects no spoke.
CombinedRadarCard* grown(CombinedRadarCard* card, int selected = -1) {
  card->powerPanel()->setSelected(selected);
  return card;
}

QWidget* radar() {
  return column({grown(new CombinedRadarCard(rider()), 2)});
}

// Loading keeps the rider's figures and clears just the loaded flag. The failed card counts as
// loaded but has no figures and carries a retry callback. The last one has two known figures and
// three missing, which get a dash as text.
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
  // The row must exist before its fields can be written through the arrow below.
  contracted.rosterRow = MyRosterRow{};
  contracted.rosterRow->teamName = QStringLiteral("Harbour Flyers");
  contracted.rosterRow->divisionName = QStringLiteral("Pro Tour");
  contracted.teamRoles = {QStringLiteral("manager")};
  contracted.contract = HomeContract{2};
  contracted.dowry = 2500;
  contracted.races = 12;
  contracted.wins = 3;
  // Has no roster row and no contract, and leaves isFreeAgent at its default. The third grid below
  // gets empty fields and no summary at all.
  HomeSummary free;
  free.pouch = 1200;
  free.races = 3;
  return column({contractCareerGridView(contractCareerGrid(ContractCareerFields::from(contracted), true, true)),
                 contractCareerGridView(contractCareerGrid(ContractCareerFields::from(free), true, false)),
                 contractCareerGridView(contractCareerGrid(ContractCareerFields{}, false, std::nullopt))});
}

// The team report's content in its card frame, stacked in a compact window
// and side by side otherwise, as the card lays itself out.
class ReportPreview : public QWidget {
 public:
  // Builds the frame alone. The report itself is added by the first resize, since its arrangement
  // depends on the width class, which is not settled yet here.
  explicit ReportPreview(TeamReportState state) : state_(std::move(state)) {
    auto* column = new QWidget;
    content_ = new QVBoxLayout(column);
    content_->setContentsMargins(18, 0, 18, 16);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HomeCard(column, 0, false, this));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const bool compact = isCompact(this);
    // Rebuilds when nothing is shown yet or the width class flips; other resizes keep the current
    // view. The first test matters because compact_ starts as false and would otherwise match a
    // wide window before anything was built.
    if (shown_ && compact == compact_) return;
    compact_ = compact;
    // Deleting a null pointer does nothing, so the first pass needs no special case. Later,
    // deleting the old view also takes it out of the layout before its successor is added.
    delete shown_;
    shown_ = teamReportView(state_, compact_, [] {});
    content_->addWidget(shown_);
  }

 private:
  // Kept for the widget's whole life because each rebuild makes the view from it again.
  TeamReportState state_;
  QVBoxLayout* content_;
  QPointer<QWidget> shown_;
  bool compact_ = false;
};

// A team in second place of six. With two promotion spots it is on course to go up, while the one
// relegation spot falls to the sixth.
TeamReportState reportingTeam() {
  TeamReportState s;
  s.loading = false;
  s.team = TeamSummary{.id = QStringLiteral("t1"),
                       .name = QStringLiteral("Velo Club Rapide"),
                       .divisionName = QStringLiteral("Pro Tour"),
                       .position = 2,
                       .totalPoints = 241,
                       .rosterSize = 7};
  s.treasury = 48250;
  const char* names[] = {"Coastline Velo", "Velo Club Rapide", "Northgate Racing", "Ridge Runners",
                         "Harbour Flyers", "Granite Peloton"};
  const int points[] = {280, 241, 228, 97, 88, 60};
  // The bound, both arrays and the rules' team count must stay at six together. Row 1 carries the
  // id "t1" and repeats the team's name, 241 points and position 2, so the table agrees with the
  // summary.
  for (int i = 0; i < 6; ++i) {
    TeamStandingRow row;
    row.teamId = i == 1 ? QStringLiteral("t1") : QStringLiteral("x%1").arg(i);
    row.teamName = QString::fromLatin1(names[i]);
    row.totalPoints = points[i];
    row.position = i + 1;
    s.table << row;
  }
  s.rules = DivisionRules{.divisionId = QStringLiteral("d1"),
                          .promotionSpots = 2,
                          .relegationSpots = 1,
                          .teams = 6,
                          .upName = QStringLiteral("World Tour"),
                          .downName = QStringLiteral("Continental")};
  return s;
}

QWidget* report() {
  return column({new ReportPreview(reportingTeam())});
}

// The loading state is simply a default one, which is why the others switch loading off. The
// failure carries a real exception pointer, as a caught error would.
QWidget* reportStates() {
  TeamReportState noTeam;
  noTeam.loading = false;
  TeamReportState loading;
  TeamReportState failed;
  failed.loading = false;
  failed.error = std::make_exception_ptr(std::runtime_error("summary failed"));
  // Starts from the full report and removes the table, the rules and the position. Name, points,
  // roster size and treasury remain, and the season is put on hold.
  TeamReportState empty = reportingTeam();
  empty.table.clear();
  empty.rules.reset();
  empty.team->position.reset();
  LeagueSeason paused;
  paused.onHold = true;
  empty.season = paused;
  return column({new ReportPreview(noTeam), new ReportPreview(loading), new ReportPreview(failed),
                 new ReportPreview(empty)});
}

// The "-states" entries put several states on one page, next to an entry for the usual view.
const GalleryRegistration teamReport{QStringLiteral("home-profile-team-report"), report};
const GalleryRegistration teamReportStates{QStringLiteral("home-profile-team-report-states"), reportStates};
const GalleryRegistration radarCard{QStringLiteral("home-profile-radar"), radar};
const GalleryRegistration radarCardStates{QStringLiteral("home-profile-radar-states"), radarStates};
const GalleryRegistration careerGrid{QStringLiteral("home-profile-career"), career};

}  // namespace
}  // namespace qor::gallery
