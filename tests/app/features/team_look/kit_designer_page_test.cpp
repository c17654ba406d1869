/*
 * Drives the full kit designer page through its visible controls and checks what its open()
 * coroutine answers. A test opens the page from a TeamIdentity, taps controls by object name, then
 * reads either the live page or the Answer that the captured task fills when the page is left. An
 * Answer nests two optionals: the outer one holds the task's result, and the inner one is empty
 * when the user left without Done. The clock moves by hand, so opening, tapping and pressing
 * Escape each run past the page's motion before the next check.
 */
#include "app/features/team_look/widgets/kit_designer/kit_designer_page.h"

#include "app/core/kit/kit_painter_hooks.h"
#include "app/core/kit/kit_picture_cache.h"
#include "app/core/kit/kit_presets.h"
#include "app/core/kit/v3/kit_v3.h"
#include "app/core/kit/v3/kit_v3_painter.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"
#include "app/features/team_look/widgets/kit_designer/kit_designer.h"
#include "app/features/team_look/widgets/kit_designer/kit_v3_designer.h"
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"
#include "tests/app/features/team_look/team_look_test_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qor::test {
namespace {

using namespace std::chrono_literals;
using teamlook::team;
using teamlook::withKit;

using Answer = detail::Outcome<std::optional<TeamIdentity>>;

// The tests that tap section 1 need a stack with at least two sections, which the quartered layers
// give them.
TeamIdentity layeredTeam() {
  return withDesignerLayers(team(), teamlook::quarteredLayers());
}

// The id only has to come back unchanged from the page; nothing here asks the catalog about it.
TeamIdentity zwiftTeam() {
  KitSpec kit = team().kit();
  kit.source = KitSource::zwift;
  kit.zwiftKitId = QStringLiteral("no-such-kit");
  return withKit(team(), kit);
}

// The identity with its front stack turned `angle` degrees: a new edit each.
TeamIdentity turned(const TeamIdentity& identity, int angle) {
  // Starts from the identity's own layers, so two calls with different angles differ in
  // front.angle alone.
  KitLayers layers = designerLayersOf(identity);
  layers.front.angle = angle;
  return withDesignerLayers(identity, layers);
}

// Kits are compared in their serialized form, so a difference in any field that toJson() writes
// makes them unequal.
QJsonObject kitOf(const TeamIdentity& identity) {
  return identity.kit().toJson();
}

// Besides the window, the fixture holds the tasks of the pages it opened, because open() stays
// suspended while its page is up.
class KitDesignerPageTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    openWindow(QSize(600, 1000));
  }
  void TearDown() override {
    // The window goes first, so a page that is still open is torn down while its task is held. The
    // tasks are dropped next, before the base fixture cleans up.
    closeWindow();
    tasks.clear();
    ViewWindowTest::TearDown();
  }
  // Starts the page and returns the outcome that its task will write to. The outcome is shared, so
  // a test can keep it and look again after the page has gone; it is not done until then.
  std::shared_ptr<Answer> openPage(const TeamIdentity& identity, bool awayKit = false) {
    auto out = std::make_shared<Answer>();
    KitDesignerOpenArgs args;
    args.identity = identity;
    args.awayKit = awayKit;
    tasks.push_back(detail::capture(KitDesignerPage::open(QPointer<QWidget>(window.get()), std::move(args)), out));
    pastMotion();
    // Reports an opening that threw with its own message; otherwise a test would only notice that
    // there is no page.
    if (out->error) {
      try {
        std::rethrow_exception(out->error);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the page failed: " << e.what();
      }
    }
    return out;
  }
  // The first settle lets queued work start its animations, the clock then jumps 400 ms over them,
  // and the second settle handles what their end sets off. Without the first one, an animation
  // could begin after the jump and stay unfinished.
  void pastMotion() {
    settle();
    clock.advance(400ms);
    settle();
  }
  // Searches the window anew on each call and gives null once the page is gone, which the tests
  // take as the sign that it closed.
  KitDesignerPageView* page() const { return window->findChild<KitDesignerPageView*>(); }
  // Presses a control by its object name. The enabled checks matter because click() on a disabled
  // button does nothing, which would pass for a tap without effect. A fatal assertion in here ends
  // this helper alone, and the calling test runs on.
  void tap(const QString& key) {
    QWidget* w = shown(key);
    ASSERT_NE(w, nullptr) << key.toStdString();
    if (auto* t = qobject_cast<TapTarget*>(w)) {
      ASSERT_TRUE(t->isEnabled()) << key.toStdString();
      t->press();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      ASSERT_TRUE(b->isEnabled()) << key.toStdString();
      b->click();
    } else {
      FAIL() << "not tappable: " << key.toStdString();
    }
    pastMotion();
  }
  // Also false when no Undo control is shown, so a loop on it ends if the page disappears.
  bool undoEnabled() const {
    QWidget* undo = shown("designer-undo");
    return undo && undo->isEnabled();
  }
  // Counts unsaved-changes questions by a button named unsaved-keep, so zero means that none is on
  // show.
  int questions() const { return int(allShown<QPushButton>(QStringLiteral("unsaved-keep")).size()); }
  void pressEscape() {
    // Escape where the user is: the focused control, else the page itself.
    QWidget* focus = QApplication::focusWidget();
    // A focus outside the page counts as no focus. With the page already gone, this is null and
    // the assertion below fails.
    QWidget* at = focus && page() && page()->isAncestorOf(focus) ? focus : page();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, Qt::Key_Escape);
    pastMotion();
  }

  std::vector<QCoro::Task<>> tasks;
};

