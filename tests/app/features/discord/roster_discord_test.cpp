// Which riders of a roster have linked Discord, the rows' badges and nudges:
// the controller over a team context of the test's own, the badges in a
// window, and the roster tab of the demo league with both in place.
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/features/discord/controllers/nudge_memory.h"
#include "app/features/discord/controllers/roster_discord_controller.h"
#include "app/features/discord/views/roster_discord_badge.h"
#include "app/features/discord/views/team_discord_panel.h"
#include "app/features/roster/views/roster_list.h"
#include "app/features/roster/views/roster_tab.h"
#include "tests/app/features/discord/fake_discord_service.h"
#include "tests/app/features/view_window_fixture.h"

#include <QTest>
#include <QPushButton>

#include <chrono>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Keeps nudge times in a map the tests can fill, empty and look into. A rider who is not in it
// gives no time at all, which is different from a very old time.
class MemoryNudges : public NudgeMemory {
 public:
  std::optional<UtcTime> lastNudged(const QString& riderId) override {
    if (!times.contains(riderId)) return std::nullopt;
    return times.value(riderId);
  }
  void remember(const QString& riderId, UtcTime at) override { times.insert(riderId, at); }
  QHash<QString, UtcTime> times;
};

TeamRosterEntry rider(const char* id) {
  TeamRosterEntry e;
  e.riderId = QString::fromLatin1(id);
  e.displayName = e.riderId;
  return e;
}

// Builds a viewer of team t1 whose capabilities are filed under that team. Ownership is not part
// of it: the controller learns the owner from a separate read, which ownerIs answers.
TeamContext contextFor(const char* me, QSet<QString> caps = {}, bool admin = false) {
  TeamContext c;
  c.riderId = QString::fromLatin1(me);
  c.teamId = QStringLiteral("t1");
  c.isLeagueAdmin = admin;
  c.capabilitiesByTeam.insert(QStringLiteral("t1"), std::move(caps));
  return c;
}

// Counts the read and answers with the owner, or with none for an empty name. The counter is
// passed as a pointer, so it must live longer than the task; the fixture's ownerReads does.
QCoro::Task<std::optional<QString>> ownerIs(QString owner, int* reads) {
  ++*reads;
  co_return owner.isEmpty() ? std::nullopt : std::optional(owner);
}

// Sets up the pieces a roster controller or badge needs: the fake service, a team context the
// tests change at will, and a nudge memory they share with the code under test. Discord is not
// made live here; the roster tab test does that itself, because it also shows the panel.
class RosterDiscordTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    SupabaseDiscordService::setInstanceForTesting(&service);
    service.linked = {{QStringLiteral("r1"), true}, {QStringLiteral("r2"), false}, {QStringLiteral("r3"), false}};
  }
  void TearDown() override {
    closeWindow();
    settle();
    DiscordAvailability::instance().resetForTesting();
    SupabaseDiscordService::setInstanceForTesting(nullptr);
    ViewWindowTest::TearDown();
  }
  // The controller gets the address of the context and does not own it, so it has to go before the
  // fixture does. The owner lookup gives the same owner for any team and adds to ownerReads.
  std::unique_ptr<RosterDiscordController> controller(const QString& owner) {
    return std::make_unique<RosterDiscordController>(
        [this, owner](QString) { return ownerIs(owner, &ownerReads); }, &context, memory);
  }
  // Needs an open window. The badge shares the fixture's memory, so times put there before this
  // call decide how it first looks.
  RosterDiscordBadge* badge(const char* id, bool linked, bool canNudge) {
    return place(new RosterDiscordBadge(RosterDiscordBadgeSpec{QString::fromLatin1(id), linked, canNudge, memory}));
  }

  FakeDiscordService service;
  ValueNotifier<std::optional<TeamContext>> context{std::nullopt};
  std::shared_ptr<MemoryNudges> memory = std::make_shared<MemoryNudges>();
  int ownerReads = 0;
  const QList<TeamRosterEntry> roster{rider("r1"), rider("r2"), rider("r3")};
};

