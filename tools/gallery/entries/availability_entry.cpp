// The availability views: the team's matrix as staff see it (conditions,
// notes, every answer), the rider's stage card while answers are open, after
// they closed and for staff who run the line-up, the availability and
// condition sheets, the objective dialog on the admin path, the race badges,
// and the squad planner's cap meter and specialty coverage.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/lineup_planner/views/planner_cap_meter.h"
#include "app/features/race_meta/views/objective_dialog.h"
#include "app/features/race_meta/views/race_badges.h"
#include "app/features/stage_lineups/views/availability_matrix_view.h"
#include "app/features/stage_lineups/views/availability_sheet.h"
#include "app/features/stage_lineups/views/condition_sheet.h"
#include "app/features/stage_lineups/views/stage_availability_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// Four gallery pages are built here from fixed sample data, with no backend behind them. Matrix
// and stage status samples start as JSON text: json() turns the text into an object, and
// sampleMatrix() and status() pass it through the features' own fromJson parsers, while the
// planner page and two of the sheets get their models directly. Each page function then stacks its
// views in a Column on a Page, which paints the app background behind them. The registrations at
// the end pair a name with a page function, so widgets are created only when that function is
// called.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

// Malformed text raises no error here: Qt gives back a null document and object() an empty object.
// A typo in a sample therefore shows up later, in the model parser that receives the empty object.
QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The riders differ on purpose in how complete they are. Rider b has a cell for s4 only, and rider
// c keeps the answer "yes" under the status "injured", so answer and status are separate facts.
// Stage s6 has no race_date. Each call parses the text again, so a caller may change its result
// freely.
AvailabilityMatrix sampleMatrix() {
  return AvailabilityMatrix::fromJson(json(R"({"team_id":"t","can_edit_condition":true,"stages":[
    {"stage_id":"s4","stage_number":4,"race_date":"2026-03-25T19:00:00Z"},
    {"stage_id":"s5","stage_number":5,"race_date":"2026-04-01T19:00:00Z"},
    {"stage_id":"s6","stage_number":6}],
   "riders":[
    {"rider_id":"a","name":"Mara Lind","condition":"available","cells":[
      {"stage_id":"s4","status":"yes","answer":"yes"},{"stage_id":"s5","status":"yes","answer":"yes"},
      {"stage_id":"s6","status":"maybe","answer":"maybe","note":"Depends on the course"}]},
    {"rider_id":"b","name":"Tomas Reyes with a name far too long for the row","cells":[
      {"stage_id":"s4","status":"no","answer":"no","note":"Family weekend"}]},
    {"rider_id":"c","name":"Elin Novak","condition":"injured","condition_notes":"Broken collarbone, out until April",
     "cells":[{"stage_id":"s4","status":"injured","answer":"yes"},{"stage_id":"s5","status":"injured"},
              {"stage_id":"s6","status":"injured"}]},
    {"rider_id":"d","name":"Dario Gallo","condition":"doubtful","condition_notes":"Knee","cells":[
      {"stage_id":"s4","status":"unavailable"}]}]})"))
      .value();
}

MyStageStatus status(const char* text) {
  return MyStageStatus::fromJson(json(text)).value();
}

QWidget* matrix() {
  using namespace ui;
  auto* page = new Page;
  // A separate copy, so emptying its stages leaves the full matrix above it untouched. The riders
  // stay, and their cells still name s4 to s6 although no such stage is left in the list.
  AvailabilityMatrix bare = sampleMatrix();
  bare.stages.clear();
  bare.onHold = true;
  Column{padding(16), gap(16), new AvailabilityMatrixView(sampleMatrix(), [](const MatrixRider&) {}),
         new AvailabilityMatrixView(bare), Stretch{}}
      .into(page);
  return page;
}

