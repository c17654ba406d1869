/*
 * Drives a line-up board with mouse, touch, keyboard and accessibility events and checks the draft
 * that those gestures change. build() makes the riders, the shared draft, the model on that draft
 * and the view on that model; tests then ask the view for an element's rectangle by its key and
 * click there. Keys board-slot-s1 onwards are starters and board-slot-r1 onwards reserves, while
 * board-pool-b is Bo's row in the pool. A test that writes to the draft directly calls refresh()
 * before it looks at the view, and sets the height again where rows were added. The last test runs
 * the instructions sheet on a virtual clock.
 */
#include "app/features/lineup_board/views/lineup_board_view.h"

#include "app/features/lineup_board/models/lineup_checks.h"
#include "app/features/race_plan/views/race_role_menu.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/painted_texts.h"
#include "tests/support/harness/test_helpers.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointingDevice>
#include <QTest>
#include <QToolTip>

#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// An empty answer leaves availability unset, which means the rider has not replied; that is a
// different state from StageAvailability::no.
LineupRider rider(const char* id, const char* name, std::optional<StageAvailability> answer = StageAvailability::yes) {
  LineupRider r;
  r.riderId = QString::fromLatin1(id);
  r.name = QString::fromLatin1(name);
  if (answer) r.availability = RiderAvailabilityInfo{*answer, std::nullopt, std::nullopt};
  return r;
}

// A board of five riders (Ada, Bo, Cy, Dee out, Eve unanswered), Ada starting.
class BoardViewTest : public VirtualTimeTest {
 protected:
  // Reads defaults, editable and withOverride, so a test sets those first. It can run several
  // times in one test: riders, draft, model and view are made anew and changes returns to 0, but
  // asked keeps its entries.
  void build(int width, qint64 starterPlaces = 3, qint64 reservePlaces = 1) {
    changes = 0;
    riders = {rider("a", "Ada"), rider("b", "Bo"), rider("c", "Cy", StageAvailability::maybe),
              rider("d", "Dee", StageAvailability::no), rider("e", "Eve", std::nullopt)};
    draft = std::make_shared<LineupDraft>();
    draft->starterPlaces = starterPlaces;
    draft->reservePlaces = reservePlaces;
    // Ada goes straight into the draft, not through the model, so a fresh board starts with
    // starters() at "a" and changes at 0.
    draft->starters = {{riders[0], RaceRole::leader, {}, {}}};
    model = std::make_unique<LineupBoardModel>(draft, riders, defaults);
    LineupBoardView::Options options;
    options.editable = editable;
    options.onChanged = [this] { ++changes; };
    if (withOverride)
      options.needsOverride = [this](LineupRider r) -> QCoro::Task<std::optional<QString>> {
        // Noted before the answer is given, so a cancelled step is counted too. The answer is read
        // at call time, and a test can change it after build().
        asked << r.riderId;
        co_return overrideAnswer;
      };
    window = std::make_unique<QWidget>();
    view = new LineupBoardView(model.get(), options, window.get());
    // The spaces around the text are deliberate: RoleMenuAndInstructions expects "Go early" in the
    // draft, so the answer has to be trimmed on its way there.
    view->setInstructionsAsk([](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("  Go early  "); });
    window->resize(width, 1200);
    // No layout manages the view, so its size is set by hand. The height depends on the width, as
    // narrow boards stack what wide ones put side by side.
    view->setGeometry(0, 0, width, view->heightForWidth(width));
    window->show();
    pumpEvents();
  }
  // The rectangle is looked up at the time of the click because rows move when riders are placed
  // or removed. An unknown key gives an empty rectangle; the assertion then ends this helper, but
  // not the test that called it.
  void click(const QString& key) {
    const QRect r = view->elementRect(key);
    ASSERT_FALSE(r.isEmpty()) << key.toStdString();
    QTest::mouseClick(view, Qt::LeftButton, {}, r.center());
    pumpEvents();
  }
  // Joins the rider ids in slot order, so "ab" means Ada in the first slot and Bo in the second.
  QString starters() const {
    QString s;
    for (const LineupPick& p : draft->starters) s += p.riderId();
    return s;
  }

