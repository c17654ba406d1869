#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "app/features/standings/services/standings_memory.h"
#include "app/features/standings/views/standings_table_v2.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// Eight teams of the user's own division, two going up and two down: the
// zone rows are places 1, 2, 7 and 8. Tops in the table area: 36 + 52 × i,
// plus 32 from the third row on (below the promotion line).
StandingsV2Data ownDivision() {
  StandingsV2Data data;
  data.isMyDivision = true;
  DivisionRules rules;
  rules.divisionId = QStringLiteral("d1");
  rules.promotionSpots = 2;
  rules.relegationSpots = 2;
  rules.upName = QStringLiteral("Elite");
  rules.downName = QStringLiteral("Division 2");
  data.rules = rules;
  return data;
}

// Teams in the order of `ids`, placed 1, 2, … in that order.
QList<TeamStandingRow> board(const QStringList& ids, const QHash<QString, qint64>& points = {}) {
  QList<TeamStandingRow> rows;
  for (int i = 0; i < ids.size(); ++i)
    rows.append({.teamId = ids[i],
                 .teamName = QStringLiteral("Team ") + ids[i].toUpper(),
                 .totalPoints = points.value(ids[i], 200 - 10 * (i + 1)),
                 .position = i + 1,
                 .divisionId = QStringLiteral("d1")});
  return rows;
}

const QStringList kOrder{"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"};
// t3 climbs from third to first; t1 and t2 drop one place each.
const QStringList kReordered{"t3", "t1", "t2", "t4", "t5", "t6", "t7", "t8"};

// Tables built one after another in one window, as the screen does on each
// load: the new one is made while the one before is still on view.
class StandingsTableMotionTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    StandingsMemory::instance().resetForTesting();
    host = std::make_unique<QWidget>();
    host->resize(720, 1100);
    auto* column = new QVBoxLayout(host.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->addStretch(1);
  }
  void TearDown() override {
    host.reset();
    StandingsMemory::instance().resetForTesting();
    MotionTest::TearDown();
  }
  StandingsTableV2* build(const QList<TeamStandingRow>& rows, bool showAll = false) {
    auto* table = new StandingsTableV2(rows, ownDivision(), motion, showAll);
    if (shown) {
      host->layout()->removeWidget(shown);
      delete shown;
    }
    static_cast<QVBoxLayout*>(host->layout())->insertWidget(0, table);
    shown = table;
    host->show();
    QCoreApplication::processEvents();
    return table;
  }
  // The painted pixels of one row's band in the table area.
  QImage band(StandingsTableV2* table, int top) {
    QWidget* area = table->list()->viewport();
    return area->grab(QRect(0, top, area->width(), 52)).toImage();
  }

  std::unique_ptr<QWidget> host;
  std::shared_ptr<StandingsTableMotion> motion = std::make_shared<StandingsTableMotion>();
  StandingsTableV2* shown = nullptr;
};