QWidget* cards() {
  using namespace ui;
  auto* page = new Page;
  // The deadline lies in 2099 so that it stays in the future whenever the picture is taken; a near
  // date would one day change what the card has to show.
  auto* open = new StageAvailabilityCard(
      status(R"({"stage_id":"s4","racing":true,"can_answer":true,"deadline":"2099-03-25T19:00:00Z",
                 "team":{"team_id":"t","name":"Harbour Flyers"},"availability":{"status":"maybe","note":"Late start"},
                 "effective":"maybe","selection":{"slot":2,"race_role":"leader"},"lineup":{"state":"draft"}})"),
      QStringLiteral("Stage 4"), [] {});
  // The stored answer is "no" while the effective status is "injured", so this sample carries both
  // an answer and a condition that overrides it, plus a reason for being closed.
  auto* closed = new StageAvailabilityCard(
      status(R"({"stage_id":"s4","racing":true,"can_answer":false,"closed":"the line-up is locked",
                 "team":{"team_id":"t","name":"Harbour Flyers"},"availability":{"status":"no","note":"Away"},
                 "effective":"injured","condition":"injured"})"),
      QStringLiteral("Stage 4"), [] {});
  // This person does not race but has the edit capability, and the line-up carries counts instead
  // of a selection: 6 of 8 starters and 1 of 2 reserves.
  auto* staff = new StageAvailabilityCard(
      status(R"({"stage_id":"s4","racing":false,"deadline":"2099-03-25T19:00:00Z",
                 "team":{"team_id":"t","name":"Harbour Flyers"},"caps":{"edit":true},
                 "lineup":{"state":"submitted","starters":6,"max_starters":8,"reserves":1,"max_reserves":2}})"),
      QStringLiteral("Stage 4"), [] {});
  Column{gap(0), open, closed, staff, Stretch{}}.into(page);
  return page;
}

QWidget* sheets() {
  using namespace ui;
  auto* page = new Page;
  auto* answer = new AvailabilitySheet(
      nullptr,
      status(R"({"stage_id":"s4","racing":true,"can_answer":true,"team":{"team_id":"t","name":"Harbour Flyers"},
                 "availability":{"status":"yes","note":"Back from holiday Tuesday"}})"),
      QStringLiteral("Stage 4"));
  auto* condition = new ConditionSheet(nullptr, QStringLiteral("t"),
                                       MatrixRider(QStringLiteral("c"), QStringLiteral("Elin Novak"),
                                                   QStringLiteral("injured"), QStringLiteral("Broken collarbone"), {}));
  auto* objective = new ObjectiveDialog(nullptr, RaceObjective{QStringLiteral("t"), QStringLiteral("GC top 10"), std::nullopt},
                                        ObjectiveTarget{QStringLiteral("t"), QStringLiteral("r"), true});
  Column{padding(16), gap(16), answer, condition, objective, Stretch{}}.into(page);
  return page;
}

QWidget* planner() {
  using namespace ui;
  auto* page = new Page;
  // One plan is computed and the other two are copies with fields changed by hand. Adding 15 to
  // the 80 passed in gives 95, under the 100; adding 30 gives 110, over it. Assigning draftsSalary
  // recomputes nothing, which is why fitsCap has to be set to false alongside it.
  PlannerSummary fits = planLineup({}, 80, 100, std::nullopt, {});
  fits.draftsSalary = 15;
  PlannerSummary over = fits;
  over.draftsSalary = 30;
  over.fitsCap = false;
  // Copied from the fitting plan, not from the one over the cap, so only the missing cap sets it
  // apart from the first meter.
  PlannerSummary unlimited = fits;
  unlimited.cap.reset();
  std::vector<Item> badges;
  for (qint64 c : {1, 2, 3, 4, 7}) badges.push_back(new CategoryBadge(c));
  badges.push_back(new ObligatoryBadge);
  Column{padding(16), gap(20), new PlannerCapMeter(fits), new PlannerCapMeter(over), new PlannerCapMeter(unlimited),
         new SpecialtyBreakdown({{QStringLiteral("climber"), 3}, {QStringLiteral("sprinter"), 1},
                                 {QStringLiteral("all_rounder"), 2}}),
         Row{gap(8), badges, Stretch{}}, Stretch{}}
      .into(page);
  return page;
}

// These objects are constructed during static initialisation, before a QApplication exists, and Qt
// allows no widget that early. Passing the function instead of a finished page puts the
// construction off.
const GalleryRegistration availabilityMatrix{QStringLiteral("availability-matrix"), matrix};
const GalleryRegistration availabilityCards{QStringLiteral("availability-cards"), cards};
const GalleryRegistration availabilitySheets{QStringLiteral("availability-sheets"), sheets};
const GalleryRegistration plannerMeters{QStringLiteral("planner-and-badges"), planner};

}  // namespace
}  // namespace qor::gallery
