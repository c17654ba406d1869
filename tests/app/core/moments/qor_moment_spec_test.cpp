/*
 * Pins down the moment catalogue as data: its size, number order and gaps, unique keys, sounds,
 * text forms and lookup by key. The first test walks QorMomentSpec::all() once and collects keys
 * and numbers in sets, so a repeated number shows as a set smaller than the list. The tests share
 * no state and can run in any order.
 */
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/moments/qor_moment_kinds.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(QorMomentSpecTest, TheCatalogueHasItsNumberGapsOneSharedNumberAndUniqueKeys) {
  const auto& all = QorMomentSpec::all();
  ASSERT_EQ(all.size(), 66);
  QSet<QString> keys;
  QSet<int> numbers;
  int seventies = 0;
  int previous = 0;
  for (const QorMomentSpec& spec : all) {
    EXPECT_FALSE(keys.contains(spec.key)) << spec.key.toStdString();
    keys.insert(spec.key);
    numbers.insert(spec.number);
    // At least, not greater than: the two specs numbered 70 follow each other, and a strict
    // comparison would fail on the second.
    EXPECT_GE(spec.number, previous) << "number order";
    previous = spec.number;
    if (spec.number == 70) ++seventies;
  }
  EXPECT_EQ(seventies, 2);
  for (int gap : {39, 40, 44, 50, 53, 59, 68}) EXPECT_FALSE(numbers.contains(gap)) << gap;
  // 66 specs with 70 counted once leave 65 numbers, so another shared number fails here even where
  // it passes the order check.
  EXPECT_EQ(numbers.size(), 65);
}

TEST(QorMomentSpecTest, OnlyTwoSpecsAreSubduedAndNoSpecUsesTheSoftTap) {
  QStringList subdued;
  for (const QorMomentSpec& spec : QorMomentSpec::all()) {
    if (spec.subdued) subdued.append(spec.key);
    EXPECT_NE(spec.sound, QorSoundId::tapSoft) << spec.key.toStdString();
  }
  // The lists compare in order, so swapping these two specs in the catalogue fails too.
  EXPECT_EQ(subdued, (QStringList{"application_withdrawn", "application_declined_staff"}));
  EXPECT_EQ(allQorSounds().size(), kQorSoundCount);
  EXPECT_EQ(allQorSounds().first(), QorSoundId::tapSoft);
}

TEST(QorMomentSpecTest, TextFormsOnceKeysAndAssets) {
  struct Case {
    QString got;
    QString want;
  };
  // An empty id still leaves the colon, as in "podium:".
  const Case cases[] = {
      {moment::offerReceivedBig.toString(), "QorMomentSpec(#70 offer_received_big)"},
      {moment::resultReveal.toString(), "QorMomentSpec(#70 result_reveal)"},
      {moment::welcome.onceKey("t1"), "welcome:t1"},
      {moment::seasonReport.onceKey("t1:s2"), "season_report:t1:s2"},
      {moment::podium.onceKey(""), "podium:"},
      {qorSoundAsset(QorSoundId::tapSoft), "assets/sounds/tap_soft.wav"},
      {qorSoundAsset(QorSoundId::signed_), "assets/sounds/signed.wav"},
      {qorSoundAsset(QorSoundId::whistle), "assets/sounds/whistle.wav"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(QorMomentSpecTest, LookUpByKeyGivesTheCatalogueSpec) {
  const auto podium = QorMomentSpec::byKey("podium");
  ASSERT_TRUE(podium);
  EXPECT_EQ(*podium, moment::podium);
  EXPECT_EQ(podium->tier, QorMomentTier::big);
  EXPECT_EQ(podium->sound, QorSoundId::win);
  EXPECT_EQ(QorMomentSpec::byKey("result_reveal")->number, 70);
  EXPECT_FALSE(QorMomentSpec::byKey("not_in_lineup"));
}

}  // namespace
}  // namespace qor
