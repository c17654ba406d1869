#include "app/features/race_calls/models/race_call_records.h"

#include "app/features/race_calls/models/race_call_feed_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(RaceCallRecords, EventsReadLeniently) {
  const struct {
    const char* payload;
    bool parses;
    qint64 seq;
    const char* text;
    RaceCallTargetKind kind;
  } cases[] = {
      {R"({"id":"a","call":"crash"})", false, 0, "", RaceCallTargetKind::all},
      {R"({"id":"a","seq":"12","call":"crash"})", true, 12, "CRASH", RaceCallTargetKind::all},
      {R"({"id":"a","seq":"x","call":"crash"})", false, 0, "", RaceCallTargetKind::all},
      {R"({"id":"a","seq":3.9,"call":"line_up","target":{"kind":"peloton"}})", true, 3, "LINE_UP",
       RaceCallTargetKind::all},
      {R"({"id":" ","seq":1,"call":"go"})", false, 0, "", RaceCallTargetKind::all},
      {R"({"id":"a","seq":1,"call":"go","text":"MIRA — GO","target":{"kind":"rider","rk":"m"}})", true, 1, "MIRA — GO",
       RaceCallTargetKind::rider},
  };
  for (const auto& c : cases) {
    const auto e = RaceCallEvent::fromPayload(json(c.payload));
    ASSERT_EQ(e.has_value(), c.parses) << c.payload;
    if (!e) continue;
    EXPECT_EQ(e->seq, c.seq) << c.payload;
    EXPECT_EQ(e->text, QString::fromUtf8(c.text)) << c.payload;
    EXPECT_EQ(e->targetKind, c.kind) << c.payload;
  }
  const auto role = RaceCallEvent::fromPayload(json(
      R"({"id":"a","seq":1,"call":"pace","target":{"kind":"role","riders":[{"name":"Jon"},{"rk":"  "},"ole",{"rk":"m","name":" "}]}})"));
  ASSERT_TRUE(role);
  EXPECT_EQ(role->riders, (QList<std::pair<QString, QString>>{{"Rider", "m"}}));
  EXPECT_FALSE(RaceCallAck::fromPayload(json(R"({"id":"a","rk":"m","answer":"ROGER"})")));
  EXPECT_EQ(RaceCallAck::fromPayload(json(R"({"id":"a","rk":"m","answer":"negative"})"))->name, "Rider");
}

TEST(RaceCallRecords, WhomACallIsForAndWhoHoldsIt) {
  const QList<RaceCallRider> riders{RaceCallRider::fromJson(json(R"({"name":"Mira","rk":"m","slot":1})")),
                                    RaceCallRider::fromJson(json(R"({"name":"Jon","rk":"j","slot":2})"))};
  const auto event = [](const char* text) { return *RaceCallEvent::fromPayload(json(text)); };
  const RaceCallEvent all =
      event(R"({"id":"1","seq":1,"call":"attack","target":{"kind":"all"},"by":{"name":"Ann","role":"ds"}})");
  const RaceCallEvent cancel = event(R"({"id":"2","seq":2,"call":"cancel","target":{"kind":"all"}})");
  const RaceCallEvent toJon = event(R"({"id":"3","seq":3,"call":"go","target":{"kind":"rider","rk":"j"}})");
  const RaceCallEvent handover = event(
      R"({"id":"4","seq":4,"call":"handover","target":{"kind":"rider","rk":"m","name":"Mira"},"by":{"name":"Ann"}})");

  EXPECT_TRUE(all.isForMe(QString("m"), true));
  EXPECT_FALSE(all.isForMe(QString("m"), false)) << "an all call reaches the line-up only";
  EXPECT_FALSE(cancel.isForMe(QString("m"), true));
  EXPECT_TRUE(cancel.recipients(riders).isEmpty());
  EXPECT_EQ(all.recipients(riders), (QStringList{"m", "j"}));
  EXPECT_TRUE(toJon.isForMe(QString("j"), true));
  EXPECT_FALSE(toJon.isForMe(std::nullopt, true));
  EXPECT_FALSE(handover.isForMe(QString("m"), true));

  // A manager who rides in the line-up does not get her own calls, nor wait on them.
  const RaceCallEvent ownAll =
      event(R"({"id":"5","seq":5,"call":"attack","target":{"kind":"all"},"by":{"name":"Mira","rk":"m"}})");
  const RaceCallEvent ownRole = event(
      R"({"id":"6","seq":6,"call":"pace","target":{"kind":"role","riders":[{"rk":"m"},{"rk":"j"}]},"by":{"rk":"m"}})");
  const RaceCallEvent toSelf = event(R"({"id":"7","seq":7,"call":"go","target":{"kind":"rider","rk":"m"},"by":{"rk":"m"}})");
  for (const RaceCallEvent* own : {&ownAll, &ownRole}) {
    EXPECT_FALSE(own->isForMe(QString("m"), true)) << own->call.toStdString();
    EXPECT_TRUE(own->isForMe(QString("j"), true)) << own->call.toStdString();
    EXPECT_EQ(own->recipients(riders), QStringList{"j"}) << own->call.toStdString();
  }
  EXPECT_FALSE(toSelf.isForMe(QString("m"), true));
  EXPECT_TRUE(toSelf.recipients(riders).isEmpty());
  EXPECT_EQ(raceCallAnswersLine(ownAll, RaceCallFeedState(), riders), "waiting: Jon");

  EXPECT_EQ(handover.holderFor(QString("m"), QString("Road captain")), (RaceCallHolder{"Mira", "Road captain", true}));
  EXPECT_EQ(handover.holderFor(QString("j"), std::nullopt).line(), "Mira (staff) has the call");
  EXPECT_EQ(all.holderFor(QString("m"), std::nullopt).line(), "Ann (DS) has the call");
  EXPECT_EQ(raceCallSenderLabel(QString("team_car")), "Team car");
  EXPECT_EQ(raceCallSenderLabel(std::nullopt), "Staff");
}