  // Rider id to the role a rider gets when placed from the pool.
  QHash<QString, RaceRole> defaults;
  bool editable = true;
  bool withOverride = true;
  // Empty stands for a cancelled override step, a text for the reason given.
  std::optional<QString> overrideAnswer;
  QStringList asked;
  int changes = 0;
  QList<LineupRider> riders;
  std::shared_ptr<LineupDraft> draft;
  std::unique_ptr<LineupBoardModel> model;
  std::unique_ptr<QWidget> window;
  // A child of window, which deletes it; the pointer is good until the next build().
  LineupBoardView* view = nullptr;
};

TEST_F(BoardViewTest, TapARiderThenASlotAtEveryWidth) {
  // 840 is the first wide width, so the three cases lie below, on and above the switch.
  for (int width : {600, 840, 1280}) {
    build(width);
    EXPECT_EQ(view->wide(), width >= 840) << width;
    // Narrow boards stack slots over the pool; wide ones put the pool on the left.
    const QRect pool = view->elementRect("board-pool-b"), slot = view->elementRect("board-slot-s2");
    EXPECT_EQ(pool.left() < slot.left(), width >= 840) << width;
    EXPECT_EQ(view->elementKeys().contains("board-filter-all"), width < 840) << width;
    click("board-pool-b");
    EXPECT_EQ(model->heldId(), QStringLiteral("b"));
    EXPECT_TRUE(view->hintText().startsWith("Holding Bo")) << width;
    // Slot s3 is index 2, but with Ada alone in the list Bo lands at index 1, so the draft has no
    // gaps.
    click("board-slot-s3");  // past the end: appended
    EXPECT_EQ(starters(), "ab") << width;
    EXPECT_FALSE(model->heldId());
    // One call of onChanged for each of the two clicks so far, the pick-up and the placing.
    EXPECT_EQ(changes, 2);
    click("board-slot-s1");  // takes Ada up, then swap onto Bo
    click("board-slot-s2");
    EXPECT_EQ(starters(), "ba") << width;
    click("remove-a");
    EXPECT_EQ(starters(), "b") << width;
    EXPECT_TRUE(view->elementKeys().contains("board-pool-a"));
  }
}

// A team's default role is given to a rider placed from the pool, but never
// a leader or road captain the line-up already has: placing a rider makes no
// second one by itself, and Submit then has no "Two leaders" to warn of.
TEST_F(BoardViewTest, ADefaultRoleNeverMakesASecondLeaderOrRoadCaptain) {
  // Set before build(), which hands the roles to the model's constructor.
  defaults = {{QStringLiteral("b"), RaceRole::leader},
              {QStringLiteral("c"), RaceRole::roadCaptain},
              {QStringLiteral("e"), RaceRole::roadCaptain}};
  build(1280, 4, 1);
  // Looks through starters and reserves. It answers nullopt both for a pick without a role and for
  // a rider who is not picked; for Bo, the starters() check before it tells the two apart.
  const auto roleOf = [&](const char* id) -> std::optional<RaceRole> {
    for (const QList<LineupPick>* list : {&draft->starters, &draft->reserves})
      for (const LineupPick& p : *list)
        if (p.riderId() == QString::fromLatin1(id)) return p.role;
    return std::nullopt;
  };
  click("board-pool-b");
  click("board-slot-s2");  // an empty slot beside Ada, the leader
  EXPECT_EQ(starters(), "ab");
  EXPECT_EQ(roleOf("b"), std::nullopt);
  click("board-pool-c");
  click("board-slot-s3");  // no road captain yet: the default holds
  EXPECT_EQ(roleOf("c"), RaceRole::roadCaptain);
  click("board-pool-e");
  // Cy holds the role among the starters and Eve goes to the reserves, so the check for a second
  // holder has to cover both lists.
  click("board-slot-r1");  // a second road captain among the reserves: no
  EXPECT_EQ(roleOf("e"), std::nullopt);
  const QList<LineupWarning> warnings = LineupChecks::run(*draft, BoardKind::stage);
  EXPECT_FALSE(std::any_of(warnings.begin(), warnings.end(), [](const LineupWarning& w) {
    return w.code == u"two_leaders" || w.code == u"two_captains";
  }));
  // Bo taken off and put in Ada's place: the leader he replaces leaves, so he leads.
  click("remove-b");
  // With Bo off, the starters are "ac". Coming from the pool he replaces Ada rather than swapping
  // with her, which gives "bc" and frees the leader's role for his default.
  click("board-pool-b");
  click("board-slot-s1");
  EXPECT_EQ(starters(), "bc");
  EXPECT_EQ(roleOf("b"), RaceRole::leader);
}

