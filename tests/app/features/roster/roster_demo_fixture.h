#pragma once

#include "app/core/league/league_status_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/features/roster/services/roster_management_api.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QKeyEvent>

namespace qor::test {

// The roster's views over the demo league with the roster procedures
// behaving as the hosted backend's, signed in as the demo manager (the
// owner of Harbour Flyers) with the real team context.
class RosterDemoTest : public EconomyViewTest {
 protected:
  static inline const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
  static inline const QString kManager = QStringLiteral("60000000-0000-4000-8000-000000000001");
  static inline const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  static inline const QString kBen = QStringLiteral("50000000-0000-4000-8000-000000000001");

  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeSeedFile(fakeDemoLeagueSeedPath(), backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    backend.rpc().remove(QStringLiteral("dissolve_club"));  // the seed's fixed answer dissolves nothing
    installFakeProcedures(backend);
    LeagueStatusCache::instance().resetForTesting();
    TeamContextService::setInstanceForTesting(&realContexts);
  }
  void TearDown() override {
    // The views go first: a status read they wait for must not be forgotten under them.
    if (QorModal* layer = dialog()) layer->close();
    settle();
    window.reset();
    for (int i = 0; i < 20; ++i) pumpEvents();
    clock.advance(std::chrono::seconds(5));
    pumpEvents();
    EconomyViewTest::TearDown();
    LeagueStatusCache::instance().resetForTesting();
  }

  void signInAs(const char* email) {
    await(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email),
                                                              QStringLiteral("demo-league")));
    await(realContexts.load());
  }
  void signInAsManager() { signInAs("manager@demo.qorvane.test"); }

  bool activeOnTeam(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
      const QJsonObject r = v.toObject();
      if (r.value("team_id").toString() == kTeam && r.value("rider_id").toString() == rider)
        return r.value("status").toString() == u"active";
    }
    return false;
  }
  // A fresh window for the next view of the same test.
  void newWindow(int width = 900) {
    window = std::make_unique<QWidget>();
    window->resize(width, 1000);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
    pumpEvents();
  }
  void pressEscape() {
    QWidget* target = dialog() ? static_cast<QWidget*>(dialog()) : window.get();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    settle();
  }

  TeamContextService realContexts;
  SupabaseRosterManagementApi api;
};

}  // namespace qor::test
