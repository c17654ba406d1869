// The shell's controls a user sees change: view-as, the sidebar's form and
// width, the presence picker, the mail badge's pop, the tab row's fades and
// the prompts after the first frame.
#include "tests/app/core/shell/app_shell_fixture.h"

#include "app/core/moments/prompt_queue.h"
#include "app/core/account/user_status_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/formatters.h"
#include "app/core/shell/app_shell_tab.h"
#include "app/core/shell/league_credits_balance.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_services.h"
#include "app/core/shell/shell_sidebar.h"
#include "app/core/shell/shell_view_as.h"
#include "app/core/shell/team_sponsor_badge.h"
#include "app/core/widgets/backdrop/qor_living_background.h"
#include "lib/base/prefs.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

// Adds helpers for label texts, positions and object names to the shell fixture. They work on the
// window currently open, so widgets found before a window reset must be looked up again.
class ShellChromeTest : public AppShellTest {
 protected:
  // The texts of the visible labels under `name`.
  QStringList labelsIn(const QString& name) const {
    // A missing widget gives an empty list, so comparing it with expected texts fails cleanly.
    QStringList texts;
    if (QWidget* w = find(name))
      for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisible()) texts << l->text();
    return texts;
  }
  // Positions are taken relative to the top window, so widgets with different parents can be
  // compared.
  QPoint topLeftOf(QWidget* w) const { return w->mapTo(window->top.get(), QPoint(0, 0)); }
  // The visible names under `container` that start with `prefix`, without it.
  static QStringList namesIn(QWidget* container, const QString& prefix) {
    // With the prefix "view-as-team-", the name "view-as-team-t2" comes back as "t2". The order is
    // that of the widget tree, and callers compare it too.
    QStringList names;
    for (QWidget* w : container->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(prefix)) names << w->objectName().mid(prefix.size());
    return names;
  }
};

