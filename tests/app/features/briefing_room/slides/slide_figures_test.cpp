// The figures the automatic slides print: race facts, grades and where the
// race splits, the gradient colours, role lines, availability groups, last
// results, likely leaders, stakes and the podium's geometry.
#include "app/features/briefing_room/widgets/slide_bodies.h"
#include "app/features/briefing_room/widgets/slide_sketch.h"

#include "tests/app/features/briefing_room/slides/slide_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace slide_figures;

QStringList factTexts(const QList<Fact>& facts) {
  QStringList out;
  for (const Fact& f : facts) out.append(f.label + QStringLiteral(": ") + f.value);
  return out;
}

TEST(SlideFigures, RaceFactsFollowTheRouteLapsAndLineUp) {
  SlideBriefing b;
  // Distance is the whiteboard route's total, climbing the laps' elevation plus the lead-in.
  EXPECT_EQ(
      factTexts(raceFacts(b.data, b.board())),
      (QStringList{"Start: Sat 7 Jun 19:05 Copenhagen", "Where: Watopia · Harbour Loop", "Distance: 29.5 km · 2 laps",
                   "Climbing: ≈ 372 m", "Format: Points race", "Line-up: 4 starters · 1 reserve"}));
  // No route facts: no distance and no climbing; one lap and one starter are singular.
  b.data.route.reset();
  b.data.laps = 1;
  b.data.day.detailLine.clear();
  b.data.starters = b.data.starters.mid(0, 1);
  b.data.reserves.clear();
  EXPECT_EQ(factTexts(raceFacts(b.data, b.board())),
            (QStringList{"Start: Sat 7 Jun 19:05 Copenhagen", "Where: Watopia · Harbour Loop",
                         "Line-up: 1 starter · 0 reserves"}));
  b.data.route = SlideBriefing().data.route;
  EXPECT_EQ(raceFacts(b.data, b.board())[2].value, QStringLiteral("29.5 km · 1 lap"));
  // The stage's own elevation, where the league set one, is the climbing the stage page shows too.
  b.data.stageElevationM = 249.6;
  EXPECT_EQ(raceFacts(b.data, b.board())[3].value, QStringLiteral("≈ 250 m"));
  EXPECT_EQ(
      distinctLine({QStringLiteral("A"), std::nullopt, QStringLiteral(" "), QStringLiteral("B"), QStringLiteral("A")}),
      QStringLiteral("A · B"));
  // A value that is a line of parts adds only the parts not yet named.
  EXPECT_EQ(distinctLine({QStringLiteral("B"), QStringLiteral("A · B"), QStringLiteral(" C · A · D ")}),
            QStringLiteral("B · A · C · D"));
}