// ---- The undo history ----

TEST_F(KitDesignerPageTest, FiftyOneChangesLeaveFiftyUndosBackToTheFirstChange) {
  const TeamIdentity opened = layeredTeam();
  auto answer = openPage(opened);
  KitDesignerPageView* view = page();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(undoEnabled()) << "nothing to undo yet";
  KitDesigner* designer = view->designer();
  std::vector<TeamIdentity> changes;
  // The history takes 50 entries. After change 50 it holds the opened kit and changes 1 to 49;
  // change 51 pushes change 50 and drops the opened kit. Change 51 is then current, and 50 undos
  // lead back to change 1.
  for (int i = 1; i <= 51; ++i) {
    changes.push_back(turned(opened, i));
    view->change(changes.back());
    if (i == 1) {
      EXPECT_TRUE(undoEnabled()) << "a change into an empty history enables Undo";
    }
  }
  EXPECT_EQ(view->historySize(), KitDesignerPage::kHistoryLimit);
  EXPECT_EQ(view->designer(), designer) << "one designer for the page's life";
  int undos = 0;
  // The bound ends the loop if Undo is never disabled. It lies above the expected 50, so a history
  // that is too long shows up as a wrong count.
  while (undoEnabled() && undos < 60) {
    tap("designer-undo");
    ++undos;
  }
  EXPECT_EQ(undos, 50);
  EXPECT_EQ(kitOf(view->current()), kitOf(changes.front()))
      << "the 50th undo shows the first change, not the opened kit";
  EXPECT_NE(kitOf(view->current()), kitOf(opened));
  // Undo has to reach the designer too, or its controls would go on editing a kit that the page
  // has already left.
  EXPECT_EQ(kitOf(designer->identity()), kitOf(view->current()));
  EXPECT_FALSE(answer->done);
}

// ---- What the page returns ----

TEST_F(KitDesignerPageTest, DoneReturnsALayeredCustomKitOrTheZwiftKitAsItWas) {
  // The cases run one after the other in the same window, so each must end with its page gone
  // before the next opens.
  struct Case {
    const char* name;
    TeamIdentity opened;
  };
  for (const Case& c :
       {Case{"classic template kit", team()}, Case{"layered kit", layeredTeam()}, Case{"zwift kit", zwiftTeam()}}) {
    SCOPED_TRACE(c.name);
    auto answer = openPage(c.opened);
    tap("designer-done");
    ASSERT_TRUE(answer->done);
    ASSERT_TRUE(answer->value.has_value() && answer->value->has_value());
    const TeamIdentity& got = **answer->value;
    if (c.opened.kit().source == KitSource::zwift) {
      EXPECT_EQ(got.kit().source, KitSource::zwift);
      EXPECT_EQ(got.kit().zwiftKitId, c.opened.kit().zwiftKitId);
      EXPECT_FALSE(got.kit().layers.has_value()) << "no layers added to a Zwift kit";
      // Covers the rest of the kit; the checks before it name the field that went wrong.
      EXPECT_EQ(kitOf(got), kitOf(c.opened));
    } else {
      EXPECT_EQ(got.kit().source, KitSource::custom);
      ASSERT_TRUE(got.kit().layers.has_value()) << "a custom kit always leaves as a layered kit";
      EXPECT_EQ(*got.kit().layers, designerLayersOf(c.opened));
      // For the template kit this is not the opened kit itself, since Done adds the layers that
      // designerLayersOf() derives from the template.
      EXPECT_EQ(kitOf(got), kitOf(withDesignerLayers(c.opened, designerLayersOf(c.opened))));
    }
    EXPECT_EQ(page(), nullptr) << "the page has gone";
  }
  // The classic template kit's layers are the ones its template draws.
  const TeamIdentity classic = team();
  // Calls the static doneIdentity() directly, so the conversion is checked without a page or a
  // tap.
  EXPECT_EQ(*KitDesignerPage::doneIdentity(classic).kit().layers,
            presetFor(classic.kit().kitTemplate, classic.kit().zones, classic.kit().params));
}