TEST_F(ShellChromeTest, ViewingAsARiderOrATeamChangesWhatTheShellOffers) {
  // A service of the test's own, so that the team view it ends stays here.
  TeamContextService local;
  // The swap has to come before the window opens, so that the shell binds to this service and not
  // to the shared one.
  TeamContextService::setInstanceForTesting(&local);
  // Undoes the swap on every way out, including an early return from a failed ASSERT. The window
  // and router go before the service is swapped back, since the shell still uses it. As this guard
  // is declared after the local service, it is destroyed first, while that service is still alive.
  struct Restore {
    std::function<void()> undo;
    ~Restore() { undo(); }
  } restore{[this] {
    window.reset();
    router.reset();
    TeamContextService::setInstanceForTesting(nullptr);
  }};
  TeamContextService::instance().contextNotifier().setValue(context(true));
  ViewAsTeamPicker::setFetchForTesting([]() -> QCoro::Task<QList<ViewAsTeamPicker::Team>> {
    co_return QList<ViewAsTeamPicker::Team>{{"t2", "Alpine Rouleurs"}, {"t3", "Coastal Climbers"}};
  });
  AppShell* shell = open(1280, QStringLiteral("/admin"));
  ASSERT_EQ(shell->effectiveMode(), AppMode::admin);
  EXPECT_EQ(visibleNames("mode-switch-"), (QStringList{"manager", "league", "admin"}));
  ASSERT_NE(find("view-as-rider-toggle"), nullptr) << "the view-as controls head the admin list";
  ASSERT_NE(find("view-as-team-picker"), nullptr);
  EXPECT_EQ(labelsIn("view-as-rider-toggle"), QStringList{"View as Rider"});
  // Kept to show below that the list changes once the rider view is on.
  const QStringList adminItems = visibleNames("shell-side-");

  click("view-as-rider-toggle");
  EXPECT_TRUE(viewAsRider().value());
  // The rider view has no admin mode, so the shell must leave the admin page and fall back to
  // manager mode.
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
  EXPECT_EQ(AppModeService::instance().current(), AppMode::manager);
  EXPECT_EQ(visibleNames("mode-switch-"), (QStringList{"manager", "league"})) << "admin is not offered as a rider";
  EXPECT_NE(visibleNames("shell-side-"), adminItems);
  // With the toggle gone along with the admin list, the chip is the control this test uses to
  // leave the rider view.
  EXPECT_EQ(find("view-as-rider-toggle"), nullptr) << "the toggle lives in admin mode";
  ASSERT_NE(find("view-as-rider-chip"), nullptr);
  EXPECT_EQ(window->top->findChild<QLabel*>("shell-sidebar-role")->text(), QStringLiteral("Rider"))
      << "the role line of the rider's own standing, not League Staff";

  click("view-as-rider-chip");
  EXPECT_FALSE(viewAsRider().value());
  EXPECT_EQ(find("view-as-rider-chip"), nullptr);
  EXPECT_EQ(visibleNames("mode-switch-"), (QStringList{"manager", "league", "admin"}));

  // A team view shows its chip and the picker's label, and the sheet ends it.
  shell->goFromChrome(QStringLiteral("/admin"));
  settle();
  // The team view is set on the service directly, not through the picker, so the chip and the
  // label are shown to follow the shared value.
  TeamContextService::instance().contextNotifier().setValue(context(true).viewAs("t2", "Alpine Rouleurs"));
  settle();
  ASSERT_NE(find("view-as-team-chip"), nullptr);
  EXPECT_TRUE(labelsIn("view-as-team-chip").first().startsWith(QStringLiteral("Viewing: Alpine Rouleurs")));
  EXPECT_EQ(labelsIn("view-as-team-picker"), QStringList{"Viewing: Alpine Rouleurs"});
  click("view-as-team-picker");
  ASSERT_NE(find("adaptive-sheet"), nullptr);
  // The entry that ends the team view comes first, then the divider, then the fetched teams in the
  // order they were returned.
  EXPECT_EQ(namesIn(find("adaptive-sheet"), "view-as-team-"), (QStringList{"none", "divider", "t2", "t3"}));
  EXPECT_TRUE(find("view-as-team-t2")->property("checked").toBool());
  EXPECT_FALSE(find("view-as-team-none")->property("checked").toBool());
  click("view-as-team-none");
  // Moves the test clock past the closing of the sheet before the results are read.
  clock.advance(300ms);
  settle();
  EXPECT_FALSE(TeamContextService::instance().contextNotifier().value()->viewAsTeamId);
  EXPECT_EQ(find("view-as-team-chip"), nullptr);
  EXPECT_EQ(labelsIn("view-as-team-picker"), QStringList{"View as Team"});

  // Turning the rider view on while a team is viewed ends the team view first.
  TeamContextService::instance().contextNotifier().setValue(context(true).viewAs("t3", "Coastal Climbers"));
  settle();
  click("view-as-rider-toggle");
  EXPECT_TRUE(viewAsRider().value());
  // The two views exclude each other: the rider view is now on and the team id must be gone.
  EXPECT_FALSE(TeamContextService::instance().contextNotifier().value()->viewAsTeamId);
}

// The page is on the opaque content surface: none of the backdrop's motion shows through
// it, and the backdrop repaints nothing under it when its scene moves.
TEST_F(ShellChromeTest, ThePageCardIsAnOpaqueSurfaceTheBackdropLeavesAlone) {
  AppShell* shell = open(1280, QStringLiteral("/standings"));
  QWidget* card = find("shell-page-card");
  auto* backdrop = shell->findChild<QorLivingBackground*>();
  ASSERT_TRUE(card && backdrop);
  // Both corners are mapped into the shell and subtracted, which gives the card's rectangle in the
  // backdrop's own coordinates, the ones its covered region is compared in.
  const QRect onBackdrop(card->mapTo(shell, QPoint(0, 0)) - backdrop->mapTo(shell, QPoint(0, 0)), card->size());
  // The rectangle is drawn in by 12 px on each side, so the claim is about the card's inside and
  // leaves its edges free.
  EXPECT_TRUE(backdrop->coveredRegion().contains(onBackdrop.adjusted(12, 12, -12, -12)));
  const QImage image = shell->grab().toImage();
  // A point 40 px from the left and bottom edges of the card. The colour must match exactly, as
  // anything shining through would shift it.
  const QPoint inside = card->mapTo(shell, QPoint(40, card->height() - 40));
  EXPECT_EQ(image.pixelColor(inside), QorColors::contentSurface());
}