// A ZRL round's format line leads with the round's own format, category and
// division, in the words of the round pages, and then the race day's line,
// each part once; another round of the board lends nothing.
TEST(SlideFigures, AZrlRoundsFormatNamesTheRoundsFormatCategoryAndDivisionFirst) {
  const auto formatOf = [](const BriefingData& data) {
    SlideBriefing b;
    b.data = data;
    for (const Fact& f : raceFacts(b.data, b.board()))
      if (f.label == u"Format") return f.value;
    return QStringLiteral("(none)");
  };
  ZrlRound other;
  other.eventId = QStringLiteral("zrl-other");
  other.format = QStringLiteral("race_of_truth");
  other.category = QStringLiteral("A");
  ZrlRound round;
  round.eventId = QStringLiteral("zrl-7");
  round.format = QStringLiteral("points");
  round.category = QStringLiteral("B");
  round.league = ZrlLeague::open;
  round.region = ZrlRegion::yellow;
  round.divisionNo = 2;
  ZrlRound legacy = round;  // saved before the league fields: the division as typed
  legacy.league.reset();
  legacy.region.reset();
  legacy.divisionNo.reset();
  legacy.division = QStringLiteral("Atlantic B2");
  ZrlRound bare;
  bare.eventId = round.eventId;

  struct Case {
    const char* what;
    RaceDayKind kind;
    std::optional<ZrlRound> round;
    QString detailLine;
    QString want;
  };
  const Case cases[] = {
      {"the round's own, then the race day's line", RaceDayKind::zrl, round, QStringLiteral("Tuesday league"),
       QStringLiteral("Points race · Open · Yellow · B2 · Tuesday league")},
      {"a race day's line that repeats the round's is left out", RaceDayKind::zrl, round,
       QStringLiteral("Open · Yellow · B2"), QStringLiteral("Points race · Open · Yellow · B2")},
      {"the race day's category line and format, each part once", RaceDayKind::zrl, round,
       QStringLiteral("Open · Yellow · B2 · Points race"), QStringLiteral("Points race · Open · Yellow · B2")},
      {"only the race day's new parts are added", RaceDayKind::zrl, round,
       QStringLiteral("Open · Yellow · B2 · Tuesday league"),
       QStringLiteral("Points race · Open · Yellow · B2 · Tuesday league")},
      {"a legacy division", RaceDayKind::zrl, legacy, QString(), QStringLiteral("Points race · B · Atlantic B2")},
      {"a round without them", RaceDayKind::zrl, bare, QStringLiteral("Tuesday league"),
       QStringLiteral("Tuesday league")},
      {"a round without them and no line", RaceDayKind::zrl, bare, QString(), QStringLiteral("(none)")},
      {"the board lacks the round", RaceDayKind::zrl, std::nullopt, QString(), QStringLiteral("(none)")},
      {"a stage: the race day's line alone", RaceDayKind::stage, round, QStringLiteral("Points race"),
       QStringLiteral("Points race")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BriefingData data = SlideBriefing().data;
    data.day.kind = c.kind;
    data.day.id = round.eventId;
    data.day.detailLine = c.detailLine;
    ZrlBoard board;
    board.rounds = {other};
    if (c.round) board.rounds.append(*c.round);
    data.day.zrlBoard = board;
    EXPECT_EQ(formatOf(data), c.want);
  }
}

TEST(SlideFigures, GradesOfSegments) {
  struct Case {
    std::optional<double> from, to, gain, incline;
    const char* text;
  };
  for (const Case& c : {Case{7, 9, 90, std::nullopt, "2.0 km · 4.5 %"}, Case{7, 9, 90, 6.25, "2.0 km · 6.3 %"},
                        Case{7, 9, std::nullopt, std::nullopt, "2.0 km"}, Case{5, 5, 40, std::nullopt, "0.0 km"},
                        Case{std::nullopt, 1.5, std::nullopt, 3, "1.5 km · 3.0 %"}}) {
    RouteSegment s;
    s.fromKm = c.from;
    s.toKm = c.to;
    s.elevationM = c.gain;
    s.avgIncline = c.incline;
    EXPECT_EQ(gradeText(s), QString::fromUtf8(c.text)) << c.text;
  }
}

TEST(SlideFigures, RouteAnalysisNamesClimbsSprintsSplitAndHistory) {
  SlideBriefing b;
  const std::optional<RouteAnalysis> a = routeAnalysis(b.data, b.extras);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->legendDistance, QStringLiteral("29.5 km · 2 laps"));
  EXPECT_EQ(a->climbs, (QStringList{"Hill · km 7.0 · 2.0 km · 4.5 %", "Ramp · km 11.0 · 0.5 km · 7.5 %"}));
  EXPECT_EQ(a->sprints, (QStringList{"Banner · km 3.0"}));
  EXPECT_EQ(a->split, QStringLiteral("Steepest climb: Ramp"));
  EXPECT_EQ(a->history, (QStringList{"Stage 3 · Nina S. (Storm Riders)", "Stage 1 · —"}));

  struct Case {
    bool climbs;
    bool history;
    const char* split;
  };
  for (const Case& c :
       {Case{false, true, "In the sprint (no climbs)"}, Case{false, false, "— no race on this route yet"},
        Case{true, false, "— no race on this route yet"}}) {
    SlideBriefing v;
    if (!c.climbs) v.data.route->segments = v.data.route->segments.mid(0, 1);
    if (!c.history) v.extras.facts->history.clear();
    const std::optional<RouteAnalysis> r = routeAnalysis(v.data, v.extras);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->split, QString::fromUtf8(c.split)) << c.split;
    if (!c.climbs) {
      EXPECT_EQ(r->climbs, QStringList{QStringLiteral("—")});
    }
    if (!c.history) {
      EXPECT_EQ(r->history, QStringList{QStringLiteral("—")});
    }
  }
  b.data.route.reset();
  EXPECT_FALSE(routeAnalysis(b.data, b.extras));
}

