// The competition settings of a ZRL season in the demo league, against the
// local backend: a league admin reads and saves ZRL Season 18's start times,
// zone rules and move rule; a team manager reads them and cannot save; what
// is sent, under which season, and how the page looks.
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/team_stats/settings/zrl_config_screen.h"
#include "app/features/team_stats/settings/zrl_config_view.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/team_stats/team_stats_screen_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Both the season the screen opens with by default and the one expected in the requests.
const QString kSeason = QStringLiteral("ZRL Season 18");

class ZrlConfigScreenTest : public TeamStatsDemoTest {
 protected:
  ZrlConfigScreenTest() : TeamStatsDemoTest({1280, 1000}) {}
  // The view's appearance marks the end of the first load. Tests that open a second screen must
  // remove the first, or its view would end this wait at once.
  ZrlConfigScreen* openScreen(std::optional<QString> season = kSeason) {
    auto* screen = place(new ZrlConfigScreen(std::move(season)));
    EXPECT_TRUE(waitFor([&] { return view() != nullptr; }));
    settle();
    return screen;
  }
  // Looked up on every call, because a reload builds the page again and a kept pointer could be
  // left over from the old one.
  ZrlConfigView* view() const { return shown<ZrlConfigView>("zrl-config-view"); }
  // The whole argument object of the newest call to the procedure. With no call on record it is
  // empty, so a comparison with an expected value fails instead of reading past the list.
  QJsonObject lastArgs(const char* procedure) const {
    const QList<FakeRequest> sent = rpcRequests(QString::fromLatin1(procedure));
    return sent.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(sent.last().body).object();
  }
};

TEST_F(ZrlConfigScreenTest, AnAdminReadsTheSeasonAndSavesAStartTime) {
  signInAs("admin@demo.qorvane.test");
  openScreen();
  EXPECT_EQ(textOf("zrl-config-title"), QStringLiteral("ZRL times and zones"));
  EXPECT_EQ(shown("zrl-config-read-only"), nullptr);
  // The two start times the demo league stores for the season, the base for the count of three
  // after the save.
  EXPECT_EQ(textsOf("zrl-config-time-line"),
            (QStringList{QStringLiteral("Round 1 · 2 · Open · 18:30 UTC"), QStringLiteral("Round 1 · 2 · Open Dev · 19:30 UTC")}));
  EXPECT_EQ(textsOf("zrl-config-rule-line"),
            (QStringList{QStringLiteral("Every round · Open · every league · B2 · 8 teams · up 2 · down 2"),
                         QStringLiteral("Every round · Open · every league · B1 · 8 teams · up 0 · down 2")}));
  grabEverywhere(QStringLiteral("zrl_config_admin"));

  // A women's league time: the gender picked in the times editor is the rules editor's too.
  type("zrl-config-code", QStringLiteral("3"));
  // The spaces are typed on purpose: the request below carries 19:15 without them.
  type("zrl-config-start", QStringLiteral(" 19:15 "));
  click("zrl-config-time-gender-womens");
  settle();
  EXPECT_TRUE(shown<QAbstractButton>("zrl-config-rule-gender-womens")->isChecked());
  EXPECT_FALSE(shown<QAbstractButton>("zrl-config-rule-gender-open")->isChecked());
  click("zrl-config-save-time");
  ASSERT_TRUE(waitFor([&] { return textOf("zrl-config-message") == u"Start time saved."; }));
  // A wait of its own, because the new line appears with the reload and the message may be there
  // before it.
  ASSERT_TRUE(waitFor([&] { return textsOf("zrl-config-time-line").size() == 3; }));
  EXPECT_TRUE(textsOf("zrl-config-time-line").contains(QStringLiteral("Round 1 · 3 · Womens · 19:15 UTC")));
  const QJsonObject args = lastArgs("fn_save_zrl_league_times");
  EXPECT_EQ(args.value(u"p_season").toString(), kSeason);
  EXPECT_EQ(args.value(u"p_round").toInt(), 1);
  // Womens is sent as gender 0 and the code as a number, not as text. Round 1 was not typed here;
  // it is what the round field already held.
  EXPECT_EQ(args.value(u"p_rows").toArray(),
            (QJsonArray{QJsonObject{{"code", 3}, {"gender", 0}, {"starts_utc", "19:15"}}}));
  // The inputs survived the reload.
  EXPECT_EQ(shown<QLineEdit>("zrl-config-code")->text(), QStringLiteral("3"));
}