TEST_F(BoardViewTest, DragWithTheMouseOnAWideBoard) {
  build(1280);
  const QRect from = view->elementRect("board-pool-c"), to = view->elementRect("board-slot-s2");
  // A plain press from a mouse is enough to turn dragging on and to change the hint on a wide
  // board.
  QTest::mousePress(view, Qt::LeftButton, {}, from.center());
  EXPECT_TRUE(view->dragEnabled());
  EXPECT_EQ(view->hintText(), QStringLiteral("Tap or drag a rider into a slot."));
  // A first move of 30 by 10 pixels leaves the press point, and a second reaches the slot, so the
  // press grows into a drag and is not taken as a tap.
  QTest::mouseMove(view, from.center() + QPoint(30, 10));
  QTest::mouseMove(view, to.center());
  EXPECT_EQ(model->heldId(), QStringLiteral("c"));  // a drag holds its rider
  QTest::mouseRelease(view, Qt::LeftButton, {}, to.center());
  pumpEvents();
  EXPECT_EQ(starters(), "ac");
  // A picked rider dropped on the pool leaves the line-up.
  const QRect picked = view->elementRect("board-slot-s1"), pool = view->elementRect("board-pool-b");
  // The drop lands on Bo's pool row, but Ada is the one who moves: any row there counts as the
  // pool, and Bo stays where he was.
  QTest::mousePress(view, Qt::LeftButton, {}, picked.center());
  QTest::mouseMove(view, picked.center() + QPoint(0, 30));
  QTest::mouseMove(view, pool.center());
  QTest::mouseRelease(view, Qt::LeftButton, {}, pool.center());
  pumpEvents();
  EXPECT_EQ(starters(), "c");
  // A drag that ends nowhere lets go.
  const QRect cy = view->elementRect("board-slot-s1");
  // The release is 2 pixels inside the bottom right corner, where there is no slot or pool row. Cy
  // keeps his place and the hold ends.
  QTest::mousePress(view, Qt::LeftButton, {}, cy.center());
  QTest::mouseMove(view, cy.center() + QPoint(0, 30));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 2, view->height() - 2));
  EXPECT_FALSE(model->heldId());
  EXPECT_EQ(starters(), "c");
}

TEST_F(BoardViewTest, NoDragOnNarrowBoardsOrForTouch) {
  build(600);
  const QRect from = view->elementRect("board-pool-b"), to = view->elementRect("board-slot-s2");
  QTest::mousePress(view, Qt::LeftButton, {}, from.center());
  QTest::mouseMove(view, to.center());
  QTest::mouseRelease(view, Qt::LeftButton, {}, to.center());
  pumpEvents();
  EXPECT_EQ(starters(), "a");  // no drop happened
  EXPECT_EQ(view->hintText(), QStringLiteral("Tap a rider, then tap a slot."));

  build(1280);
  // A mouse click on an empty spot makes the mouse the last input used, so the change to touch
  // below shows in dragEnabled().
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 2, view->height() - 2));
  EXPECT_TRUE(view->dragEnabled());
  // The test owns the device it creates.
  const std::unique_ptr<QPointingDevice> touchDevice(QTest::createTouchDevice());
  QPointingDevice* touch = touchDevice.get();
  // Each temporary sequence sends its event when it is destroyed at the end of the statement, so
  // press and release arrive as two separate events.
  QTest::touchEvent(view, touch).press(0, view->elementRect("board-pool-b").center());
  QTest::touchEvent(view, touch).release(0, view->elementRect("board-pool-b").center());
  pumpEvents();
  EXPECT_FALSE(view->dragEnabled());
  // While a rider is held the hint reads "Holding ...", so let go before comparing the plain one.
  // It now asks for taps although the board is wide.
  model->release();
  EXPECT_EQ(view->hintText(), QStringLiteral("Tap a rider, then tap a slot."));
}

