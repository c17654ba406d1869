/*
 * Drives SupabaseRacePlanApi against the fake backend, from the parameters each call sends to the
 * rules that installFakeRacePlan() adds. The first two tests set canned answers or errors per
 * procedure; the last two let the fake keep plans in its tables and judge each save. The thread
 * through them is the base: a save hands back the updatedAtText of the view it started from and is
 * refused once the stored version has moved on. Who is signed in decides what a call may do, so
 * the order of sign-ins matters.
 */
#include "app/features/race_plan/services/race_plan_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/stale_save_error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_race_plan.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class RacePlanServiceTest : public FakeBackendServiceTest {
 protected:
  // Registers the account on first use and then signs it in, so a test can switch back to someone
  // it used earlier and get the same id.
  QString signInAs(const QString& email) {
    if (!ids_.contains(email)) ids_.insert(email, backend.addUser(email, QStringLiteral("secret-pw")));
    run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("secret-pw")));
    return ids_.value(email);
  }
  // Registers without signing in, for ids that have to be in the tables before that person acts. A
  // later signInAs() finds the address in ids_ and does not register it again.
  QString addUser(const QString& email) {
    ids_.insert(email, backend.addUser(email, QStringLiteral("secret-pw")));
    return ids_.value(email);
  }
  QHash<QString, QString> ids_;
  // Reads the body of the latest call to the procedure. When there was none it returns an empty
  // object, so a check on a value fails cleanly and does not crash.
  QJsonObject sent(const char* procedure) {
    const QList<FakeRequest> requests = rpcRequests(QString::fromLatin1(procedure));
    return requests.isEmpty() ? QJsonObject() : fakeParseJson(requests.last().body).toObject();
  }
  SupabaseRacePlanApi api;
};

TEST_F(RacePlanServiceTest, SendsTheNamedParameters) {
  signIn();
  backend.setRpcResult("fn_stage_briefing_facts", json(R"({"stage": {"stage_id": "s1"}})"));
  backend.setRpcResult("fn_team_race_desk", json(R"({"team_id": "t1"})"));
  backend.setRpcResult("fn_team_save_plan", json("null"));
  backend.setRpcResult("fn_team_stage_plan", json("null"));
  EXPECT_TRUE(await(api.facts("s1", std::nullopt)));
  // Without a team the parameter is left out altogether, not sent as null.
  EXPECT_EQ(sent("fn_stage_briefing_facts").keys(), QStringList{"p_stage"});
  await(api.facts("s1", QStringLiteral("t1")));
  EXPECT_EQ(sent("fn_stage_briefing_facts").value("p_team").toString(), "t1");
  EXPECT_TRUE(await(api.raceDesk("t1")));
  // The caller names no number of stages, so this is the default the service fills in.
  EXPECT_EQ(sent("fn_team_race_desk").value("p_stages"), QJsonValue(3));
  EXPECT_FALSE(await(api.save("s1", "t1", RacePlan(), std::nullopt)));  // an answer of null: none
  const QJsonObject plan = sent("fn_team_save_plan").value("p_plan").toObject();
  EXPECT_TRUE(plan.contains("base_updated_at") && plan.value("base_updated_at").isNull());
  EXPECT_FALSE(await(api.plan("s1", "t1")));
}

TEST_F(RacePlanServiceTest, OnlyTheStaleCodeIsAStaleSave) {
  signIn();
  // Both refusals in this test arrive with status 400; only the code in the body tells a stale
  // save from a missing right.
  backend.rpcError("fn_team_save_plan", 400, "40001", "stale");
  try {
    await(api.save("s1", "t1", RacePlan(), std::nullopt));
    // Reached only when the save returns normally, which would hide the refusal from the user.
    FAIL() << "the refusal reaches the caller";
  } catch (const std::exception& e) {
    EXPECT_TRUE(isStaleTacticsError(e));
  }
  backend.rpcError("fn_team_save_plan", 400, "42501", "no");
  try {
    await(api.save("s1", "t1", RacePlan(), std::nullopt));
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_FALSE(isStaleTacticsError(e));
  }
}

