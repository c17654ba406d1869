// What the race radio page is made of: the key list a member pastes, the
// folded headers' summaries and who sees the staff content and which team's
// Stream Deck profile they may download.
#include "app/features/race_radio/models/race_radio_content.h"
#include "app/core/team/team_context.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// Staff text is compared with the rider text plus one line, so the two lists may differ in nothing
// but a priority line at the very end.
TEST(RaceRadioContentTest, TheKeyListHasSixLinesForRidersAndPriorityForStaff) {
  const QString rider = radioKeybindsText(false);
  const QString staff = radioKeybindsText(true);
  const QString title =
      QStringLiteral("Qorvane Dizuro Team Radio keys (Discord > User Settings > Keybinds > Add a Keybind)\n");
  EXPECT_TRUE(rider.startsWith(title));
  EXPECT_TRUE(rider.endsWith(QStringLiteral("Switch to Voice Channel \u2192 League Lounge: Ctrl+Shift+F5\n")));
  // One title line and six key lines, each closed by a newline, make 7.
  EXPECT_EQ(rider.count(QLatin1Char('\n')), 7);
  EXPECT_TRUE(rider.contains(QStringLiteral("\nPush to Talk (Normal): Ctrl+Shift+F9\n")));
  EXPECT_FALSE(rider.contains(QStringLiteral("Priority")));
  EXPECT_EQ(staff, rider + QStringLiteral("Push to Talk (Priority): Ctrl+Shift+F11\n"));
  EXPECT_EQ(radioKeybind(QStringLiteral("one_to_one")).combination(), QStringLiteral("Ctrl+Shift+F6"));
}

TEST(RaceRadioContentTest, AFoldedHeaderShowsTheIntroUpToItsFirstSentenceMark) {
  // The text is trimmed, loses its bold marks and is cut after the first mark that white space
  // follows. "Eight **sounds**. Everyone hears them!" stops at the full stop and gives "Eight
  // sounds.", while the dots in "1.2.0" have digits behind them and cut nothing. No intro at all
  // gives an empty string.
  const std::pair<std::optional<QString>, QString> cases[] = {
      {std::nullopt, QString()},
      {QStringLiteral("Set them once in the Discord desktop app: **User Settings \u2192 Keybinds \u2192 Add a "
                      "Keybind**, one per row."),
       QStringLiteral("Set them once in the Discord desktop app:")},
      {QStringLiteral("Optional: make your voice sound like race radio."), QStringLiteral("Optional:")},
      // A mark only at the start, or marks not followed by white space, leave the whole text.
      {QStringLiteral(".hidden files stay"), QStringLiteral(".hidden files stay")},
      {QStringLiteral("  Version 1.2.0 is out  "), QStringLiteral("Version 1.2.0 is out")},
      {QStringLiteral("Eight **sounds**. Everyone hears them!"), QStringLiteral("Eight sounds.")},
      {QStringLiteral("Really?"), QStringLiteral("Really?")},
  };
  for (const auto& [intro, summary] : cases)
    EXPECT_EQ(radioSectionSummary(intro), summary) << intro.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(RaceRadioContentTest, StaffContentAndTheProfileTeamFollowTheCapabilities) {
  const QString a = QStringLiteral("team-a");
  const QString b = QStringLiteral("team-b");
  // Both teams get an entry in the map even when their key set is empty, so "rider" tests a team
  // without the key and not a team that is absent.
  auto context = [&](std::optional<QString> current, QSet<QString> keysA, QSet<QString> keysB, bool admin) {
    TeamContext c;
    c.teamId = current;
    c.capabilitiesByTeam.insert(a, keysA);
    c.capabilitiesByTeam.insert(b, keysB);
    c.isLeagueAdmin = admin;
    return std::optional<TeamContext>(c);
  };
  const QSet<QString> staff = {QStringLiteral("comms.staff")};
  const QSet<QString> other = {QStringLiteral("plan.edit")};
  struct Case {
    const char* name;
    std::optional<TeamContext> context;
    bool shows;
    std::optional<QString> team;
  };
  // The two answers are separate: a league admin sees the staff content without the key, yet has
  // no team to download for. When both teams hold "comms.staff" the current one wins, here b;
  // without a current team it is a.
  const Case cases[] = {
      {"no context", std::nullopt, false, std::nullopt},
      {"rider", context(a, other, {}, false), false, std::nullopt},
      {"league admin without the key", context(a, other, other, true), true, std::nullopt},
      {"staff of the current team", context(b, staff, staff, false), true, b},
      {"current team lacks it, another has it", context(a, other, staff, false), true, b},
      {"no current team: the first that has it", context(std::nullopt, staff, staff, false), true, a},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raceRadioShowsStaff(c.context), c.shows) << c.name;
    EXPECT_EQ(raceRadioStaffTeam(c.context), c.team) << c.name;
  }
}

TEST(RaceRadioContentTest, TheTablesKeepTheirOrderAndTheKitComesFromTheUpdateServer) {
  ASSERT_EQ(radioKeybinds().size(), 7);
  EXPECT_EQ(quickCalls().size(), 8);
  // An assert rather than an expect, because last() must not be called on an empty list.
  ASSERT_EQ(quickAnswers().size(), 5);
  EXPECT_TRUE(quickAnswers().last().staff);
  EXPECT_EQ(radioSounds().size(), 8);
  EXPECT_EQ(deckControls().size(), 8);
  // The loop below reads indexes 0 to 5, so a shorter table has to end the test here.
  ASSERT_EQ(streamDeckButtons().size(), 8);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(streamDeckButtons()[i].staffOnly) << i;
  // Looking up a button's keybind must return that same id, which ties the button table to the key
  // table. Buttons without a keybind are passed over.
  for (const StreamDeckButton& b : streamDeckButtons())
    if (b.keybindId) {
      EXPECT_EQ(radioKeybind(*b.keybindId).id, *b.keybindId);
    }
  EXPECT_EQ(raceRadioKitUrl(), QStringLiteral("https://updates.qorvane.app/radio/qor-race-radio-1.2.0.zip"));
}

}  // namespace
}  // namespace qor
