// The WTRL roster limit where riders join and line up: the warning's rule,
// the note above an invite, and a ZRL round's squad part with its sign-up
// ticks, against the local backend's demo league (Harbour Flyers, whose
// squad A races the rounds) and on the round page itself.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_route_def.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/zrl/zrl_round_seams.h"
#include "app/features/team_stats/roster/roster_install.h"
#include "app/features/team_stats/roster/roster_limit.h"
#include "app/features/team_stats/views/ta_marks.h"
#include "app/features/zrl/round/zrl_round_install.h"
#include "app/features/zrl/round/zrl_round_screen.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

const QString kFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
// Round 1 · Race 2: registered on WTRL, every rider answered but Dario.
const QString kRegistered = QStringLiteral("70000000-0000-4000-8000-000000000004");
// In the demo league Mara starts out signed up for kRegistered and Dario does not, so the tests
// have one ticked and one unticked row to work with.
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kDario = QStringLiteral("50000000-0000-4000-8000-000000000003");

// The rider count the warning prints has to come from size, as nothing else set here says how many
// riders the squad holds.
Squad squadOf(const QString& name, int size) {
  Squad s;
  s.id = name;
  s.name = name;
  s.size = size;
  return s;
}

TEST(RosterLimitWarningTest, NamesTheSquadsAtTheLimitOrTheRidersOnNoSquad) {
  // A team without squads: n blank riders, so the team's rider count is n.
  const auto loose = [](int n) {
    TeamSquads team;
    for (int i = 0; i < n; ++i) team.notOnSquad.append(SquadMember{});
    return team;
  };
  // Twelve loose riders are already above the limit of ten. If they counted beside squads, the
  // first case (A with 9, B with 3) would give a warning instead of nullopt.
  const auto squads = [](QList<Squad> list) {
    TeamSquads team;
    team.squads = std::move(list);
    team.notOnSquad.append(QList<SquadMember>(12));  // riders on no squad count only without squads
    return team;
  };
  struct Case {
    const char* why;
    TeamSquads team;
    std::optional<QString> warning;
  };
  // The cases pin the boundary at ten itself: 9 gives nothing, 10 and 11 both warn. Squads below
  // the limit are left out of the text, so A 11, B 2, C 10 names A and C in list order, and the
  // wording turns to the plural with two names.
  const Case cases[] = {
      {"nobody at the limit", squads({squadOf("A", 9), squadOf("B", 3)}), std::nullopt},
      {"one squad at ten", squads({squadOf("A", 10), squadOf("B", 3)}),
       QStringLiteral("A (10 / 10) is at the WTRL limit of 10. A new rider can join the team, but not race for that "
                      "squad on WTRL.")},
      {"two squads over and at it", squads({squadOf("A", 11), squadOf("B", 2), squadOf("C", 10)}),
       QStringLiteral("A (11 / 10), C (10 / 10) are at the WTRL limit of 10. A new rider can join the team, but not "
                      "race for those squads on WTRL.")},
      {"no squads, nine riders", loose(9), std::nullopt},
      {"no squads, ten riders", loose(10),
       QStringLiteral("Your team has 10 riders. A WTRL team holds 10: make a second squad on the Club page, or keep "
                      "the extra riders as reserves.")},
  };
  for (const Case& c : cases) EXPECT_EQ(rosterLimitWarning(c.team), c.warning) << c.why;
}

class RosterLimitTest : public TeamStatsDemoTest {
 protected:
  RosterLimitTest() : TeamStatsDemoTest({900, 1000}) {}
  // Takes the round page's pieces and registered features out again before the base class cleans
  // up. They are reached through shared accessors and not held by the fixture, so what one test
  // installs could still be there for the next.
  void TearDown() override {
    installZrlHomePieces({});
    zrlRoundSquadView() = nullptr;
    FeatureRegistry::instance().clear();
    TeamStatsDemoTest::TearDown();
  }

