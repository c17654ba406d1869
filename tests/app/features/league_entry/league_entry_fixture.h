/*
 * Runs league entry widgets in a real window against fakes, so a test can seed data, press buttons
 * and look at what was sent. SetUp installs the test's own context service and ledger as the
 * process-wide instances, and TearDown removes them in the reverse order. A test seeds the backend
 * and the context, mounts a widget with place(), then alternates waitFor() with lookups by object
 * name, because results arrive through the event loop. A lookup gives null or empty text for an
 * absent or hidden widget, so the same helpers prove presence and absence.
 */
#pragma once

#include "app/core/league/league_status_cache.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_user.h"
#include "app/core/team/team_context_service.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/step_row.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// League entry end to end: the team context of the signed-in rider, the
// league status cache reading the teams table and the League-entry
// procedures of the fake backend, an offscreen window and a moment ledger
// whose host is mounted.
class LeagueEntryTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    TeamContextService::setInstanceForTesting(&contexts);
    // The cache is one object for the whole process; without a reset here and in TearDown, a
    // status remembered by one test would reach the next.
    LeagueStatusCache::instance().resetForTesting();
    setMomentUserForTesting(QStringLiteral("u1"));
    MomentLedger::setInstanceForTesting(&ledger);
    ledger.setHostReady(true);
    // A default answer, so a test that is not about the rider's own confirmation need not seed
    // this procedure.
    backend.setRpcResult(QStringLiteral("fn_my_league_join_ask"), QJsonValue::Null);
    window = std::make_unique<QWidget>();
    window->resize(800, 900);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    host = new QWidget(window.get());
    new QVBoxLayout(host);
    layout->addWidget(host);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  void TearDown() override {
    // Deletes the mounted widgets first, while the instances they may use are still installed.
    window.reset();
    ledger.dismissCurrent();
    settle();
    MomentLedger::setInstanceForTesting(nullptr);
    setMomentUserForTesting(std::nullopt);
    LeagueStatusCache::instance().resetForTesting();
    TeamContextService::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }

  // The signed-in rider "u1" of team `team` (none: no team); staff or not.
  void seeContext(std::optional<QString> team, bool staff = true, std::optional<QString> viewAs = std::nullopt) {
    TeamContext c;
    c.riderId = QStringLiteral("u1");
    // Viewing as another team swaps the teams: seeContext("t1", false, "t2") gives teamId t2 and
    // keptOwnTeamId t1, and makes the rider admin and staff although `staff` is false.
    c.teamId = viewAs ? viewAs : team;
    c.keptOwnTeamId = viewAs ? team : std::nullopt;
    c.viewAsTeamId = viewAs;
    c.isLeagueAdmin = viewAs.has_value();
    c.isTeamStaff = staff || viewAs.has_value();
    contexts.contextNotifier().setValue(c);
  }
  void setTeamStatus(const QString& team, const QString& status) {
    // setTable takes the whole table, so the other teams' rows are copied first; leaving out the
    // old row of `team` keeps one row an id.
    QJsonArray rows;
    for (const QJsonValue& row : backend.table(QStringLiteral("teams")))
      if (row.toObject().value(QStringLiteral("id")).toString() != team) rows.append(row);
    rows.append(QJsonObject{{"id", team}, {"name", team}, {"league_status", status}});
    backend.setTable(QStringLiteral("teams"), rows);
  }
  void place(QWidget* widget) {
    host->layout()->addWidget(widget);
    widget->show();
  }

  bool waitFor(const std::function<bool()>& done) {
    // `done` runs again after the pumping to give the result, so it must have no side effects.
    detail::pumpUntil(done, &clock, 5000);
    return done();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }

  template <class W = QWidget>
  W* shown(const QString& name) const {
    if (!window) return nullptr;
    // isVisibleTo also rejects a widget whose parent inside the window is hidden. With several
    // matches the first one found is returned.
    for (W* w : window->findChildren<W*>(name))
      if (w->isVisibleTo(window.get()) && !w->isHidden()) return w;
    return nullptr;
  }
  QPushButton* button(const QString& name) const { return shown<QPushButton>(name); }
  StepRow* step(const QString& name) const { return shown<StepRow>(name); }
  QString textOf(const QString& name) const {
    if (auto* t = shown<QorStateText>(name)) return t->text();
    return {};
  }
  // Every plain text shown under `root`, in widget order.
  static QStringList texts(QWidget* root) {
    QStringList out;
    for (QorStateText* t : root->findChildren<QorStateText*>())
      if (!t->isHidden()) out << t->text();
    return out;
  }
  void click(const QString& name) {
    QPushButton* b = button(name);
    // A failed ASSERT leaves this helper but not the calling test, which runs on with the failure
    // recorded.
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void tap(const QString& name) {
    StepRow* row = step(name);
    ASSERT_NE(row, nullptr) << name.toStdString();
    // Presses 8 pixels from the left edge at mid height. Unlike click(), this does not require the
    // row to be enabled or tappable.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
  }
  int calls(const QString& procedure) const { return rpcRequests(procedure).size(); }
  QJsonObject lastSent(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }

  // Declared before the window, so both are destroyed after it.
  TeamContextService contexts{TeamContextService::Sources{}};
  MomentLedger ledger;
  std::unique_ptr<QWidget> window;
  // Owned by the window, so it dangles once TearDown has reset the window.
  QWidget* host = nullptr;
};

}  // namespace qor::test