TEST_F(ShellChromeTest, TheSidebarWidthMovesOnVirtualTimeAndJumpsWithReducedMotion) {
  // Set explicitly, so the animation runs whatever the host system prefers.
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  AppShell* shell = open(1280, QStringLiteral("/calendar"));
  QWidget* card = find("shell-page-card");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(find("shell-sidebar")->width(), 240);
  // The card's resting place with the sidebar open; the positions below are measured from it.
  const int cardLeft = card->x();

  click("shell-sidebar-collapse");
  EXPECT_FALSE(shell->isSidebarExpanded());
  // The content changes form on the click, while the width is still on its way.
  EXPECT_FALSE(qobject_cast<ShellSidebar*>(find("shell-sidebar"))->isExtended()) << "the narrow form at once";
  clock.advance(110ms);  // half way
  EXPECT_TRUE(shell->isSidebarMoving());
  const int midway = find("shell-sidebar")->width();
  EXPECT_GT(midway, 60);
  EXPECT_LT(midway, 240);
  // The card moves by exactly what the sidebar has lost: at a width of 150, for instance, it would
  // stand 90 px further left.
  EXPECT_EQ(card->x(), cardLeft - (240 - midway)) << "the page card follows the edge";
  clock.advance(150ms);
  EXPECT_FALSE(shell->isSidebarMoving());
  EXPECT_EQ(find("shell-sidebar")->width(), 60);
  // The whole way is 240 - 60 = 180 px.
  EXPECT_EQ(card->x(), cardLeft - 180);
  EXPECT_NE(find("shell-sidebar-expand"), nullptr);
  EXPECT_EQ(find("shell-sidebar-version"), nullptr) << "no version line in the narrow form";

  // Switched on between the two clicks, so the same shell has to heed the new setting on its next
  // move.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  click("shell-sidebar-expand");
  EXPECT_TRUE(shell->isSidebarExpanded());
  // The clock has not been advanced since the click, so the full width checked next can only come
  // from a jump.
  EXPECT_FALSE(shell->isSidebarMoving());
  EXPECT_EQ(find("shell-sidebar")->width(), 240) << "reduced motion: at once";
  EXPECT_EQ(card->x(), cardLeft);
}

