/*
 * Checks the wording and display decisions of the stage page's briefing by calling plain functions
 * with hand-built values, without creating a widget. Small builders set the few fields a case
 * needs and leave the others at their defaults. Tables then put each input next to the exact text
 * expected, separators and dashes included, so a change of wording in the functions has to be made
 * here too.
 */
#include "app/features/stage_page/views/briefing/briefing_texts.h"
#include "app/features/stage_page/views/stage_section_card.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Builds a plan from counts, as the tests care about how many entries there are and not what they
// hold. An empty strategy or notes leaves that field unset. The count of dials may be 3 at most,
// because it indexes the array of three below.
RacePlan planWith(int phases, int moments, int dials, const QString& strategy = {}, const QString& notes = {}) {
  RacePlan p;
  if (!strategy.isEmpty()) p.strategy = strategy;
  if (!notes.isEmpty()) p.notes = notes;
  for (int i = 0; i < phases; ++i) p.phases.append(PlanPhase());
  for (int i = 0; i < moments; ++i) p.keyMoments.append(KeyMoment());
  const PlanDial all[] = {PlanDial::aggression, PlanDial::breakaway, PlanDial::paceControl};
  for (int i = 0; i < dials; ++i) p.dials[all[i]] = 3;
  return p;
}

// Sets only the ids and the status. Permissions, closed, dirty and the rest keep their defaults,
// so each case switches on what it depends on.
StagePlanView viewOf(PlanStatus status) {
  StagePlanView v;
  v.stageId = QStringLiteral("s");
  v.teamId = QStringLiteral("t");
  v.status = status;
  return v;
}

