#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/measure_size.h"
#include "lib/base/unhandled.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace qor {
namespace {

using namespace std::chrono_literals;

class QorSheetTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    window.resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    setQorTextScale(1.0);
    test::ThemeStateTest::TearDown();
  }
  static QWidget* twoFields(QorModal& modal) {
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->addWidget(new QLineEdit());
    auto* pick = new QPushButton(QStringLiteral("Pick"));
    pick->setObjectName(QStringLiteral("pick"));
    QObject::connect(pick, &QPushButton::clicked, &modal, [&modal] { modal.close(QVariant(42)); });
    column->addWidget(pick);
    return box;
  }
  VirtualClock clock;
  QWidget window;
};

TEST_F(QorSheetTest, SheetAnswersWithItsValueOrNone) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  std::optional<std::optional<int>> answer;
  auto ask = [&]() -> QCoro::Task<> { answer = co_await showQorSheet<int>(&window, twoFields); };
  startDetached(ask());
  QorModal* modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->objectName(), QStringLiteral("qor-sheet"));
  EXPECT_DOUBLE_EQ(modal->shown(), 1.0) << "reduce motion: open at once";
  EXPECT_EQ(modal->panel()->geometry().bottom(), window.height() - 1) << "a bottom sheet";
  EXPECT_TRUE(modal->panel()->isAncestorOf(QApplication::focusWidget())) << "focus moves into the sheet";
  QTest::mouseClick(test::find<QPushButton>(modal, QStringLiteral("pick")), Qt::LeftButton);
  ASSERT_TRUE(answer.has_value()) << "closes without animation";
  EXPECT_EQ(*answer, std::optional<int>(42));

  answer.reset();
  startDetached(ask());
  modal = QorModal::topmost(&window);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, std::nullopt) << "Escape dismisses with none";
}

TEST_F(QorSheetTest, FocusStaysInsideAndTheScrimDismisses) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  auto* under = new QPushButton(QStringLiteral("Under"), &window);
  under->show();
  std::optional<std::optional<QVariant>> answer;
  auto ask = [&]() -> QCoro::Task<> { answer = co_await showQorSheet(&window, twoFields); };
  startDetached(ask());
  QorModal* modal = QorModal::topmost(&window);
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(modal->panel()->isAncestorOf(QApplication::focusWidget())) << "tab " << i;
  }
  QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
}

TEST_F(QorSheetTest, AnimatedOpenAndCloseAndTheStubbornDialog) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  const QorOverlayAnimation motion = qorOverlayAnimation(&window);
  EXPECT_EQ(motion.inDuration, 250ms);
  EXPECT_EQ(motion.outDuration, 150ms);
  std::optional<std::optional<QVariant>> answer;
  auto ask = [&]() -> QCoro::Task<> { answer = co_await showQorDialog(&window, twoFields, false); };
  startDetached(ask());
  QorModal* modal = QorModal::topmost(&window);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->objectName(), QStringLiteral("qor-dialog"));
  EXPECT_LT(modal->shown(), 1.0);
  clock.advance(300ms);
  EXPECT_DOUBLE_EQ(modal->shown(), 1.0);
  QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  clock.advance(300ms);
  EXPECT_FALSE(answer.has_value()) << "not dismissible: neither the scrim nor Escape closes it";
  modal->close(QVariant(QStringLiteral("yes")));
  EXPECT_FALSE(answer.has_value()) << "still leaving";
  clock.advance(200ms);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->value().toString(), QStringLiteral("yes"));
}

TEST_F(QorSheetTest, MeasureSizeReportsOnlyWhenStill) {
  std::vector<QSize> reports;
  auto* label = new QLabel(QStringLiteral("block"));
  auto measure = std::make_unique<MeasureSize>(label, [&](QSize s) { reports.push_back(s); });
  measure->resize(200, 100);
  measure->show();
  clock.advance(600ms);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.back(), QSize(200, 100));
  measure->resize(200, 120);
  clock.advance(200ms);
  measure->resize(200, 100);
  clock.advance(600ms);
  EXPECT_EQ(reports.size(), 1u) << "grew and shrank back within the quiet period";
  measure->resize(200, 140);
  clock.advance(200ms);
  measure.reset();
  ASSERT_EQ(reports.size(), 2u) << "reported at once on removal";
  EXPECT_EQ(reports.back(), QSize(200, 140));
}

TEST_F(QorSheetTest, ReservedHeightStretchesClipsOrStepsAside) {
  auto child = [](int h) {
    auto* w = new QWidget();
    w->setMinimumHeight(h);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    w->resize(100, h);
    return w;
  };
  double seenKey = 0;
  ReservedHeight none(
      child(120),
      [&](double, double key) -> std::optional<double> {
        seenKey = key;
        return std::nullopt;
      },
      QStringLiteral("reserved"));
  none.resize(300, none.heightForWidth(300));
  EXPECT_EQ(none.objectName(), QString()) << "no height: no box and no key";
  EXPECT_EQ(seenKey, 14.0);

  ReservedHeight tall(
      child(240), [](double, double) { return std::optional<double>(180); }, QStringLiteral("reserved"));
  EXPECT_EQ(tall.heightForWidth(300), 180);
  tall.resize(300, 180);
  tall.show();
  EXPECT_EQ(tall.objectName(), QStringLiteral("reserved"));
  EXPECT_EQ(tall.findChild<QWidget*>()->height(), 240) << "a taller child is cut off at the box";
  ReservedHeight shortOne(
      child(120), [](double, double) { return std::optional<double>(180); }, QStringLiteral("r"));
  shortOne.resize(300, 180);
  shortOne.show();
  EXPECT_EQ(shortOne.findChild<QWidget*>()->height(), 180) << "a shorter child is stretched";

  setQorTextScale(1.3);
  EXPECT_NEAR(reservedTextKey(&window), 18.2, 1e-9);
}

}  // namespace
}  // namespace qor