  // Made-up riders on squad A until it holds `size` (six in the demo: five
  // riders and Dario on loan from B).
  void growSquadA(int size) {
    QJsonArray members = backend.table(QStringLiteral("team_squad_members"));
    // Adds size - 6 rows: 10 gives four riders with ids ending 00 to 03, 11 gives five, and 6 or
    // less adds none. The sum holds only while squad A still has its six demo members. A second
    // call on the same data would start again from id 00 and add the same riders twice.
    for (int i = 0; i < size - 6; ++i)
      members.append(QJsonObject{{QStringLiteral("squad_id"), kHarbourSquadA},
                                 {QStringLiteral("rider_id"), QStringLiteral("59000000-0000-4000-8000-0000000000%1")
                                                                  .arg(i, 2, 10, QLatin1Char('0'))}});
    // Has to happen before the widget under test reads the squads, so the tests call this first
    // and open the window afterwards.
    backend.setTable(QStringLiteral("team_squad_members"), members);
  }
  // Opens the section alone on a page, without the round screen around it. A tag of nullopt stands
  // for a round whose squad has no tag.
  ZrlRoundSquadSection* openSection(std::optional<QString> tag = QStringLiteral("A")) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* section = new ZrlRoundSquadSection(ZrlRoundSquadArgs{kRegistered, kFlyers, std::move(tag)});
    column->addWidget(section);
    column->addStretch(1);
    place(page);
    // Waits for the ticks request to go out before settling. Without this, settleSection() could
    // find nothing on its way simply because the reads had not started. Requests from an earlier
    // opening would satisfy the wait too, so a test that opens twice clears them in between. The
    // request is expected even when the tag matches no squad.
    EXPECT_TRUE(waitFor([&] { return !rpcRequests(QStringLiteral("fn_zrl_signup_ticks")).isEmpty(); }));
    settleSection(section);
    return section;
  }
  // Used after a save as well as after opening: with saving() in the condition, no test looks at
  // the changes or ticks while a save is still running.
  void settleSection(ZrlRoundSquadSection* section) {
    // Both reads answered (or failed) and nothing on its way.
    EXPECT_TRUE(waitFor([&] { return backend.stalledCount() == 0 && !replyOnItsWay() && !section->saving(); }));
    settle();
  }
  // Looks the box up anew on every call, through the row named after the rider. Null means that
  // the rider has no row on show, or a row without a tick box.
  QCheckBox* tickOf(const QString& riderId) const {
    QWidget* row = shown(QStringLiteral("signup-") + riderId);
    return row ? row->findChild<QCheckBox*>(QStringLiteral("signup-tick")) : nullptr;
  }
  // A click on a disabled box does nothing in Qt, so the enabled check turns a silent miss into a
  // failure. The ASSERTs leave this helper and not the calling test, which goes on with its own
  // checks.
  void toggle(const QString& riderId) {
    QCheckBox* box = tickOf(riderId);
    ASSERT_NE(box, nullptr) << riderId.toStdString();
    ASSERT_TRUE(box->isEnabled());
    box->click();
    settle();
  }
  // The p_ticks object of the newest save, rider id to bool. It is empty when no save was sent.
  QJsonObject lastTicksSent() const {
    const QList<FakeRequest> sent = rpcRequests(QStringLiteral("fn_set_zrl_signup_ticks"));
    return sent.isEmpty() ? QJsonObject()
                          : QJsonDocument::fromJson(sent.last().body).object().value(u"p_ticks").toObject();
  }
  // Tells three states apart: true, false, and nullopt when the rider has no row for kRegistered.
  // The event is matched as well as the rider, so a tick for another race is not mistaken for this
  // one.
  std::optional<bool> storedTick(const QString& riderId) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("zrl_signup_ticks")))
      if (v.toObject().value(u"event_id").toString() == kRegistered &&
          v.toObject().value(u"rider_id").toString() == riderId)
        return v.toObject().value(u"signed_up").toBool();
    return std::nullopt;
  }
};

TEST_F(RosterLimitTest, TheInviteNoteAppearsOnlyOnceASquadIsFullAndStaysAwayOnAFailedRead) {
  signInAs("manager@demo.qorvane.test");
  // The wait needs a fn_team_squads request on record, so the requests are cleared before each
  // later opening; otherwise the first one would end the wait too early.
  const auto open = [&] {
    auto* note = place(new RosterLimitNote(kFlyers));
    EXPECT_TRUE(waitFor([&] { return !rpcRequests(QStringLiteral("fn_team_squads")).isEmpty() && !replyOnItsWay(); }));
    settle();
    return note;
  };
  EXPECT_EQ(open()->warning(), std::nullopt);
  EXPECT_EQ(shown("roster-limit-note"), nullptr);

  // Six demo members plus four made-up ones reach exactly ten. The window is opened afresh so that
  // a new note reads the changed table.
  growSquadA(10);
  closeWindow();
  openWindow({900, 1000});
  backend.clearRequests();
  open();
  EXPECT_EQ(textOf("roster-limit-note-text"),
            QStringLiteral("Harbour Flyers A (10 / 10) is at the WTRL limit of 10. A new rider can join the team, but "
                           "not race for that squad on WTRL."));

  closeWindow();
  openWindow({900, 1000});
  backend.clearRequests();
  // Squad A still holds ten riders here, so the missing note comes from the failed read and not
  // from a squad with room.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_squads"), 500, kServerDown);
  EXPECT_EQ(open()->warning(), std::nullopt);
  EXPECT_EQ(shown("roster-limit-note"), nullptr);
}