TEST_F(ZrlConfigScreenTest, TheRuleAndMoveRuleSendWhatTheFieldsHold) {
  signInAs("admin@demo.qorvane.test");
  openScreen();
  // Letters are no number: no team count, no teams going up.
  type("zrl-config-division", QStringLiteral("3"));
  type("zrl-config-teams", QStringLiteral("eight"));
  type("zrl-config-up", QStringLiteral("two"));
  type("zrl-config-down", QStringLiteral("1"));
  auto* category = shown<QComboBox>("zrl-config-category");
  category->setCurrentIndex(2);
  // Qt emits activated for a choice made by the user and not for setCurrentIndex(), so the test
  // sends the signal itself.
  Q_EMIT category->activated(2);
  click("zrl-config-save-rule");
  ASSERT_TRUE(waitFor([&] { return textOf("zrl-config-message") == u"Rule saved for every league and round."; }));
  // The two unreadable numbers end differently: "eight" teams becomes null, no count known, while
  // "two" going up becomes 0. The "1" going down is read as 1. Index 2 of the category box is C,
  // and gender 2 is the untouched Open.
  EXPECT_EQ(lastArgs("fn_save_zrl_division_rules").value(u"p_rows").toArray(),
            (QJsonArray{QJsonObject{{"gender", 2},
                                    {"category", "C"},
                                    {"division_no", 3},
                                    {"teams_in_division", QJsonValue()},
                                    {"up_count", 0},
                                    {"down_count", 1}}}));
  ASSERT_TRUE(waitFor([&] { return textsOf("zrl-config-rule-line").size() == 3; }));

  // The move rule sits in a section that starts closed, so it has to be opened before its choices
  // can be clicked.
  shown<QorCollapsibleSection>("zrl-config-moves")->toggle();
  settle();
  click("zrl-config-move-next-race");
  click("zrl-config-save-move-rule");
  ASSERT_TRUE(waitFor([&] { return textOf("zrl-config-message") == u"Move rule saved."; }));
  EXPECT_EQ(lastArgs("fn_save_zrl_move_rule").value(u"p_earliest").toString(), QStringLiteral("next_race"));
  // Looks at the stored row as well as the request, so a save that was sent but not kept would
  // fail here.
  EXPECT_EQ(backend.table(QStringLiteral("zrl_move_rules")).first().toObject().value(u"earliest").toString(),
            QStringLiteral("next_race"));
}

