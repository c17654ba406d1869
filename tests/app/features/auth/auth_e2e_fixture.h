#pragma once

#include "app/core/feature/feature_registry.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/routing/app_router.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/account/milestone_service.h"
#include "app/core/account/onboarding_status_service.h"
#include "app/core/account/account_install.h"
#include "app/core/zwift/zwift_install.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/a11y/live_region.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor {
void installAuthFeature(FeatureRegistry& registry);
}

namespace qor::test {

// The sign-in pages end to end: the app's router with its real redirect rule
// (signed in by the auth client, onboarding status from the riders table),
// the auth-state listener, the deep-link service, and the fake backend
// behind the app's HTTP stack, in an offscreen window.
class AuthE2eTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installZwift(FeatureRegistry::instance());
    installAuthFeature(FeatureRegistry::instance());
    OnboardingStatusService::instance().clear();
    DeepLinkService::instance().resetForTesting();
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { announced << text; });
    listener = std::make_unique<AuthRevisionListener>();
    AppRouterOptions options;
    options.noTransition = true;
    options.initialLocation = initialLocation();
    setAppRouterForTesting(makeAppRouter(std::move(options)));
    window = std::make_unique<QWidget>();
    window->resize(1024, 760);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new routing::RouterView(&appRouter(), window.get()));
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    settle();
  }
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    listener.reset();
    DeepLinkService::instance().resetForTesting();
    setAnnouncementRecorderForTesting({});
    OnboardingStatusService::instance().clear();
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  virtual QString initialLocation() const { return QStringLiteral("/login"); }

  // A rider whose onboarding is done (or not).
  QString addRider(const QString& email, const QString& password, bool onboarded = true) {
    const QString id = backend.addUser(email, password);
    addRiderRow(id, onboarded);
    return id;
  }
  void addRiderRow(const QString& id, bool onboarded) {
    QJsonArray rows = backend.table(QStringLiteral("riders"));
    rows.append(QJsonObject{{"id", id}, {"onboarding_completed", onboarded}});
    backend.setTable(QStringLiteral("riders"), rows);
  }

  // Pumps events and moves virtual time until `done` holds; false after 5 s of real time.
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 5000);
    keepActive();
    return done();
  }
  // Lets queued work (first frames, replies) run.
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
    keepActive();
  }
  // The offscreen platform drops the active window when a page that had the
  // focus is taken away; a desktop keeps the app's window active.
  void keepActive() {
    if (QApplication::activeWindow()) return;
    QApplication::setActiveWindow(window.get());
    pumpEvents();
  }

  QString location() const { return appRouter().currentLocation(); }
  // The path shown, without its query.
  QString path() const { return location().section(QLatin1Char('?'), 0, 0); }
  ::testing::AssertionResult waitForLocation(const QString& to) {
    if (waitFor([&] { return path() == to; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still at " << location().toStdString();
  }
  QString focusName() const {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
  }
  // The fields and buttons Tab visits from the focus on, `count` presses.
  QStringList tabOrder(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      names << focusName();
    }
    return names;
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  QLineEdit* field(const QString& name) const { return shown<QLineEdit>(name + QStringLiteral("-input")); }
  void type(const QString& name, const QString& text) {
    QLineEdit* edit = field(name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }
  void press(const QString& name, int key = Qt::Key_Return) {
    QLineEdit* edit = field(name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    QTest::keyClick(edit, Qt::Key(key));
  }
  void click(const QString& name) {
    auto* button = shown<QPushButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  QString errorText(const QString& name) const {
    auto* label = shown<QLabel>(name + QStringLiteral("-text"));
    return label ? label->text() : QString();
  }
  QJsonObject lastBody(const QString& authPath) const {
    const auto requests = backend.requestsTo(QStringLiteral("/auth/v1/") + authPath);
    return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
  }

  std::unique_ptr<AuthRevisionListener> listener;
  std::unique_ptr<QWidget> window;
  QStringList announced;
};

}  // namespace qor::test