// Tries both ways of leaving with three histories: untouched, emptied again by Undo, and holding
// one edit.
TEST_F(KitDesignerPageTest, CancelAndEscapeYieldNothingAndAskNothingWithOrWithoutEdits) {
  enum class Way { cancel, escape };
  for (Way way : {Way::cancel, Way::escape}) {
    SCOPED_TRACE(way == Way::cancel ? "cancel" : "escape");
    // Both branches end in pastMotion(), so a page that closes at once is gone when this returns.
    auto leave = [&] {
      if (way == Way::cancel) {
        tap("designer-cancel");
      } else {
        pressEscape();
      }
    };
    // Without edits the page goes at once.
    auto clean = openPage(layeredTeam());
    leave();
    EXPECT_EQ(questions(), 0);
    ASSERT_TRUE(clean->done);
    EXPECT_FALSE(clean->value->has_value());

    // Undone back to the start, nothing is left to lose.
    auto undone = openPage(layeredTeam());
    tap("designer-base-accent");
    tap("designer-undo");
    leave();
    EXPECT_EQ(questions(), 0);
    EXPECT_TRUE(undone->done);

    // With edits in the history the page goes at once too, like Cancel.
    auto edited = openPage(layeredTeam());
    tap("designer-base-accent");
    // Makes sure the edit was recorded; without it this would only repeat the untouched case.
    ASSERT_TRUE(page()->canUndo());
    leave();
    // Gives a late question one more round to appear before the count.
    pastMotion();
    EXPECT_EQ(questions(), 0) << "leaving asks nothing";
    ASSERT_TRUE(edited->done);
    EXPECT_FALSE(edited->value->has_value()) << "leaving yields nothing after any edits";
    EXPECT_EQ(page(), nullptr);
  }
}

// ---- Designing through the real controls ----

TEST_F(KitDesignerPageTest, ALayeredKitIsDesignedUndoneAndReturned) {
  auto answer = openPage(layeredTeam());
  // Selecting a section or a tab is no edit. The pattern, the angle and the collar make three
  // history entries, and the undo takes one back, which leaves two.
  tap("designer-section-1");
  tap("designer-pattern-zigzag");
  tap("designer-angle-snap-90°");
  tap("designer-tab-parts");
  tap("designer-collar-accent");
  tap("designer-undo");  // the collar goes back
  // Built from the starting layers instead of read from the page, so a stray change to another
  // section or part fails the comparison.
  KitLayers expected = teamlook::quarteredLayers();
  KitSection s = expected.front.sections[1];
  s.pattern = KitPattern::zigzag;
  s.angle = 90;
  expected.front = expected.front.withSection(1, s);
  EXPECT_EQ(page()->historySize(), 2) << "two edits left after the undo";
  tap("designer-done");
  ASSERT_TRUE(answer->done && answer->value->has_value());
  EXPECT_EQ(*(*answer->value)->kit().layers, expected);
  EXPECT_EQ((*answer->value)->kit().source, KitSource::custom);
}

