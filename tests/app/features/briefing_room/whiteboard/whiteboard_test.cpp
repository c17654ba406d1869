// The magnetic whiteboard: drags and taps handed to the screen, the long
// press on touch, the keyboard over every place and bench rider, the
// read-only board, and how the two layouts look.
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "app/features/briefing_room/widgets/whiteboard_route_area.h"

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/features/briefing_room/models/briefing_data.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAccessible>
#include <QTest>

namespace qor::test {
namespace {

// Builds one point of the 38 km test route. The id, label and tag are read as Latin-1, so a caller
// must keep them within that range. A point without a category, such as a sprint or the finish,
// leaves it unset.
BoardKeyPoint keyPoint(const char* id, BoardPointKind kind, const char* label, const char* tag, double km,
                       std::optional<QString> category = std::nullopt) {
  BoardKeyPoint k;
  k.id = QLatin1String(id);
  k.kind = kind;
  k.label = QLatin1String(label);
  k.tag = QLatin1String(tag);
  k.km = km;
  // The place along the route as a fraction, so 38 has to match totalKm in route(). KOM 1 at km
  // 12.4 lands at about 0.33 and the finish at exactly 1.
  k.x = km / 38;
  k.y = 0.5;
  k.category = std::move(category);
  return k;
}

WhiteboardRoute route() {
  WhiteboardRoute r;
  r.totalKm = 38;
  // Twenty-one points with x from 0 to 1 in steps of 0.05. Points 3, 10 and 17 swing 1.4 times as
  // far, which makes the profile uneven, and y still stays between 0.13 and 0.97 because 0.3 times
  // 1.4 is 0.42 around 0.55.
  for (int i = 0; i <= 20; ++i) r.points << QPointF(i / 20.0, 0.55 + 0.3 * std::sin(i / 3.0) * (i % 7 == 3 ? 1.4 : 1));
  r.keyPoints = layoutLabelRows({keyPoint("sprint-1", BoardPointKind::sprint, "Sprint 1", "S1", 5.5),
                                 keyPoint("kom-1", BoardPointKind::kom, "KOM 1", "K1", 12.4, QStringLiteral("2")),
                                 keyPoint("kom-2", BoardPointKind::kom, "KOM 2", "K2", 20, QStringLiteral("HC")),
                                 keyPoint("finish", BoardPointKind::finish, "Finish", "F", 38)});
  // One line at half the route, which goes with the two laps below.
  r.lapLines = {0.5};
  r.laps = 2;
  return r;
}

// Indexed by the rider's position, so rider a is Cleo Petit and rider i is the name with the
// markup in it. A line-up can have ten riders at most.
const char* const kNames[] = {"Cleo Petit",  "Mara Lind",    "Tomas Berg", "Jonas Vik",  "Ines Duarte",
                              "Ravi Menon",  "Ola Nordmann", "Li Wei",     "Sam <b>Ode</b>", "Aino Koski"};

// Riders a..j: the first `starters` start, the next `reserves` are
// reserves, the rest are on the bench; a and b are sent to KOM 1.
struct Lineup {
  std::shared_ptr<LineupDraft> draft = std::make_shared<LineupDraft>();
  // The model is built on the same draft object, so a drop made through any board shows up in the
  // draft that the tests read.
  std::shared_ptr<LineupBoardModel> model;

