// The race-day cards that act: the radio card's links, the plan card's outside link.
#include "app/features/race_day/views/race_day_cards.h"

#include "lib/ui/url_launcher.h"
#include "tests/app/features/economy/economy_view_fixture.h"

namespace qor {
namespace {

class RaceDayCardsTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    setUrlLauncherForTesting(&launcher);
  }
  void TearDown() override {
    setUrlLauncherForTesting(nullptr);
    EconomyViewTest::TearDown();
  }
  static RaceDayData data() {
    RaceDayData d;
    d.id = QStringLiteral("e1");
    d.kind = RaceDayKind::zrl;
    d.starters = {RaceDayRider{QStringLiteral("Ada"), 1}, RaceDayRider{QStringLiteral("Bo"), 2}};
    d.links = {{QStringLiteral("Round page"), QStringLiteral("/zrl/e1"), std::nullopt},
               {QStringLiteral("WTRL"), std::nullopt, QStringLiteral("https://www.wtrl.racing/round/1")}};
    return d;
  }
  RecordingUrlLauncher launcher;
};

TEST_F(RaceDayCardsTest, BackendLinksOpenOnlyThroughTheUrlLauncher) {
  RaceDayRadioPanel panel;
  panel.linked = true;
  panel.voiceUrl = QStringLiteral("https://discord.com/channels/1/2");
  panel.oneToOneUrl = QStringLiteral("javascript:alert(1)");
  panel.onRadio = {{QStringLiteral("ada")}, {QStringLiteral("Bo")}};
  place(teamRadioCard(data(), panel, true, defaultRaceDayLinkOpener()));
  EXPECT_EQ(textOf("race-day-on-radio"), "On radio: 2 of 2 in the line-up");
  EXPECT_FALSE(shown("race-day-radio-missing")) << "everyone is on";
  click(QStringLiteral("race-day-join-radio"));
  click(QStringLiteral("race-day-one-to-one"));
  settle();
  EXPECT_EQ(launcher.opened(), (QList<QUrl>{QUrl(QStringLiteral("https://discord.com/channels/1/2"))}))
      << "a link of another scheme is never handed to the system";
  EXPECT_EQ(snackText(), "This link cannot be opened.");

  place(planCard(data(), defaultRaceDayLinkOpener()));
  click(QStringLiteral("race-day-plan-WTRL"));
  EXPECT_EQ(launcher.opened().last(), QUrl(QStringLiteral("https://www.wtrl.racing/round/1")));
}

TEST_F(RaceDayCardsTest, WithoutALineUpTheRadioCardNamesWhoIsOn) {
  struct Case {
    QList<RadioMember> members;
    QString line;
  };
  const QList<Case> cases = {
      {{{QStringLiteral("Ada"), true, false}, {QStringLiteral("Me"), false, true}, {QStringLiteral("Bo"), false, false}},
       QStringLiteral("On radio now: Ada (muted), Bo, you")},
      {{}, QStringLiteral("Nobody on team radio right now")},
  };
  for (const Case& c : cases) {
    RaceDayData d = data();
    d.starters.clear();
    RaceDayRadioPanel panel;
    panel.linked = true;
    panel.onRadio = c.members;
    QWidget* card = place(teamRadioCard(d, panel, true, defaultRaceDayLinkOpener()));
    EXPECT_EQ(textOf("race-day-on-radio"), c.line);
    delete card;
  }
}

TEST_F(RaceDayCardsTest, WithoutAPanelTheRadioCardSaysHowToJoin) {
  place(teamRadioCard(data(), std::nullopt, true, defaultRaceDayLinkOpener()));
  EXPECT_EQ(textOf("race-day-radio-unlinked"), "Team Radio runs on the Qorvane Dizuro Discord.");
  EXPECT_FALSE(shown("race-day-link-discord"));
  EXPECT_TRUE(shown("race-day-radio-guide"));
}

TEST_F(RaceDayCardsTest, WithAPanelAndNoLinkBothLinksIntoSettingsShow) {
  RaceDayRadioPanel panel;
  place(teamRadioCard(data(), panel, true, defaultRaceDayLinkOpener()));
  EXPECT_TRUE(shown("race-day-link-discord"));
  EXPECT_TRUE(shown("race-day-radio-guide"));
}

}  // namespace
}  // namespace qor
