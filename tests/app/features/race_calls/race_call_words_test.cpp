/*
 * Pins down the vocabulary of race calls and the line of text that a call is shown as. The first
 * two tests cover choosing a word, by the pad of a target kind or by a keyboard letter. The last
 * two cover the text built from a chosen word and its target, including how a long rider's name is
 * shortened to fit. The tests share no state; most run a table of cases through one function.
 */
#include "app/features/race_calls/models/race_call_words.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using K = RaceCallTargetKind;

// Keeps the order of the words, so comparing its result checks the order on the pad as well as the
// choice of words.
QStringList keysOf(const QList<RaceCallWord>& words) {
  QStringList out;
  for (const RaceCallWord& w : words) out.append(w.key);
  return out;
}

TEST(RaceCallWords, PadsOfferTheirWordsAndNeverTheHandover) {
  EXPECT_FALSE(raceCallWord(QStringLiteral("FOLLOW"))) << "keys match exactly";
  EXPECT_EQ(raceCallWords().size(), 23);
  EXPECT_TRUE(raceCallWordsFor(K::none).isEmpty());
  EXPECT_EQ(raceCallWordsFor(K::rider).size(), 10);
  EXPECT_EQ(keysOf(raceCallWordsFor(K::role)), (QStringList{"follow", "cover", "go", "sit_in", "get_ready", "pace"}));
  const QStringList all = keysOf(raceCallWordsFor(K::all));
  EXPECT_EQ(all.first(), "easy");
  EXPECT_EQ(all.last(), "cancel");
  // Only the pads leave it out: raceCallText still has a text for a handover, as CallTexts shows.
  EXPECT_FALSE(all.contains("handover"));
  EXPECT_EQ(raceCallWord("power_up")->label, "POWER-UP");
}

// The letter alone does not decide: "a" gives "attack" only with shift, and shift+"x" gives
// "crash" for everybody but nothing for a single rider.
TEST(RaceCallWords, ShortcutsNeedTheirShiftAndTheirKind) {
  const struct {
    const char* letter;
    K kind;
    bool shift;
    const char* word;  // nullptr: none
  } cases[] = {
      {"a", K::all, true, "attack"},  {"a", K::all, false, nullptr}, {"e", K::rider, false, "easy"},
      {"x", K::rider, true, nullptr}, {"x", K::all, true, "crash"},
  };
  for (const auto& c : cases) {
    const auto w = raceCallWordForKey(QString::fromLatin1(c.letter), c.kind, c.shift);
    // No word found and a nullptr in the table both become a null QString, so one comparison
    // covers both outcomes.
    EXPECT_EQ(w ? w->key : QString(), c.word ? QString::fromLatin1(c.word) : QString()) << c.letter;
  }
}

TEST(RaceCallWords, CallTexts) {
  // Too long either way, with different results: as a rider's name it is cut to 49 letters, but in
  // a role's list the whole bracket is left out.
  const QString longName(70, QLatin1Char('a'));
  const struct {
    const char* call;
    // Shown in capitals when the call goes to a rider, with "RIDER" standing in when absent. A
    // cancel or a handover does not show it.
    std::optional<QString> name;
    std::optional<QString> role;
    K kind;
    // Riders holding the role, listed in brackets after it with their capitals unchanged.
    QStringList names;
    QString text;
  } cases[] = {
      {"follow", "Mira", std::nullopt, K::rider, {}, "MIRA \u2014 FOLLOW"},
      {"sprint", std::nullopt, std::nullopt, K::all, {}, "ALL \u2014 SPRINT"},
      {"cancel", "Mira", std::nullopt, K::rider, {}, "CANCEL \u2014 last call"},
      {"handover", "Mira", "leader", K::rider, {}, "\U0001F4FB Someone (rider) has the call"},
      {"protect", std::nullopt, std::nullopt, K::all, {}, "ALL \u2014 PROTECT THE LEADER"},
      {"hold", std::nullopt, std::nullopt, K::none, {}, "ALL \u2014 HOLD"},
      {"line_up", std::nullopt, std::nullopt, K::all, {}, "ALL \u2014 LINE UP"},
      {"pace", std::nullopt, "climber", K::role, {"Mira", "Jon"}, "CLIMBERS (Mira, Jon) \u2014 PACE"},
      {"pace", std::nullopt, "climber", K::role, {longName}, "CLIMBERS \u2014 PACE"},
      {"follow", std::nullopt, "team_car", K::role, {}, "TEAM CAR \u2014 FOLLOW"},
      {"lead_out", longName, std::nullopt, K::rider, {}, QString(49, QLatin1Char('A')) + " \u2014 LEAD OUT"},
      {"bottle", std::nullopt, std::nullopt, K::rider, {}, "RIDER \u2014 BOTTLE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(raceCallText(QString::fromLatin1(c.call), c.name, c.role, c.kind, c.names), c.text) << c.call;
}

// A rider's name is cut by the characters a reader sees, within the code
// points the line leaves: a flag, a family emoji or an accented letter is
// never split into pieces that show as something else.
TEST(RaceCallWords, NamesAreCutBetweenCharactersAReaderSees) {
  const QString flag = QStringLiteral("\U0001F1F3\U0001F1F4");                          // two code points
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // five code points
  const QString accented = QStringLiteral("e\u0301");                                   // two code points
  const struct {
    QString text;
    // Counted in code points, not in QString's UTF-16 units: a flag spends 2 here although its
    // size() is 4.
    qsizetype budget;
    // Always a prefix: once a character does not fit, nothing after it is taken, so the "b" behind
    // the family is lost too. Cutting "Ren" + accented e at exactly 4 code points would give
    // "Rene", without its accent.
    QString cut;
  } cases[] = {
      {QStringLiteral("Mira"), 10, QStringLiteral("Mira")},
      {QStringLiteral("abc") + flag, 4, QStringLiteral("abc")},
      {QStringLiteral("abc") + flag, 5, QStringLiteral("abc") + flag},
      {QStringLiteral("a") + family + QStringLiteral("b"), 4, QStringLiteral("a")},
      {QStringLiteral("Ren") + accented + QStringLiteral("e"), 4, QStringLiteral("Ren")},
  };
  for (const auto& c : cases) EXPECT_EQ(raceCallCut(c.text, c.budget), c.cut) << c.text.toStdString();

  // 57 minus the 8 code points of "LEAD OUT" leaves 49: the flag that would straddle it goes whole.
  const QString name = QString(48, QLatin1Char('a')) + flag;
  // The name has 50 code points, one too many. Dropping the flag leaves 48, so one code point of
  // the room stays unused.
  EXPECT_EQ(raceCallText("lead_out", name, std::nullopt, K::rider), QString(48, QLatin1Char('A')) + " \u2014 LEAD OUT");
}

}  // namespace
}  // namespace qor
