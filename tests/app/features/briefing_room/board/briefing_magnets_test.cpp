/*
 * Checks the rules for dragging riders onto a whiteboard: which zones exist, what a drop on each
 * does to the line-up, and how route points are kept inside a rider's instruction text. A small
 * four-point route and a ten-rider board supply the state; a drop goes through MagnetBoard and its
 * model into a shared draft, which the tests then read back. Points have no field of their own
 * here: they live as a "Route: ..." prefix in the instructions, so the parse and compose tests
 * underpin the drop tests. The last test builds the same board from briefing data instead of a
 * hand-made draft.
 */
#include "app/features/briefing_room/briefing_magnets.h"
#include "app/features/briefing_room/models/briefing_data.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The x position is the share of the route covered: 5.5 km of 38 gives about 0.145. The default
// totalKm has to match the totalKm set in route(), or the points would sit at the wrong share.
BoardKeyPoint keyPoint(const char* id, BoardPointKind kind, const char* label, double km, double totalKm = 38) {
  BoardKeyPoint k;
  k.id = QLatin1String(id);
  k.kind = kind;
  k.label = QLatin1String(label);
  k.km = km;
  k.x = km / totalKm;
  return k;
}

// Sprint 1 at 5.5 km, KOM 1 at 12.4, KOM 2 at 20.0 and the finish at 38.0.
WhiteboardRoute route() {
  WhiteboardRoute r;
  r.totalKm = 38;
  // Listed out of km order on purpose of the checks below: the zone list they expect runs
  // sprint-1, kom-1, kom-2, finish, so the order must come from the code under test and not from
  // this list.
  r.keyPoints = layoutLabelRows({keyPoint("finish", BoardPointKind::finish, "Finish", 38),
                                 keyPoint("kom-2", BoardPointKind::kom, "KOM 2", 20),
                                 keyPoint("sprint-1", BoardPointKind::sprint, "Sprint 1", 5.5),
                                 keyPoint("kom-1", BoardPointKind::kom, "KOM 1", 12.4)});
  return r;
}

// The exact form a composed prefix takes: label, km with one decimal in parentheses, and a full
// stop to close the list. Tests add a note after one space, so a change of format breaks the
// comparisons as well as the inputs.
const QString kFinish = QStringLiteral("Route: Finish (km 38.0).");
const QString kKom1 = QStringLiteral("Route: KOM 1 (km 12.4).");
const QString kFour = QStringLiteral("Route: Sprint 1 (km 5.5), KOM 1 (km 12.4), KOM 2 (km 20.0), Finish (km 38.0).");

// Riders a..j: the first `starters` start, the next `reserves` are reserves,
// the rest are on the bench. `notes` gives picks (or bench riders) their
// instructions.
struct Board {
  // The order of these members matters: the constructor's initialisers use draft to build model
  // and model to build board, and members are initialised in the order they are declared. Copying
  // a Board would copy the pointers, so both copies would change one draft.
  std::shared_ptr<LineupDraft> draft = std::make_shared<LineupDraft>();
  std::shared_ptr<LineupBoardModel> model;
  MagnetBoard board;