// Checks the plain rules behind the nudge: who may send one, how long it counts, what a failure
// says and how the time is stored.
TEST_F(RosterDiscordTest, WhoMayNudgeAndForHowLong) {
  struct Who {
    bool admin, owner;
    QSet<QString> caps;
    bool may;
  };
  // Being league admin, being owner or holding comms.staff is enough by itself. Another
  // capability, such as roster.release, does not help.
  for (const Who& w : QList<Who>{{false, false, {}, false},
                                 {false, false, {QStringLiteral("roster.release")}, false},
                                 {true, false, {}, true},
                                 {false, true, {}, true},
                                 {false, false, {QStringLiteral("comms.staff")}, true}})
    EXPECT_EQ(canNudgeRoster(w.admin, w.owner, w.caps), w.may);

  const UtcTime now = clock.now();
  struct Since {
    std::optional<UtcTime> last;
    bool recent;
  };
  // A nudge counts for less than seven days: 167 hours ago is recent, exactly 168 hours ago is
  // not. A time one hour ahead of now counts as recent too, and no time at all does not.
  for (const Since& s : QList<Since>{{std::nullopt, false},
                                     {now - (7 * 24h - 1h), true},
                                     {now - 7 * 24h, false},
                                     {now + 1h, true}})
    EXPECT_EQ(nudgedRecently(s.last, now), s.recent);

  EXPECT_EQ(nudgeErrorMessage(FakeDiscordService::refused()), "Only the rider's team staff or league staff can nudge.");
  EXPECT_EQ(nudgeErrorMessage(FakeDiscordService::offline()),
            "Couldn't send the nudge. Check your connection and try again.");

  PrefsNudgeMemory prefsMemory;
  EXPECT_EQ(prefsMemory.lastNudged(QStringLiteral("r2")), std::nullopt);
  prefsMemory.remember(QStringLiteral("r2"), now);
  // The time is stored as whole milliseconds since the epoch, under a key that ends in the rider's
  // id.
  EXPECT_EQ(prefs.getInt(QStringLiteral("discord_nudge.r2")),
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
  // Anything finer than a millisecond is lost in storage, so now is rounded down before it is
  // compared.
  EXPECT_EQ(prefsMemory.lastNudged(QStringLiteral("r2")), std::chrono::floor<std::chrono::milliseconds>(now));
}

// The viewer r2 is neither admin nor owner, as the owner is r9, and has a capability that does not
// count. The controller must then not even ask who is linked, and must report links as unknown
// rather than false.
TEST_F(RosterDiscordTest, AViewerWhoMayNotNudgeGetsNoBadgesAndCausesNoRead) {
  context.setValue(contextFor("r2", {QStringLiteral("roster.release")}));
  auto c = controller(QStringLiteral("r9"));
  c->load(QStringLiteral("t1"), roster);
  settle();
  EXPECT_FALSE(c->canNudge());
  EXPECT_TRUE(service.calls.filter(QStringLiteral("linked:")).isEmpty());
  for (const TeamRosterEntry& e : roster) {
    EXPECT_FALSE(c->badgeFor(e));
    EXPECT_FALSE(c->linkedOf(e.riderId));
  }
}

// Follows the reads of one controller: which changes make it ask the service again and which do
// not. The viewer is the owner, so no capability is needed at first.
TEST_F(RosterDiscordTest, TheOwnerSeesBadgesAndTheSameRosterIsReadOnce) {
  context.setValue(contextFor("r1"));
  auto c = controller(QStringLiteral("r1"));
  int notified = 0;
  QObject::connect(c.get(), &Notifier::changed, c.get(), [&] { ++notified; });
  c->load(QStringLiteral("t1"), roster);
  settle();
  ASSERT_TRUE(c->canNudge());
  // At least one notice is asked for, not an exact number, as the right to nudge and the link
  // answer may each cause one.
  EXPECT_GE(notified, 1);
  const std::optional<RosterDiscordBadgeSpec> mine = c->badgeFor(roster[0]);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->key(), "roster-discord-r1");
  EXPECT_TRUE(mine->linked);
  EXPECT_FALSE(mine->canNudge) << "never the viewer's own row";
  ASSERT_TRUE(c->badgeFor(roster[1]));
  EXPECT_TRUE(c->badgeFor(roster[1])->canNudge);
  EXPECT_EQ(c->linkedOf(QStringLiteral("r2")), std::optional(false));
  EXPECT_EQ(c->anyLinked(), std::optional(true));

  c->load(QStringLiteral("t1"), roster);
  // The new capability changes the context but not the outcome: the owner may nudge before and
  // after. So neither this nor the repeated load reads anything.
  context.setValue(contextFor("r1", {QStringLiteral("squad.plan")}));
  settle();
  EXPECT_EQ(service.calls.filter(QStringLiteral("linked:")), QStringList{"linked:r1,r2,r3"});
  EXPECT_EQ(ownerReads, 1) << "the owner is read once for the team";
  // The same riders in another order count as another roster and are read again, with the ids in
  // the new order.
  c->load(QStringLiteral("t1"), {roster[2], roster[0], roster[1]});
  settle();
  EXPECT_EQ(service.calls.filter(QStringLiteral("linked:")), (QStringList{"linked:r1,r2,r3", "linked:r3,r1,r2"}));

  // A failed read keeps the map; the next evaluation asks again.
  service.linkedFailure = FakeDiscordService::offline();
  // Going back to the first order makes this the third read, and it fails. The links known from
  // before stay.
  c->load(QStringLiteral("t1"), roster);
  settle();
  EXPECT_EQ(c->linkedOf(QStringLiteral("r1")), std::optional(true));
  service.linkedFailure = nullptr;
  context.setValue(contextFor("r1", {QStringLiteral("comms.staff")}));
  settle();
  // Two answered reads, the failed one and the one made after the context changed. The failed
  // roster was not taken as read, or the fourth call would be missing.
  EXPECT_EQ(service.calls.filter(QStringLiteral("linked:")).size(), 4);
}

