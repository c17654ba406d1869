// The deck's small rules: pairing codes, event times, the routes of the
// deck's "open" keys and the pairing answers.
#include "app/core/config/app_flags.h"
#include "app/core/navigation/deep_links.h"
#include "app/features/race_calls/race_calls_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace qor {
namespace {

QJsonValue answer(const char* json) {
  return QJsonDocument::fromJson(QByteArray("{\"v\":") + json + "}").object().value(u"v");
}

TEST(DeckCodes, NormaliseByThePairingAlphabet) {
  struct Case {
    const char* text;
    const char* normal;
    bool code;
  };
  const Case cases[] = {
      {"k7-m 21q0x", "K7M2QX", false},  // lower case with a dash, a space, a one and a zero between
      {"K7M2QX", "K7M2QX", true},      {"k7m2qx", "K7M2QX", false},
      {"ABCDEFGH", "ABCDEF", false},                             // the first six of eight
      {"ABCDE1", "ABCDE", false},      {"ILO01ILO", "", false},  // every look-alike dropped
      {"ÄBCDEFG", "BCDEFG", false},                              // outside the alphabet after upper-casing
      {"ABC", "ABC", false},           {"", "", false},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(normalizeDeckCode(text), QString::fromLatin1(c.normal)) << c.text;
    EXPECT_EQ(isDeckCode(text), c.code) << c.text;
  }
}

TEST(DeckCodes, EventTimesReadTextsAndMilliseconds) {
  const auto utc = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); };
  struct Case {
    QJsonValue value;
    std::optional<QDateTime> time;
  };
  const Case cases[] = {
      {0, utc(0)},
      {1767000000123.9, utc(1767000000123)},  // fractions dropped
      {-1.5, utc(-1)},
      {QStringLiteral("2026-12-29T07:10:00+01:00"), utc(1798524600000)},
      {QStringLiteral("2026-12-29T06:10:00Z"), utc(1798524600000)},
      {QStringLiteral("not a date"), std::nullopt},
      {true, std::nullopt},
      {QJsonValue::Null, std::nullopt},
      {QJsonObject(), std::nullopt},
      {8.64e15, utc(8640000000000000)},
      // Past what a time holds, or not a number at all: nothing, never a wrapped time.
      {8.64e15 + 1000, std::nullopt},
      {1e300, std::nullopt},
      {-1e300, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<QDateTime> at = deckEventTime(c.value);
    const QString shown = QString::fromUtf8(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact));
    ASSERT_EQ(at.has_value(), c.time.has_value()) << shown.toStdString();
    if (at) {
      EXPECT_EQ(*at, *c.time) << shown.toStdString();
      EXPECT_EQ(at->timeSpec(), Qt::UTC) << shown.toStdString();
    }
  }
  // JSON has no infinity: a number read from a frame is at most huge.
  EXPECT_FALSE(deckEventTime(answer("1e400")));
}

class DeckOpenRoute : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = AppFlags::debugOverrides(); }
  void TearDown() override { AppFlags::debugOverrides() = saved_; }
  static void flags(bool live, bool briefing) {
    AppFlags::debugOverrides()[AppFlag::dsLive] = live;
    AppFlags::debugOverrides()[AppFlag::briefingRoom] = briefing;
  }

 private:
  QHash<AppFlag, bool> saved_;
};

TEST_F(DeckOpenRoute, OpenKeysLeadToTheirPagesWhileSwitchedOn) {
  const QString id = QStringLiteral("40000000-0000-4000-8000-000000000004");
  struct Case {
    const char* action;
    RaceDayKind kind;
    bool live, briefing;
    std::optional<QString> route;
  };
  const Case cases[] = {
      {"open.hud", RaceDayKind::stage, true, false, "/race-live/stage/" + id + "/me"},
      {"open.cockpit", RaceDayKind::zrl, true, false, "/race-live/zrl/" + id},
      {"open.briefing", RaceDayKind::stage, false, true, "/briefing/stage/" + id},
      {"open.hud", RaceDayKind::stage, false, true, std::nullopt},
      {"open.cockpit", RaceDayKind::stage, false, true, std::nullopt},
      {"open.briefing", RaceDayKind::stage, true, false, std::nullopt},
      {"briefing.next", RaceDayKind::stage, true, true, std::nullopt},
      {"open.other", RaceDayKind::stage, true, true, std::nullopt},
  };
  for (const Case& c : cases) {
    flags(c.live, c.briefing);
    EXPECT_EQ(deckOpenRoute(QString::fromLatin1(c.action), c.kind, id), c.route) << c.action;
  }
  flags(false, true);
  const std::optional<QString> briefing = deckOpenRoute(QStringLiteral("open.briefing"), RaceDayKind::stage, id);
  ASSERT_TRUE(briefing);
  EXPECT_EQ(allowedRoute(briefing), *briefing);
}

TEST_F(DeckOpenRoute, NoRaceIdMakesAnotherRoute) {
  flags(true, true);
  const char* hostile[] = {"../../admin", "..", ".",         "a/b",  "x?tab=2", "x#frag",
                           "a%2Fb",       "",   "/settings", "x\\y", "x\n",     "a b"};
  for (const char* id : hostile)
    for (const char* action : {"open.hud", "open.cockpit", "open.briefing"})
      EXPECT_FALSE(deckOpenRoute(QString::fromLatin1(action), RaceDayKind::stage, QString::fromLatin1(id)))
          << action << " " << id;
}

TEST(DeckPairing, AnswersReadWithTheirFailedDefaults) {
  const QString failure = QStringLiteral("That did not work. Check your connection and try again.");
  const DeckPairPreview none = DeckPairPreview::fromJson(answer("[1]"));
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.code, QStringLiteral("error"));
  EXPECT_EQ(none.reason, failure);

  const DeckPairPreview ok = DeckPairPreview::fromJson(
      answer("{\"ok\":true,\"code\":\"pending\",\"reason\":\"x\",\"model\":\"Stream Deck XL\","
             "\"plugin_version\":\"1.4.0\",\"age_s\":61.9,\"expires_in_s\":\"540\"}"));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.code, QStringLiteral("pending"));
  EXPECT_FALSE(ok.reason);  // only a refusal has one
  EXPECT_EQ(ok.model, QStringLiteral("Stream Deck XL"));
  EXPECT_EQ(ok.pluginVersion, QStringLiteral("1.4.0"));
  EXPECT_EQ(ok.ageSeconds, 61);
  EXPECT_FALSE(ok.expiresInSeconds);

  const DeckPairPreview refused = DeckPairPreview::fromJson(answer("{\"ok\":\"true\",\"code\":\"expired\"}"));
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.reason, failure);
  EXPECT_ANY_THROW(DeckPairPreview::fromJson(answer("{\"ok\":false,\"reason\":7}")));

  const DeckPairResult paired =
      DeckPairResult::fromJson(answer("{\"ok\":true,\"code\":\"paired\",\"model\":null,\"label\":\"Desk\"}"));
  EXPECT_TRUE(paired.ok);
  EXPECT_EQ(paired.label, QStringLiteral("Desk"));
  EXPECT_FALSE(paired.model);
  EXPECT_EQ(DeckPairResult::fromJson(answer("null")).reason, failure);
  EXPECT_ANY_THROW(DeckPairResult::fromJson(answer("{\"ok\":true,\"label\":[]}")));
}

}  // namespace
}  // namespace qor