  // With the defaults a, b and c start, d is the reserve and e to j are on the bench, which leaves
  // three starting places and one reserve place free.
  explicit Board(int starters = 3, int reserves = 1, qint64 starterPlaces = 6, qint64 reservePlaces = 2,
                 const QHash<QString, QString>& notes = {})
      : model(makeModel(draft, starters, reserves, notes)), board(model, route()) {
    // Set after the model and the board exist. They still see these numbers because the draft is
    // shared, as the refusals that name 6 or 2 places show.
    draft->starterPlaces = starterPlaces;
    draft->reservePlaces = reservePlaces;
  }
  static std::shared_ptr<LineupBoardModel> makeModel(const std::shared_ptr<LineupDraft>& draft, int starters,
                                                     int reserves, const QHash<QString, QString>& notes) {
    // The note goes on the rider first, and picks copy it from there. A bench rider has no pick,
    // so their note stays on the rider record until a drop makes them a starter.
    QList<LineupRider> riders;
    for (char c = 'a'; c <= 'j'; ++c) {
      LineupRider r;
      r.riderId = QString(QLatin1Char(c));
      r.name = r.riderId.toUpper();
      if (notes.contains(r.riderId)) r.instructions = notes.value(r.riderId);
      riders.append(r);
    }
    // Riders are taken from the front of the list, so starters + reserves may be 10 at most;
    // beyond that the index runs past the end.
    for (int i = 0; i < starters + reserves; ++i) {
      const LineupPick pick{riders[i], std::nullopt, riders[i].instructions, std::nullopt};
      (i < starters ? draft->starters : draft->reserves).append(pick);
    }
    return std::make_shared<LineupBoardModel>(draft, riders);
  }
  QString starters() const { return ids(draft->starters); }
  QString reserves() const { return ids(draft->reserves); }
  // Ids are single letters, so a whole row compares as one string: b, a, c in places 1 to 3 reads
  // "bac".
  static QString ids(const QList<LineupPick>& picks) {
    QString s;
    for (const LineupPick& p : picks) s += p.riderId();
    return s;
  }
  // No value means either that the rider has no pick or that the pick has no instructions. The
  // starters and reserves strings tell the two apart.
  std::optional<QString> note(const QString& id) const {
    const std::optional<LineupPick> p = board.pickOf(id);
    return p ? p->instructions : std::nullopt;
  }
  std::optional<RaceRole> role(const QString& id) const {
    const std::optional<LineupPick> p = board.pickOf(id);
    return p ? p->role : std::nullopt;
  }
};

QString zoneTexts(const QList<MagnetZone>& zones) {
  QStringList out;
  for (const MagnetZone& z : zones) out.append(toString(z));
  return out.join(u',');
}

TEST(MagnetBoard, ZonesCoverEveryPlaceOfTheDraftInOrder) {
  Board b(3, 1, 8, 2);  // a stage board: 8 starting places
  const QList<MagnetZone> zones = b.board.zones();
  // Starting places, reserve places, roles, route points and the bench: 23 zones in all.
  EXPECT_EQ(zones.size(), 8 + 2 + 8 + 4 + 1);
  EXPECT_EQ(zoneTexts(zones),
            QStringLiteral("starter 1,starter 2,starter 3,starter 4,starter 5,starter 6,starter 7,starter 8,"
                           "reserve 1,reserve 2,"
                           "role leader,role sprinter,role climber,role rouleur,role domestique,role breakaway,"
                           "role free,role road_captain,"
                           "point sprint-1,point kom-1,point kom-2,point finish,bench"));
  // Rows of three hold every place, so a layout built from them shows places 7 and 8.
  const QList<QList<qint64>> starterRows{{1, 2, 3}, {4, 5, 6}, {7, 8}};
  // Eight places split into 3, 3 and 2; the last row is short and not padded.
  EXPECT_EQ(b.board.starterRows(), starterRows);
  const QList<QList<qint64>> reserveRows{{1, 2}};
  EXPECT_EQ(b.board.reserveRows(), reserveRows);

  // Without a route the points are left out; the places and roles stay usable.
  MagnetBoard bare(b.model, WhiteboardRoute::empty());
  // The four point zones go and nothing else does, so 19 remain.
  EXPECT_EQ(bare.zones().size(), 8 + 2 + 8 + 1);
}