TEST(SlideFigures, GradientColoursChangeAboveSixAndFromThree) {
  const SlideInks inks = SlideInks::tv(BusPalette::of(SlideBriefing::team()));
  const QColor middle = gradientColour(4, inks);
  EXPECT_NE(middle, inks.good);
  EXPECT_NE(middle, inks.alert);
  struct Case {
    double gradient;
    QColor colour;
  };
  for (const Case& c : {Case{-8, inks.good}, Case{0, inks.good}, Case{2.99, inks.good}, Case{3, middle},
                        Case{6, middle}, Case{6.01, inks.alert}}) {
    EXPECT_EQ(gradientColour(c.gradient, inks), c.colour) << c.gradient;
  }
}

TEST(SlideFigures, StarterLinesKeyPointsAndRoles) {
  SlideBriefing b;
  const MagnetBoard board = b.board();
  QStringList cards;
  for (const RoleCard& c : roleCards(board))
    cards.append(QString::number(c.number) + u' ' + c.name + u'|' + c.role + u'|' + c.note);
  EXPECT_EQ(cards, (QStringList{"1 Cleo P.|Leader · K1 · F|Save it for the top.",
                                "2 Mara L.|Road captain · S1|Call the moves.", "3 Tomas B.|No role|",
                                "4 Jonas V.|Domestique|Bottles."}));
  QStringList points;
  for (const KeyPointRow& r : keyPointRows(b.data, board)) points.append(r.tag + u'=' + r.riders.value_or("—"));
  EXPECT_EQ(points.first(), QStringLiteral("S1=Mara L."));
  EXPECT_TRUE(points.contains(QStringLiteral("K1=Cleo P.")));
  EXPECT_TRUE(points.contains(QStringLiteral("S2=—")));
  EXPECT_EQ(points.last(), QStringLiteral("F=Cleo P."));

  QStringList debrief;
  for (const DebriefRow& r : debriefRows(b.extras, board))
    debrief.append(r.name + u'|' + r.planned + u'|' + r.happened);
  EXPECT_EQ(debrief, (QStringList{"Cleo P.|Leader · K1 · F|2nd", "Mara L.|Road captain · S1|5th", "Tomas B.|—|9th",
                                  "Jonas V.|Domestique|—"}));
}

TEST(SlideFigures, PlanPhasesAndDials) {
  SlideBriefing b;
  RacePlan plan = *b.extras.plan;
  for (int i = 0; i < 6; ++i) plan.phases.append(plan.phases.first());
  plan.dials = {{PlanDial::aggression, 0}, {PlanDial::climbing, 7}, {PlanDial::breakaway, 3}};
  const QList<PhaseLine> phases = planPhases(plan, b.data);
  ASSERT_EQ(phases.size(), 5);
  EXPECT_EQ(phases[1].title, QStringLiteral("Attack · At km 22"));
  EXPECT_EQ(phases[0].note, QStringLiteral("Stay in the top twenty."));
  QStringList dials;
  for (const DialLine& d : planDials(plan)) dials.append(d.label + u'=' + QString::number(d.lit) + u'/' + d.step);
  // In the dial order; 0 lights nothing but reads as the first step, 7 lights all five.
  EXPECT_EQ(dials,
            (QStringList{planDialLabel(PlanDial::aggression) + "=0/" + planDialStepLabel(PlanDial::aggression, 1),
                         planDialLabel(PlanDial::breakaway) + "=3/" + planDialStepLabel(PlanDial::breakaway, 3),
                         planDialLabel(PlanDial::climbing) + "=5/" + planDialStepLabel(PlanDial::climbing, 5)}));
}

