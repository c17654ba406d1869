// The squad-fit panel: its states, the newest load winning over an older
// one for another team or race, and the demo manager's and rider's views of
// it through the real procedure.
#include "app/features/weakest_position/services/weakest_position_service.h"
#include "app/features/weakest_position/views/weakest_position_panel.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/qor_spinner.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QLabel>

namespace qor::test {
namespace {

// Answers each call when the test says so, in any order.
class ScriptedFits : public WeakestPositionService {
 public:
  struct Call {
    QString stageId;
    QString teamId;
    Completer<WeakestPositionReport> done;
  };
  QCoro::Task<WeakestPositionReport> reportFor(QString stageId, QString teamId) override {
    Completer<WeakestPositionReport> done;
    calls.append({stageId, teamId, done});
    QCoro::Task<WeakestPositionReport> answer = done.future();
    co_return co_await std::move(answer);
  }
  // Ends every call still waiting, so that no load is left suspended.
  void finishAll() {
    for (Call& c : calls) c.done.fail(std::make_exception_ptr(std::runtime_error("test over")));
  }
  QList<Call> calls;
};

WeakestPositionReport reportOf(QList<StageFit> fits) {
  return WeakestPositionReport(std::move(fits));
}

const QString kTeam = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kStage5 = QStringLiteral("40000000-0000-4000-8000-000000000005");

class WeakestPositionPanelTest : public ViewWindowTest {
 protected:
  void TearDown() override {
    scripted.finishAll();
    setWeakestPositionServiceForTesting(nullptr);
    closeWindow();
    QorColors::activate(QorPalette::dark());
    ViewWindowTest::TearDown();
  }
  void useScripted() { setWeakestPositionServiceForTesting(&scripted); }
  QStringList rowTexts(const QString& type) const {
    QStringList out;
    if (QWidget* row = shown(QStringLiteral("fit-row-") + type))
      for (QLabel* l : row->findChildren<QLabel*>()) out << l->text();
    return out;
  }

