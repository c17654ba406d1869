/*
 * Runs views in a real widget window while the app's singletons talk to a seeded fake backend.
 * SetUp clears the singletons, seeds the league and then builds the window; TearDown goes the
 * other way, views first, so that no view outlives the data it shows. Tests put a widget in with
 * place, let events run with waitFor or settle, and then find widgets by object name, counting
 * only visible ones.
 */
#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "tests/app/core/services/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_availability.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// Views of the availability, planner and race objective areas in an
// offscreen window over the demo league with the fake's procedures, through
// the app's services and HTTP stack.
class AvailabilityViewTest : public FakeBackendServiceTest {
 protected:
  static constexpr const char* kTeam = "30000000-0000-4000-8000-000000000001";
  static constexpr const char* kOtherTeam = "30000000-0000-4000-8000-000000000002";
  static constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";
  static constexpr const char* kRider = "60000000-0000-4000-8000-000000000002";
  static constexpr const char* kStage4 = "40000000-0000-4000-8000-000000000004";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    // A fatal failure here skips the test body but not TearDown, which is why TearDown has to cope
    // with a window that is still null.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    installFakeAvailability(backend);
    window = std::make_unique<QWidget>();
    window->resize(900, 900);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  void TearDown() override {
    // An open layer is closed and given events to finish while its window still exists.
    if (QorModal* layer = window ? QorModal::topmost(window.get()) : nullptr) {
      layer->close();
      settle();
    }
    window.reset();
    pumpEvents();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  void signInManager() { signInAs("manager@demo.qorvane.test"); }
  void signInRider() { signInAs("rider@demo.qorvane.test"); }

  template <class W>
  W* place(W* widget) {
    // Adding it to the layout makes the window its parent, and so its owner.
    layout->addWidget(widget);
    pumpEvents();
    return widget;
  }
  // done is evaluated once more after the pumping, so it must be free of side effects; a timeout
  // comes back as false, for the caller to assert.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  void settle() {
    // Handling one event can post another, so a single pass might stop halfway.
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
  // A missing or hidden widget gives an empty string, the same as an empty text, so an isEmpty
  // check can't tell them apart.
  QString textOf(const QString& name) const {
    if (auto* label = shown<QLabel>(name)) return label->text();
    if (auto* line = shown<QorTextLine>(name)) return line->text();
    auto* state = shown<QorStateText>(name);
    return state ? state->text() : QString();
  }
  QStringList textsOf(const QString& name) const {
    QStringList out;
    for (QLabel* l : allShown<QLabel>(name)) out << l->text();
    for (QorTextLine* l : allShown<QorTextLine>(name)) out << l->text();
    return out;
  }
  void click(const QString& name) {
    auto* button = shown<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    // Qt ignores click() on a disabled button; without this check the test would fail later and
    // less clearly.
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  bool enabled(const QString& name) const {
    auto* button = shown<QAbstractButton>(name);
    return button && button->isEnabled();
  }
  void type(const QString& name, const QString& text) {
    if (auto* edit = shown<QLineEdit>(name)) {
      edit->setText(text);
      return;
    }
    auto* plain = shown<QPlainTextEdit>(name);
    ASSERT_NE(plain, nullptr) << name.toStdString();
    plain->setPlainText(text);
  }
  QorModal* topLayer() const { return QorModal::topmost(window.get()); }
  // Presses Escape on the topmost layer, as a user dismissing it would.
  void pressEscape() {
    if (QorModal* layer = topLayer()) layer->dismiss(QorModal::DismissBy::escape);
    settle();
  }
  QList<QJsonObject> rpcCalls(const char* name) const {
    QList<QJsonObject> out;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QLatin1String(name)))
      out << r.json().toObject();
    return out;
  }

  std::unique_ptr<QWidget> window;
  // Belongs to the window and is valid only as long as it.
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