TEST_F(ZrlConfigScreenTest, TheMoveRuleOpensOnTheStoredOneAndASaveKeepsIt) {
  signInAs("admin@demo.qorvane.test");
  // With no stored rule the page opens on the next round, the same choice as for a stored
  // next_round.
  const struct {
    const char* stored;  // null: no rule stored for the season
    bool nextRace;
  } cases[] = {{"next_race", true}, {"next_round", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    QJsonArray rules;
    if (c.stored)
      rules.append(QJsonObject{{"season", kSeason}, {"earliest", QString::fromLatin1(c.stored)}, {"note", QJsonValue()}});
    // Replaces the whole table before the screen opens, so each case starts from one rule or from
    // none.
    backend.setTable(QStringLiteral("zrl_move_rules"), rules);
    ZrlConfigScreen* screen = openScreen();
    shown<QorCollapsibleSection>("zrl-config-moves")->toggle();
    settle();
    EXPECT_EQ(shown<QAbstractButton>("zrl-config-move-next-race")->isChecked(), c.nextRace);
    EXPECT_EQ(shown<QAbstractButton>("zrl-config-move-next-round")->isChecked(), !c.nextRace);
    // The case without a stored rule stops after the opening check, as there is nothing a save
    // could keep.
    if (c.stored) {
      // Saving the start times reloads the page; the rule shown is still the stored one.
      type("zrl-config-code", QStringLiteral("3"));
      type("zrl-config-start", QStringLiteral("19:15"));
      click("zrl-config-save-time");
      ASSERT_TRUE(waitFor([&] { return textOf("zrl-config-message") == u"Start time saved."; }));
      settle();
      // The reload builds the page again, its sections closed.
      if (!shown("zrl-config-move-next-race")) shown<QorCollapsibleSection>("zrl-config-moves")->toggle();
      settle();
      ASSERT_NE(shown<QAbstractButton>("zrl-config-move-next-race"), nullptr);
      EXPECT_EQ(shown<QAbstractButton>("zrl-config-move-next-race")->isChecked(), c.nextRace);
      // Nobody touched the choice, so what is sent shows what the page held after its reload. A
      // page that fell back to the next round would send the wrong value in the next_race case.
      click("zrl-config-save-move-rule");
      ASSERT_TRUE(waitFor([&] { return textOf("zrl-config-message") == u"Move rule saved."; }));
      EXPECT_EQ(lastArgs("fn_save_zrl_move_rule").value(u"p_earliest").toString(), QString::fromLatin1(c.stored));
    }
    // Removes the old screen so that the next openScreen() and the lookups by name find the new
    // one.
    delete screen;
    settle();
  }
}

TEST_F(ZrlConfigScreenTest, AManagerReadsTheSettingsAndCannotSave) {
  signInAs("manager@demo.qorvane.test");
  openScreen();
  EXPECT_NE(shown("zrl-config-read-only"), nullptr);
  EXPECT_EQ(textsOf("zrl-config-time-line").size(), 2);
  EXPECT_EQ(textsOf("zrl-config-rule-line").size(), 2);
  // A reader can open the section and see which move rule is in force, though not save it.
  shown<QorCollapsibleSection>("zrl-config-moves")->toggle();
  settle();
  EXPECT_NE(shown("zrl-config-move-next-race"), nullptr);
  // For a manager the save buttons and the code field are left out, not just disabled.
  for (const char* key : {"zrl-config-save-time", "zrl-config-save-rule", "zrl-config-save-move-rule", "zrl-config-code"})
    EXPECT_EQ(shown(QString::fromLatin1(key)), nullptr) << key;
  grabEverywhere(QStringLiteral("zrl_config_manager"));
}

// A save goes under the season the settings were loaded for: a season typed
// since, not shown, is not where the admin's rows land.
TEST_F(ZrlConfigScreenTest, ASaveGoesUnderTheSeasonShownNotTheOneTypedSince) {
  signInAs("admin@demo.qorvane.test");
  openScreen();
  // Typed without pressing Show, so the page still displays the settings of kSeason.
  type("zrl-config-season", QStringLiteral("ZRL Season 19"));
  type("zrl-config-code", QStringLiteral("2"));
  click("zrl-config-save-time");
  ASSERT_TRUE(waitFor([&] { return textOf("zrl-config-message") == u"Start time saved."; }));
  EXPECT_EQ(lastArgs("fn_save_zrl_league_times").value(u"p_season").toString(), kSeason);
  // The reload after the save reads the season shown too.
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_zrl_competition_config")).size() == 2; }));
  EXPECT_EQ(lastArgs("fn_zrl_competition_config").value(u"p_season").toString(), kSeason);
  EXPECT_EQ(view()->season(), kSeason);
}

TEST_F(ZrlConfigScreenTest, ABlankSeasonShowsTheSettingsOfTheEmptySeasonText) {
  signInAs("admin@demo.qorvane.test");
  ZrlConfigScreen* screen = openScreen();
  ASSERT_FALSE(textsOf("zrl-config-time-line").isEmpty());
  // Spaces alone count as no text: the request and the view both carry an empty season.
  type("zrl-config-season", QStringLiteral("   "));
  click("zrl-config-show");
  // The view can be missing while the page loads again, so it is tested before its season is read.
  ASSERT_TRUE(waitFor([&] { return view() && view()->season().isEmpty(); }));
  settle();
  // Show counts as one reload; the load at opening is not counted, although two reads were sent.
  EXPECT_EQ(screen->reloads(), 1);
  EXPECT_EQ(screen->shownSeason(), QString());
  ASSERT_EQ(rpcRequests(QStringLiteral("fn_zrl_competition_config")).size(), 2);
  // Compared as a JSON value and not as text, since a missing field or a null would also turn into
  // an empty string.
  EXPECT_EQ(lastArgs("fn_zrl_competition_config").value(u"p_season"), QJsonValue(QString()));
  EXPECT_TRUE(textsOf("zrl-config-time-line").isEmpty());

  // "Show" with a season starts over: fresh inputs, a new load.
  type("zrl-config-code", QStringLiteral("7"));
  type("zrl-config-season", QStringLiteral("ZRL Season 19"));
  click("zrl-config-show");
  ASSERT_TRUE(waitFor([&] { return view() && view()->season() == u"ZRL Season 19"; }));
  settle();
  EXPECT_TRUE(textsOf("zrl-config-time-line").isEmpty());
  EXPECT_EQ(shown<QLineEdit>("zrl-config-code")->text(), QString());
}

TEST_F(ZrlConfigScreenTest, TheSaveActionsStayEnabledWhileASaveRunsAndAFailureKeepsTheInputs) {
  signInAs("admin@demo.qorvane.test");
  openScreen();
  type("zrl-config-code", QStringLiteral("2"));
  // Holds back one reply, so the first save stays open while the second press can be answered.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_save_zrl_league_times"), 1);
  click("zrl-config-save-time");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  // No busy state: a second press while the first runs sends again.
  EXPECT_TRUE(enabled("zrl-config-save-time"));
  EXPECT_TRUE(enabled("zrl-config-save-rule"));
  click("zrl-config-save-time");
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_save_zrl_league_times")).size() == 2; }));
  // Both saves can finish from here. The settling after the message lets their reloads end before
  // the reads are counted.
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return textOf("zrl-config-message") == u"Start time saved."; }));
  settle();
  EXPECT_TRUE(enabled("zrl-config-save-time"));

  // Round 0 is refused by the backend: its words, and the inputs as typed.
  type("zrl-config-round", QStringLiteral("zero"));
  // Counted at this point and compared at the end, because the saves above have already caused
  // reads of their own.
  const int loads = rpcRequests(QStringLiteral("fn_zrl_competition_config")).size();
  click("zrl-config-save-time");
  // The message of the earlier save is still on show, so the wait asks for the third request and
  // for a different text.
  ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_save_zrl_league_times")).size() == 3 &&
                                   textOf("zrl-config-message") != u"Start time saved."; }));
  settle();
  // "zero" is no number and is sent as 0. The default of -1 keeps a missing p_round from passing
  // as that 0.
  EXPECT_EQ(lastArgs("fn_save_zrl_league_times").value(u"p_round").toInt(-1), 0);
  EXPECT_FALSE(textOf("zrl-config-message").isEmpty());
  EXPECT_EQ(shown<QLineEdit>("zrl-config-round")->text(), QStringLiteral("zero"));
  // A refused save reads nothing again, so the page is not rebuilt and the typed text stays in its
  // field.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_zrl_competition_config")).size(), loads);
}

}  // namespace
}  // namespace qor::test
