#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/economy/economy_api.h"
#include "tests/app/core/services/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The sponsor page's views in an offscreen window over the demo league (the
// seed tools/run serves), through the app's services and HTTP stack.
class SponsorScreenTest : public FakeBackendServiceTest {
 protected:
  static constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    CurrentUserId::instance().resetForTesting();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    window = std::make_unique<QWidget>();
    window->resize(900, 800);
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
  }
  // The manager is also given a league role: league staff looking at a team.
  void makeManagerLeagueStaff() {
    QJsonArray roles = backend.table(QStringLiteral("rider_roles"));
    roles.append(QJsonObject{{"rider_id", kManager}, {"role", "executive_staff"}, {"scope_type", "league"},
                             {"scope_id", QJsonValue::Null}});
    backend.setTable(QStringLiteral("rider_roles"), roles);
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
  template <class W = QWidget>
  QList<W*> allShown(const QString& name) const {
    QList<W*> out;
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisible()) out << w;
    return out;
  }
  // The text a view shows under a key (a label or a state view's text).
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
  bool enabled(const QString& name) const {
    auto* button = shown<QAbstractButton>(name);
    return button && button->isEnabled();
  }
  QString snackText() const {
    QLabel* snack = nullptr;
    for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("snack-bar")))
      if (l->isVisible()) snack = l;
    return snack ? snack->text() : QString();
  }
  QorModal* topLayer() const { return QorModal::topmost(window.get()); }
  void type(const QString& name, const QString& text) {
    auto* edit = shown<QLineEdit>(name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->setText(text);
  }

  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