  // Starters plus reserves must not exceed riders, and riders must not exceed the ten names,
  // because neither index is checked. Lineup(3, 1) gives a, b and c as starters, d as reserve and
  // e to j on the bench.
  Lineup(int starters, int reserves, qint64 starterPlaces = 8, qint64 reservePlaces = 2, int riders = 10) {
    draft->starterPlaces = starterPlaces;
    draft->reservePlaces = reservePlaces;
    QList<LineupRider> all;
    for (int i = 0; i < riders; ++i) {
      LineupRider r;
      r.riderId = QString(QLatin1Char(char('a' + i)));
      r.name = QString::fromUtf8(kNames[i]);
      all.append(r);
    }
    for (int i = 0; i < starters + reserves; ++i) {
      LineupPick pick{all[i], std::nullopt, std::nullopt, std::nullopt};
      if (i == 0) pick.role = RaceRole::leader;
      if (i == 1) pick.role = RaceRole::roadCaptain;
      // This text is what sends a and b to the point. It repeats the label and the km that route()
      // gives KOM 1, so change both together.
      if (i < 2) pick.instructions = QStringLiteral("Route: KOM 1 (km 12.4). Stay on the front.");
      (i < starters ? draft->starters : draft->reserves).append(pick);
    }
    model = std::make_shared<LineupBoardModel>(draft, all);
  }
  // Each call makes a new board over the shared model. A drop on one of these short-lived boards
  // still lasts, since it ends up in the draft, and the next board() sees it.
  MagnetBoard board() const { return MagnetBoard(model, route()); }
  QString name(const QString& id) const {
    const std::optional<LineupRider> r = model->rider(id);
    return r ? r->name : QString();
  }
  // Rider ids are single letters, so joining them lets a test compare who starts, and in which
  // order, with one string such as "abce".
  QString starters() const {
    QString s;
    for (const LineupPick& p : draft->starters) s += p.riderId();
    return s;
  }
};

// The children of a type a build shows: an earlier build may still wait to
// be deleted. (The board's views carry no meta object of their own.)
template <class W>
QList<W*> visibleIn(const QWidget* parent) {
  QList<W*> out;
  for (QWidget* w : parent->findChildren<QWidget*>())
    if (auto* typed = dynamic_cast<W*>(w); typed && w->isVisible()) out << typed;
  return out;
}

const TeamIdentity& identity() {
  static const TeamIdentity team = TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
  return team;
}

// The fixture plays the part of the screen. It holds the line-up, the rider in hand and the
// focused zone, and setup() turns them into what the board draws. The board reports drops, taps
// and focus moves through callbacks; these change the fixture's state and call rebuild(), so a
// test can check both the recorded calls and the new picture.
class WhiteboardTest : public ViewWindowTest {
 protected:
  // The window goes before the fixture's members do, because the board's callbacks hold a pointer
  // to this fixture and read its line-up.
  void TearDown() override {
    board = nullptr;
    if (window) closeWindow();
    ViewWindowTest::TearDown();
  }

  // The board, moment, focus and drag mode are read at the moment of the call. A test that changes
  // one of them later must call rebuild() before the board shows it.
  WhiteboardSetup setup(bool interactive, bool compact = false) {
    WhiteboardSetup s(lineup->board(), palette);
    s.title = QStringLiteral("STAGE 3 \u00b7 HARBOUR LOOP");
    s.subtitle = QStringLiteral("Sat 14:00 \u00b7 38 km \u00b7 2 laps");
    s.shortName = [this](const QString& id) { return magnetName(lineup->name(id)); };
    s.initials = [this](const QString& id) { return magnetInitials(lineup->name(id)); };
    s.avatarUrlOf = [](const QString& id) -> std::optional<QString> {
      // A blank address still gives an avatar, with initials.
      return id == QLatin1String("a") ? std::optional(QString()) : std::nullopt;
    };
    s.compact = compact;
    s.moment = moment;
    // Without an interaction the setup describes the read-only board, and none of the callbacks
    // below exist.
    if (interactive) {
      BoardInteraction i;
      i.immediateDrag = immediate;
      i.focusedZone = focus;
      // The drop is applied to the draft while the record is being built, and the rebuild comes
      // after it. The other way round the board would show the line-up from before the drop.
      i.onDrop = [this](const QString& rider, const MagnetZone& zone) {
        MagnetBoard b = lineup->board();
        drops << Drop{rider, zone, b.drop(rider, zone)};
        rebuild();
      };
      // Reached by a tap and also by Enter on a place or the bench. A rider already in hand is
      // simply replaced.
      i.onTapMagnet = [this](const QString& rider) {
        tapped << rider;
        moment.inHand = rider;
        rebuild();
      };
      // With a free hand the tap is recorded and nothing moves. With a rider in hand it becomes a
      // drop, and the hand is emptied whatever the outcome, so the next Enter or tap on a magnet
      // starts afresh.
      i.onTapZone = [this](const MagnetZone& zone) {
        tappedZones << zone;
        if (moment.inHand) {
          MagnetBoard b = lineup->board();
          drops << Drop{*moment.inHand, zone, b.drop(*moment.inHand, zone)};
          moment.inHand.reset();
        }
        rebuild();
      };
      // The focused zone is kept here and handed back through setup(), so a key press moves the
      // light by way of a rebuild.
      i.onFocusZone = [this](const MagnetZone& zone) {
        focus = zone;
        rebuild();
      };
      s.interaction = i;
    }
    return s;
  }
  // Remembers both flags, because rebuild() has to describe the same kind of board. Anything
  // setup() reads, such as immediate or lineup, should be set before this call.
  void show(bool interactive, bool compact = false, int width = 900) {
    interactive_ = interactive;
    compact_ = compact;
    openWindow({width, compact ? 1300 : 900});
    board = place(new Whiteboard(setup(interactive, compact)));
    layout->addStretch();
    settle();
  }
  // The Whiteboard stays the same object but its contents are made anew. Widgets found before a
  // rebuild may be on their way out, so look them up again by key.
  void rebuild() { board->rebuild(setup(interactive_, compact_)); }