TEST_F(KitDesignerPageTest, AGeneratedKitIsDesignedUndoneAndReturned) {
  auto answer = openPage(layeredTeam());
  tap("designer-style-new");
  const KitV3 start = *kitV3Of(page()->current());
  // Picks a pattern other than the one shown: hoops, or sash if the kit starts with hoops. Neither
  // is chevron, so the next tap is a real change as well and Undo has to come back to this one.
  const KitV3Pattern first = start.pattern() == KitV3Pattern::hoops ? KitV3Pattern::sash : KitV3Pattern::hoops;
  tap("v3-pattern-" + jsonKey(first));
  tap("v3-pattern-" + jsonKey(KitV3Pattern::chevron));
  tap("designer-undo");
  ASSERT_TRUE(kitV3Of(page()->current()).has_value());
  EXPECT_EQ(kitV3Of(page()->current())->pattern(), first);
  tap("designer-done");
  ASSERT_TRUE(answer->done && answer->value->has_value());
  const TeamIdentity& got = **answer->value;
  ASSERT_TRUE(kitV3Of(got).has_value());
  EXPECT_EQ(kitV3Of(got)->pattern(), first);
  EXPECT_EQ(*got.kit().layers, teamlook::quarteredLayers()) << "the layered design waits under the generated one";
}

// ---- The away kit ----

TEST_F(KitDesignerPageTest, TheAwayKitsPresetsOfferNeitherSaveNorDelete) {
  for (bool away : {false, true}) {
    SCOPED_TRACE(away ? "away" : "home");
    // The identity carries one saved preset of its own, the same for home and away, so awayKit is
    // all that differs between the two rounds.
    TeamIdentity id =
        layeredTeam().copyWith({.kitPresets = QList<KitPreset>{{QStringLiteral("Ours"), teamlook::quarteredLayers()}}});
    auto answer = openPage(id, away);
    tap("designer-presets");
    ASSERT_NE(shown("designer-presets-content"), nullptr);
    EXPECT_EQ(shown("designer-preset-save") != nullptr, !away);
    EXPECT_EQ(shown("designer-preset-name") != nullptr, !away);
    // The presets are still open at this point; a new window clears them and the page away before
    // the next round.
    closeWindow();
    openWindow(QSize(600, 1000));
  }
}

// ---- How it looks ----

TEST_F(KitDesignerPageTest, ThePageFitsAtThreeWidthsInBothPalettes) {
  // The painter hook and the picture cache are shared by the whole process. Emptying the cache
  // keeps pictures drawn without this painter out of the grabs.
  installKitV3Painter();
  KitPictureCache::instance().clear();
  for (const int width : {600, 900, 1400})
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()})
      for (const char* kind : {"classic", "generated", "template"}) {
        SCOPED_TRACE(width);
        SCOPED_TRACE(kind);
        const bool generated = QLatin1String(kind) == QLatin1String("generated");
        // Activated before the window is opened anew, so the page is built under this palette.
        QorColors::activate(*palette);
        closeWindow();
        openWindow(QSize(width, 1000));
        // A layered kit, the same as a generated kit, and a classic template
        // kit that the designer shows converted (with its banner).
        TeamIdentity id = QLatin1String(kind) == QLatin1String("template") ? team() : layeredTeam();
        if (generated) id = withKitV3(id, defaultKitV3(id));
        openPage(id);
        ASSERT_NE(page(), nullptr);
        // Takes the limit from the designer's own constant, so the expectation follows if the
        // limit moves.
        EXPECT_EQ(page()->designer()->isWide(), width >= KitDesigner::kWideWidth);
        EXPECT_EQ(page()->designer()->isGenerated(), generated);
        EXPECT_EQ(shown("designer-converted") != nullptr, QLatin1String(kind) == QLatin1String("template"));
        QWidget* scroll = shown("designer-scroll");
        ASSERT_NE(scroll, nullptr);
        // QRect::right() is left + width - 1, so an area that fills a 600 pixel window ends at
        // 599.
        EXPECT_LE(scroll->geometry().right(), window->width());
        // Width, palette and kind all go into the name, which keeps the 3 × 2 × 3 = 18 pictures
        // apart.
        grabAsShown(QStringLiteral("kit_designer_page_%1_%2_%3")
                        .arg(width)
                        .arg(palette->isDark() ? "dark" : "light")
                        .arg(QLatin1String(kind)));
      }
  // Leaves the shared state settled for later tests: dark palette, no painter, empty cache. The
  // window closes before the painter is taken away, so no open page has to paint without it.
  QorColors::activate(QorPalette::dark());
  closeWindow();
  setKitV3Painter({});
  KitPictureCache::instance().clear();
}

}  // namespace
}  // namespace qor::test