TEST_F(BoardViewTest, KeyboardRemovesAndSetsRoles) {
  build(840);
  click("board-pool-b");
  click("board-slot-s2");
  view->setFocus();
  // The click puts the keyboard focus on slot s2 but also takes Bo up; release() drops the hold
  // and leaves the focus, so the keys below act on the slot.
  QTest::mouseClick(view, Qt::LeftButton, {}, view->elementRect("board-slot-s2").center());  // takes Bo up
  model->release();
  EXPECT_EQ(view->focusedSlot(), QStringLiteral("board-slot-s2"));
  QTest::keyClick(view, Qt::Key_3);
  EXPECT_EQ(draft->starters[1].role, RaceRole::climber);
  QTest::keyClick(view, Qt::Key_9);
  EXPECT_EQ(draft->starters[1].role, RaceRole::climber);  // 9 is ignored
  // 0 clears the role, unlike 9, which leaves the climber in place.
  QTest::keyClick(view, Qt::Key_0);
  EXPECT_FALSE(draft->starters[1].role);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(view->focusedSlot(), QStringLiteral("board-slot-s1"));
  // Delete acts on the focused slot, now Ada's, and Bo moves up into the first place.
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(starters(), "b");
}

TEST_F(BoardViewTest, OverrideStepForARiderWhoCannotRace) {
  build(840);
  click("board-pool-d");
  click("board-slot-s2");  // cancelled: released, nothing placed
  EXPECT_EQ(asked, QStringList({"d"}));
  EXPECT_EQ(starters(), "a");
  EXPECT_FALSE(model->heldId());
  overrideAnswer = QStringLiteral("Knows the course");
  click("board-pool-d");
  click("board-slot-s2");
  EXPECT_EQ(starters(), "ad");
  EXPECT_EQ(draft->starters[1].overrideReason, QStringLiteral("Knows the course"));
  // Moving a picked rider never asks again.
  click("board-slot-s2");
  // Dee swaps with Ada, "ad" to "da". asked stays at 2: the cancelled attempt and the accepted
  // one.
  click("board-slot-s1");
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(starters(), "da");
  // The shield edits the reason.
  overrideAnswer = QStringLiteral("Changed");
  // Dee is now at index 0. Editing runs the same needsOverride hook, so the new overrideAnswer
  // replaces the old reason.
  click("override-edit-d");
  EXPECT_EQ(draft->starters[0].overrideReason, QStringLiteral("Changed"));
}

TEST_F(BoardViewTest, RoleMenuAndInstructions) {
  build(840);
  click("role-a");
  QMenu* menu = window->findChild<QMenu*>("race-role-menu-list");
  ASSERT_TRUE(menu);
  QAction* sprinter = menu->findChild<QAction*>("race-role-menu-sprinter");
  ASSERT_TRUE(sprinter);
  // trigger() runs the action without closing the menu, so the test closes it before clicking on
  // the board again.
  sprinter->trigger();
  EXPECT_EQ(draft->starters[0].role, RaceRole::sprinter);
  menu->close();
  click("instructions-a");
  EXPECT_EQ(draft->starters[0].instructions, QStringLiteral("Go early"));
}