TEST(MagnetBoard, ZonesCompareAndHashByKindAndValue) {
  struct Case {
    MagnetZone a;
    MagnetZone b;
    bool same;
  };
  // The pair with starter 2 and reserve 2 matters most: the number is equal, so only the kind
  // keeps them apart.
  const Case cases[] = {
      {StarterZone{2}, StarterZone{2}, true},
      {StarterZone{2}, StarterZone{3}, false},
      {StarterZone{2}, ReserveZone{2}, false},
      {RoleZone{RaceRole::climber}, RoleZone{RaceRole::climber}, true},
      {RoleZone{RaceRole::climber}, RoleZone{RaceRole::leader}, false},
      {PointZone{QStringLiteral("kom-1")}, PointZone{QStringLiteral("kom-1")}, true},
      {PointZone{QStringLiteral("kom-1")}, PointZone{QStringLiteral("kom-2")}, false},
      {BenchZone{}, BenchZone{}, true},
      {BenchZone{}, StarterZone{1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString(toString(c.a) + u'/' + toString(c.b)).toStdString());
    EXPECT_EQ(c.a == c.b, c.same);
    // Hashes are compared for equal zones only, since two different zones may share a hash without
    // breaking a set.
    if (c.same) {
      EXPECT_EQ(qHash(c.a), qHash(c.b));
    }
  }
  // Five entries go in and four stay: the second bench is a duplicate, while starter 1 and reserve
  // 1 both remain.
  const QSet<MagnetZone> set{StarterZone{1}, ReserveZone{1}, BenchZone{}, BenchZone{}, PointZone{"finish"}};
  EXPECT_EQ(set.size(), 4);
  EXPECT_TRUE(set.contains(ReserveZone{1}));
}

TEST(MagnetBoard, DropsOnEveryZone) {
  const auto refused = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };
  // The prefix "Route: KOM 1 (km 12.4)." is 23 characters, so 23 + 1 + 476 = 500. One more
  // character in the note has to be refused.
  const QString longNote(476, u'n');  // with the KOM 1 prefix and its space exactly 500 characters
  // Each case owns its board, so no drop can affect the next case. A result that is not ok comes
  // in two kinds: with a message the drop was refused, and without one there was nothing to do, as
  // for an unknown rider, an unknown point or a point the rider already has.
  struct Case {
    const char* name;
    Board board;
    const char* rider;
    MagnetZone zone;
    bool ok;
    std::optional<QString> message;
    const char* starters;
    const char* reserves;
    const char* checked;                // whose instructions and role are checked after
    std::optional<QString> note;
    std::optional<RaceRole> role;
  };
  // Rows close up when a rider leaves: with "abc" starting and "d" in reserve, a dropped on
  // reserve place 2 leaves "bc" and "da". A drop onto an occupied starting place swaps instead, so
  // b onto place 1 turns "abc" into "bac". Role and point drops on a bench rider add them as the
  // next starter first, so they meet the same full-row refusal as a drop on a starting place.
  Case cases[] = {
      {"a starter onto another's place swaps", Board(3, 1), "b", StarterZone{1}, true, {}, "bac", "d", "b", {}, {}},
      {"a bench rider onto a free place", Board(3, 1), "j", StarterZone{4}, true, {}, "abcj", "d", "j", {}, {}},
      {"a bench rider onto a full row", Board(6, 1), "j", StarterZone{7}, false,
       refused("All 6 starting places are taken."), "abcdef", "g", "j", {}, {}},
      {"a starter onto a reserve place loses its points, keeps its note",
       Board(3, 1, 6, 2, {{"a", kKom1 + QStringLiteral(" Stay left")}}), "a", ReserveZone{2}, true, {}, "bc", "da",
       "a", QStringLiteral("Stay left"), {}},
      {"a starter with only points onto a reserve place has no instructions", Board(3, 1, 6, 2, {{"a", kFinish}}), "a",
       ReserveZone{2}, true, {}, "bc", "da", "a", std::nullopt, {}},
      {"a reserve place full: the model's refusal, and reserves still lose stray points",
       Board(3, 2, 6, 2, {{"e", kFinish + QStringLiteral(" go")}}), "j", ReserveZone{3}, false,
       refused("All 2 reserve places are taken."), "abc", "de", "e", QStringLiteral("go"), {}},
      {"a starter onto the bench", Board(3, 1), "a", BenchZone{}, true, {}, "bc", "d", "a", {}, {}},
      {"a bench rider onto the bench changes nothing", Board(3, 1), "j", BenchZone{}, false, {}, "abc", "d", "j", {},
       {}},
      {"a role for a starter", Board(3, 1), "b", RoleZone{RaceRole::climber}, true, {}, "abc", "d", "b", {},
       RaceRole::climber},
      {"a role for a reserve keeps them in reserve", Board(3, 1), "d", RoleZone{RaceRole::leader}, true, {}, "abc",
       "d", "d", {}, RaceRole::leader},
      {"a role for a bench rider makes them the next starter", Board(3, 1), "j", RoleZone{RaceRole::sprinter}, true,
       {}, "abcj", "d", "j", {}, RaceRole::sprinter},
      {"a role for a bench rider with every place taken", Board(6, 1), "j", RoleZone{RaceRole::climber}, false,
       refused("All 6 starting places are taken."), "abcdef", "g", "j", {}, {}},
      {"a role for a rider the board does not know", Board(3, 1), "zz", RoleZone{RaceRole::climber}, false, {},
       "abc", "d", "zz", {}, {}},
      {"a point for a bench rider makes them the next starter", Board(3, 1, 6, 2, {{"j", "Bring gels"}}), "j",
       PointZone{"kom-1"}, true, {}, "abcj", "d", "j", kKom1 + QStringLiteral(" Bring gels"), {}},
      {"a point for a reserve", Board(3, 1), "d", PointZone{"kom-1"}, false,
       refused("Reserves do not start — move them into a starting place first."), "abc", "d", "d", {}, {}},
      {"a point for a bench rider with every place taken", Board(6, 1), "j", PointZone{"finish"}, false,
       refused("All 6 starting places are taken."), "abcdef", "g", "j", {}, {}},
      {"a point the route does not have", Board(3, 1), "a", PointZone{"kom-3"}, false, {}, "abc", "d", "a", {}, {}},
      {"a second point goes in order of distance", Board(3, 1, 6, 2, {{"a", kFinish + QStringLiteral(" note")}}),
       "a", PointZone{"kom-1"}, true, {}, "abc", "d", "a",
       QStringLiteral("Route: KOM 1 (km 12.4), Finish (km 38.0). note"), {}},
      {"a point the rider has already", Board(3, 1, 6, 2, {{"a", kFour}}), "a", PointZone{"kom-2"}, false, {}, "abc",
       "d", "a", kFour, {}},
      {"a note that fills the instruction exactly", Board(3, 1, 6, 2, {{"a", longNote}}), "a", PointZone{"kom-1"}, true,
       {}, "abc", "d", "a", kKom1 + u' ' + longNote, {}},
      {"a note one character too long", Board(3, 1, 6, 2, {{"a", longNote + u'x'}}), "a", PointZone{"kom-1"}, false,
       refused("Their instruction is full — shorten the note first."), "abc", "d", "a", longNote + u'x', {}},
      {"a bench rider whose note is too long stays on the bench", Board(3, 1, 6, 2, {{"j", longNote + u'x'}}), "j",
       PointZone{"kom-1"}, false, refused("Their instruction is full — shorten the note first."), "abc", "d", "j", {},
       {}},
      {"a bench rider already sent there is still placed", Board(3, 1, 6, 2, {{"j", kKom1}}), "j", PointZone{"kom-1"},
       true, {}, "abcj", "d", "j", kKom1, {}},
  };
  // Not const, because drop() changes the case's own board.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardOutcome outcome = c.board.board.drop(QString::fromUtf8(c.rider), c.zone);
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.message, c.message);
    // The rows are checked after refusals too, so a drop that fails halfway, such as one that
    // places a bench rider and then finds the note too long, would show here.
    EXPECT_EQ(c.board.starters(), QLatin1String(c.starters));
    EXPECT_EQ(c.board.reserves(), QLatin1String(c.reserves));
    // The checked rider need not be the dropped one: in the full-reserve case j is refused while e
    // loses a stray point. A refused bench rider still has no pick, so the expected note is empty
    // even where the rider record holds a long one.
    EXPECT_EQ(c.board.note(QLatin1String(c.checked)), c.note);
    EXPECT_EQ(c.board.role(QLatin1String(c.checked)), c.role);
    EXPECT_FALSE(c.board.model->heldId());  // no drop leaves a rider in hand
  }
}