  // The centre in window coordinates, as the mouse helpers below need it. A key that is not shown
  // records a failure and gives the point (0, 0), and the test runs on.
  QPoint centreOf(const QString& key) const {
    QWidget* w = shown(key);
    EXPECT_NE(w, nullptr) << key.toStdString();
    return w ? w->mapTo(window.get(), w->rect().center()) : QPoint();
  }
  QWindow* handle() const { return window->windowHandle(); }
  // Mouse events go to the window and not to a widget, so Qt itself decides which widget receives
  // them, as it does with a real pointer.
  void press(QPoint at) { QTest::mousePress(handle(), Qt::LeftButton, {}, at); }
  void moveTo(QPoint at) { QTest::mouseMove(handle(), at); }
  void release(QPoint at) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, at); }
  // A drag from one key's centre to another's, in a few steps.
  void drag(const QString& from, const QString& to) {
    // Both centres are taken before the press, while the board is still at rest.
    const QPoint a = centreOf(from);
    const QPoint b = centreOf(to);
    press(a);
    // Multiplying before dividing makes the last step land exactly on the target: over a distance
    // of 100 px the moves are at 25, 50, 75 and 100.
    for (int i = 1; i <= 4; ++i) moveTo(a + (b - a) * i / 4);
    release(b);
    settle();
  }
  BoardZoneView* zoneView(const QString& key) const { return shown<BoardZoneView>(key); }
  template <class W>
  W* inZone(const QString& key) const {
    // Gives null when the zone is not shown or holds no visible widget of the type.
    BoardZoneView* z = zoneView(key);
    return z ? visibleIn<W>(z).value(0) : nullptr;
  }

  // One entry per attempted drop, with the zone as the board reported it and the result of
  // applying it to the draft.
  struct Drop {
    QString rider;
    MagnetZone zone;
    BoardOutcome outcome;
  };
  std::unique_ptr<Lineup> lineup = std::make_unique<Lineup>(3, 1);
  BusPalette palette = BusPalette::of(identity());
  BoardMoment moment;
  std::optional<MagnetZone> focus;
  // True starts a drag as soon as the magnet is moved, false asks for the long press first.
  bool immediate = true;
  bool interactive_ = true;
  bool compact_ = false;
  // Not owned here. It is valid from show() until the window closes.
  Whiteboard* board = nullptr;
  QList<Drop> drops;
  QStringList tapped;
  QList<MagnetZone> tappedZones;
};