TEST_F(BoardViewTest, PicksPastALoweredLimitAreShownAndRemovable) {
  // Two starter places and no reserves, then four starters with the ones added below.
  build(840, 2, 0);
  draft->starters.append({riders[1], {}, {}, {}});
  draft->starters.append({riders[2], {}, {}, {}});
  draft->starters.append({riders[4], {}, {}, {}});
  view->refresh();
  // Four rows need more height than the two build() measured for, so the height is taken again
  // after refresh().
  view->setGeometry(0, 0, 840, view->heightForWidth(840));
  EXPECT_TRUE(view->elementKeys().contains("board-slot-s4"));  // drawn, not hidden
  EXPECT_FALSE(view->elementKeys().contains("board-slot-r1"));  // no reserve places, none picked
  // Plain filled rows: no tag of their own.
  EXPECT_FALSE(PaintedTexts::of(view).contains(QStringLiteral("Over the limit")));
  click("remove-e");
  click("remove-c");
  EXPECT_EQ(starters(), "ab");
  // Slots are drawn for the places or the picks, whichever are more: four while four riders are
  // picked, two once Eve and Cy are gone.
  EXPECT_FALSE(view->elementKeys().contains("board-slot-s3"));
}

TEST_F(BoardViewTest, APlaceCountPastTheRuleDrawsTheRulesMostSlots) {
  // The largest qint64 for both counts. The board stops at 8 starter and 6 reserve slots; a row
  // for every place could not be drawn, and adding one to such a count would overflow.
  build(840, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max());
  const QStringList keys = view->elementKeys();
  EXPECT_TRUE(keys.contains("board-slot-s8"));
  EXPECT_FALSE(keys.contains("board-slot-s9"));
  EXPECT_TRUE(keys.contains("board-slot-r6"));
  EXPECT_FALSE(keys.contains("board-slot-r7"));
}

TEST_F(BoardViewTest, ActionTooltipsShowTheRidersNameAsItIs) {
  build(840);
  // Qt shows a tooltip as rich text when it looks like markup, so an unescaped name would come out
  // bold and with an image instead of as typed. The name is changed in the pick's own rider, which
  // the action's label uses.
  draft->starters[0].rider.name = QStringLiteral("A <b>B</b><img src=x>");
  view->refresh();
  const QPoint at = view->elementRect("remove-a").center();
  // Sent directly, so there is no hover delay to wait for.
  QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
  QApplication::sendEvent(view, &help);
  EXPECT_EQ(toolTipShownText(QToolTip::text()), QStringLiteral("Remove A <b>B</b><img src=x>"));
  QToolTip::hideText();
}

TEST_F(BoardViewTest, APoolRowSaysDiscordNotLinkedWhileTheTeamsDiscordIsLive) {
  // Bo is not linked, Cy is linked, nothing is known of Dee.
  const struct {
    std::optional<bool> linked;
    const char* id;
  } cases[] = {{false, "b"}, {true, "c"}, {std::nullopt, "d"}};
  for (const bool live : {true, false}) {
    SCOPED_TRACE(live ? "live" : "not live");
    // The availability object is shared by the whole process, so it is reset before each round and
    // once more at the end, or the reader would reach later tests.
    DiscordAvailability::instance().resetForTesting();
    DiscordAvailability::instance().setReader([live]() -> QCoro::Task<bool> { co_return live; });
    build(840);
    // The view points to the model, so it goes before the model is replaced below. Deleting a
    // child takes it out of its window.
    delete view;
    for (LineupRider& r : riders)
      for (const auto& c : cases)
        if (r.riderId == QLatin1String(c.id)) r.discordLinked = c.linked;
    model = std::make_unique<LineupBoardModel>(draft, riders);
    view = new LineupBoardView(model.get(), LineupBoardView::Options{}, window.get());
    view->setGeometry(0, 0, 840, view->heightForWidth(840));
    // A child added to a window that is already visible stays hidden until it is shown.
    view->show();
    // Runs after the view exists, so the view has to pick up an answer that comes later than its
    // construction.
    run(DiscordAvailability::instance().refresh(), &clock);
    pumpEvents();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.id);
      // An empty optional does not equal false, so Dee, of whom nothing is known, is not marked.
      // With live true, Bo is the one marked; with live false, nobody is.
      const bool marked = live && c.linked == false;
      const std::optional<LineupRider> r = model->rider(QString::fromLatin1(c.id));
      ASSERT_TRUE(r);
      EXPECT_EQ(view->discordUnlinkedShown(*r), marked);
      const QRect row = view->elementRect(QStringLiteral("board-pool-") + QLatin1String(c.id));
      ASSERT_FALSE(row.isEmpty());
      EXPECT_EQ(view->toolTipAt(row.center()), marked ? QStringLiteral("Discord not linked: no DM for the call-up") : QString());
    }
  }
  DiscordAvailability::instance().resetForTesting();
}