TEST_F(RosterLimitTest, StaffTickRidersAndSaveOnlyWhatChanged) {
  signInAs("manager@demo.qorvane.test");
  ZrlRoundSquadSection* section = openSection(QStringLiteral("  a "));  // matched trimmed and case-blind
  ASSERT_NE(shown("zrl-squad-section"), nullptr);
  EXPECT_EQ(textOf("zrl-squad-name"), QStringLiteral("HARBOUR FLYERS A"));
  auto* meter = shown<RosterLimitMeter>(QString());
  // With several meters on show, the last one listed is the one checked.
  for (RosterLimitMeter* m : allShown<RosterLimitMeter>(QString())) meter = m;
  ASSERT_NE(meter, nullptr);
  // The rider on loan counts towards the limit like the squad's own five.
  EXPECT_EQ(meter->count(), 6);
  EXPECT_EQ(shown("zrl-squad-over"), nullptr);
  ASSERT_NE(tickOf(kMara), nullptr);
  EXPECT_TRUE(tickOf(kMara)->isChecked());
  EXPECT_FALSE(tickOf(kDario)->isChecked());
  EXPECT_EQ(shown("zrl-squad-save"), nullptr) << "nothing to save yet";

  // The pointer is kept from before the click, so the comparison after it can tell the same box
  // from a rebuilt one.
  QCheckBox* dario = tickOf(kDario);
  dario->setFocus();
  toggle(kDario);
  // Only the Save row follows a tick: the box the user pressed stays, with the
  // keyboard's focus, for the next one down the list.
  EXPECT_EQ(tickOf(kDario), dario);
  EXPECT_EQ(dario->window()->focusWidget(), dario);
  EXPECT_NE(shown("zrl-squad-save"), nullptr);
  // Unticking and ticking Mara again is still a change the user made.
  toggle(kMara);
  toggle(kMara);
  EXPECT_TRUE(tickOf(kDario)->isChecked());
  // Dario went from false to true, Mara from true to false and back. Both are held as changes,
  // although Mara's value equals the stored one again.
  EXPECT_EQ(section->changes().size(), 2);
  click("zrl-squad-save");
  settleSection(section);

  // Mara goes out with the value already stored, while riders nobody touched are not sent at all.
  EXPECT_EQ(lastTicksSent(), (QJsonObject{{kDario, true}, {kMara, true}}));
  EXPECT_EQ(snackText(), QStringLiteral("WTRL sign-ups saved."));
  EXPECT_TRUE(section->changes().isEmpty());
  EXPECT_EQ(shown("zrl-squad-save"), nullptr);
  EXPECT_EQ(storedTick(kDario), true);
  EXPECT_TRUE(tickOf(kDario)->isChecked());
}

TEST_F(RosterLimitTest, AFailedSaveKeepsTheChangesAndASavedTickOutlivesAFailedReadAfterIt) {
  signInAs("manager@demo.qorvane.test");
  ZrlRoundSquadSection* section = openSection();
  toggle(kDario);
  // The last argument limits the failure to one request, so the second press of Save gets through.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_zrl_signup_ticks"), 500, kServerDown, 1);
  click("zrl-squad-save");
  settleSection(section);
  EXPECT_FALSE(snackText().isEmpty());
  EXPECT_FALSE(snackIsFailure()) << "the plain four-second bar";
  // Dario is still among the changes, so pressing Save again needs no new tick. The stored row
  // keeps its false.
  EXPECT_EQ(section->changes().value(kDario), true);
  EXPECT_TRUE(enabled("zrl-squad-save"));
  EXPECT_EQ(storedTick(kDario), false);

  // The save lands, the read after it does not: the saved tick still shows.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_zrl_signup_ticks"), 500, kServerDown, 1);
  click("zrl-squad-save");
  settleSection(section);
  EXPECT_EQ(storedTick(kDario), true);
  EXPECT_TRUE(section->changes().isEmpty());
  // With no changes left and the read failed, the tick must come from what the section kept of its
  // own save.
  EXPECT_TRUE(section->ticked(kDario));
  EXPECT_TRUE(tickOf(kDario)->isChecked());
}