TEST_F(WhiteboardTest, DraggingAMagnetHandsTheDropToTheScreen) {
  show(true);
  // Onto an empty starting place: the bench rider becomes starter 4.
  drag(QStringLiteral("magnet-e"), QStringLiteral("zone-starter-5"));
  ASSERT_EQ(drops.size(), 1);
  EXPECT_EQ(drops[0].rider, QStringLiteral("e"));
  EXPECT_EQ(drops[0].zone, MagnetZone(StarterZone{5}));
  EXPECT_TRUE(drops[0].outcome.ok);
  // Place 5 was the target, yet e comes fourth: starters are kept without gaps, while the recorded
  // zone remains 5.
  EXPECT_EQ(lineup->starters(), QStringLiteral("abce"));
  EXPECT_EQ(board->dragging(), std::nullopt);

  // Over an occupied place the place glows; released on a route point the
  // starter is sent there and hangs below its chip.
  const QPoint from = centreOf(QStringLiteral("magnet-c"));
  const QPoint over = centreOf(QStringLiteral("zone-starter-2"));
  press(from);
  moveTo(from + QPoint(6, 0));
  moveTo(over);
  EXPECT_EQ(board->dragging(), QStringLiteral("c"));
  EXPECT_EQ(board->hoveredZone(), MagnetZone(StarterZone{2}));
  EXPECT_TRUE(zoneView(QStringLiteral("zone-starter-2"))->lit());
  EXPECT_NE(shown(QStringLiteral("lit-ring")), nullptr);
  grabAsShown(QStringLiteral("whiteboard-dragging"));
  const QPoint chip = centreOf(QStringLiteral("zone-point-kom-2"));
  moveTo(chip);
  // The light follows the pointer: the chip takes it and the starting place left behind goes dark.
  EXPECT_TRUE(inZone<PointChip>(QStringLiteral("zone-point-kom-2"))->lit());
  EXPECT_FALSE(zoneView(QStringLiteral("zone-starter-2"))->lit());
  release(chip);
  settle();
  ASSERT_EQ(drops.size(), 2);
  EXPECT_EQ(drops[1].zone, MagnetZone(PointZone{QStringLiteral("kom-2")}));
  EXPECT_TRUE(drops[1].outcome.ok);
  // Being sent to a point does not move the rider, so c is still starter 3 in the label checked
  // below.
  EXPECT_EQ(lineup->board().pointsOf(QStringLiteral("c")), QStringList{QStringLiteral("kom-2")});
  auto* c = shown(QStringLiteral("magnet-c"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(visibleIn<RiderMagnet>(c).value(0)->detailText(), QStringLiteral("K2"));
  EXPECT_EQ(c->accessibleName(), QStringLiteral("Tomas B., starter 3, KOM 2"));

  // A and B are both at KOM 1: two tokens 27 px apart under its chip.
  QList<RiderToken*> tokens;
  // C has a token of its own at KOM 2 by now and is left out of the count.
  for (RiderToken* t : visibleIn<RiderToken>(board))
    if (t->riderId() != QLatin1String("c")) tokens << t;
  ASSERT_EQ(tokens.size(), 2);
  EXPECT_EQ(tokens[1]->y() - tokens[0]->y(), 27);
  EXPECT_EQ(tokens[0]->x(), tokens[1]->x());

  // Released outside every zone, nothing is handed on.
  const QPoint d = centreOf(QStringLiteral("magnet-d"));
  // D is the reserve. The corner at (2, 2) belongs to no zone, so the number of drops stays at
  // two.
  press(d);
  moveTo(d + QPoint(10, 10));
  moveTo(QPoint(2, 2));
  release(QPoint(2, 2));
  settle();
  EXPECT_EQ(drops.size(), 2);
  EXPECT_NE(shown(QStringLiteral("magnet-d")), nullptr) << "the magnet is back in its place";
}

TEST_F(WhiteboardTest, OnTouchAMagnetMovesOnlyAfterALongPress) {
  immediate = false;
  show(true);
  const QPoint from = centreOf(QStringLiteral("magnet-a"));
  press(from);
  // A small wobble of the finger while it rests must not cancel the long press.
  moveTo(from + QPoint(3, 2));
  // The clock moves only when told to, which pins the limit exactly: at 499 ms there is no drag,
  // one more millisecond starts it.
  clock.advance(std::chrono::milliseconds(499));
  settle();
  EXPECT_EQ(board->dragging(), std::nullopt);
  clock.advance(std::chrono::milliseconds(1));
  settle();
  EXPECT_EQ(board->dragging(), QStringLiteral("a"));
  const QPoint bench = centreOf(QStringLiteral("zone-bench"));
  moveTo(bench);
  release(bench);
  settle();
  ASSERT_EQ(drops.size(), 1);
  EXPECT_EQ(drops[0].zone, MagnetZone(BenchZone{}));
  EXPECT_TRUE(drops[0].outcome.ok);
  EXPECT_EQ(lineup->starters(), QStringLiteral("bc"));

  // A short press is a tap, even on touch.
  const QPoint b = centreOf(QStringLiteral("magnet-b"));
  // The position of b was looked up after the first drop, since a left the starters and the board
  // was rebuilt.
  press(b);
  clock.advance(std::chrono::milliseconds(200));
  release(b);
  settle();
  EXPECT_EQ(tapped, QStringList{QStringLiteral("b")});
  EXPECT_EQ(board->dragging(), std::nullopt);
}

TEST_F(WhiteboardTest, ATappedMagnetIsPlacedByTappingAZone) {
  show(true);
  // F is the second bench rider and so still among the two magnets that the wide bench shows at
  // this width.
  QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(QStringLiteral("magnet-f")));
  settle();
  ASSERT_EQ(moment.inHand, QStringLiteral("f"));
  // The first free place invites the tap; the places after it and the
  // reserve places stay plain.
  EXPECT_EQ(inZone<EmptySlot>(QStringLiteral("zone-starter-4"))->hint(), QStringLiteral("Tap to place here"));
  EXPECT_TRUE(inZone<EmptySlot>(QStringLiteral("zone-starter-4"))->highlighted());
  EXPECT_EQ(inZone<EmptySlot>(QStringLiteral("zone-starter-5"))->hint(), std::nullopt);
  // Reserve place 2 is free as well, but the invitation goes to a single place, the first free
  // starting place.
  EXPECT_EQ(inZone<EmptySlot>(QStringLiteral("zone-reserve-2"))->hint(), std::nullopt);
  EXPECT_TRUE(visibleIn<RiderMagnet>(shown(QStringLiteral("magnet-f"))).value(0)->look().lit);
  QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(QStringLiteral("zone-starter-4")));
  settle();
  ASSERT_EQ(drops.size(), 1);
  EXPECT_EQ(drops[0].zone, MagnetZone(StarterZone{4}));
  EXPECT_TRUE(drops[0].outcome.ok);
  EXPECT_EQ(lineup->starters(), QStringLiteral("abcf"));
  EXPECT_EQ(moment.inHand, std::nullopt);
  // Every target is large enough for a finger.
  for (BoardZoneView* z : board->zoneViews()) {
    if (std::holds_alternative<RoleZone>(z->zone()) || std::holds_alternative<PointZone>(z->zone())) {
      EXPECT_GE(z->height(), 44) << toString(z->zone()).toStdString();
      EXPECT_GE(z->width(), 44) << toString(z->zone()).toStdString();
    }
  }
  // A role chip is a zone too.
  QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(QStringLiteral("zone-role-road_captain")));
  settle();
  EXPECT_EQ(tappedZones.back(), MagnetZone(RoleZone{RaceRole::roadCaptain}));
}