TEST_F(ShellChromeTest, TheLeagueHeaderShowsTheClubBalanceAndTheSponsorLine) {
  TeamContextService::instance().contextNotifier().setValue(context());
  LeagueCreditsBalance::setReadForTesting([]() -> QCoro::Task<std::optional<qint64>> { co_return 12500; });
  // Only "t1" has a sponsor, so a name in the header also proves that the current team's id was
  // passed to the fetch.
  TeamSponsorBadge::setFetchForTesting([](QString team) -> QCoro::Task<std::optional<TeamSponsorBadge::Sponsor>> {
    if (team != QStringLiteral("t1")) co_return std::nullopt;
    co_return TeamSponsorBadge::Sponsor{QStringLiteral("Velo Bakery"), QString()};
  });
  open(1280, QStringLiteral("/standings"));
  ASSERT_NE(find("league-credits-balance"), nullptr) << "league mode shows the club balance";
  EXPECT_EQ(window->top->findChild<QLabel*>("league-credits-amount")->text(), formatCredits(12500));
  ASSERT_NE(find("team-sponsor-name"), nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(find("team-sponsor-name"))->text(), QStringLiteral("Velo Bakery"));
  window.reset();
  router.reset();

  LeagueCreditsBalance::setReadForTesting([]() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
  TeamContextService::instance().contextNotifier().setValue(context(false, false));
  // The mode is kept in a service that outlives the window, so it is set by hand for the second
  // shell.
  AppModeService::instance().mode().setValue(AppMode::manager);
  open(1280, QStringLiteral("/"));
  EXPECT_EQ(find("league-credits-balance"), nullptr) << "not in manager mode";
  EXPECT_EQ(find("team-sponsor-badge"), nullptr) << "no team, no sponsor line";
}

TEST_F(ShellChromeTest, ThePresencePickerSetsThePresence) {
  TeamContextService::instance().contextNotifier().setValue(context());
  UserStatusService::instance().presence().setValue(UserPresence::online);
  open(1280, QStringLiteral("/"));
  QWidget* footer = find("shell-sidebar-footer");
  ASSERT_NE(footer, nullptr);
  // The presence line names its action to assistive technology, with no tooltip.
  ASSERT_NE(find("shell-sidebar-presence"), nullptr);
  EXPECT_EQ(find("shell-sidebar-presence")->accessibleName(), QStringLiteral("Set your status"));
  EXPECT_TRUE(find("shell-sidebar-presence")->toolTip().isEmpty());
  click("shell-sidebar-presence");
  QWidget* picker = find("shell-presence-picker");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(visibleNames("presence-option-"), (QStringList{"online", "away", "busy", "offline"}));
  EXPECT_TRUE(find("presence-option-online")->property("current").toBool());
  for (const char* row : {"presence-option-online", "presence-option-busy"}) EXPECT_GE(find(row)->height(), 48);
  // The popup lines up with the footer's left edge but keeps at least 8 px from the window's: a
  // footer at 0 gives 8, one at 20 gives 20.
  EXPECT_EQ(topLeftOf(picker->parentWidget()).x(), std::max(8, topLeftOf(footer).x()));
  EXPECT_EQ(topLeftOf(picker->parentWidget()).y(), topLeftOf(footer).y() - 140) << "140 px above the footer";

  click("presence-option-busy");
  EXPECT_EQ(UserStatusService::instance().presence().value(), UserPresence::busy);
  // The choice takes effect at once, as checked above; the clock is moved on for the picker's
  // closing.
  clock.advance(300ms);
  settle();
  EXPECT_EQ(find("shell-presence-picker"), nullptr) << "the picker closed";

  // Dismissing the picker changes nothing.
  click("shell-sidebar-presence");
  ASSERT_NE(find("shell-presence-picker"), nullptr);
  // Escape goes to the popover around the picker, which is what handles the dismissal.
  QTest::keyClick(find("qor-popover"), Qt::Key_Escape);
  clock.advance(300ms);
  settle();
  EXPECT_EQ(find("shell-presence-picker"), nullptr);
  // Still the value picked earlier, so the dismissal neither chose a row nor reset the presence.
  EXPECT_EQ(UserStatusService::instance().presence().value(), UserPresence::busy);
  // The presence service is shared between tests, so the starting value is put back.
  UserStatusService::instance().presence().setValue(UserPresence::online);
}

TEST_F(ShellChromeTest, TheAccountMenuGoesWhereItsRowsSay) {
  TeamContextService::instance().contextNotifier().setValue(context());
  open(1280, QStringLiteral("/calendar"));
  EXPECT_EQ(window->top->findChild<QLabel*>("shell-sidebar-name")->text(), QStringLiteral("A. Ruiz"));
  click("shell-sidebar-avatar");
  ASSERT_NE(find("shell-account-menu"), nullptr);
  // The order is part of the check, and the arrow key test below relies on the same order.
  EXPECT_EQ(visibleNames("account-"), (QStringList{"settings", "help", "feature", "tickets", "about", "sign-out"}))
      << "no e-mail row without an account";
  for (const char* row : {"account-settings", "account-sign-out"}) EXPECT_GE(find(row)->height(), 48);
  click("account-settings");
  clock.advance(300ms);
  settle();
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/settings"));
  EXPECT_EQ(find("shell-account-menu"), nullptr);

  // The menu closed with the page change, so it has to be opened again for the next row.
  click("shell-sidebar-avatar");
  click("account-about");
  clock.advance(300ms);
  settle();
  ASSERT_NE(find("about-ok"), nullptr) << "the about dialog";
  click("about-ok");
  clock.advance(300ms);
  settle();
  EXPECT_EQ(find("about-ok"), nullptr);
}

TEST_F(ShellChromeTest, TheArrowKeysWalkTheAccountMenu) {
  TeamContextService::instance().contextNotifier().setValue(context());
  open(1280, QStringLiteral("/calendar"));
  // Qt reports a focus widget only in the active window; without this the focus checks below would
  // find none.
  QApplication::setActiveWindow(window->top.get());
  click("shell-sidebar-avatar");
  ASSERT_NE(find("shell-account-menu"), nullptr);
  // Asks for the focus each time it is called, and names the lack of one so that a failure reads
  // clearly.
  auto focused = [] {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
  };
  ASSERT_EQ(focused(), QStringLiteral("account-settings")) << "the menu opens on its first row";
  // Covers both wraps: from the last row Down leads to the first, and from the first Up leads to
  // the last. The walk ends on the tickets row, which the Return below depends on.
  const struct {
    Qt::Key key;
    const char* to;
  } steps[] = {{Qt::Key_Down, "account-help"},     {Qt::Key_Down, "account-feature"},
               {Qt::Key_Up, "account-help"},       {Qt::Key_End, "account-sign-out"},
               {Qt::Key_Down, "account-settings"}, {Qt::Key_Up, "account-sign-out"},
               {Qt::Key_Home, "account-settings"}, {Qt::Key_Down, "account-help"},
               {Qt::Key_Down, "account-feature"},  {Qt::Key_Down, "account-tickets"}};
  for (const auto& step : steps) {
    // The key goes to whichever row has the focus now, so each step starts where the previous one
    // ended.
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(focused(), QString::fromLatin1(step.to)) << "after key " << step.key;
  }
  // The row reached is pressed by Return.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  clock.advance(300ms);
  settle();
  // The tickets row was the last one reached, so this page shows that Return pressed the focused
  // row.
  EXPECT_EQ(router->currentLocation(), QStringLiteral("/my-tickets"));
  EXPECT_EQ(find("shell-account-menu"), nullptr);
}

TEST_F(ShellChromeTest, KeyboardFocusIsRingedOnTheModeSwitchTheSearchFieldAndTheCollapseButton) {
  TeamContextService::instance().contextNotifier().setValue(context());
  // The search field shows only once a search is installed.
  ShellHooks::instance().globalSearch = [](QWidget*) {};
  // The hook is global, so it is removed even when a failed ASSERT leaves the test early.
  struct Uninstall {
    ~Uninstall() { ShellHooks::instance().globalSearch = {}; }
  } uninstall;
  open(1280, QStringLiteral("/calendar"));
  QApplication::setActiveWindow(window->top.get());
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const char* name :
         {"mode-switch-manager", "mode-switch-league", "shell-sidebar-search", "shell-sidebar-collapse"}) {
      SCOPED_TRACE(std::string(name) + (palette->isDark() ? " dark" : " light"));
      QWidget* control = find(name);
      ASSERT_NE(control, nullptr);
      // Grabs the control anew on each call and reads the middle pixel of row y; row 0 is where
      // the ring's top edge lies. The conversion to RGB32 leaves alpha out of the comparison.
      auto topMiddle = [control](int y = 0) {
        const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return QColor(image.pixel(image.width() / 2, y));
      };
      // Allows 12 steps per channel for blending: a red of 100 against 110 still counts as near,
      // 100 against 115 does not.
      auto near = [](const QColor& c, const QColor& p) {
        return std::abs(c.red() - p.red()) <= 12 && std::abs(c.green() - p.green()) <= 12 &&
               std::abs(c.blue() - p.blue()) <= 12;
      };
      EXPECT_FALSE(near(topMiddle(), QorColors::primary())) << "no ring before the focus comes";
      // The reason tells the control that the focus came by keyboard, the case this ring is for.
      control->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(control->hasFocus());
      EXPECT_TRUE(near(topMiddle(), QorColors::primary())) << "the ring's top edge in the accent";
      // The current segment's fill draws back from the ring.
      if (control->property("selected").toBool()) {
        // Row 3 lies just inside the ring, where the accent fill of the current segment must not
        // yet have begun.
        EXPECT_FALSE(near(topMiddle(3), appModeColor(AppMode::manager))) << "a gap between ring and fill";
      }
      test::grabToPng(window->top.get(), QStringLiteral("focus-") + QString::fromLatin1(name) +
                                             (palette->isDark() ? u"-dark" : u"-light"));
      // The same control is visited again in the light palette and must start there without a
      // ring.
      control->clearFocus();
    }
  }
  QorColors::activate(QorPalette::dark());
}