// The DS briefing card: what a rider and the staff see, and which buttons.
TEST(DsBriefingLookTest, RidersStaffAndButtons) {
  // The view is the input and the other fields are the expected look, where nullopt means that the
  // element is absent. The empty text is compared in every case, even when there is a briefing.
  struct Case {
    const char* name;
    StagePlanView view;
    bool showsDraft;
    bool hasBriefing;
    std::optional<PlanStatus> chip;
    const char* empty;
    std::optional<QString> planLine;
    bool draftLine;
    std::optional<QString> edit;
    std::optional<QString> publish;
  };
  QList<Case> cases;
  {
    // A rider (no read_draft), a draft but nothing published.
    StagePlanView v = viewOf(PlanStatus::draft);
    // The draft has content, but without canReadDraft it must not count as a briefing. The chip
    // still tells the rider that the status is draft.
    v.draft = planWith(1, 0, 0, QStringLiteral("Win"));
    cases.append({"rider sees no draft", v, false, false, PlanStatus::draft, "No briefing yet.", std::nullopt, false,
                  std::nullopt, std::nullopt});
  }
  {
    // Staff over a published plan with unpublished changes.
    StagePlanView v = viewOf(PlanStatus::published);
    v.canReadDraft = v.canEdit = v.canPublish = true;
    // Unpublished changes turn the chip back to draft and the button to "Publish the changes",
    // although the status stays published.
    v.dirty = true;
    // The two plans differ on purpose. The plan line expects 1 phase, 2 key moments and 1 dial,
    // which are the draft's numbers; the published plan has none of these.
    v.draft = planWith(1, 2, 1, QStringLiteral("Win"));
    v.published = planWith(0, 0, 0, QStringLiteral("Old"));
    cases.append({"staff, published and dirty", v, true, true, PlanStatus::draft, "No briefing yet.",
                  QStringLiteral("The plan: 1 phase \u00B7 2 key moments \u00B7 1 team dials \u2014 on the Race plan tab."),
                  true, QStringLiteral("Edit briefing"), QStringLiteral("Publish the changes")});
  }
  {
    StagePlanView v = viewOf(PlanStatus::published);
    v.canReadDraft = v.canEdit = v.canPublish = true;
    // Nothing has changed since publishing, so the missing announcement alone brings up "Publish
    // again". The next case is announced and gets no publish button. With no phases, moments or
    // dials there is no plan line either.
    v.announced = false;
    v.draft = planWith(0, 0, 0, QStringLiteral("Win"));
    cases.append({"published, not announced", v, false, true, PlanStatus::published, "No briefing yet.", std::nullopt,
                  false, QStringLiteral("Edit briefing"), QStringLiteral("Publish again")});
  }
  {
    StagePlanView v = viewOf(PlanStatus::published);
    // Someone who may publish but not edit: canEdit stays off, so there is no edit button.
    v.canReadDraft = v.canPublish = true;
    v.announced = true;
    v.draft = planWith(0, 0, 0, QStringLiteral("Win"));
    cases.append({"published and announced", v, false, true, PlanStatus::published, "No briefing yet.", std::nullopt,
                  false, std::nullopt, std::nullopt});
  }
  {
    StagePlanView v = viewOf(PlanStatus::none);
    // Without a status the publish button is missing despite canPublish, and the edit button reads
    // "Write the briefing" instead of "Edit briefing".
    v.canEdit = v.canPublish = true;
    // Three names show how the list is joined: a comma first, then "or" before the last.
    v.writers = QStringList{QStringLiteral("Ana"), QStringLiteral("Ben"), QStringLiteral("Cleo")};
    cases.append({"no status: no chip and no publish", v, false, false, std::nullopt,
                  "No briefing yet \u2014 Ana, Ben or Cleo can write one.", std::nullopt, false,
                  QStringLiteral("Write the briefing"), std::nullopt});
  }
  {
    StagePlanView v = viewOf(PlanStatus::draft);
    v.canReadDraft = v.canEdit = v.canPublish = true;
    // A closed plan loses both buttons whatever the permissions are. The draft is still shown, but
    // the line about the version riders read is absent, as nothing has been published.
    v.closed = QStringLiteral("raced");
    v.draft = planWith(0, 0, 0, QStringLiteral("Win"));
    cases.append({"closed: no buttons", v, true, true, PlanStatus::draft, "No briefing yet.", std::nullopt, false,
                  std::nullopt, std::nullopt});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DsBriefingLook look = dsBriefingLook(c.view);
    EXPECT_EQ(look.showsDraft, c.showsDraft);
    EXPECT_EQ(look.hasBriefing, c.hasBriefing);
    EXPECT_EQ(look.chipStatus, c.chip);
    // The expected texts contain dashes and dots outside ASCII, so they are decoded as UTF-8.
    EXPECT_EQ(look.emptyText, QString::fromUtf8(c.empty));
    EXPECT_EQ(look.planLine, c.planLine);
    EXPECT_EQ(look.draftLine.has_value(), c.draftLine);
    if (look.draftLine) {
      // Only the beginning is compared; what follows "published " is not fixed by this table.
      EXPECT_TRUE(look.draftLine->startsWith(
          QStringLiteral("This is the staff's draft; the riders read the version published ")));
    }
    EXPECT_EQ(look.editLabel, c.edit);
    EXPECT_EQ(look.publishLabel, c.publish);
  }
}

TEST(BriefingTextsTest, PublishMessages) {
  struct Case {
    std::optional<QString> gate;
    std::optional<qint64> notified;
    const char* message;
  };
  // A gate wins over the count: the first case has 5 notified, yet its message mentions nobody
  // being told. Without a gate, 1 and 2 cover singular and plural, and a missing count reads the
  // same as zero.
  const Case cases[] = {
      {QStringLiteral("season_not_open"), 5, "Published \u2014 the riders can read it in the app."},
      {std::nullopt, 1, "Published \u2014 1 person was told."},
      {std::nullopt, 2, "Published \u2014 2 people were told."},
      {std::nullopt, 0, "Published \u2014 everyone had already been told about this plan."},
      {std::nullopt, std::nullopt, "Published \u2014 everyone had already been told about this plan."},
  };
  for (const Case& c : cases) {
    StagePlanView v = viewOf(PlanStatus::published);
    v.gate = c.gate;
    v.notified = c.notified;
    EXPECT_EQ(publishMessage(v), QString::fromUtf8(c.message));
  }
}