TEST_F(WhiteboardTest, TheKeyboardReachesEveryPlaceAndEveryBenchRider) {
  show(true);
  board->setFocus();
  // Every place of an eight-starter draft, the reserves, roles, points and bench.
  QList<MagnetZone> visited;
  // Thirty is a mere upper bound. The loop ends when the focus comes round to a zone it has
  // already seen.
  for (int i = 0; i < 30; ++i) {
    QTest::keyClick(board, Qt::Key_Right);
    ASSERT_TRUE(focus);
    if (visited.contains(*focus)) break;
    visited << *focus;
    // The focused zone is lit like a zone under a dragged magnet.
    for (BoardZoneView* z : board->zoneViews()) {
      EXPECT_EQ(z->lit(), z->zone() == *focus) << toString(z->zone()).toStdString();
    }
  }
  // Compares the order too: the arrow key must follow zones() from its first entry to its last.
  EXPECT_EQ(visited, lineup->board().zones());
  for (qint64 n = 1; n <= 8; ++n) {
    EXPECT_TRUE(visited.contains(MagnetZone(StarterZone{n}))) << n;
  }

  // Enter on the bench walks through all six bench riders and round again.
  focus = BenchZone{};
  rebuild();
  QStringList lifted;
  // Each Enter lifts the bench rider after the one in hand. Six presses take e to j and the
  // seventh starts again at e, with nobody leaving the bench.
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(board, Qt::Key_Return);
    lifted << *moment.inHand;
  }
  EXPECT_EQ(lifted.join(QString()), QStringLiteral("efghije"));
  // The rider in hand shows on the wide bench although beyond its first two.
  moment.inHand = QStringLiteral("i");
  rebuild();
  EXPECT_NE(shown(QStringLiteral("magnet-i")), nullptr);

  // Enter on a place puts the rider in hand there; on an occupied place
  // with a free hand it lifts that place's rider.
  focus = StarterZone{4};
  rebuild();
  // Placing i also empties the hand. The Enter on place 2 further down depends on that, as it
  // would otherwise try to place i there and not lift b.
  QTest::keyClick(board, Qt::Key_Return);
  EXPECT_EQ(lineup->starters(), QStringLiteral("abci"));
  focus = StarterZone{2};
  rebuild();
  QTest::keyClick(board, Qt::Key_Return);
  EXPECT_EQ(moment.inHand, QStringLiteral("b"));
}