TEST_F(RosterLimitTest, ARiderWhoIsNotTheCaptainSeesTheTicksButCannotChangeThem) {
  signInAs("felix.eriksen@demo.qorvane.test");
  openSection();
  ASSERT_NE(tickOf(kMara), nullptr);
  EXPECT_FALSE(tickOf(kMara)->isEnabled());
  // Staff see no Save row either until they change a tick, so the disabled box is what tells this
  // rider from them.
  EXPECT_EQ(shown("zrl-squad-save"), nullptr);
}

TEST_F(RosterLimitTest, TheSquadRowFollowsTheTagAndWarnsAboveTen) {
  signInAs("manager@demo.qorvane.test");
  struct Case {
    const char* why;
    std::optional<QString> tag;
    int size;
    bool row;
    bool over;
  };
  // Unlike the note above an invite, which warns at ten, this line starts at eleven: a full squad
  // may still race. Without a matching squad there is no row, and so no warning.
  const Case cases[] = {
      {"no tag", std::nullopt, 6, false, false},
      {"a tag of no squad", QStringLiteral("Z"), 6, false, false},
      {"ten riders: full, not over", QStringLiteral("A"), 10, true, false},
      {"eleven riders", QStringLiteral("A"), 11, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Loads the demo data again for every case, because growSquadA() counts from six. After the
    // ten-rider case, five more rows on top would make fifteen instead of eleven.
    leaveDemoLeague();
    loadDemoLeague();
    signInAs("manager@demo.qorvane.test");
    growSquadA(c.size);
    closeWindow();
    openWindow({900, 1000});
    // Makes openSection() wait for this case's own ticks request and not accept one from the case
    // before.
    backend.clearRequests();
    ZrlRoundSquadSection* section = openSection(c.tag);
    EXPECT_EQ(section->squad().has_value(), c.row);
    EXPECT_EQ(shown("zrl-squad-row") != nullptr, c.row);
    EXPECT_EQ(shown("zrl-squad-over") != nullptr, c.over);
    if (c.over) {
      EXPECT_EQ(textOf("zrl-squad-over"),
                QStringLiteral("Harbour Flyers A has 11 riders. A WTRL roster holds 10: keep the others as reserves or "
                               "move them to another squad."));
    }
  }
}

TEST_F(RosterLimitTest, TheRoundPageKeepsUnsavedTicksAcrossItsReloads) {
  installZrlRoundScreen(FeatureRegistry::instance());
  installRosterLimitPieces();
  signInAs("manager@demo.qorvane.test");
  std::optional<ScreenRequest> request =
      appScreenRequestForLocation(QStringLiteral("/zrl/") + QString::fromLatin1(QUrl::toPercentEncoding(kRegistered)));
  ASSERT_TRUE(request.has_value());
  request->arguments.insert(QStringLiteral("id"), kRegistered);
  // The fallback builds nothing, so the test stops at the check below if the location does not
  // lead to a ZrlRoundScreen.
  auto* screen = qobject_cast<ZrlRoundScreen*>(
      ScreenRegistry::instance().build(*request, [](const ScreenRequest&) { return nullptr; }));
  ASSERT_NE(screen, nullptr);
  place(screen);
  // The page being loaded is not enough: the squad section has to be on show too before a tick can
  // be toggled.
  ASSERT_TRUE(waitFor([&] { return !screen->loading() && shown("zrl-squad-section") != nullptr; }));
  settle();
  toggle(kDario);
  // Climbs to the nearest scroll area around the section and scrolls it into view, so that the
  // pictures show it.
  for (QWidget* w = shown("zrl-squad-section"); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
      area->ensureWidgetVisible(shown("zrl-squad-section"), 0, 0);
      break;
    }
  settle();
  grabEverywhere(QStringLiteral("zrl_round_squad_section"), {600, 900, 1400});

  // No save was pressed, so the tick after the reload can't come from the stored data. Section and
  // box are looked up again by name, since the reload may have replaced them.
  screen->reload();
  ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
  settle();
  ASSERT_NE(shown("zrl-squad-section"), nullptr);
  EXPECT_TRUE(tickOf(kDario)->isChecked());
  EXPECT_TRUE(enabled("zrl-squad-save"));
}

}  // namespace
}  // namespace qor::test