TEST(MagnetBoard, FourPointsAtMost) {
  Board b(3, 1, 6, 2, {{"a", kFour}});
  const BoardOutcome again = b.board.drop("a", PointZone{"kom-2"});
  EXPECT_FALSE(again.ok);  // already one of the four: nothing to do
  EXPECT_FALSE(again.message);
  // Four drops give four points in km order; a fifth is refused and changes nothing.
  Board c(3, 1);
  // The drops come in the order finish, kom-2, sprint-1, kom-1, so the expected text also shows
  // that each drop sorts the list again by km.
  for (const char* id : {"finish", "kom-2", "sprint-1", "kom-1"}) EXPECT_TRUE(c.board.drop("b", PointZone{id}).ok);
  EXPECT_EQ(c.note("b"), kFour);
  // Written straight into the draft, since a drop would not add a point twice. The text names five
  // points but only four different ones.
  b.draft->starters[0].instructions = QStringLiteral(
      "Route: Sprint 1 (km 5.5), KOM 1 (km 12.4), KOM 2 (km 20.0), Finish (km 38.0), Sprint 1 (km 5.5).");
  EXPECT_EQ(b.board.pointsOf("a").size(), 4);  // a repeated name counts once
  // A route with a fifth point refuses it with the rule's own text.
  WhiteboardRoute wide = route();
  wide.keyPoints.append(keyPoint("sprint-2", BoardPointKind::sprint, "Sprint 2", 30));
  // Shares c's model, so rider b already holds four points when this board with the longer route
  // looks at them. The fifth point exists on this route, which makes the limit the only reason
  // left to refuse it.
  MagnetBoard board(c.model, wide);
  const BoardOutcome refused = board.drop("b", PointZone{"sprint-2"});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message, QStringLiteral("At most 4 route points per rider."));
  EXPECT_EQ(c.note("b"), kFour);
}