TEST(BriefingTextsTest, StandingLines) {
  struct Case {
    std::optional<TeamStanding> standing;
    std::optional<QString> division;
    const char* line;
  };
  // The leader's gaps of 0 are not printed. For the team in second place the leader is also the
  // team above, so its two equal gaps of 20 appear once, while the 13th shows both 80 and 5. A
  // missing gap or stage is left out. The ranks cover the endings too: 13 takes "th" although 23
  // takes "rd".
  const Case cases[] = {
      {std::nullopt, std::nullopt, "No standings yet this season."},
      {TeamStanding{1, 10, 120, 0, 0, 3}, QStringLiteral("Division 1"), "1st of 10 in Division 1 \u00B7 120 pts \u00B7 after stage 3"},
      {TeamStanding{2, 10, 100, 20, 20, std::nullopt}, std::nullopt, "2nd of 10 \u00B7 100 pts \u00B7 20 behind the leader"},
      {TeamStanding{13, 20, 40, 80, 5, std::nullopt}, std::nullopt,
       "13th of 20 \u00B7 40 pts \u00B7 80 behind the leader \u00B7 5 to the team above"},
      {TeamStanding{23, 30, 4, std::nullopt, 1, std::nullopt}, std::nullopt, "23rd of 30 \u00B7 4 pts \u00B7 1 to the team above"},
  };
  for (const Case& c : cases) EXPECT_EQ(standingLine(c.standing, c.division), QString::fromUtf8(c.line));
}

TEST(BriefingTextsTest, KilometresAndPreLaunchSeason) {
  // A whole number keeps its decimal at 12 but drops it at 3 and 0, while a fraction such as 3.4
  // is kept.
  EXPECT_EQ(km(12), QStringLiteral("12.0"));
  EXPECT_EQ(km(3), QStringLiteral("3"));
  EXPECT_EQ(km(3.4), QStringLiteral("3.4"));
  EXPECT_EQ(km(0), QStringLiteral("0"));
  // Surrounding spaces are ignored, but the rest must match in full: a mere prefix test would also
  // accept "Season 10".
  EXPECT_TRUE(isPreLaunchSeason(QStringLiteral(" Season 1 ")));
  EXPECT_FALSE(isPreLaunchSeason(QStringLiteral("Season 10")));
  EXPECT_FALSE(isPreLaunchSeason(QStringLiteral("Season 2")));
}

// Lap 0 stands for a point on the lead-in, before the first lap. The incline stays unset unless it
// is given.
ProfileMarker marker(ProfileMarkerKind kind, const QString& name, double at, double length, int lap,
                     std::optional<double> incline = std::nullopt) {
  ProfileMarker m;
  m.kind = kind;
  m.name = name;
  m.atKm = at;
  m.lengthKm = length;
  m.lap = lap;
  m.avgIncline = incline;
  return m;
}