  ScriptedFits scripted;
};

TEST_F(WeakestPositionPanelTest, ShowsItsLoadingErrorEmptyAndReportStates) {
  useScripted();
  openWindow(QSize(600, 400));
  auto* panel = place(new WeakestPositionPanel(QStringLiteral("t1"), QStringLiteral("s1")));
  ASSERT_EQ(scripted.calls.size(), 1);
  EXPECT_EQ(scripted.calls[0].teamId, QStringLiteral("t1"));
  EXPECT_EQ(scripted.calls[0].stageId, QStringLiteral("s1"));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(panel->findChildren<QorSpinner*>().isEmpty()) << "a spinner while loading";

  // In the report's order (the service sorts): weakest first.
  scripted.calls[0].done.complete(reportOf({{QStringLiteral("hilly"), 0, -100},
                                            {QStringLiteral("mountainous"), 1, -30},
                                            {QStringLiteral("flat"), 2, 5}}));
  settle();
  EXPECT_FALSE(panel->isLoading());
  EXPECT_EQ(textOf(QStringLiteral("weakest-position-title")), QStringLiteral("Squad fit for this race"));
  EXPECT_EQ(rowTexts(QStringLiteral("hilly")), (QStringList{QStringLiteral("Hilly"), QStringLiteral("none")}));
  EXPECT_EQ(rowTexts(QStringLiteral("flat")), (QStringList{QStringLiteral("Flat"), QStringLiteral("2\u00d7 form 5")}));
  EXPECT_EQ(textOf(QStringLiteral("weakest-position-advice")),
            QStringLiteral("Sign a puncher or classics rider or baroudeur \u2014 your roster has none for hilly stages."));
  // Top to bottom in the report's order.
  QList<int> tops;
  for (const char* t : {"hilly", "mountainous", "flat"}) tops << shown(QStringLiteral("fit-row-") + t)->mapTo(panel, QPoint()).y();
  EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    qorThemeChanges().notify();  // as the palette scope tells views after a switch
    settle();
    for (int width : {600, 1280}) {
      window->resize(width, 400);
      grabAsShown(QStringLiteral("weakest_position_panel_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
  QorColors::activate(QorPalette::dark());

  // Another race: a failure shows its line, never the other race's report.
  panel->setIds(QStringLiteral("t1"), QStringLiteral("s2"));
  ASSERT_EQ(scripted.calls.size(), 2);
  EXPECT_EQ(panel->report(), std::nullopt);
  scripted.calls[1].done.fail(std::make_exception_ptr(
      backend::RestError(QStringLiteral("denied"), QStringLiteral("42501"), {}, {}, 403)));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("weakest-position-error")),
            QStringLiteral("Squad fit is for the team's owner, managers, DS and coach."));
  EXPECT_EQ(shown(QStringLiteral("fit-row-hilly")), nullptr);

  // A third: no fits at all takes no space.
  panel->setIds(QStringLiteral("t2"), QStringLiteral("s2"));
  scripted.calls[2].done.complete(reportOf({}));
  settle();
  EXPECT_FALSE(panel->isVisible());
  // The same pair again starts nothing.
  panel->setIds(QStringLiteral("t2"), QStringLiteral("s2"));
  EXPECT_EQ(scripted.calls.size(), 3);
}

TEST_F(WeakestPositionPanelTest, OnlyTheNewestLoadAppliesWhateverFinishesLast) {
  useScripted();
  openWindow(QSize(600, 400));
  auto* panel = place(new WeakestPositionPanel(QStringLiteral("t1"), QStringLiteral("s1")));
  panel->setIds(QStringLiteral("t1"), QStringLiteral("s2"));
  panel->setIds(QStringLiteral("t9"), QStringLiteral("s2"));
  ASSERT_EQ(scripted.calls.size(), 3);
  scripted.calls[2].done.complete(reportOf({{QStringLiteral("flat"), 2, 40}}));
  settle();
  // The older answers come in later: a report for s1, a refusal for t1's s2.
  scripted.calls[0].done.complete(reportOf({{QStringLiteral("hilly"), 0, -100}}));
  scripted.calls[1].done.fail(std::make_exception_ptr(std::runtime_error("late")));
  settle();
  EXPECT_FALSE(panel->isLoading());
  EXPECT_EQ(panel->error(), nullptr);
  ASSERT_TRUE(panel->report());
  EXPECT_EQ(panel->report()->fits(), (QList<StageFit>{{QStringLiteral("flat"), 2, 40}}));
  EXPECT_NE(shown(QStringLiteral("fit-row-flat")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("fit-row-hilly")), nullptr);

  // A panel that has gone drops its answer.
  panel->setIds(QStringLiteral("t9"), QStringLiteral("s3"));
  delete panel;
  scripted.calls[3].done.complete(reportOf({{QStringLiteral("flat"), 1, 0}}));
  settle();
}

TEST_F(WeakestPositionPanelTest, TheDemoManagerSeesTheSquadAndTheRiderTheStaffLine) {
  loadDemoLeague();
  signInAs("manager@demo.qorvane.test");
  openWindow(QSize(1280, 500));
  auto* panel = place(new WeakestPositionPanel(kTeam, kStage5));
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading(); }));
  settle();
  ASSERT_TRUE(panel->report()) << (panel->error() ? errorText(panel->error()).toStdString() : "");
  // One row a stage type of the season, weakest first: Tomas alone climbs.
  QStringList order;
  for (const StageFit& f : panel->report()->fits()) order << f.stageType;
  EXPECT_EQ(order, (QStringList{QStringLiteral("mountainous"), QStringLiteral("team_time_trial"), QStringLiteral("flat"),
                                QStringLiteral("hilly")}));
  EXPECT_EQ(rowTexts(QStringLiteral("mountainous")).value(1), QStringLiteral("1\u00d7 form 58")) << order.join(u',').toStdString();
  const QList<FakeRequest> calls = rpcRequests(QStringLiteral("fn_team_weakest_position"));
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].json(), QJsonValue(QJsonObject{{"p_team", kTeam}, {"p_stage", kStage5}}));
  delete panel;

  signInAs("rider@demo.qorvane.test");
  auto* riderPanel = place(new WeakestPositionPanel(kTeam, kStage5));
  ASSERT_TRUE(waitFor([&] { return !riderPanel->isLoading(); }));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("weakest-position-error")),
            QStringLiteral("Squad fit is for the team's owner, managers, DS and coach."));
  leaveDemoLeague();
}

}  // namespace
}  // namespace qor::test