TEST(MagnetBoard, PointsAndNotesOfRiders) {
  // The four texts cover points with a note, points alone, a note alone, and a reserve whose text
  // still names a point. Rider a's points are out of km order to show that reading does not sort
  // them.
  Board b(3, 1, 6, 2,
          {{"a", QStringLiteral("Route: Finish (km 38.0), KOM 1 (km 12.4). Go early")},
           {"b", kFinish},
           {"c", QStringLiteral("Mind the wind")},
           {"d", kKom1 + QStringLiteral(" reserve note")}});
  // In the order the instruction names them.
  EXPECT_EQ(b.board.pointsOf("a"), (QStringList{"finish", "kom-1"}));
  EXPECT_EQ(b.board.pointsOf("c"), QStringList{});
  EXPECT_EQ(b.board.pointsOf("d"), QStringList{});  // reserves never have points
  EXPECT_EQ(b.board.pointsOf("j"), QStringList{});
  EXPECT_EQ(b.board.ridersAt("finish"), (QStringList{"a", "b"}));
  EXPECT_EQ(b.board.ridersAt("kom-1"), QStringList{"a"});  // not the reserve
  EXPECT_EQ(b.board.ridersAt("sprint-1"), QStringList{});
  EXPECT_EQ(b.board.freeTextOf("a"), QStringLiteral("Go early"));
  // Instructions made up of points alone give no value, not an empty string.
  EXPECT_EQ(b.board.freeTextOf("b"), std::nullopt);
  EXPECT_EQ(b.board.freeTextOf("c"), QStringLiteral("Mind the wind"));
  // The route prefix is cut from a reserve's text as well, although pointsOf() reports no points
  // for them.
  EXPECT_EQ(b.board.freeTextOf("d"), QStringLiteral("reserve note"));
  EXPECT_EQ(b.board.freeTextOf("j"), std::nullopt);
  EXPECT_TRUE(b.board.isStarter("a"));
  EXPECT_FALSE(b.board.isStarter("d"));
  // Reserves have a pick just as starters do; of the riders here only those on the bench have
  // none.
  EXPECT_EQ(b.board.pickOf("d")->riderId(), QStringLiteral("d"));
  EXPECT_FALSE(b.board.pickOf("j"));
}

TEST(MagnetBoard, TheBenchOrderReachesEveryBenchRider) {
  Board b(3, 1);  // e..j on the bench
  EXPECT_EQ(b.board.benchRiders(), (QStringList{"e", "f", "g", "h", "i", "j"}));
  QStringList visited;
  std::optional<QString> at;
  // Six riders and seven steps: each answer is fed back in, the first call with no value starts at
  // e, and the seventh step shows the wrap from j back to e.
  for (int i = 0; i < 7; ++i) {
    at = b.board.benchRiderAfter(at);
    // A missing answer turns into "-", so a break in the chain shows up in the compared list.
    visited.append(at.value_or("-"));
  }
  EXPECT_EQ(visited, (QStringList{"e", "f", "g", "h", "i", "j", "e"}));
  EXPECT_EQ(b.board.benchRiderAfter(QStringLiteral("a")), QStringLiteral("e"));  // not on the bench
  // Eight starters and two reserves use up all ten riders, so the bench is empty and there is no
  // next rider to give.
  Board full(8, 2, 8, 2);
  EXPECT_EQ(full.board.benchRiderAfter(std::nullopt), std::nullopt);
}