// The rules behind Enter, checked without a window. The action names either a rider to lift or a
// zone to act on, and in these cases exactly one of the two is set.
TEST(WhiteboardKeys, EnterActions) {
  const Lineup lineup(3, 1);
  const MagnetBoard board = lineup.board();
  struct Case {
    MagnetZone zone;
    std::optional<QString> inHand;
    BoardKeyAction action;
  };
  const QString a = QStringLiteral("a"), e = QStringLiteral("e"), j = QStringLiteral("j");
  // On the bench a bench rider in hand passes on to the next, so j wraps to e, whereas starter a
  // in hand is put down there. On a place, a free hand lifts its rider; an empty place such as
  // reserve 2 gives back the zone itself.
  for (const Case& c : {Case{BenchZone{}, std::nullopt, {e, std::nullopt}},
                        Case{BenchZone{}, e, {QStringLiteral("f"), std::nullopt}},
                        Case{BenchZone{}, j, {e, std::nullopt}},
                        Case{BenchZone{}, a, {std::nullopt, BenchZone{}}},
                        Case{StarterZone{1}, std::nullopt, {a, std::nullopt}},
                        Case{ReserveZone{1}, std::nullopt, {QStringLiteral("d"), std::nullopt}},
                        Case{ReserveZone{2}, std::nullopt, {std::nullopt, ReserveZone{2}}},
                        Case{StarterZone{1}, e, {std::nullopt, StarterZone{1}}},
                        Case{RoleZone{RaceRole::climber}, e, {std::nullopt, RoleZone{RaceRole::climber}}}}) {
    EXPECT_EQ(Whiteboard::enterAction(board, c.zone, BoardMoment{c.inHand}), c.action)
        << toString(c.zone).toStdString() << " " << c.inHand.value_or(QStringLiteral("-")).toStdString();
  }
  // With no focus yet, a step forward enters at the first zone and a step back at the last, which
  // is the bench. Stepping on from the bench wraps to starter 1.
  EXPECT_EQ(Whiteboard::stepFocus(board, std::nullopt, 1), MagnetZone(StarterZone{1}));
  EXPECT_EQ(Whiteboard::stepFocus(board, std::nullopt, -1), MagnetZone(BenchZone{}));
  EXPECT_EQ(Whiteboard::stepFocus(board, MagnetZone(BenchZone{}), 1), MagnetZone(StarterZone{1}));
}

