// The race-day cards that act: the radio card's links, the plan card's outside link.
#include "app/features/race_day/views/race_day_cards.h"

#include "app/features/radio_presence/radio_presence_api.h"
#include "lib/ui/url_launcher.h"
#include "tests/app/features/economy/economy_view_fixture.h"

namespace qor {
namespace {

// Fixture for the radio and plan cards: a test builds a card from the shared race day in data(),
// places it in the window, then finds its texts and buttons by object name. Clicked links go
// through the default opener to a recording launcher, so a test reads the opened addresses from a
// list and no browser starts.
class RaceDayCardsTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    setUrlLauncherForTesting(&launcher);
  }
  void TearDown() override {
    // The hook holds a bare pointer to this fixture's member, so it must be cleared before the
    // fixture is destroyed, or later code would reach a dead launcher.
    setUrlLauncherForTesting(nullptr);
    EconomyViewTest::TearDown();
  }
  static RaceDayData data() {
    RaceDayData d;
    d.id = QStringLiteral("e1");
    d.kind = RaceDayKind::zrl;
    d.starters = {RaceDayRider{QStringLiteral("Ada"), 1}, RaceDayRider{QStringLiteral("Bo"), 2}};
    // One link has only an in-app route, the other only an outside address. The label ends up in
    // the button's object name, as in race-day-plan-WTRL.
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
  // The lower-case "ada" must still match the starter "Ada". Matching by exact case would count 1
  // of 2 and leave her among the missing.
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
  // The launcher still holds the voice link from the radio card, so only the last entry belongs to
  // this click.
  EXPECT_EQ(launcher.opened().last(), QUrl(QStringLiteral("https://www.wtrl.racing/round/1")));
}

TEST_F(RaceDayCardsTest, WithoutALineUpTheRadioCardNamesWhoIsOn) {
  struct Case {
    QList<RadioMember> members;
    QString line;
  };
  // The first case fixes wording and order: the muted Ada is marked, and the user's own entry,
  // second in the list, is written last as "you" without its name "Me".
  const QList<Case> cases = {
      {{{QStringLiteral("Ada"), true, false}, {QStringLiteral("Me"), false, true}, {QStringLiteral("Bo"), false, false}},
       QStringLiteral("On radio now: Ada (muted), Bo, you")},
      {{}, QStringLiteral("Nobody on team radio right now")},
  };
  for (const Case& c : cases) {
    RaceDayData d = data();
    // With no starters there is no "2 of 2" to count against, so the card lists names instead.
    d.starters.clear();
    RaceDayRadioPanel panel;
    panel.linked = true;
    panel.onRadio = c.members;
    QWidget* card = place(teamRadioCard(d, panel, true, defaultRaceDayLinkOpener()));
    EXPECT_EQ(textOf("race-day-on-radio"), c.line);
    // The next case's card uses the same object names, so this one has to go before the next
    // lookup.
    delete card;
  }
}

TEST_F(RaceDayCardsTest, WithoutAPanelTheRadioCardSaysHowToJoin) {
  // No panel at all differs from a panel that is not linked: here the guide shows but the link to
  // connect Discord does not, while a default panel shows both.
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

// A user who is not linked gets the not-linked text and the links into
// Settings only, also while the team's presence counts; without a live
// Discord the card says "Coming soon" whatever the presence says.
TEST_F(RaceDayCardsTest, TheRadioCardForAUserWhoIsNotLinked) {
  // Ada is speaking on a live source, so the talking row and the live badge would have something
  // to show if the card ignored that the user is not linked.
  RadioPresenceState live;
  live.source = RadioPresenceSource::live;
  live.tracksSpeaking = true;
  RadioPresenceMember ada;
  ada.name = QStringLiteral("Ada");
  ada.speaking = true;
  live.members = {ada};
  // The last two cases differ only in discordLive, which shows that this flag alone turns the card
  // to "Coming soon".
  const struct {
    const char* name;
    bool discordLive;
    std::optional<RadioPresenceState> presence;
    bool soon;
  } cases[] = {
      {"no presence", true, std::nullopt, false},
      {"a presence that counts", true, live, false},
      {"Discord not live, a presence that counts", false, live, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaceDayRadioPanel panel;  // read, not linked
    QWidget* card = place(teamRadioCard(data(), panel, c.discordLive, defaultRaceDayLinkOpener(), c.presence));
    settle();
    EXPECT_EQ(shown("race-day-radio-soon") != nullptr, c.soon);
    // The two states exclude each other: "Coming soon" also takes away the not-linked text and
    // both links into Settings.
    EXPECT_EQ(shown("race-day-radio-unlinked") != nullptr, !c.soon);
    for (const char* linkedOnly : {"race-day-on-radio", "race-day-radio-missing", "race-day-radio-talking",
                                   "race-day-join-radio", "race-day-one-to-one"})
      EXPECT_FALSE(shown(linkedOnly)) << linkedOnly;
    EXPECT_FALSE(window->findChild<RadioLiveBadge*>()) << "no live badge for a user who is not linked";
    EXPECT_EQ(shown("race-day-link-discord") != nullptr, !c.soon);
    EXPECT_EQ(shown("race-day-radio-guide") != nullptr, !c.soon);
    delete card;
  }
}

}  // namespace
}  // namespace qor