TEST_F(RacePlanServiceTest, SavesTwiceInARowRefusesAStaleBaseAndPublishes) {
  installFakeRacePlan(backend);
  const QString mara = signInAs("mara@example.com");
  const QString ines = addUser("ines@example.com");
  const QString tomas = addUser("tomas@example.com");
  backend.setTable("teams", QJsonArray{QJsonObject{{"id", "t1"}, {"name", "Harbour Flyers"}}});
  backend.setTable("riders", QJsonArray{QJsonObject{{"id", mara}, {"display_name", "Mara"}},
                                        QJsonObject{{"id", ines}, {"display_name", "Ines"}}});
  // The roles drive the rest of the test: the manager and the ds write the plan, the rider only
  // reads what is published.
  backend.setTable("team_riders",
                   QJsonArray{QJsonObject{{"team_id", "t1"}, {"rider_id", mara}, {"role", "manager"}},
                              QJsonObject{{"team_id", "t1"}, {"rider_id", ines}, {"role", "ds"}},
                              QJsonObject{{"team_id", "t1"}, {"rider_id", tomas}, {"role", "rider"}}});

  std::optional<StagePlanView> view = await(api.plan("s1", "t1"));
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->canEdit);
  EXPECT_EQ(view->status, PlanStatus::none);
  RacePlan plan;
  plan.strategy = QStringLiteral("Control the race");
  // The base comes from the view just read, and the answer replaces that view, so the next save
  // starts from the version this one stored.
  view = await(api.save("s1", "t1", plan, view->updatedAtText));
  ASSERT_TRUE(view && view->updatedAtText);
  EXPECT_EQ(view->updatedAtText->section('.', 1).left(6).size(), 6);  // the backend's microseconds
  plan.dials[PlanDial::aggression] = 4;
  view = await(api.save("s1", "t1", plan, view->updatedAtText));  // the second save of one user passes
  ASSERT_TRUE(view);
  EXPECT_EQ(view->draft->dials.at(PlanDial::aggression), 4);
  // Kept aside before Ines saves: from then on this is the base of an older version.
  const std::optional<QString> maraBase = view->updatedAtText;

  signInAs("ines@example.com");
  const std::optional<StagePlanView> hers = await(api.plan("s1", "t1"));
  // Ines starts from a fresh read, so her save passes and moves the stored version past Mara's
  // base.
  ASSERT_TRUE(await(api.save("s1", "t1", plan.copyWith({.notes = QStringLiteral("Mine")}), hers->updatedAtText)));

  signInAs("mara@example.com");
  // The inner try checks that the refusal is the stale one and throws it on, because EXPECT_THROW
  // alone would accept an exception of another kind.
  EXPECT_THROW(
      {
        try {
          await(api.save("s1", "t1", plan, maraBase));
        } catch (const std::exception& e) {
          EXPECT_TRUE(isStaleTacticsError(e));
          throw;
        }
      },
      std::exception);
  EXPECT_THROW(await(api.save("s1", "t1", plan, std::nullopt)), std::exception);  // no base over a stored draft

  const std::optional<StagePlanView> published = await(api.publish("s1", "t1"));
  ASSERT_TRUE(published);
  EXPECT_EQ(published->status, PlanStatus::published);
  // Publishing takes the stored draft, which is the one Ines saved; Mara's two refused saves left
  // nothing behind.
  EXPECT_EQ(published->published->notes, "Mine");
  // The team has three members, and Mara, who publishes, is one of them.
  EXPECT_EQ(published->notified, 2);
  EXPECT_FALSE(published->dirty);

  signInAs("tomas@example.com");
  const std::optional<StagePlanView> rider = await(api.plan("s1", "t1"));
  ASSERT_TRUE(rider);
  EXPECT_FALSE(rider->canEdit);
  EXPECT_FALSE(rider->draft);  // the draft stays with the staff
  EXPECT_TRUE(rider->published);
  EXPECT_THROW(await(api.save("s1", "t1", plan, std::nullopt)), std::exception);
}

TEST_F(RacePlanServiceTest, TheBackendRefusesPlansOverItsLimits) {
  installFakeRacePlan(backend);
  const QString mara = signInAs("mara@example.com");
  backend.setTable("team_riders", QJsonArray{QJsonObject{{"team_id", "t1"}, {"rider_id", mara}, {"role", "manager"}}});
  RacePlan phases;
  // Each of the three plans breaks one limit and is otherwise empty, so every refusal has a single
  // cause: 13 phases, 25 moments or a strategy of 400 characters.
  for (int i = 0; i < 13; ++i) phases.phases.append(PlanPhase());
  RacePlan moments;
  for (int i = 0; i < 25; ++i) moments.keyMoments.append(KeyMoment());
  RacePlan wordy;
  wordy.strategy = QString(400, QLatin1Char('x'));
  for (const RacePlan& plan : {phases, moments, wordy})
    EXPECT_THROW(await(api.save("s1", "t1", plan, std::nullopt)), std::exception);
  // A refused save must not leave a row behind, or the next one would meet a draft that nobody
  // stored.
  EXPECT_TRUE(backend.table("team_stage_plans").isEmpty());
  EXPECT_THROW(await(api.plan("s1", "other-team")), std::exception);  // not the caller's team: 42501
}

}  // namespace
}  // namespace qor::test