TEST(WhiteboardMagnets, SpokenLabels) {
  const BoardKeyPoint k1 = keyPoint("kom-1", BoardPointKind::kom, "KOM 1", "K1", 12.4);
  const BoardKeyPoint f = keyPoint("finish", BoardPointKind::finish, "Finish", "F", 38);
  const QString name = QStringLiteral("M. Lind");
  // The parts are spoken in the order name, place, role, points. "R1" is read as "reserve 1" and a
  // bare number as a starter, while no place at all means the bench. A free role is spoken, a
  // missing role is left out.
  EXPECT_EQ(magnetSpokenLabel(name, QStringLiteral("2"), RaceRole::roadCaptain, {k1, f}),
            QStringLiteral("M. Lind, starter 2, Road captain, KOM 1, Finish"));
  EXPECT_EQ(magnetSpokenLabel(name, QStringLiteral("R1"), RaceRole::free, {}),
            QStringLiteral("M. Lind, reserve 1, Free role"));
  EXPECT_EQ(magnetSpokenLabel(name, std::nullopt, std::nullopt, {}), QStringLiteral("M. Lind, on the bench"));
  EXPECT_EQ(RiderMagnet::avatarSize(52), 34);
  EXPECT_EQ(RiderMagnet::avatarSize(60), 36);
}

TEST_F(WhiteboardTest, AReadOnlyBoardHasNoDropZonesAndSmallChips) {
  show(false);
  // Looks at hidden widgets as well as visible ones, so no key or spoken hint may be left anywhere
  // in the read-only board.
  for (QWidget* w : board->findChildren<QWidget*>()) {
    EXPECT_FALSE(w->objectName().startsWith(QLatin1String("zone-"))) << w->objectName().toStdString();
    EXPECT_FALSE(w->objectName().startsWith(QLatin1String("magnet-"))) << w->objectName().toStdString();
    EXPECT_TRUE(w->accessibleDescription().isEmpty());
  }
  QList<BoardZoneView*> chips;
  for (BoardZoneView* z : board->zoneViews()) {
    // Asking for the light directly has no effect here, which covers more than a pointer passing
    // over.
    z->setLit(true);
    EXPECT_FALSE(z->lit()) << "nothing is ever lit";
    if (std::holds_alternative<PointZone>(z->zone())) chips << z;
    if (std::holds_alternative<RoleZone>(z->zone())) {
      // The 44 px finger size belongs to the interactive board. Without taps, roles and points
      // shrink.
      EXPECT_LT(z->height(), 36);
    }
  }
  ASSERT_EQ(chips.size(), 4);
  for (BoardZoneView* chip : chips) {
    EXPECT_EQ(chip->height(), 20);
  }
  // Nothing is picked up and nothing reacts.
  const QList<RiderMagnet*> magnets = visibleIn<RiderMagnet>(board);
  ASSERT_FALSE(magnets.isEmpty());
  const QPoint at = magnets.front()->mapTo(window.get(), magnets.front()->rect().center());
  press(at);
  moveTo(at + QPoint(40, 40));
  release(at + QPoint(40, 40));
  QTest::mouseClick(handle(), Qt::LeftButton, {}, chips.front()->mapTo(window.get(), chips.front()->rect().center()));
  settle();
  EXPECT_EQ(board->dragging(), std::nullopt);
  EXPECT_TRUE(tapped.isEmpty());
  EXPECT_TRUE(drops.isEmpty());
  EXPECT_TRUE(tappedZones.isEmpty());
}

