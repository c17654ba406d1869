// "Send sign-on request" on a rider's sheet: shown only for a team outside
// the League, which then drops "Make offer"; a send turns it into its pill.
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/league/league_status_cache.h"
#include "app/features/invites/views/sign_on_request_action.h"
#include "tests/app/features/view_window_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");  // Mara's team
const QString kInes = QStringLiteral("60000000-0000-4000-8000-000000000003");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");  // on Mara's team

class SignOnRequestActionTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    LeagueStatusCache::instance().invalidate();
    signInAs("manager@demo.qorvane.test");
    openWindow(QSize(900, 760));
  }
  void TearDown() override {
    closeWindow();
    LeagueStatusCache::instance().invalidate();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  void setHarbourStatus(const char* status) {
    QJsonArray teams = backend.table(QStringLiteral("teams"));
    for (auto it = teams.begin(); it != teams.end(); ++it) {
      QJsonObject t = it->toObject();
      if (t.value("id") == kHarbour) t.insert("league_status", QString::fromLatin1(status));
      *it = t;
    }
    backend.setTable(QStringLiteral("teams"), teams);
  }
  SignOnRequestAction* place(const QString& rider, std::optional<QString> riderTeam) {
    run(TeamContextService::instance().load());
    auto* action = new SignOnRequestAction(
        SignOnActionInputs{rider, QStringLiteral("Ines Aalto"), std::nullopt, riderTeam, std::nullopt,
                           [this] { ++outside; }},
        std::make_shared<SupabaseInviteService>());
    ViewWindowTest::place(action);
    settle();
    return action;
  }
  int outside = 0;
};

TEST_F(SignOnRequestActionTest, OnlyATeamOutsideTheLeagueIsOfferedTheRequest) {
  struct Case {
    const char* status;
    QString rider;
    std::optional<QString> riderTeam;
    bool offered;
    int outsideCalls;
  };
  const Case cases[] = {
      {"league", kInes, std::nullopt, false, 0},
      {"leaving", kInes, std::nullopt, false, 0},
      {"community", kInes, std::nullopt, true, 1},
      {"community", kTomas, kHarbour, false, 1},  // already on the team: no request, but no offer either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.rider.toStdString());
    LeagueStatusCache::instance().invalidate();
    setHarbourStatus(c.status);
    outside = 0;
    SignOnRequestAction* action = place(c.rider, c.riderTeam);
    for (int i = 0; i < 5; ++i) {
      clock.advance(std::chrono::milliseconds(100));
      settle();
    }
    EXPECT_EQ(shown(QStringLiteral("rider-sheet-sign-on")) != nullptr, c.offered);
    EXPECT_EQ(outside, c.outsideCalls);
    delete action;
    settle();
  }
}

TEST_F(SignOnRequestActionTest, ASentRequestTurnsTheButtonIntoItsPill) {
  setHarbourStatus("community");
  place(kInes, std::nullopt);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-sheet-sign-on")) != nullptr; }));
  click(QStringLiteral("rider-sheet-sign-on"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("sign-on-sheet")) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("sign-on-sheet-rider-team")), "No team right now");
  click(QStringLiteral("sign-on-sheet-send"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("rider-sheet-sign-on-sent")) != nullptr; }));
  EXPECT_EQ(shown(QStringLiteral("rider-sheet-sign-on-sent"))->accessibleName(), "Sign-on request sent to Ines Aalto");
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_team_invite_rider")).last().json().toObject().value("p_team"),
            QJsonValue(kHarbour));
}

}  // namespace
}  // namespace qor::test
