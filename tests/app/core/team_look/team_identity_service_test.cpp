/*
 * Runs the Supabase team identity service against a fake backend, to check how it reads the
 * answers of two remote functions and which storage files it deletes after a save. A test plants
 * an answer, awaits a service call, then checks the result and, for saves, the DELETE requests the
 * backend recorded.
 */
#include "app/core/team_look/team_identity_service.h"

#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qor {
namespace {

class TeamIdentityServiceTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    test::FakeBackendServiceTest::SetUp();
    backend.storage().addBucket(QStringLiteral("team-assets"));
    signIn();
  }
  // Paths come out in the order sent, whether the service deletes them in one request or in
  // several.
  QStringList removedPaths() const {
    QStringList out;
    for (const auto& r : backend.requestsTo(QStringLiteral("/storage/v1/object/team-assets")))
      if (r.method == "DELETE")
        for (const QJsonValue& p : QJsonDocument::fromJson(r.body).object().value(u"prefixes").toArray())
          out.append(p.toString());
    return out;
  }
  SupabaseTeamIdentityService service;
};

TEST_F(TeamIdentityServiceTest, AnAnswerThatIsNoObjectIsASavedLook) {
  // A bare true names no previous files, so the save yields an empty object and deletes nothing.
  backend.setRpcResult(QStringLiteral("fn_set_team_identity"), QJsonValue(true));
  EXPECT_EQ(await(service.set(QStringLiteral("t1"), QJsonObject{{"logo_url", QJsonValue::Null}})), QJsonObject());
  EXPECT_TRUE(removedPaths().isEmpty());
}

TEST_F(TeamIdentityServiceTest, OnlyTheTeamsOwnReplacedFilesAreRemoved) {
  // Two paths lie under t1/. The others must survive: t2/ is another team's folder, t1/../t2 has
  // the right prefix but climbs out of it, and avatars/ belongs to no team.
  backend.setRpcResult(QStringLiteral("fn_set_team_identity"),
                       QJsonObject{{"previous_logo_path", "t1/logo/1767225600000.png"},
                                   {"previous_kit_front", "t2/kit_front/1767225600000.png"},
                                   {"previous_kit_back", "t1/../t2/kit_back/1.png"},
                                   {"previous_sponsor_logos", QJsonArray{"t1/sponsor/1767225600001.png", "avatars/x.png"}}});
  const QJsonObject answer = await(service.set(QStringLiteral("t1"), QJsonObject{}));
  EXPECT_TRUE(answer.contains(u"previous_logo_path"));
  EXPECT_EQ(removedPaths(), (QStringList{"t1/logo/1767225600000.png", "t1/sponsor/1767225600001.png"}));
}

TEST_F(TeamIdentityServiceTest, EditorsAreTheExactTrue) {
  // The string "true" must not pass; only the JSON boolean grants editing.
  backend.setRpcResult(QStringLiteral("fn_is_team_identity_editor"), QJsonValue(QStringLiteral("true")));
  EXPECT_FALSE(await(service.canEdit(QStringLiteral("t1"))));
  backend.setRpcResult(QStringLiteral("fn_is_team_identity_editor"), QJsonValue(true));
  EXPECT_TRUE(await(service.canEdit(QStringLiteral("t1"))));
}

}  // namespace
}  // namespace qor