TEST(SlideFigures, AvailabilityGroupsComeFromTheTeamFactsFirst) {
  struct Case {
    std::optional<StageAvailability> answer;
    const char* group;
  };
  for (const Case& c :
       {Case{StageAvailability::yes, "In"}, Case{StageAvailability::maybe, "Maybe"}, Case{StageAvailability::no, "Out"},
        Case{StageAvailability::injured, "Out"}, Case{StageAvailability::unavailable, "Out"},
        Case{StageAvailability::unknown, "No answer"}, Case{std::nullopt, "No answer"}}) {
    EXPECT_EQ(availabilityGroup(c.answer), QString::fromUtf8(c.group)) << c.group;
  }
  SlideBriefing b;
  const auto text = [](const QList<AvailabilityGroup>& groups) {
    QStringList out;
    for (const AvailabilityGroup& g : groups) out.append(g.name + u':' + g.riders.join(u','));
    return out;
  };
  // No team riders in the facts: the briefing's riders with an answer.
  b.data.riders[5].availability.reset();
  EXPECT_EQ(text(availabilityGroups(b.data, b.extras)),
            (QStringList{"In:Cleo P.,Mara L.", "Maybe:Tomas B.", "Out:Jonas V.,Ines D."}));
  // Team riders listed: only they count, even when none of them answered.
  b.extras.facts->team->riders = {FactRider{.name = QStringLiteral("Ada Lovelace")},
                                  FactRider{.name = QStringLiteral("Bo")}};
  EXPECT_EQ(text(availabilityGroups(b.data, b.extras)), (QStringList{"No answer:Ada L.,Bo"}));
  b.extras.facts.reset();
  for (LineupRider& r : b.data.riders) r.availability.reset();
  EXPECT_TRUE(availabilityGroups(b.data, b.extras).isEmpty());
}

TEST(SlideFigures, ObjectiveAndLastResults) {
  SlideBriefing b;
  EXPECT_EQ(seasonObjective(b.extras),
            (std::pair<QString, std::optional<QString>>{"Top five · a stage win", QStringLiteral("Now 3rd of 12")}));
  const auto line = [](const char* label, std::optional<qint64> place) {
    return ZrlRoundLine{QString::fromUtf8(label), place, std::nullopt};
  };
  struct Case {
    QList<ZrlRoundLine> lines;
    bool lastRace;
    QStringList shown;
  };
  const QList<ZrlRoundLine> six{line("R1", 1),  line("R2", 2), line("R3", 3),
                                line("R4", 11), line("R5", 5), line("R6", 6)};
  for (const Case& c : {Case{{}, false, {"—"}}, Case{{}, true, {"Stage 6 · Volcano Circuit · 4th"}},
                        Case{{line("R1", std::nullopt)}, true, {}}, Case{{line("R1", std::nullopt)}, false, {"—"}},
                        Case{six, true, {"R6 · 6th", "R5 · 5th", "R4 · 11th"}}}) {
    BriefingExtras e = b.extras;
    e.roundLines = c.lines;
    if (!c.lastRace) e.lastRace.reset();
    EXPECT_EQ(lastResults(e), c.shown) << c.shown.join(u'|').toStdString();
  }
  b.extras.facts->team->objective.reset();
  b.extras.facts->team->standing.reset();
  EXPECT_EQ(seasonObjective(b.extras), (std::pair<QString, std::optional<QString>>{"—", std::nullopt}));
}

TEST(SlideFigures, OppositionRowsAndLikelyLeaders) {
  SlideBriefing b;
  Opposition o = opposition(b.data, b.extras);
  ASSERT_EQ(o.rows.size(), 2);
  EXPECT_TRUE(o.zwiftKnown);
  // Strongest first; the jersey of a leader of that team; the two highest vELOs.
  EXPECT_EQ(o.rows[0].team, QStringLiteral("Storm Riders"));
  EXPECT_EQ(o.rows[0].jersey, QStringLiteral("Yellow jersey"));
  EXPECT_EQ(o.rows[0].velo, QStringLiteral("1565"));
  EXPECT_EQ(o.rows[0].leaders, QStringLiteral("Kai Y. · Nina S. (A · 1510)"))
      << "vELO without category: the name alone";
  EXPECT_EQ(o.rows[1].jersey, QStringLiteral("Red (KOM) jersey"));
  // Without Zwift data: four riders each by name, no vELO.
  b.extras.zwift.clear();
  o = opposition(b.data, b.extras);
  EXPECT_FALSE(o.zwiftKnown);
  EXPECT_EQ(o.rows[0].velo, QStringLiteral("—"));
  EXPECT_EQ(o.rows[0].leaders, QStringLiteral("Nina S. · Kai Y. · Bo T."));
  EXPECT_EQ(likelyLeaders({}, b.extras), QString());
}