// The prefix is read all or nothing: if one part of it does not fit, the whole trimmed text
// becomes the note and no points come back, so nothing a person typed is lost.
TEST(MagnetInstructions, ParseOddTexts) {
  const WhiteboardRoute r = route();
  struct Case {
    const char* name;
    std::optional<QString> text;
    std::optional<QString> note;
    QStringList ids;
  };
  const auto whole = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
  // The word "Route: " must match exactly, each entry needs a label the route knows, and the list
  // must end in a parenthesis and a full stop. Inside it the match is loose: case and km are
  // ignored, so "kom 2 (km 99.9)" still gives kom-2. Ids come back in the order of the text.
  const Case cases[] = {
      {"none", std::nullopt, std::nullopt, {}},
      {"blank", QStringLiteral("  \n "), std::nullopt, {}},
      {"only a note", QStringLiteral("  Stay left  "), QStringLiteral("Stay left"), {}},
      {"only the finish", kFinish, std::nullopt, {"finish"}},
      {"a lower-case prefix is a note", QStringLiteral("route: Finish (km 38.0)."), whole("route: Finish (km 38.0)."),
       {}},
      {"no space after the colon", QStringLiteral("Route:Finish (km 38.0)."), whole("Route:Finish (km 38.0)."), {}},
      {"a third climb on a two-climb route", QStringLiteral("Route: KOM 3 (km 30.0). Attack"),
       whole("Route: KOM 3 (km 30.0). Attack"), {}},
      {"one unknown name spoils the list", QStringLiteral("Route: KOM 1 (km 12.4), Summit (km 30.0). x"),
       whole("Route: KOM 1 (km 12.4), Summit (km 30.0). x"), {}},
      {"no closing stop", QStringLiteral("Route: Finish (km 38.0) then home"),
       whole("Route: Finish (km 38.0) then home"), {}},
      {"a stop without a parenthesis", QStringLiteral("Route: Finish. Sprint"), whole("Route: Finish. Sprint"), {}},
      {"an empty list", QStringLiteral("Route: ()."), whole("Route: ()."), {}},
      {"labels match whatever their case and km", QStringLiteral("Route: kom 2 (km 99.9), SPRINT 1 (km 0.0).  x "),
       QStringLiteral("x"), {"kom-2", "sprint-1"}},
      {"a name given twice counts once", QStringLiteral("Route: Finish (km 38.0), Finish (km 38.0)."), std::nullopt,
       {"finish"}},
      {"the note may hold parentheses and stops",
       QStringLiteral("Route: KOM 1 (km 12.4). Then (see map). End."), QStringLiteral("Then (see map). End."),
       {"kom-1"}},
      {"the note is kept as typed, markup and all",
       QStringLiteral("Route: Finish (km 38.0). <b>Go</b> & <img src=x> \U0001F6B4"),
       QString::fromUtf8("<b>Go</b> & <img src=x> \U0001F6B4"), {"finish"}},
      {"a note on the next line", QStringLiteral("Route: Finish (km 38.0).\nLine two"), QStringLiteral("Line two"),
       {"finish"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedInstruction parsed = parseInstruction(c.text, r);
    EXPECT_EQ(parsed.note, c.note);
    EXPECT_EQ(parsed.pointIds, c.ids);
  }
  // A route without key points reads every text as a note.
  EXPECT_EQ(parseInstruction(kFinish, WhiteboardRoute::empty()), (ParsedInstruction{kFinish, {}}));
}

TEST(MagnetInstructions, ComposeAndParseAreInverse) {
  const WhiteboardRoute r = route();
  // Keeps the order the ids are given in, so callers can pass points unsorted. The lookup is
  // dereferenced unchecked, so each id must be on the route.
  const auto pts = [&r](std::initializer_list<const char*> ids) {
    QList<BoardKeyPoint> out;
    for (const char* id : ids) out.append(*r.point(QLatin1String(id)));
    return out;
  };
  struct Case {
    QList<BoardKeyPoint> points;
    std::optional<QString> note;
    std::optional<QString> text;
  };
  // With no points, a blank note and a missing one both give no text at all, so an empty
  // instruction is never an empty string. With points, the list is put in km order and the trimmed
  // note follows after one space.
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{}, QStringLiteral("   "), std::nullopt},
      {{}, QStringLiteral(" note "), QStringLiteral("note")},
      {pts({"kom-2", "sprint-1"}), std::nullopt, QStringLiteral("Route: Sprint 1 (km 5.5), KOM 2 (km 20.0).")},
      {pts({"finish", "kom-1"}), QStringLiteral(" note "),
       QStringLiteral("Route: KOM 1 (km 12.4), Finish (km 38.0). note")},
  };
  for (const Case& c : cases) EXPECT_EQ(composeInstruction(c.points, c.note), c.text);

  // Every text the whiteboard writes reads back as its points in km order and the trimmed note.
  const QList<QList<BoardKeyPoint>> pointSets{pts({"finish"}), pts({"finish", "sprint-1"}),
                                              pts({"kom-2", "kom-1", "finish", "sprint-1"})};
  // The nested note looks like a point list itself. It must come back whole, because only the
  // first list is read as points. This works as each point set above has at least one point; with
  // none in front, the same note would be read as a list.
  const QList<std::optional<QString>> notes{std::nullopt,
                                           QStringLiteral(""),
                                           QStringLiteral("  spaced  "),
                                           QStringLiteral("Route: Finish (km 38.0). nested"),
                                           QStringLiteral("a, b (km 1). c"),
                                           QStringLiteral("<i>plain</i>\nnext line"),
                                           QString::fromUtf8("\U0001F6B4\u200D\u2640\uFE0F ok")};
  for (const QList<BoardKeyPoint>& points : pointSets) {
    QList<BoardKeyPoint> byKm = points;
    // The expected order is worked out here rather than taken from the composed text. No two
    // points share a km, so the sort has one possible result.
    std::sort(byKm.begin(), byKm.end(), [](const BoardKeyPoint& a, const BoardKeyPoint& b) { return a.km < b.km; });
    QStringList ids;
    for (const BoardKeyPoint& p : byKm) ids.append(p.id);
    for (const std::optional<QString>& note : notes) {
      const std::optional<QString> text = composeInstruction(points, note);
      // Stops the test before the text is dereferenced in the messages below.
      ASSERT_TRUE(text);
      const ParsedInstruction back = parseInstruction(text, r);
      EXPECT_EQ(back.pointIds, ids) << text->toStdString();
      // Missing, empty and blank notes all trim to nothing and must read back as no value.
      const QString trimmed = note.value_or(QString()).trimmed();
      EXPECT_EQ(back.note, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)) << text->toStdString();
    }
  }
}