TEST(StandingsTableGlow, StaysPlainWhileRowsSlideThenPeaksAndFades) {
  const struct {
    double ms;
    double glow;
  } cases[] = {{0, 0}, {300, 0}, {600, 0}, {900, std::sqrt(0.5)}, {1200, 1}, {1500, std::sqrt(0.5)}, {1800, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_NEAR(StandingsTableV2::glowAt(c.ms / 1800.0), c.glow, 1e-9);
  }
  EXPECT_EQ(StandingsTableV2::glowAt(1.0), 0.0);  // at rest, also before the first start
}

TEST_F(StandingsTableMotionTest, ReorderedRowsSlideThenTheZoneRowsGlowOnce) {
  build(board(kOrder));
  StandingsTableV2* table = build(board(kReordered));
  // Each row starts where the table before painted it.
  EXPECT_DOUBLE_EQ(*table->rowTop("t3"), 36 + 52 * 2 + 32);
  EXPECT_DOUBLE_EQ(*table->rowTop("t2"), 88);
  EXPECT_DOUBLE_EQ(*table->rowTop("t4"), 36 + 52 * 3 + 32);  // kept its place
  step(300ms);
  EXPECT_GT(*table->rowTop("t3"), 36);
  EXPECT_LT(*table->rowTop("t3"), 172);
  const QImage midwayFirst = band(table, 36);  // t3 on its way up, t1 on its way down
  EXPECT_GT(*table->rowTop("t2"), 88);
  EXPECT_LT(*table->rowTop("t2"), 172);
  EXPECT_EQ(table->glowT(), 0.0);
  step(300ms);
  EXPECT_NE(band(table, 36), midwayFirst);  // the rows are painted where they are, not at their places
  EXPECT_DOUBLE_EQ(*table->rowTop("t3"), 36);
  EXPECT_DOUBLE_EQ(*table->rowTop("t1"), 88);
  EXPECT_DOUBLE_EQ(*table->rowTop("t2"), 172);
  EXPECT_EQ(table->glowT(), 0.0);
  step(600ms);
  EXPECT_NEAR(table->glowT(), 1.0, 1e-9);
  // At the peak the zone rows (first, and the relegation rows when shown)
  // are painted brighter; a row outside the zones is painted as at rest.
  const QImage glowingFirst = band(table, 36);
  const QImage glowingFourth = band(table, 36 + 52 * 3 + 32);
  step(600ms);
  EXPECT_EQ(table->glowT(), 0.0);
  EXPECT_NE(glowingFirst, band(table, 36));
  EXPECT_EQ(glowingFourth, band(table, 36 + 52 * 3 + 32));
}

// Pictures to look at: the peak of the glow, with a changed total marked,
// in the app's style of each palette (under the test output folder).
TEST_F(StandingsTableMotionTest, PicturesAtThePeakOfTheGlowInBothPalettes) {
  for (const auto& [name, palette] :
       {std::pair{"dark", &QorPalette::dark()}, std::pair{"light", &QorPalette::light()}}) {
    QorColors::activate(*palette);
    ScopedAppStyle style(*palette);
    const QPalette harness = QApplication::palette();
    QApplication::setPalette(QorTheme::forPalette(*palette, qorArcticAccent()).palette);
    motion = std::make_shared<StandingsTableMotion>();
    build(board(kOrder));
    StandingsTableV2* table = build(board(kReordered, {{"t3", 172}, {"t1", 190}, {"t2", 180}}));
    step(1200ms);
    ASSERT_NEAR(table->glowT(), 1.0, 1e-9);
    host->setAutoFillBackground(true);
    const QString path = grabToPng(host.get(), QStringLiteral("standings-table-glow-") + QString::fromLatin1(name));
    EXPECT_FALSE(QImage(path).isNull());
    host->setAutoFillBackground(false);
    QApplication::setPalette(harness);
  }
}

TEST_F(StandingsTableMotionTest, ATableBuiltMidMotionGoesOnFromTheOneBefore) {
  build(board(kOrder));
  build(board(kReordered));
  step(300ms);
  const double midway = *shown->rowTop("t3");
  // A quiet reload with the same boards: the slide and the glow go on.
  StandingsTableV2* again = build(board(kReordered));
  EXPECT_DOUBLE_EQ(*again->rowTop("t3"), midway);
  step(900ms);
  EXPECT_NEAR(again->glowT(), 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(*again->rowTop("t3"), 36);
}

TEST_F(StandingsTableMotionTest, NothingMovesWithTheSameOrderReducedMotionOrAfterTheTableWasHidden) {
  const struct {
    const char* what;
    QStringList next;
    bool reduce;
    bool hideFirst;
  } cases[] = {
      {"same order", kOrder, false, false},
      {"reduced motion", kReordered, true, false},
      {"the table before was hidden", kReordered, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    motion = std::make_shared<StandingsTableMotion>();
    setPlatformReduceMotionForTesting(std::optional<bool>(c.reduce));
    build(board(kOrder));
    if (c.hideFirst) host->hide();
    StandingsTableV2* table = build(board(c.next));
    EXPECT_DOUBLE_EQ(*table->rowTop(c.next[0]), 36);
    EXPECT_DOUBLE_EQ(*table->rowTop(c.next[2]), 172);
    for (const auto at : {0ms, 600ms, 600ms, 600ms}) {
      step(at);
      EXPECT_EQ(table->glowT(), 0.0);
    }
  }
}

TEST_F(StandingsTableMotionTest, AChangedTotalCountsUpAndIsMarked) {
  build(board(kOrder));  // t1 on 190
  StandingsTableV2* table = build(board(kOrder, {{"t1", 230}}));
  EXPECT_EQ(table->shownPoints("t1"), QStringLiteral("190"));
  EXPECT_EQ(table->pointsChange("t1"), 40);
  EXPECT_EQ(table->pointsChange("t2"), std::nullopt);
  EXPECT_EQ(table->shownPoints("t2"), QStringLiteral("180"));
  step(300ms);
  const int midway = table->shownPoints("t1").toInt();
  EXPECT_GT(midway, 190);
  EXPECT_LT(midway, 230);
  // A rebuild meanwhile counts on from the number shown, to the next total.
  table = build(board(kOrder, {{"t1", 240}}));
  EXPECT_EQ(table->shownPoints("t1"), QString::number(midway));
  EXPECT_EQ(table->pointsChange("t1"), 10);
  step(600ms);
  EXPECT_EQ(table->shownPoints("t1"), QStringLiteral("240"));
  EXPECT_EQ(table->glowT(), 0.0);  // the order stayed
  // The mark stays with the total (settled to its arrow) while it does not change.
  table = build(board(kOrder, {{"t1", 240}}));
  EXPECT_EQ(table->pointsChange("t1"), 10);
  // Without motion the total shows at once, still marked.
  reduceMotion();
  table = build(board(kOrder, {{"t1", 235}}));
  EXPECT_EQ(table->shownPoints("t1"), QStringLiteral("235"));
  EXPECT_EQ(table->pointsChange("t1"), -5);
}

TEST_F(StandingsTableMotionTest, OpeningTheFullListEasesItsHeightAndTurnsTheChevron) {
  const QStringList twelve{"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11", "t12"};
  StandingsTableV2* table = build(board(twelve));
  ui::PaintedList* list = table->list();
  const int folded = list->height();
  const int open = folded + 52 * 6 + 32;  // six more rows and the relegation line
  QTest::mouseClick(table->findChild<QPushButton*>(QStringLiteral("standings-v2-show-all")), Qt::LeftButton);
  step(125ms);
  EXPECT_GT(list->height(), folded);
  EXPECT_LT(list->height(), open);
  EXPECT_GT(table->chevronTurn(), 0);
  EXPECT_LT(table->chevronTurn(), 180);
  step(200ms);
  EXPECT_EQ(list->height(), open);
  EXPECT_EQ(table->chevronTurn(), 180);
  // A table built with the full list open starts open, the chevron turned.
  table = build(board(twelve), true);
  EXPECT_EQ(table->chevronTurn(), 180);
  EXPECT_EQ(table->list()->height(), open);
}

}  // namespace
}  // namespace qor::test