// Disposes of a controller in the middle of a read. The late answer and later changes of the
// context must cause no notice from it, and the context must go on working for others.
TEST_F(RosterDiscordTest, DisposeEndsTheControllersNoticesButLeavesTheTeamContext) {
  context.setValue(contextFor("r1"));
  int contextHeard = 0;
  QObject probe;
  // Connected after the first value was set, so just the two later changes are counted.
  QObject::connect(&context, &Notifier::changed, &probe, [&] { ++contextHeard; });
  {
    auto c = controller(QStringLiteral("r1"));
    int notified = 0;
    QObject::connect(c.get(), &Notifier::changed, c.get(), [&] { ++notified; });
    service.holding = true;
    c->load(QStringLiteral("t1"), roster);
    settle();
    // The one held call is the read of the links. The owner lookup does not go through the service
    // and has finished, which is why the can-nudge notice is already out.
    ASSERT_EQ(service.held(), 1);
    c->dispose();
    service.holding = false;
    service.release();
    settle();
    EXPECT_EQ(notified, 1) << "only the can-nudge change before dispose";
    context.setValue(contextFor("r1", {QStringLiteral("comms.staff")}));
    settle();
    EXPECT_EQ(notified, 1);
  }
  // The controller has been destroyed at the end of the block, so this also shows that the context
  // no longer reaches for it.
  context.setValue(contextFor("r2"));
  EXPECT_EQ(contextHeard, 2) << "the team context still tells its other listeners";
}