TEST_F(BoardViewTest, ReadOnlyBoardTakesNoGestures) {
  editable = false;
  build(1280);
  EXPECT_TRUE(view->hintText().isEmpty());
  EXPECT_FALSE(view->elementKeys().contains("board-hint"));
  EXPECT_FALSE(view->elementKeys().contains("remove-a"));
  // The rows still have rectangles on a read-only board, so these clicks land, but they pick
  // nobody up.
  click("board-pool-b");
  click("board-slot-s2");
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(starters(), "a");
  // Even picking up a rider counts as a change on an editable board, so 0 shows that no gesture
  // got that far.
  EXPECT_EQ(changes, 0);
}

TEST_F(BoardViewTest, PoolSortsAndFilters) {
  build(600);
  click("board-filter-maybe");
  EXPECT_TRUE(view->elementKeys().contains("board-pool-c"));
  EXPECT_FALSE(view->elementKeys().contains("board-pool-b"));
  click("board-filter-unknown");
  EXPECT_TRUE(view->elementKeys().contains("board-pool-e"));
  // Back to all riders before positions are compared: a filtered row has an empty rectangle, and
  // its top would say nothing about the order.
  click("board-filter-all");
  // Riders who can race first, then by name: Bo, Cy, Eve, Dee.
  const int bo = view->elementRect("board-pool-b").top(), eve = view->elementRect("board-pool-e").top(),
            dee = view->elementRect("board-pool-d").top();
  EXPECT_LT(bo, eve);
  EXPECT_LT(eve, dee);
}