TEST(BriefingTextsTest, RouteLinesAndPointsSummaries) {
  StageProfile two;
  two.laps = 2;
  two.leadInKm = 1.5;
  two.finishType = QStringLiteral("uphill");
  // The sprint at km 0.8 lies within the lead-in of 1.5 km, hence its lap 0. The finish is a
  // marker as well but not a scored segment, so these four markers give only three lines further
  // down.
  two.markers = {marker(ProfileMarkerKind::sprint, QStringLiteral("Banner"), 0.8, 0.3, 0),
                 marker(ProfileMarkerKind::kom, QStringLiteral("Epic"), 3, 2.5, 1, 5.94),
                 marker(ProfileMarkerKind::kom, QStringLiteral("Hill"), 12.5, 2.5, 2),
                 marker(ProfileMarkerKind::finish, QStringLiteral("Finish"), 20, 0, 2)};
  // Both climbs are 2.5 km long, and the tie goes to the earlier one, Epic at km 3. Its incline of
  // 5.94 is shown as 5.9.
  EXPECT_EQ(routeOneLine(two, QStringLiteral("Hilly")),
            QStringLiteral("Hilly, 2 climbs and 1 sprint: Epic at km 3 is the longest, 2.5 km at 5.9 %. The finish is uphill."));
  EXPECT_EQ(pointsSummary(two), QStringLiteral("2 KOMs + 1 sprint \u00B7 the first at km 0.8"));
  const QStringList lines = keySegmentLines(two);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_FALSE(lines[0].contains(QStringLiteral("(lap")));  // on the lead-in
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(", km 12.5 (lap 2)"))) << lines[2].toStdString();

  StageProfile flat;
  flat.markers = {marker(ProfileMarkerKind::sprint, QStringLiteral("Banner"), 4, 0.3, 1),
                  marker(ProfileMarkerKind::finish, QStringLiteral("Finish"), 20, 0, 1)};
  // Each missing piece drops its part of the text: no terrain gives "The route", no climb means no
  // longest one, and an unset finish type leaves out the last sentence.
  EXPECT_EQ(routeOneLine(flat, std::nullopt), QStringLiteral("The route, no scored climbs, 1 sprint."));
  EXPECT_FALSE(keySegmentLines(flat).first().contains(QStringLiteral("(lap")));  // one lap: no suffix
  StageProfile none;
  EXPECT_EQ(routeOneLine(none, std::nullopt), QStringLiteral("The route, no scored climbs or sprints."));
  EXPECT_EQ(pointsSummary(none), std::nullopt);
}

TEST(BriefingTextsTest, JerseysShowTheRidersDivisionFirstAndAtMostThree) {
  QList<DivisionJerseys> jerseys;
  for (const char* id : {"d1", "d2", "d3", "d4", "d5"}) {
    DivisionJerseys d;
    d.divisionId = QString::fromLatin1(id);
    // The second division gets no leaders, so it has to be skipped.
    if (d.divisionId != u"d2") d.leaders.append(JerseyLeader{QStringLiteral("yellow")});
    jerseys.append(d);
  }
  QStringList ids;
  for (const DivisionJerseys& d : shownJerseys(jerseys, QStringLiteral("d4"))) ids << d.divisionId;
  // Of the four divisions with leaders, the rider's d4 moves to the front, d1 and d3 follow in
  // their own order, and d5 falls to the limit of three.
  EXPECT_EQ(ids, (QStringList{QStringLiteral("d4"), QStringLiteral("d1"), QStringLiteral("d3")}));
}

TEST(BriefingTextsTest, RouteFactsPreferTheProfileThenTheFactsThenTheStage) {
  Stage stage;
  stage.distanceKm = 30;
  stage.laps = 2;
  BriefingFacts facts;
  // Each source has its own distance, 30, 25, 10 or 21.4, so the result shows which one was used.
  facts.distanceKm = 25;
  facts.elevationM = 300;
  RouteFacts route;
  route.elevationM = 100;
  route.leadInM = 12;
  route.distanceKm = 10;
  // Without route and profile the facts win over the stage, 25 against 30. The stage's 2 laps
  // alone add no item.
  EXPECT_EQ(routeFactItems(stage, facts, std::nullopt, std::nullopt),
            (QStringList{QStringLiteral("25.0 km"), QStringLiteral("300 m")}));
  StageProfile profile;
  profile.totalKm = 21.4;
  profile.laps = 2;
  profile.leadInKm = 1.44;
  profile.finishType = QStringLiteral("flat");
  const QStringList items = routeFactItems(stage, facts, route, profile);
  // Checked before the list is indexed. The finish is read from the end, so other items may stand
  // between it and the lead-in.
  ASSERT_GE(items.size(), 5);
  EXPECT_EQ(items[0], QStringLiteral("21.4 km"));
  EXPECT_EQ(items[1], QStringLiteral("212 m"));  // 100 x 2 laps + 12 lead-in
  EXPECT_EQ(items[2], QStringLiteral("2 laps"));
  EXPECT_EQ(items[3], QStringLiteral("lead-in 1.4 km"));
  EXPECT_EQ(items.last(), QStringLiteral("flat finish"));
}

}  // namespace
}  // namespace qor::test