TEST_F(ShellChromeTest, TheFootersNameIsPlainTextInItsTooltip) {
  test::ScopedAppStyle style(QorPalette::dark());
  TeamContext c = context();
  // The tags are there to tell plain from rich text: if the name were rendered as markup, they
  // would vanish from what is shown.
  c.displayName = QStringLiteral("Mara <b>Lind</b><img src=file:///etc/hostname>");
  TeamContextService::instance().contextNotifier().setValue(c);
  open(1280, QStringLiteral("/calendar"));
  QWidget* avatar = find("shell-sidebar-avatar");
  ASSERT_NE(avatar, nullptr);
  // Just the first word is cut to an initial, as "A. Ruiz" is elsewhere; everything after the
  // space stays character for character.
  const QString shown = QStringLiteral("M. <b>Lind</b><img src=file:///etc/hostname>");
  EXPECT_EQ(avatar->toolTip(), shown);
  // The caller owns the label returned here, so it is held in a unique_ptr.
  std::unique_ptr<QLabel> tip(test::showToolTipOf(avatar));
  ASSERT_NE(tip, nullptr);
  // With Qt's automatic text detection a name like this could be taken for rich text, so the
  // format has to be set explicitly.
  EXPECT_EQ(tip->textFormat(), Qt::PlainText);
  EXPECT_EQ(tip->text(), shown);
  EXPECT_EQ(tip->palette().color(QPalette::ToolTipBase), QorPalette::dark().surfaceLight());
  auto* name = window->top->findChild<QLabel*>("shell-sidebar-name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
}

TEST_F(ShellChromeTest, TheMailBadgePopsWhenItsCountChanges) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  ShellMailBadge& mail = ShellMailBadge::instance();
  // The count is set before the shell exists, so the badge is built with 2 and has seen no change.
  mail.setUnreadTotal(2);
  open(1280, QStringLiteral("/"));
  auto* badge = qobject_cast<ShellNavBadge*>(find("shell-mail-badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text(), QStringLiteral("2"));
  EXPECT_FALSE(badge->isPopping()) << "a count that was there already does not pop";
  EXPECT_FALSE(mail.justArrived()) << "the first count after attaching is no arrival";

  mail.setUnreadTotal(3);
  EXPECT_TRUE(mail.justArrived());
  EXPECT_TRUE(badge->isPopping());
  clock.advance(150ms);
  // The pop swells and falls back: it is above 1.1 at 150 ms and at exactly 1.0 again by 350 ms.
  EXPECT_GT(badge->scale(), 1.1);
  clock.advance(200ms);
  EXPECT_FALSE(badge->isPopping());
  EXPECT_DOUBLE_EQ(badge->scale(), 1.0);

  // A badge built while a mail has just arrived pops once when shown.
  mail.setUnreadTotal(4);
  window.reset();
  open(1280, QStringLiteral("/"));
  // The earlier pointer belonged to the window just destroyed, so the badge is looked up again.
  badge = qobject_cast<ShellNavBadge*>(find("shell-mail-badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->isPopping());
  // The arrival wears off with time; after two seconds a newly built badge would have no reason to
  // pop.
  clock.advance(2s);
  EXPECT_FALSE(mail.justArrived());

  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  mail.setUnreadTotal(5);
  EXPECT_FALSE(badge->isPopping()) << "no pop with reduced motion";
  EXPECT_EQ(badge->text(), QStringLiteral("5"));
  // Detaching brings the total back to 0, and a badge with nothing to count hides itself.
  mail.detach();
  EXPECT_EQ(mail.unreadTotal().value(), 0);
  EXPECT_FALSE(badge->isVisible());
}

TEST_F(ShellChromeTest, TheTabRowFadesOnlyAtEndsThatHideTabs) {
  // Four short tabs in 900 px leave nothing to scroll, so neither end fades and the scroll area
  // carries no effect at all.
  ShellTopTabBar few({"Overview", "Jerseys", "Teams", "History"}, 0, false, {});
  few.resize(900, 48);
  few.show();
  test::pumpEvents();
  EXPECT_FALSE(few.fadesStart());
  EXPECT_FALSE(few.fadesEnd());
  EXPECT_EQ(few.findChild<QScrollArea*>()->graphicsEffect(), nullptr);

  QStringList labels;
  for (int i = 1; i <= 12; ++i) labels << QStringLiteral("Section %1").arg(i);
  // Twelve tabs do not fit in 360 px. At the start of the row the hidden ones are all to the
  // right, so only that end fades.
  ShellTopTabBar many(labels, 0, false, {});
  many.resize(360, 48);
  many.show();
  test::pumpEvents();
  EXPECT_FALSE(many.fadesStart());
  EXPECT_TRUE(many.fadesEnd());
  auto* scroll = many.findChild<QScrollArea*>();
  ASSERT_NE(scroll->graphicsEffect(), nullptr);
  // With the pill under the right edge selected (filled), that edge is see-through.
  int edgePill = -1;
  // Finds the pill lying under the point 3 px from the right edge at half the row's height, here
  // (357, 24).
  for (QWidget* pill : many.findChildren<QWidget*>("shell-tab-pill")) {
    const QRect box(pill->mapTo(&many, QPoint(0, 0)), pill->size());
    if (box.contains(many.width() - 3, 24)) edgePill = pill->property("index").toInt();
  }
  ASSERT_GE(edgePill, 0);
  // A second row with that pill selected: its fill puts a distinct colour under the fade, so the
  // pixels compared below can differ.
  ShellTopTabBar marked(labels, edgePill, false, {});
  marked.resize(360, 48);
  marked.show();
  test::pumpEvents();
  // The pill was found with the row at its start, so this row is put there too, in case the
  // selection has scrolled it.
  marked.findChild<QScrollArea*>()->horizontalScrollBar()->setValue(0);
  auto* fade = marked.findChild<QScrollArea*>()->graphicsEffect();
  ASSERT_NE(fade, nullptr);
  const QImage faded = marked.grab().toImage();
  // Switching the effect off gives the same row without the fade, so any difference between the
  // two pictures comes from the fade alone.
  fade->setEnabled(false);
  const QImage plain = marked.grab().toImage();
  fade->setEnabled(true);
  EXPECT_NE(faded.pixel(marked.width() - 2, 24), plain.pixel(marked.width() - 2, 24)) << "faded at the right end";
  EXPECT_EQ(faded.pixel(marked.width() / 2, 24), plain.pixel(marked.width() / 2, 24)) << "not in the middle";

  // Back to the unmarked row: at its far end the hidden tabs are all on the left, and the fades
  // change sides.
  scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
  EXPECT_TRUE(many.fadesStart());
  EXPECT_FALSE(many.fadesEnd());

  // In the shell a new tab moves the selection of the same row.
  open(1280, QStringLiteral("/standings"));
  auto* row = qobject_cast<ShellTopTabBar*>(find("shell-top-tab-bar"));
  ASSERT_NE(row, nullptr);
  for (QWidget* pill : row->findChildren<QWidget*>("shell-tab-pill"))
    if (pill->property("index").toInt() == 2) QTest::mouseClick(pill, Qt::LeftButton);
  settle();
  EXPECT_EQ(appShellTab().value(), (AppShellTabState{"/standings", 2}));
  // Comparing pointers shows that the row was updated in place and not rebuilt, which would lose
  // its scroll position.
  EXPECT_EQ(qobject_cast<ShellTopTabBar*>(find("shell-top-tab-bar")), row) << "the same row";
  EXPECT_EQ(row->selected(), 2);
  window.reset();
  router.reset();

  // In the shell: the standings' four tabs fit at every width.
  for (int width : {400, 800, 1280}) {
    open(width, QStringLiteral("/standings"));
    auto* bar = qobject_cast<ShellTopTabBar*>(find("shell-top-tab-bar"));
    ASSERT_NE(bar, nullptr) << width;
    EXPECT_FALSE(bar->fadesStart() || bar->fadesEnd()) << width;
    // Each width gets a shell of its own, with the window released before the router it was opened
    // on.
    window.reset();
    router.reset();
  }
}

// The flag's memory belongs to the team stats: the shell's binder asks their
// hook and, without one, leaves the flag false.
TEST_F(ShellChromeTest, TheSeveralSquadsFlagIsBoundThroughTheTeamStatsHook) {
  MemoryPrefs store;
  setPrefsForTesting(&store);
  // A remembered true is planted, so a flag that stays false below proves that the binder did not
  // read the store itself.
  store.setBool(QStringLiteral("team_stats.club.t1"), true);
  ShellHooks::instance().bindSeveralSquads = nullptr;
  bindSeveralSquadsToTeamContext();
  TeamContextService::instance().contextNotifier().setValue(context());
  EXPECT_FALSE(teamRunsSeveralSquads().value()) << "no memory installed: nothing read";
  // Counts the calls, since the binder has to hand over to the hook exactly once.
  int binds = 0;
  ShellHooks::instance().bindSeveralSquads = [&binds] { ++binds; };
  bindSeveralSquadsToTeamContext();
  EXPECT_EQ(binds, 1);
  ShellHooks::instance().bindSeveralSquads = nullptr;
  TeamContextService::instance().contextNotifier().setValue(std::nullopt);
  // The store is a local, so the global pointer to it is cleared before the test returns.
  setPrefsForTesting(nullptr);
}

// The per-user services and the prompts start once the shell's first frame
// is drawn (their answers are not read before it), or a second after the
// shell was shown when it is not painted (a minimised window).
TEST_F(ShellChromeTest, UserServicesAndPromptsWaitForTheFirstFrame) {
  PromptQueue queue;
  PromptQueue::setInstanceForTesting(&queue);
  QStringList calls;
  ShellHooks& hooks = ShellHooks::instance();
  // The hooks write their names into one list, which records both whether they ran and in what
  // order.
  hooks.attachNotifications = [&] { calls << "notifications"; };
  // The name is recorded when the hook is called. The coroutine comes from an inner lambda without
  // captures, so it holds no reference to the outer lambda's captured state.
  hooks.updateCheck = [&](QWidget*) -> QCoro::Task<> {
    calls << "update";
    return []() -> QCoro::Task<> { co_return; }();
  };
  AppShell::setStartServicesForTesting(true);
  struct Case {
    const char* what;
    bool painted;  // else the clock passes the second
  };
  for (const Case c : {Case{"painted", true}, Case{"never painted", false}}) {
    SCOPED_TRACE(c.what);
    calls.clear();
    // The window is put together by hand here, because painting has to be blocked before it is
    // first shown.
    makeRouter(QStringLiteral("/calendar"));
    auto top = std::make_unique<QWidget>();
    top->resize(1280, 700);
    auto* layout = new QVBoxLayout(top.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new routing::RouterView(router.get(), top.get()));
    top->setUpdatesEnabled(false);  // shown, but no paint yet
    top->show();
    test::pumpEvents();
    // One millisecond short of the fallback, so neither a paint nor the timer can have started the
    // services yet.
    clock.advance(std::chrono::milliseconds(999));
    test::pumpEvents();
    ASSERT_NE(top->findChild<AppShell*>(), nullptr);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    if (c.painted) {
      top->setUpdatesEnabled(true);
      top->repaint();
    } else {
      // Completes the full second, 999 + 1 ms, while updates are still off, so only the timer can
      // be the cause.
      clock.advance(std::chrono::milliseconds(1));
    }
    settle();
    EXPECT_EQ(calls, (QStringList{"notifications", "update"}));
    // Neither a later paint nor the passing second starts them again.
    top->setUpdatesEnabled(true);
    // In the painted case this is a further paint, and the clock then passes the fallback. In the
    // other case it is the first paint, coming after the timer has already started everything.
    // Both must leave the list unchanged.
    top->repaint();
    clock.advance(std::chrono::seconds(2));
    settle();
    EXPECT_EQ(calls, (QStringList{"notifications", "update"}));
    // The view inside this window was given the router's raw pointer, so the window is destroyed
    // first.
    top.reset();
    router.reset();
  }
  PromptQueue::setInstanceForTesting(nullptr);
}

TEST_F(ShellChromeTest, PromptsRunAfterTheUpdateCheckAndNotAfterItsError) {
  PromptQueue queue;
  PromptQueue::setInstanceForTesting(&queue);
  QStringList calls;
  ShellHooks& hooks = ShellHooks::instance();
  hooks.attachNotifications = [&] { calls << "notifications"; };
  hooks.attachDataExport = [&] { calls << "data-export"; };
  // The update hook captures this by reference, so flipping it later changes the hook without
  // installing it again.
  bool failUpdate = false;
  hooks.updateCheck = [&](QWidget*) -> QCoro::Task<> {
    calls << "update";
    return failUpdate ? []() -> QCoro::Task<> {
      throw std::runtime_error("manifest");
      // Never reached, but it makes the lambda a coroutine. The exception is thereby stored in the
      // task and raised where the task is awaited, not at the call of the hook.
      co_return;
    }()
                      : []() -> QCoro::Task<> { co_return; }();
  };
  hooks.whatsNewCheck = [&](QWidget*) -> QCoro::Task<> {
    calls << "whats-new";
    return []() -> QCoro::Task<> { co_return; }();
  };
  hooks.consentCheck = [&](QWidget*) -> QCoro::Task<> {
    calls << "consent";
    return []() -> QCoro::Task<> { co_return; }();
  };
  AppShell::setStartServicesForTesting(true);
  open(1280, QStringLiteral("/calendar"));
  settle();
  // The attach hooks come first, and the prompts then run one after another, beginning with the
  // update check.
  EXPECT_EQ(calls, (QStringList{"notifications", "data-export", "update", "whats-new", "consent"}));

  calls.clear();
  failUpdate = true;
  window.reset();
  router.reset();
  open(1280, QStringLiteral("/calendar"));
  settle();
  // The first two entries come before the update check and so are not affected by its failure; the
  // prompts queued behind it do not run.
  EXPECT_EQ(calls, (QStringList{"notifications", "data-export", "update"})) << "an update error skips the prompts";
  // The shell is torn down while the local queue is still installed, and only then is the queue
  // taken out.
  window.reset();
  router.reset();
  PromptQueue::setInstanceForTesting(nullptr);
}

}  // namespace
}  // namespace qor
