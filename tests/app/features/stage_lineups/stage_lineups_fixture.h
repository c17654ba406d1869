#pragma once

#include "app/features/stage_lineups/stage_lineups_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_lineups.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The line-up section in an offscreen window over the demo league, whose
// overlay holds the manager's next three line-ups, through the app's
// services and the fake backend's line-up procedures.
class StageLineupsTest : public FakeBackendServiceTest {
 protected:
  static constexpr const char* kTeam = "30000000-0000-4000-8000-000000000001";
  static constexpr const char* kStage4 = "40000000-0000-4000-8000-000000000004";  // submitted
  static constexpr const char* kStage5 = "40000000-0000-4000-8000-000000000005";  // a draft
  static constexpr const char* kStage6 = "40000000-0000-4000-8000-000000000006";  // a draft filling its places
  static constexpr const char* kElin = "50000000-0000-4000-8000-000000000004";
  static constexpr const char* kFelix = "50000000-0000-4000-8000-000000000005";

  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    installFakeLineups(backend);
    window = std::make_unique<QWidget>();
    window->resize(1280, 1400);
    layout = new QVBoxLayout(window.get());
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  void TearDown() override {
    window.reset();
    pumpEvents();
    FakeBackendServiceTest::TearDown();
  }

  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  StageLineupSection* section(const char* stage, int width = 1280, bool withTeam = true) {
    window->resize(width, 1400);
    StageLineupSection::Inputs inputs{QString::fromLatin1(stage), QStringLiteral("Stage 5"), std::nullopt,
                                      withTeam ? std::optional<QString>(QString::fromLatin1(kTeam)) : std::nullopt};
    auto* s = new StageLineupSection(inputs);
    layout->addWidget(s);
    pumpEvents();
    waitFor([s] { return !s->loading(); });
    pumpEvents();
    return s;
  }
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 20000);
    return done();
  }
  // After a save, submit or withdraw the section reloads and builds a new picker.
  // `old` is guarded from before the write: a wait that pumps events meanwhile
  // may already have seen it replaced.
  bool replaced(StageLineupSection* s, QPointer<LineupPicker> old) {
    const bool done = waitFor([&] { return !old && !s->loading() && s->picker(); });
    pumpEvents();
    return done;
  }
  // Clicks a painted board element by its key.
  void tap(LineupBoardView* view, const QString& key) {
    const QRect r = view->elementRect(key);
    ASSERT_FALSE(r.isEmpty()) << key.toStdString();
    QTest::mouseClick(view, Qt::LeftButton, {}, r.center());
    pumpEvents();
  }
  template <class W = QWidget>
  W* shown(QWidget* root, const QString& name) const {
    for (W* w : root->findChildren<W*>(name))
      if (w->isVisibleTo(window.get())) return w;
    return nullptr;
  }
  QJsonObject lastSent(const char* procedure) const {
    const QList<FakeRequest> sent = rpcRequests(QString::fromLatin1(procedure));
    return sent.isEmpty() ? QJsonObject() : fakeParseJson(sent.last().body).toObject();
  }

  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