TEST_F(WhiteboardTest, EveryPlaceOfTheDraftIsShownInBothLayouts) {
  lineup = std::make_unique<Lineup>(3, 1, 8, 3);  // six on the bench
  for (const bool compact : {false, true}) {
    show(true, compact, 900);
    for (qint64 n = 1; n <= 8; ++n) {
      EXPECT_NE(shown(QStringLiteral("zone-starter-%1").arg(n)), nullptr) << n;
    }
    for (qint64 n = 1; n <= 3; ++n) {
      EXPECT_NE(shown(QStringLiteral("zone-reserve-%1").arg(n)), nullptr) << n;
    }
    // No two places overlap, and the board is tall enough for them all.
    QList<QRect> places;
    // The zones may sit in different parents, so their rectangles are brought into the board's
    // coordinates before they are compared.
    for (BoardZoneView* z : board->zoneViews())
      if (std::holds_alternative<StarterZone>(z->zone()) || std::holds_alternative<ReserveZone>(z->zone()) ||
          std::holds_alternative<BenchZone>(z->zone()))
        places << QRect(z->mapTo(board, QPoint(0, 0)), z->size());
    for (int i = 0; i < places.size(); ++i) {
      EXPECT_LE(places[i].bottom(), board->height()) << compact;
      for (int j = i + 1; j < places.size(); ++j) {
        EXPECT_FALSE(places[i].intersects(places[j])) << i << " " << j;
      }
    }
    auto* tray = shown(QStringLiteral("zone-bench"));
    const int benchMagnets = int(visibleIn<RiderMagnet>(tray).size());
    // The compact tray lays out the whole bench. The wide one shows two magnets and counts the
    // other four in "+4".
    EXPECT_EQ(benchMagnets, compact ? 6 : 2) << compact;
    if (!compact) {
      EXPECT_EQ(textOf(QStringLiteral("bench-more")), QStringLiteral("+4"));
    }
    // The next round opens a window of its own, and so does the show() after the loop.
    closeWindow();
  }
  // Everyone placed.
  lineup = std::make_unique<Lineup>(4, 2, 4, 2, 6);
  show(true);
  EXPECT_EQ(visibleIn<RiderMagnet>(shown(QStringLiteral("zone-bench"))).size(), 0);
  QStringList texts;
  for (QLabel* l : visibleIn<QLabel>(shown(QStringLiteral("zone-bench")))) texts << l->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Everyone is placed")));

  // In the bus scene the board draws no frame and keeps a 16 px margin.
  WhiteboardSetup inScene = setup(true);
  inScene.inScene = true;
  board->rebuild(inScene);
  settle();
  EXPECT_EQ(shown(QStringLiteral("whiteboard-content"))->pos(), QPoint(16, 16));
  // The 16 px margin above and the one below together make 32.
  EXPECT_EQ(board->heightForWidth(900) - shown(QStringLiteral("whiteboard-content"))->height(), 32);
}

// The wide and the compact board at three widths in both palettes, with
// a rider in hand, a lit zone and a name that looks like markup.
TEST_F(WhiteboardTest, WideAndCompactBoardsLookRight) {
  // Set before show(), so that the first picture already has them. Rider i is the one whose name
  // contains markup.
  moment.inHand = QStringLiteral("i");
  focus = RoleZone{RaceRole::climber};
  show(true);
  EXPECT_EQ(shown<QLabel>(QStringLiteral("whiteboard-title"))->textFormat(), Qt::PlainText);
  for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
    setThemeMode(mode);
    QorPaletteScope scope;
    for (const bool compact : {false, true}) {
      compact_ = compact;
      // One rebuild per layout; the widths below change by resizing alone, so the board has to lay
      // itself out again without a new setup.
      rebuild();
      for (const int width : {600, 900, 1400}) {
        window->resize(width, compact ? 1250 : 640);
        settle();
        // One pixel of rounding is allowed.
        EXPECT_GE(board->height(), board->heightForWidth(width) - 1);
        if (compact) {
          EXPECT_EQ(textOf(QStringLiteral("whiteboard-in-hand-text")),
                    magnetName(lineup->name(QStringLiteral("i"))) +
                        QStringLiteral(" is in your hand. Tap a slot, a role or a route point."));
        } else {
          // However narrow the tray, the magnets it shows and "+n" count the whole bench.
          const int benchShown = int(visibleIn<RiderMagnet>(shown(QStringLiteral("zone-bench"))).size());
          EXPECT_GE(benchShown, 1) << width;
          const QString more = textOf(QStringLiteral("bench-more"));
          // With "+4" the sign is dropped and 2 + 4 gives 6. When all magnets fit there is no such
          // text and it counts as 0. The rider in hand still belongs to the bench.
          EXPECT_EQ(benchShown + (more.isEmpty() ? 0 : more.mid(1).toInt()), 6) << width;
        }
        // The name carries layout, palette and width, as in "whiteboard-wide-dark-900", so the
        // twelve pictures do not overwrite one another.
        grabAsShown(QStringLiteral("whiteboard-%1-%2-%3")
                        .arg(compact ? "compact" : "wide", mode == QorThemeMode::dark ? "dark" : "light")
                        .arg(width));
      }
    }
  }
  // The loop ends in light mode, which would otherwise stay set after this test.
  setThemeMode(QorThemeMode::system);
}

}  // namespace
}  // namespace qor::test
