#pragma once

#include "app/core/feature/feature_registry.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "app/core/zwift/zwift_install.h"
#include "app/features/joining/screens/join_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/a11y/live_region.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor {
void installJoiningFeature(FeatureRegistry& registry);
}

namespace qor::test {

inline const QString kAlphaId = QStringLiteral("team-alpha");
inline const QString kZetaId = QStringLiteral("team-zeta");

// The join screen end to end: a signed-in rider without a team, the app's
// router showing "/join", the joining feature's own registration, and the
// fake backend behind the app's HTTP stack, in an offscreen window.
class JoinE2eTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installZwift(FeatureRegistry::instance());
    installJoiningFeature(FeatureRegistry::instance());
    MomentLedger::setInstanceForTesting(&ledger);
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { announced << text; });
    seedLeague();
    riderId = signInRider();
  }
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    setAnnouncementRecorderForTesting({});
    MomentLedger::setInstanceForTesting(nullptr);
    ZwiftIdApi::instance().resetForTesting();
    // The joining feature's install sets the app-wide Zwift ID dialog.
    zwiftIdDialog() = {};
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  // Signs in the rider the test is about; gives the rider's id.
  virtual QString signInRider() { return signIn(); }

  // Two recruiting teams, one that is not and one dissolved; the relations the screen embeds.
  virtual void seedLeague() {
    backend.setTable(QStringLiteral("divisions"), QJsonArray{QJsonObject{{"id", "div-pro"}, {"name", "Pro Division"}}});
    backend.setTable(QStringLiteral("teams"), QJsonArray{QJsonObject{{"id", kAlphaId},
                                                                     {"name", "Alpha"},
                                                                     {"is_recruiting", true},
                                                                     {"dissolved_at", QJsonValue::Null},
                                                                     {"division_id", "div-pro"}},
                                                         QJsonObject{{"id", kZetaId},
                                                                     {"name", "Zeta"},
                                                                     {"is_recruiting", true},
                                                                     {"dissolved_at", QJsonValue::Null},
                                                                     {"division_id", QJsonValue::Null}},
                                                         QJsonObject{{"id", "team-closed"},
                                                                     {"name", "Closed"},
                                                                     {"is_recruiting", false},
                                                                     {"dissolved_at", QJsonValue::Null}},
                                                         QJsonObject{{"id", "team-gone"},
                                                                     {"name", "Gone"},
                                                                     {"is_recruiting", true},
                                                                     {"dissolved_at", "2026-01-01T00:00:00Z"}}});
    backend.setTable(QStringLiteral("team_applications"), QJsonArray{});
    // The table's schema: the join screen reads the newest pending application first.
    backend.rest().declareColumns(QStringLiteral("team_applications"),
                                  {QStringLiteral("id"), QStringLiteral("team_id"), QStringLiteral("rider_id"),
                                   QStringLiteral("status"), QStringLiteral("answers"), QStringLiteral("created_at"),
                                   QStringLiteral("reviewed_at")});
    backend.setTable(QStringLiteral("transfer_offers"), QJsonArray{});
    backend.rest().setInsertDefaults(QStringLiteral("team_applications"), [this](QJsonObject& row) {
      if (!row.contains(QStringLiteral("id")))
        row.insert(QStringLiteral("id"), QStringLiteral("app-%1").arg(++inserted));
    });
    backend.rest().joinEmbed(QStringLiteral("teams"), QStringLiteral("divisions"), QStringLiteral("division_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("team_applications"), QStringLiteral("teams"), QStringLiteral("team_id"),
                             QStringLiteral("id"), false);
    backend.rest().joinEmbed(QStringLiteral("transfer_offers"), QStringLiteral("teams"), QStringLiteral("from_club_id"),
                             QStringLiteral("id"), false);
  }

  // Opens the app at `location` (the rider is signed in and onboarded).
  void openApp(const QString& location = QStringLiteral("/join"), QSize size = QSize(1024, 760)) {
    useSignedInAppRouter(location);
    window = showAppRouterWindow(size);
    settle();
  }

  // The team decides the rider's application (as the team's manager would, elsewhere).
  void decide(const QString& applicationId, const QString& status, const QDateTime& reviewedAt) {
    QJsonArray rows = backend.table(QStringLiteral("team_applications"));
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      QJsonObject row = it->toObject();
      if (row.value("id").toString() != applicationId) continue;
      row.insert("status", status);
      row.insert("reviewed_at", reviewedAt.toUTC().toString(Qt::ISODate));
      *it = row;
    }
    backend.setTable(QStringLiteral("team_applications"), rows);
  }
  void addApplication(const QString& id, const QString& teamId, const QString& status,
                      const QJsonValue& reviewedAt = QJsonValue::Null) {
    QJsonArray rows = backend.table(QStringLiteral("team_applications"));
    rows.append(QJsonObject{
        {"id", id}, {"team_id", teamId}, {"rider_id", riderId}, {"status", status}, {"reviewed_at", reviewedAt}});
    backend.setTable(QStringLiteral("team_applications"), rows);
  }

  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 5000);
    return done();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }

  JoinScreen* screen() const {
    if (!window) return nullptr;
    for (JoinScreen* s : window->findChildren<JoinScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  bool loaded() const {
    JoinScreen* s = screen();
    return s && s->state() == QorScreen::State::content && !s->isLoading();
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  void click(const QString& name) {
    auto* button = shown<QPushButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  QString labelText(const QString& name) const {
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QString();
  }
  // The text of the snack bar on screen (plain or with an action).
  QString snackText() const {
    if (auto* plain = shown<QLabel>(QStringLiteral("snack-bar"))) return plain->text();
    if (auto* bar = shown<QWidget>(QStringLiteral("snack-bar")))
      if (auto* label = bar->findChild<QLabel*>(QStringLiteral("snack-bar-text"))) return label->text();
    return {};
  }
  // The names of the team cards in the order they are laid out.
  QStringList teamOrder() const {
    QList<QWidget*> cards;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->objectName().startsWith(QStringLiteral("join-team-")) && w->isVisible() &&
          w->objectName() != QStringLiteral("join-team-name") &&
          w->objectName() != QStringLiteral("join-team-division"))
        cards << w;
    std::sort(cards.begin(), cards.end(),
              [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    QStringList names;
    for (QWidget* c : cards) names << c->objectName();
    return names;
  }
  QJsonObject applicationRow(const QString& id) const {
    for (const QJsonValue& row : backend.table(QStringLiteral("team_applications")))
      if (row.toObject().value("id").toString() == id) return row.toObject();
    return {};
  }

  MomentLedger ledger;
  std::unique_ptr<QWidget> window;
  QStringList announced;
  QString riderId;
  int inserted = 0;
};

}  // namespace qor::test
