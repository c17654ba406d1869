// The race plan's pieces: the dial control in its editable, plan-valued and
// read-only forms, the role menu, phase and key moment tiles, the profile
// strip; the read-only plan card as a rider sees it; and the editor as staff
// see it. Fills at their end state.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/race_plan/views/plan_profile_strip.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QWidget>

namespace qor::gallery {
namespace {

// Shows the race plan's controls one by one, the rider's read-only card and the staff editor, all
// on a page that paints the background colour itself. profile() and plan() make the route and the
// plan, view() wraps the plan with the reader's rights, and the three builders pass these to the
// widgets. Key moments point at route segments and laps by number, so route and plan have to be
// changed together. Where a builder creates dials for editing, it finishes their motion once they
// are laid out.
class Page : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::background()); }
};

StageProfile profile() {
  RouteFacts route;
  route.distanceKm = 13;
  route.leadInKm = 1.2;
  route.segments = {RouteSegment{.ord = 1, .fromKm = 3.0, .toKm = 3.4, .name = QStringLiteral("Fuego Flats"),
                                 .type = QStringLiteral("sprint")},
                    RouteSegment{.ord = 2, .fromKm = 7.0, .toKm = 9.0, .name = QStringLiteral("Volcano KOM"),
                                 .type = QStringLiteral("climb"), .elevationM = 120.0}};
  // The 2 is the number of laps, and editor() has to pass the same number in its inputs.
  return buildStageProfile(route, 2);
}

// The phases differ in how they start and in what they change: the first has a default trigger and
// no dials of its own, the second is set to km 12 and raises aggression from the plan's 3 to 4,
// the third counts back from the finish.
RacePlan plan() {
  RacePlan p;
  p.dials = {{PlanDial::aggression, 3}, {PlanDial::positioning, 4}, {PlanDial::sprintLeadout, 5}};
  p.phases = {PlanPhase{QStringLiteral("Settle in"), PhaseTrigger(), QStringLiteral("Ride together"), {}},
              PlanPhase{QStringLiteral("Control"), PhaseTrigger::km(12), std::nullopt,
                        {{PlanDial::breakaway, 5}, {PlanDial::aggression, 4}}},
              PlanPhase{QStringLiteral("Lead-out"), PhaseTrigger::kmToGo(3), QStringLiteral("Elin on the wheel"),
                        {{PlanDial::sprintLeadout, 5}}}};
  // Each moment is placed in its own way: the sprint by segment and lap, the bend by distance, the
  // finish by its kind alone. The bend's 20.5 km is past the route's 13 km, so it needs the second
  // lap.
  KeyMoment sprint;
  sprint.kind = KeyMomentKind::sprint;
  sprint.segmentOrd = 1;
  sprint.lap = 1;
  sprint.description = QStringLiteral("Let the break take the points");
  KeyMoment bend;
  bend.kind = KeyMomentKind::custom;
  bend.km = 20.5;
  bend.kmMark = QStringLiteral("Tight bend");
  bend.description = QStringLiteral("Be in the first ten here");
  KeyMoment finish;
  finish.kind = KeyMomentKind::finish;
  finish.description = QStringLiteral("Elin launches at 200 m");
  p.keyMoments = {sprint, bend, finish};
  p.roleInstructions = {{RaceRole::leader, QStringLiteral("Save every watt for the last 300 m")},
                        {RaceRole::sprinter, QStringLiteral("Follow Elin until the last kilometre")},
                        {RaceRole::roadCaptain, QStringLiteral("Call the lead-out")}};
  return p;
}

StagePlanView view(bool staff) {
  StagePlanView v;
  v.stageId = QStringLiteral("s4");
  v.teamId = QStringLiteral("t1");
  v.status = PlanStatus::published;
  v.published = plan();
  v.draft = plan();
  v.publishedBy = QStringLiteral("Mara Lind");
  // All three rights follow staff. The draft is filled for a rider too, so the flag, not an empty
  // draft, is what marks it as out of reach.
  v.canReadDraft = v.canEdit = v.canPublish = staff;
  v.updatedBy = QStringLiteral("Mara Lind");
  return v;
}

QWidget* pieces() {
  using namespace ui;
  auto* page = new Page;
  PlanDialControl::Options editable;
  editable.dial = PlanDial::climbing;
  editable.value = 3;
  editable.onChanged = [](std::optional<int>) {};
  // Has no value of its own, only the plan's 4 and a label for the unset state, as for a dial that
  // a phase doesn't override.
  PlanDialControl::Options inherited;
  inherited.dial = PlanDial::aggression;
  inherited.planValue = 4;
  inherited.unsetLabel = QStringLiteral("As the plan");
  inherited.keyPrefix = QStringLiteral("phase-dial");
  inherited.onChanged = [](std::optional<int>) {};
  // Leaving onChanged out is what makes this one read-only.
  PlanDialControl::Options readOnly;
  readOnly.dial = PlanDial::positioning;
  readOnly.value = 2;
  const StageProfile p = profile();
  const RacePlan rp = plan();
  Column{padding(16),
         gap(12),
         new PlanDialControl(editable),
         new PlanDialControl(inherited),
         new PlanDialControl(readOnly),
         Row{gap(12), new RaceRoleMenu(RaceRole::roadCaptain, {}), new RaceRoleMenu(std::nullopt, {}), Stretch{}},
         new PhaseTile(1, rp.phases[1], nullptr),
         new KeyMomentTile(0, rp.keyMoments[0], &p, nullptr),
         new KeyMomentTile(1, rp.keyMoments[1], &p, nullptr),
         new PlanProfileStrip(p, rp, nullptr),
         Row{gap(8), new PlanStatusChip(PlanStatus::draft, false), new PlanStatusChip(PlanStatus::published, true),
             new PlanStatusChip(PlanStatus::published, false), Stretch{}},
         Stretch{}}
      .into(page);
  // Has to come after into(page), because findChildren finds only widgets that already sit below
  // the page.
  for (PlanDialControl* c : page->findChildren<PlanDialControl*>()) c->finishMotion();
  return page;
}

QWidget* readCard() {
  using namespace ui;
  auto* page = new Page;
  // The reader is a sprinter, one of the three roles that plan() has an instruction for.
  Column{padding(16), new PlanReadView(view(false), QStringLiteral("Stage 4"), profile(), std::nullopt,
                                       RaceRole::sprinter),
         Stretch{}}
      .into(page);
  return page;
}

QWidget* editor() {
  using namespace ui;
  auto* page = new Page;
  PlanEditor::Inputs inputs;
  inputs.view = view(true);
  inputs.stageLabel = QStringLiteral("Stage 4");
  inputs.profile = profile();
  inputs.laps = 2;
  Column{padding(16), new PlanEditor(inputs), Stretch{}}.into(page);
  // The search goes through all levels, so it reaches the dials inside the editor as well.
  for (PlanDialControl* c : page->findChildren<PlanDialControl*>()) c->finishMotion();
  return page;
}

const GalleryRegistration racePlanPieces{QStringLiteral("race-plan-pieces"), pieces};
const GalleryRegistration racePlanRead{QStringLiteral("race-plan-read"), readCard};
const GalleryRegistration racePlanEditor{QStringLiteral("race-plan-editor"), editor};

}  // namespace
}  // namespace qor::gallery
