// The stage page's results tab over the demo league: the division chips,
// the painted board with its "DNF" row, the team table, the jerseys, and
// the controls that open a rider, the rider's race and the podium, at a
// compact and a wide width; the board rendered to PNG for a look.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/stage_page/screens/stage_detail_screen.h"
#include "app/features/stage_page/views/results/stage_results_board.h"
#include "app/features/stage_page/views/results/stage_results_tab.h"
#include "lib/routing/router.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"

#include <QDir>
#include <QTabBar>
#include <QVBoxLayout>

namespace qor {
void installStagePageFeature(FeatureRegistry& registry);

namespace {

constexpr const char* kStage2 = "40000000-0000-4000-8000-000000000002";
constexpr const char* kDivision1 = "20000000-0000-4000-8000-000000000001";

class StageResultsTabTest : public test::StagePageTest {
 protected:
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    test::StagePageTest::TearDown();
  }
  StageResultsTab* openResults(const QString& stage, int width) {
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installStagePageFeature(FeatureRegistry::instance());
    AppRouterOptions options;
    options.noTransition = true;
    options.initialLocation = QStringLiteral("/stage/") + stage + QStringLiteral("?tab=results");
    options.inputs.signedIn = [] { return true; };
    options.inputs.status = [] { return OnboardingStatus::done; };
    options.inputs.loading = [] { return false; };
    setAppRouterForTesting(makeAppRouter(std::move(options)));
    window->resize(width, 1000);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    StageResultsTab* tab = nullptr;
    waitFor([&] {
      tab = nullptr;
      for (auto* s : view->findChildren<StageDetailScreen*>())
        if (s->isVisible() && s->state() == QorScreen::State::content && s->results()) tab = s->results();
      return tab && !tab->isLoading() && tab->panel();
    });
    settle();
    return tab;
  }
  void freshWindow() {
    window.reset();
    setAppRouterForTesting(nullptr);
    window = std::make_unique<QWidget>();
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    test::pumpEvents();
  }
  void clickBoardRow(StageResultsBoard* board, int index) {
    QTest::mouseClick(board->list()->viewport(), Qt::LeftButton, {}, board->rowRect(index).center());
  }
  void render(QWidget* w, const QString& name) {
    const QString dir = QDir::temp().filePath(QStringLiteral("qor_stage_results"));
    QDir().mkpath(dir);
    w->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"));
  }
};

TEST_F(StageResultsTabTest, TheManagerReadsStage2ByDivisionAndOpensARider) {
  signInAs("manager@demo.qorvane.test");
  for (const int width : {600, 1280}) {
    SCOPED_TRACE(width);
    StageResultsTab* tab = openResults(QString::fromLatin1(kStage2), width);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->division(), QString::fromLatin1(kDivision1)) << "the user's division";
    EXPECT_FALSE(shown("division-all")) << "the whole stage is an admin's choice";
    StageResultsBoard* board = tab->panel()->board();
    ASSERT_TRUE(board);
    ASSERT_GT(board->rowCount(), 3);
    EXPECT_EQ(board->rowText(0).place, "1");
    EXPECT_EQ(board->rowText(board->rowCount() - 1).place, "DNF") << "the demo's rider without a place, last";
    EXPECT_EQ(board->rowText(board->rowCount() - 1).time, "—");
    EXPECT_TRUE(shown("stage-team-table"));
    EXPECT_TRUE(shown("stage-jersey-yellow"));
    // The holder's row leads with the jersey icon, not a character.
    auto* jersey = shown<QorIconGlyph>("stage-jersey-icon-yellow");
    ASSERT_TRUE(jersey);
    EXPECT_EQ(jersey->color(), QorColors::legible(QorColors::jerseyYellow()));
    render(window.get(), QStringLiteral("results_") + QString::number(width));

    // Another division: a new load with the spinner, then its own rows.
    const auto other = tab->panel();
    const QString chip = QStringLiteral("division-20000000-0000-4000-8000-000000000002");
    if (shown(chip)) {
      click(chip);
      EXPECT_TRUE(tab->isLoading());
      ASSERT_TRUE(waitFor([&] { return !tab->isLoading() && tab->panel() && tab->panel() != other; }));
      settle();  // the new board laid out before its rows are read and tapped
      EXPECT_EQ(tab->division(), "20000000-0000-4000-8000-000000000002");
      board = tab->panel()->board();
    }
    // A tap on a rider's row opens the rider.
    const QString rider = board->rowKey(0).mid(QStringLiteral("result-row-").size());
    clickBoardRow(board, 0);
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/peloton?rider=") + rider; }));
    freshWindow();
  }
}

TEST_F(StageResultsTabTest, TheYellowJerseyOpensItsHolder) {
  signInAs("manager@demo.qorvane.test");
  StageResultsTab* tab = openResults(QString::fromLatin1(kStage3), 1280);
  ASSERT_TRUE(tab);
  click(QStringLiteral("stage-jersey-yellow"));
  ASSERT_TRUE(waitFor([&] {
    return appRouter().currentLocation() == QStringLiteral("/peloton?rider=50000000-0000-4000-8000-00000000000f");
  }));
}

// The board in both palettes: every row's text stands off the surface it
// is painted on, and the tab is rendered to PNG for a look.
TEST_F(StageResultsTabTest, TheBoardReadsInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    QorColors::activate(dark ? QorPalette::dark() : QorPalette::light());
    StageResultsTab* tab = openResults(QString::fromLatin1(kStage2), 900);
    ASSERT_TRUE(tab && tab->panel());
    StageResultsBoard* board = tab->panel()->board();
    ASSERT_TRUE(board);
    render(window.get(), QStringLiteral("results_") + (dark ? QStringLiteral("dark") : QStringLiteral("light")));
    // The ground the rows are painted on, as the window shows it, beside the
    // first row's time column.
    const QImage image = window->grab().toImage();
    const QPoint at = board->mapTo(window.get(), QPoint(board->width() - 2, board->rowRect(0).center().y()));
    const QColor ground = image.pixelColor(at * image.devicePixelRatio());
    const double contrast = QorColors::contrastRatio(QorColors::textPrimary(), ground);
    EXPECT_GE(contrast, 4.5) << ground.name().toStdString();
    freshWindow();
  }
  QorColors::activate(QorPalette::light());
}

}  // namespace
}  // namespace qor