TEST(MagnetBoard, ABriefingsEightStartingPlacesAreAllOnTheBoard) {
  BriefingData data;
  data.editable = true;
  data.starterSlots = 8;  // a stage board's default
  data.reserveSlots = 2;
  // Eleven riders, a to k. The first seven start, so h to k are on the bench and exactly one
  // starting place is free.
  for (char c = 'a'; c <= 'k'; ++c) {
    LineupRider r;
    r.riderId = QString(QLatin1Char(c));
    data.riders.append(r);
  }
  for (int i = 0; i < 7; ++i) data.starters.append({data.riders[i], std::nullopt, std::nullopt, std::nullopt});
  MagnetBoard board(data.model(), route());
  qsizetype starterZones = 0;
  for (const MagnetZone& z : board.zones()) starterZones += std::holds_alternative<StarterZone>(z) ? 1 : 0;
  EXPECT_EQ(starterZones, 8);
  EXPECT_EQ(board.starterRows().last(), (QList<qint64>{7, 8}));
  // The eighth place takes a bench rider; the briefing itself is left as loaded.
  EXPECT_TRUE(board.drop("k", StarterZone{8}).ok);
  EXPECT_EQ(board.model().draft().starters.size(), 8);
  EXPECT_EQ(data.starters.size(), 7);
  // Depends on the drop of k above, which took the last free place: a point makes a bench rider a
  // starter first, and j now finds no place.
  EXPECT_EQ(board.drop("j", PointZone{"finish"}).message, QStringLiteral("All 8 starting places are taken."));
}

}  // namespace
}  // namespace qor