TEST(RaceCallRecords, ContextReadsItsRidersRolesAndHolder) {
  const auto c = RaceCallContext::fromJson(json(R"({
      "race_id":"r","topic":"t","holder":{"label":"DS"},
      "roles":["climber","leader","climber","team_car"],
      "me":{"rk":"m","in_lineup":true},
      "targets":[{"name":"Mira","rk":"m","slot":1},{"name":"Jon","rk":"j","reserve":true,"slot":3,"rank":2},5],
      "road_captain":{"rk":"j","me":false}})"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->kind, "zrl");
  EXPECT_FALSE(c->holder);
  EXPECT_EQ(c->roles, (QList<RaceRole>{RaceRole::leader, RaceRole::climber, RaceRole::climber}));
  ASSERT_EQ(c->targets.size(), 2);
  EXPECT_EQ(c->reserves().first().chipLabel(), "R2 Jon");
  EXPECT_EQ(c->starters().first().chipLabel(), "1 Mira");
  EXPECT_EQ(c->roadCaptain->name, "Road captain");
  EXPECT_FALSE(RaceCallContext::fromJson(json(R"({"race_id":"r"})")));
}

// A starter is addressed by key: a slot names whoever holds it when the
// backend reads it, which after a republished line-up is someone else.
TEST(RaceCallRecords, SelectionsAddressARiderByKeyWhenItHasOne) {
  RaceCallRider starter = RaceCallRider::fromJson(json(R"({"name":"Mira","rk":"m","slot":4})"));
  RaceCallRider keyless = RaceCallRider::fromJson(json(R"({"name":"Jon","slot":2})"));
  const struct {
    RaceCallSelection selection;
    std::optional<QJsonObject> target;
  } cases[] = {
      {{starter, std::nullopt, RaceCallTargetKind::rider}, QJsonObject{{"rk", "m"}}},
      {{keyless, std::nullopt, RaceCallTargetKind::rider}, QJsonObject{{"slot", 2}}},
      {{std::nullopt, std::nullopt, RaceCallTargetKind::rider}, std::nullopt},
      {{std::nullopt, RaceRole::roadCaptain, RaceCallTargetKind::role}, QJsonObject{{"role", "road_captain"}}},
      {{std::nullopt, std::nullopt, RaceCallTargetKind::role}, std::nullopt},
      {{std::nullopt, std::nullopt, RaceCallTargetKind::all}, QJsonObject{{"all", true}}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.selection.json(), c.target);
}

TEST(RaceCallRecords, ResultsNeverFailToRead) {
  const QString fallback = "The call did not go out. Check your connection and try again.";
  const struct {
    QJsonValue json;
    bool ok;
    std::optional<QString> code, reason;
  } cases[] = {
      {QJsonArray{1}, false, QString("error"), fallback},
      {QJsonObject{{"ok", true}}, true, std::nullopt, std::nullopt},
      {QJsonObject{{"ok", false}}, false, std::nullopt, fallback},
      {QJsonObject{{"ok", false}, {"reason", 5}}, false, std::nullopt, fallback},
      {QJsonObject{{"ok", "true"}, {"code", "closed"}, {"reason", "Shut"}}, false, QString("closed"), QString("Shut")},
  };
  for (const auto& c : cases) {
    const RaceCallResult r = RaceCallResult::fromJson(c.json);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.reason, c.reason);
  }
}

}  // namespace
}  // namespace qor