TEST(SlideFigures, StakesOfAStandingAndOfAZrlSeason) {
  SlideBriefing b;
  std::optional<Stakes> s = stakes(b.extras);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->position, QStringLiteral("3rd of 12"));
  EXPECT_EQ(factTexts(s->facts),
            (QStringList{"Points: 412", "To the team above: 8 pts", "To the leader: 60 pts", "Objective: Top five"}));
  // The team's division's leaders, the first four, the key's first letter in capitals.
  EXPECT_EQ(factTexts(s->jerseys), (QStringList{"Yellow: Nina Storm · Storm Riders", "Green: Ole Fast",
                                                "Red: Pia Hill · Peak Club", "White: Kai Young · Storm Riders"}));
  b.extras.facts->team->divisionName = QStringLiteral("Division Z");
  EXPECT_EQ(factTexts(stakes(b.extras)->jerseys), (QStringList{"Yellow: Alex Alpha · Alpha CC"}));
  TeamStanding& st = *b.extras.facts->team->standing;
  st.gapToAbove.reset();
  st.gapToLeader.reset();
  b.extras.facts->team->objective.reset();
  EXPECT_EQ(factTexts(stakes(b.extras)->facts), (QStringList{"Points: 412"}));

  b.extras.facts->team->standing.reset();
  EXPECT_FALSE(stakes(b.extras)) << "no standing and no round lines";
  b.extras.roundLines = {{QStringLiteral("R1"), std::nullopt, std::nullopt},
                         {QStringLiteral("R2"), 2, 41.6},
                         {QStringLiteral("R3"), 11, std::nullopt}};
  s = stakes(b.extras);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->season);
  EXPECT_EQ(factTexts(s->facts), (QStringList{"R1: no result entered", "R2: 2nd · 42 pts", "R3: 11th"}));
}

TEST(SlideFigures, PodiumStepsStandSecondFirstThird) {
  struct Case {
    double height;
    double unit;
  };
  for (const Case& c : {Case{60, 24}, Case{10, 24}, Case{152, 100}, Case{600, 400}}) {
    EXPECT_DOUBLE_EQ(podiumUnit(c.height), c.unit) << c.height;
  }
  const QList<OutcomeRider> three{{"A", "1st"}, {"B", "2nd"}, {"C", "3rd"}};
  const QList<PodiumStep> steps = podiumSteps(three, 316, 152);
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(steps[0].number, 2);
  EXPECT_EQ(steps[1].number, 1);
  EXPECT_EQ(steps[2].number, 3);
  EXPECT_DOUBLE_EQ(steps[0].width, 100);
  EXPECT_DOUBLE_EQ(steps[1].x, 108);
  EXPECT_DOUBLE_EQ(steps[2].x, 216);
  EXPECT_DOUBLE_EQ(steps[0].height, 62);
  EXPECT_DOUBLE_EQ(steps[1].height, 86);
  EXPECT_DOUBLE_EQ(steps[2].height, 44);
  EXPECT_EQ(steps[1].rider->name, QStringLiteral("A"));
  // One rider fills the middle column; two the left and the middle.
  const auto filled = [](const QList<OutcomeRider>& riders) {
    QString out;
    for (const PodiumStep& s : podiumSteps(riders, 316, 152)) out += s.rider ? u'x' : u'.';
    return out;
  };
  EXPECT_EQ(filled(three.mid(0, 1)), QStringLiteral(".x."));
  EXPECT_EQ(filled(three.mid(0, 2)), QStringLiteral("xx."));
  EXPECT_EQ(counted(1, QStringLiteral("reserve")), QStringLiteral("1 reserve"));
  EXPECT_EQ(counted(0, QStringLiteral("reserve")), QStringLiteral("0 reserves"));
}

