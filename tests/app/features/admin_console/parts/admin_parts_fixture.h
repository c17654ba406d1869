#pragma once

// The console's parts mounted as the console frame builds them (through
// their install points), against the demo league, with a signed-in staff
// member whose league role a test picks.
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/parts/people_system_parts.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/async.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_league_roles.h"

#include <QJsonArray>
#include <QPlainTextEdit>

using namespace std::chrono_literals;

namespace qor::test {

inline const QString kLena = QStringLiteral("60000000-0000-4000-8000-000000000005");
inline const QString kPetra = QStringLiteral("60000000-0000-4000-8000-000000000004");
inline const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");

class AdminPartsTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    TeamContextService::setInstanceForTesting(nullptr);
    loadDemoLeague();
    clearAdminConsoleParts();
    installAdminPeopleSystemParts();
    openWindow({1000, 900});
  }
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    if (topLayer()) {
      topLayer()->close();
      settle();
    }
    delete part;
    part = nullptr;
    closeWindow();
    clock.advance(2s);
    settle();
    clearAdminConsoleParts();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Signs in as the league admin Petra Holm.
  void signInAdmin() { signIn("admin@demo.qorvane.test"); }
  // Signs in Lena Brandt holding only the league role `role`.
  void signInLenaAs(const char* role) {
    setFakeOnlyLeagueRole(backend, kLena, QString::fromLatin1(role));
    signIn("press@demo.qorvane.test");
  }
  void signIn(const char* email) {
    TeamContextService::instance().clear();
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  bool leagueAdmin() const {
    const std::optional<TeamContext>& c = TeamContextService::instance().contextNotifier().value();
    return c && c->isLeagueAdmin;
  }
  // Builds a part as the console does and waits for its reads.
  QWidget* mount(const char* section, const char* partKey) {
    delete part;
    const AdminPartBuilder* builder = adminConsolePart(QString::fromLatin1(section), QString::fromLatin1(partKey));
    EXPECT_NE(builder, nullptr);
    if (!builder) return nullptr;
    AdminPartContext context;
    context.refresh = &refresh;
    context.leagueAdmin = leagueAdmin();
    part = place((*builder)(context));
    quiet();
    return part;
  }
  void quiet() {
    settle();
    clock.advance(400ms);
    settle();
    waitFor([this] { return backend.stalledCount() > 0 || !anyLoading(); });
    settle();
  }
  bool anyLoading() const {
    for (const char* key : {"admin-loader-skeleton", "admin-audit-loading", "admin-riders-loading"})
      if (shown(QString::fromLatin1(key))) return true;
    return false;
  }
  // Types a reason into the open reason dialog and confirms it.
  void giveReason(const QString& reason, const char* confirm = "admin-reason-confirm") {
    clock.advance(400ms);
    settle();
    QorModal* layer = topLayer();
    ASSERT_NE(layer, nullptr);
    auto* field = layer->findChild<QPlainTextEdit*>();
    ASSERT_NE(field, nullptr);
    field->setPlainText(reason);
    settle();
    click(QString::fromLatin1(confirm));
    clock.advance(400ms);
    settle();
  }
  void press(const QString& key) {
    auto* target = shown<TapTarget>(key);
    ASSERT_NE(target, nullptr) << key.toStdString();
    target->press();
    settle();
  }
  qsizetype calls(const char* rpc) const { return rpcRequests(QString::fromLatin1(rpc)).size(); }
  QJsonObject lastArgs(const char* rpc) const {
    const QList<FakeRequest> r = rpcRequests(QString::fromLatin1(rpc));
    return r.isEmpty() ? QJsonObject() : json(r.last().body.constData()).toObject();
  }
  // The error code the backend answers to a call.
  QString refusal(QCoro::Task<> task) {
    Settled<void> s = run(qor::settle(std::move(task)), &clock);
    return withException<Error>(s.failure, [](const Error& e) { return e.code(); }, QString());
  }

  // Views take their colours when built: under each palette, a reload of everything shown.
  void renderAll(const QString& name) {
    renderAcross(name, 900, [&](int) {
      refresh.setValue(refresh.value() + 1);
      quiet();
    });
  }

  ValueNotifier<int> refresh{0};
  QWidget* part = nullptr;
};

}  // namespace qor::test