// Clicks the nudge once per possible answer. A false from the service means somebody nudged
// already, and the badge treats that like a nudge just sent. A failure leaves no trace, so the
// button can be used again.
TEST_F(RosterDiscordTest, NudgeRemindsTheRiderAndRemembersIt) {
  struct Case {
    const char* name;
    bool sends;
    std::exception_ptr failure;
    QString snack;
    bool nudged;
  };
  const QList<Case> cases = {
      {"sent", true, nullptr, QStringLiteral("Nudged — they get a \"Connect Discord\" notification."), true},
      {"already this week", false, nullptr, QStringLiteral("Already nudged this week."), true},
      {"refused", true, FakeDiscordService::refused(),
       QStringLiteral("Only the rider's team staff or league staff can nudge."), false},
      {"offline", true, FakeDiscordService::offline(),
       QStringLiteral("Couldn't send the nudge. Check your connection and try again."), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The memory is shared by the cases. Without this the time stored by one case would make the
    // next badge start as nudged, with no button to click.
    memory->times.clear();
    service.nudgeSends = c.sends;
    service.nudgeFailure = c.failure;
    openWindow(QSize(400, 200));
    badge("r2", false, true);
    ASSERT_TRUE(shown("roster-discord-nudge"));
    EXPECT_EQ(toolTipShownText(shown("roster-discord-nudge")->toolTip()), "Remind them to link Discord");
    service.holding = true;
    click("roster-discord-nudge");
    settle();
    EXPECT_FALSE(enabled("roster-discord-nudge")) << "busy while the nudge runs";
    service.holding = false;
    service.release();
    settle();
    EXPECT_EQ(snackText(), c.snack);
    EXPECT_EQ(shown("roster-discord-nudged") != nullptr, c.nudged);
    // After a nudge the button gives way to the nudged mark, so it no longer counts as enabled.
    // After a failure it is there and usable again.
    EXPECT_EQ(enabled("roster-discord-nudge"), !c.nudged);
    EXPECT_EQ(memory->times.contains(QStringLiteral("r2")), c.nudged) << "stored only when the backend answered";
    closeWindow();
  }
}

// A linked rider shows the linked mark whether or not the viewer may nudge. For an unlinked rider
// the right to nudge decides first, then the remembered time: 6 days 23 hours shows the mark, 7
// days shows the button again.
TEST_F(RosterDiscordTest, ABadgeShowsLinkedNothingOrTheNudgeItRemembers) {
  struct Case {
    const char* name;
    bool linked, canNudge;
    std::optional<std::chrono::hours> ago;
    const char* shows;
  };
  const QList<Case> cases = {
      {"linked", true, true, std::nullopt, "roster-discord-linked"},
      {"own row, linked", true, false, std::nullopt, "roster-discord-linked"},
      {"own row, not linked", false, false, std::nullopt, nullptr},
      {"nudged 6 days 23 hours ago", false, true, 7 * 24h - 1h, "roster-discord-nudged"},
      {"nudged 7 days ago", false, true, 7 * 24h, "roster-discord-nudge"},
      {"never nudged", false, true, std::nullopt, "roster-discord-nudge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memory->times.clear();
    if (c.ago) memory->times.insert(QStringLiteral("r2"), clock.now() - *c.ago);
    openWindow(QSize(400, 200));
    badge("r2", c.linked, c.canNudge);
    settle();
    // Looks for the three possible marks, so a case proves that its own is there and the others
    // are not. A null in shows stands for an empty badge.
    for (const char* key : {"roster-discord-linked", "roster-discord-nudged", "roster-discord-nudge"})
      EXPECT_EQ(shown(QString::fromLatin1(key)) != nullptr, c.shows && QByteArray(c.shows) == key) << key;
    if (c.linked) {
      EXPECT_EQ(toolTipShownText(shown("roster-discord-linked")->toolTip()), "Discord linked");
    }
    closeWindow();
  }
}

// The demo league's owner on the roster tab: the team's Discord panel and a
// badge on every row, and a nudge from one of them.
TEST_F(RosterDiscordTest, TheRosterTabShowsThePanelAndTheBadges) {
  loadDemoLeague();
  signInAs("manager@demo.qorvane.test");
  run(setDiscordLive(true));
  run(TeamContextService::instance().load());
  const std::optional<TeamContext> me = TeamContextService::instance().contextNotifier().value();
  ASSERT_TRUE(me && me->teamId);
  // The ids of the demo league are not written down here, so a rule decides: the viewer is linked
  // and everybody else is not.
  service.linkedRule = [&](const QString& id) { return id == me->riderId; };
  TeamDiscordPanelData panel;
  panel.linked = true;
  panel.generalUrl = QUrl(QStringLiteral("https://discord.com/channels/1/10"));
  panel.linkedCount = 1;
  // The panel's counts come from the fake and not from the demo roster, so "1 of 6 linked" is
  // fixed by these two values.
  panel.rosterCount = 6;
  service.panels.insert(*me->teamId, panel);
  openWindow(QSize(1280, 1400));
  auto* tab = place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return tab->list() && !tab->roster().isEmpty(); }));
  QString other;
  // Takes the first rider who is not the viewer, because the viewer's own row never offers a
  // nudge.
  for (const TeamRosterEntry& e : tab->roster())
    if (e.riderId != me->riderId && other.isEmpty()) other = e.riderId;
  // The panel folds under "Team on Discord", closed at first.
  ASSERT_TRUE(waitFor([&] { return shown<QorCollapsibleSection>("my-team-group-discord") != nullptr; }));
  auto* section = shown<QorCollapsibleSection>("my-team-group-discord");
  // Clicks the real header, and only when the section is closed, since a click on an open one
  // would fold the panel away.
  if (!section->isOpen()) QTest::mouseClick(section->header(), Qt::LeftButton, {}, section->header()->rect().center());
  ASSERT_TRUE(waitFor([&] { return shown("team-discord-panel") && shown("roster-discord-" + other); }));
  EXPECT_EQ(textOf("team-discord-linked"), "1 of 6 linked");
  EXPECT_TRUE(shown("roster-discord-" + me->riderId)->findChild<QWidget*>(QStringLiteral("roster-discord-linked")));
  EXPECT_EQ(tab->discord()->anyLinked(), std::optional(true));

  auto* badge = shown<RosterDiscordBadge>("roster-discord-" + other);
  // Looked up inside this rider's badge: the button has the same object name in other rows.
  auto* nudge = badge->findChild<QPushButton*>(QStringLiteral("roster-discord-nudge"));
  ASSERT_TRUE(nudge && nudge->isVisible());
  // The badge sits on its own row, within the list.
  const int row = tab->roster().indexOf(*std::find_if(tab->roster().begin(), tab->roster().end(),
                                                      [&](const TeamRosterEntry& e) { return e.riderId == other; }));
  // The badge's geometry is relative to its parent, so it can be compared with a row of the list
  // only if that parent is the viewport. The failure text prints this along with both rectangles.
  EXPECT_TRUE(tab->list()->rowRect(row).contains(badge->geometry().center()))
      << badge->geometry().x() << "," << badge->geometry().y() << " " << badge->geometry().width() << "x"
      << badge->geometry().height() << " row " << tab->list()->rowRect(row).y() << " h " << tab->list()->rowRect(row).height()
      << " w " << tab->list()->rowRect(row).width() << " parent " << (badge->parentWidget() == tab->list()->viewport());
  nudge->click();
  settle();
  EXPECT_EQ(snackText(), "Nudged — they get a \"Connect Discord\" notification.");
  // In the tab nudges are kept in the preferences, not in the fixture's memory, so the stored key
  // is what proves the nudge was remembered.
  EXPECT_EQ(prefs.getInt("discord_nudge." + other).has_value(), true);
  // A rebuild of the tab keeps the badge's nudge.
  run(tab->reloadAfterAction());
  settle();
  // Looked up again by name, as the rebuild may have replaced the badge and the earlier pointer
  // cannot be relied on.
  EXPECT_TRUE(shown<RosterDiscordBadge>("roster-discord-" + other)->isNudged());
  grabAsShown(QStringLiteral("roster_discord_1280"));
  // The tab goes with the window, so the pointer is cleared before it would dangle.
  tab = nullptr;
  closeWindow();
  // Comes after the window has closed, so no view is still showing the demo league when it is
  // left.
  leaveDemoLeague();
}

}  // namespace
}  // namespace qor::test