// The gradient profile colours each piece by its own gradient and lays a
// flat profile along its foot; the race slide's profile fills 80 % of its
// drawing whatever the relief, with its key points on it.
TEST(SlideFigures, ProfilesMapAndColourTheirPieces) {
  const SlideInks inks = SlideInks::board(BusPalette::of(SlideBriefing::team()));
  const auto pieces = [&inks](const QList<ProfilePoint>& points, QList<SlideMark>* out = nullptr) {
    QList<SlideMark> marks;
    slide_sketch::Sketch s(marks, inks);
    StageProfile profile;
    profile.points = points;
    profile.totalKm = points.isEmpty() ? 0 : points.last().km;
    slide_sketch::gradientProfile(s, profile, QRectF(0, 0, 400, 100));
    QList<QColor> colours;
    for (const SlideMark& m : marks)
      if (m.key == QLatin1String("gradient-piece")) colours.append(m.pen.color());
    if (out) *out = marks;
    return colours;
  };
  const QColor middle = gradientColour(4, inks);
  // 6 % and 3 % are the middle colour (one stroke), a descent the easy one, 10 % the steep one.
  EXPECT_EQ(pieces({{0, 0}, {1, 60}, {2, 90}, {3, 0}, {4, 100}}), (QList<QColor>{middle, inks.good, inks.alert}));
  EXPECT_TRUE(pieces({{0, 10}}).isEmpty()) << "one point draws nothing";
  QList<SlideMark> flat;
  pieces({{0, 50}, {2, 50}, {4, 50}}, &flat);
  const SlideMark line =
      *std::find_if(flat.begin(), flat.end(), [](const SlideMark& m) { return m.key == "gradient-piece"; });
  for (int i = 0; i < line.path.elementCount(); ++i) {
    EXPECT_DOUBLE_EQ(line.path.elementAt(i).y, 100 - 6);
  }

  WhiteboardRoute route;
  route.points = {QPointF(0, 0.4), QPointF(0.5, 0.45), QPointF(1, 0.5)};
  BoardKeyPoint finish;
  finish.kind = BoardPointKind::finish;
  finish.x = 1;
  finish.y = 0.5;
  BoardKeyPoint kom;
  kom.kind = BoardPointKind::kom;
  kom.id = QStringLiteral("kom-1");
  kom.x = 0.5;
  kom.y = 0.45;
  route.keyPoints = {kom, finish};
  QList<SlideMark> marks;
  slide_sketch::Sketch s(marks, inks);
  slide_sketch::profile(s, route, QRectF(0, 0, 200, 200));
  const double d = 0.9 * 200;
  QList<QPointF> discs;
  QList<QColor> colours;
  for (const SlideMark& m : marks)
    if (m.key.startsWith(QLatin1String("profile-point:"))) {
      discs.append(m.box.center());
      colours.append(m.color);
    }
  ASSERT_EQ(discs.size(), 2);
  EXPECT_DOUBLE_EQ(discs[0].y(), 0.15 * d + 0.5 * 0.8 * d);
  EXPECT_DOUBLE_EQ(discs[1].y(), 0.15 * d + 0.8 * d);
  EXPECT_DOUBLE_EQ(discs[1].x(), 200);
  EXPECT_EQ(colours, (QList<QColor>{inks.alert, inks.ink}));
  const SlideMark area =
      *std::find_if(marks.begin(), marks.end(), [](const SlideMark& m) { return m.key == "profile-area"; });
  EXPECT_DOUBLE_EQ(area.box.bottom(), d) << "the fill closes at 90 % of the height";

  // Ten key points: the slide lists the first eight.
  SlideBriefing b;
  for (int i = 0; i < 10; ++i) {
    BoardKeyPoint k;
    k.id = QStringLiteral("sprint-%1").arg(i + 1);
    k.kind = BoardPointKind::sprint;
    k.tag = QStringLiteral("S%1").arg(i + 1);
    b.route.keyPoints.append(k);
  }
  b.route.keyPoints = b.route.keyPoints.mid(b.route.keyPoints.size() - 10);
  const QList<KeyPointRow> rows = keyPointRows(b.data, b.board());
  ASSERT_EQ(rows.size(), 8);
  EXPECT_EQ(rows.last().tag, QStringLiteral("S8"));
}

}  // namespace
}  // namespace qor::test
