#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/economy/economy_api.h"
#include "tests/app/core/services/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"
#include "tests/support/fake_backend/fake_team_tools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The team tools' pages in an offscreen window over the demo league (the
// seed tools/run serves) with the team tools' procedures and policies,
// through the app's services and HTTP stack.
class TeamToolsTest : public FakeBackendServiceTest {
 protected:
  static constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";  // owns Harbour Flyers
  static constexpr const char* kCaptain = "60000000-0000-4000-8000-000000000002";  // Tomas Reyes
  static constexpr const char* kHarbour = "30000000-0000-4000-8000-000000000001";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    CurrentUserId::instance().resetForTesting();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    installFakeTeamTools(backend);
    window = std::make_unique<QWidget>();
    window->resize(1024, 800);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  void TearDown() override {
    window.reset();
    pumpEvents();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    CurrentUserId::instance().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }

  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
    run(TeamContextService::instance().load());
  }

  template <class W>
  W* place(W* widget) {
    layout->addWidget(widget);
    pumpEvents();
    return widget;
  }
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QString textOf(const QString& name) const {
    if (auto* label = shown<QLabel>(name)) return label->text();
    auto* state = shown<QorStateText>(name);
    return state ? state->text() : QString();
  }
  void click(const QString& name) {
    auto* button = shown<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  QString snackText() const {
    for (const char* key : {"snack-bar-text", "moment-line-text", "snack-bar"}) {
      QString found;
      for (QLabel* l : window->findChildren<QLabel*>(QString::fromLatin1(key)))
        if (l->isVisible()) found = l->text();
      if (!found.isEmpty()) return found;
    }
    return QString();
  }
  // Every visible label's text, for a look over what a page says.
  QStringList shownTexts() const {
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>())
      if (l->isVisible()) out << l->text();
    for (QorStateText* t : window->findChildren<QorStateText*>())
      if (t->isVisible()) out << t->text();
    return out;
  }
  QorModal* topLayer() const { return QorModal::topmost(window.get()); }
  QJsonArray rowsOf(const char* table) const { return backend.table(QString::fromLatin1(table)); }
  QList<QString> rpcCalls() const {
    QList<QString> out;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rpc/")))
      out << r.path.mid(QStringLiteral("/rest/v1/rpc/").size());
    return out;
  }

  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