TEST_F(BoardViewTest, AFilterChosenNarrowAppliesOnTheWideBoardToo) {
  build(600);
  click("board-filter-maybe");
  // Resizes the same view. Another build() would make a new one, and the chosen filter could not
  // be followed across the switch.
  const auto resize = [&](int width) {
    window->resize(width, 1200);
    view->setGeometry(0, 0, width, view->heightForWidth(width));
    pumpEvents();
  };
  resize(1280);
  ASSERT_TRUE(view->wide());
  const QStringList wide = view->elementKeys();
  EXPECT_FALSE(wide.contains("board-filter-maybe"));  // no chips on the wide board
  EXPECT_TRUE(wide.contains("board-pool-c"));
  for (const char* id : {"board-pool-b", "board-pool-d", "board-pool-e"}) EXPECT_FALSE(wide.contains(id)) << id;
  // Narrow again, the chosen filter shows with its chips.
  resize(600);
  EXPECT_TRUE(view->elementKeys().contains("board-filter-maybe"));
  EXPECT_TRUE(view->elementKeys().contains("board-pool-c"));
  EXPECT_FALSE(view->elementKeys().contains("board-pool-b"));
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// The role's label shows once: as the race role menu's button where the board
// takes edits (a muted "Role" without a role), else as the slot's tag.
TEST_F(BoardViewTest, ThePicksRoleIsTheMenuButtonOrATag) {
  for (const bool takesEdits : {true, false}) {
    SCOPED_TRACE(takesEdits);
    editable = takesEdits;
    build(1280);
    // Bo is added without a role, so the board has one pick of each kind: Ada as leader and Bo
    // with none.
    draft->starters.append({riders[1], {}, {}, {}});
    view->refresh();
    view->setGeometry(0, 0, 1280, view->heightForWidth(1280));
    const QStringList painted = PaintedTexts::of(view);
    // Exactly one, so a label drawn both as the button and as a tag fails here.
    EXPECT_EQ(painted.count(QStringLiteral("Leader")), 1) << painted.join(u'|').toStdString();
    EXPECT_EQ(painted.contains(QStringLiteral("Role")), takesEdits);
    const QRect button = view->elementRect("role-a");
    EXPECT_EQ(button.isEmpty(), !takesEdits);
    if (!takesEdits) continue;
    // The clickable area has the width the menu gives for its own label, so Ada's "Leader" and
    // Bo's missing role are measured separately.
    EXPECT_EQ(button.width(), RaceRoleMenu::buttonSize(RaceRole::leader).width());
    EXPECT_EQ(view->elementRect("role-b").width(), RaceRoleMenu::buttonSize(std::nullopt).width());
    EXPECT_EQ(view->toolTipAt(button.center()), QStringLiteral("Race role"));
  }
}

TEST_F(BoardViewTest, SlotsAndRidersAreButtonsToAssistiveTechnology) {
  build(840);
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(view);
  ASSERT_TRUE(board);
  QStringList names;
  int bo = -1;
  for (int i = 0; i < board->childCount(); ++i) {
    names << board->child(i)->text(QAccessible::Name);
    // The comma ends the name, so a longer name that starts with Bo would not match.
    if (names.last().startsWith(u"Bo,")) bo = i;
  }
  EXPECT_TRUE(names.contains("1: Ada, Leader"));
  EXPECT_TRUE(names.contains("2: empty"));
  EXPECT_TRUE(names.contains("R1: empty"));
  ASSERT_GE(bo, 0);
  QAccessibleInterface* row = board->child(bo);
  EXPECT_EQ(row->role(), QAccessible::Button);
  // Pressing through the accessibility interface has the same result as a tap: Bo is held, and the
  // row then reports it in both its state and its name.
  row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(model->heldId(), QStringLiteral("b"));
  EXPECT_TRUE(row->state().selected);
  EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Bo, In, held"));
}

// The outer optional stays empty until the sheet has ended; the inner one is the sheet's answer,
// which may itself be empty. The text is taken by value because the coroutine runs on after
// startDetached() returns, and out has to live until it ends.
QCoro::Task<> askInstructions(QWidget* context, std::optional<QString> current,
                              std::optional<std::optional<QString>>* out) {
  *out = co_await showInstructionsSheet(context, std::move(current), QStringLiteral("Ada Lind"));
}

// The rider's instructions: the sheet opens in its field with what the rider
// has, keeps 500 characters of a longer text, and Done answers the text.
class InstructionsSheetTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    // A setting for the whole process, fixed here so that the sheet's motion does not depend on
    // the machine. TearDown() lifts it again.
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

TEST_F(InstructionsSheetTest, OpensInItsFieldAndDoneAnswersTheText) {
  QWidget window;
  window.resize(800, 600);
  window.show();
  QApplication::setActiveWindow(&window);
  // A field has focus in Qt's sense only in an active window, so hasFocus() below relies on this
  // wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  std::optional<std::optional<QString>> answer;
  startDetached(askInstructions(&window, QStringLiteral("Follow Bo"), &answer));
  // Virtual time stands still until it is advanced, so the sheet gets 300 ms here to open and the
  // same again to close.
  clock.advance(std::chrono::milliseconds(300));
  auto* field = findShown<QPlainTextEdit>(&window, "instructions-field");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(field->toPlainText(), QStringLiteral("Follow Bo"));
  // Typing replaces the selected "Follow Bo". Of the 520 characters typed the field keeps 500 and
  // drops the last 20; without the selection, the 9 old characters would take up part of the
  // limit.
  field->selectAll();
  QTest::keyClicks(field, QString(520, u'x'));
  EXPECT_EQ(field->toPlainText().size(), 500);
  auto* done = findShown<QPushButton>(&window, "instructions-done");
  ASSERT_NE(done, nullptr);
  QTest::mouseClick(done, Qt::LeftButton);
  clock.advance(std::chrono::milliseconds(300));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, std::optional<QString>(QString(500, u'x')));
}

}  // namespace
}  // namespace qor::test
