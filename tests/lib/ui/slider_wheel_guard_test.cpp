#include "lib/ui/slider_wheel_guard.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A page taller than its scroll area with a slider in the middle of it.
struct Page {
  QScrollArea area;
  QSlider* slider = nullptr;
  QLineEdit* field = nullptr;  // holds the focus while the pointer passes the slider
  Page() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    field = new QLineEdit;
    column->addWidget(field);
    column->addSpacing(600);
    slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    column->addWidget(slider);
    column->addSpacing(600);
    area.setWidget(content);
    area.resize(300, 300);
    area.show();
    field->setFocus();
    area.ensureWidgetVisible(slider);
    test::pumpEvents();
  }
  // A real turn of the wheel over the slider's centre, through the application's delivery.
  void turnWheelOverSlider() {
    const QPointF at = QPointF(slider->rect().center());
    QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    test::pumpEvents();
  }
};

TEST(SliderWheelGuardTest, TheWheelScrollsThePageUntilTheSliderHasTheFocus) {
  installSliderWheelGuard(QCoreApplication::instance());
  installSliderWheelGuard(QCoreApplication::instance());
  ASSERT_TRUE(sliderWheelGuardInstalled());
  Page page;
  ASSERT_FALSE(page.slider->hasFocus());
  const int scrolled = page.area.verticalScrollBar()->value();
  page.turnWheelOverSlider();
  EXPECT_EQ(page.slider->value(), 50) << "an unfocused slider keeps its value";
  EXPECT_GT(page.area.verticalScrollBar()->value(), scrolled) << "the page scrolls instead";
  EXPECT_NE(page.slider->focusPolicy(), Qt::WheelFocus) << "the wheel does not take the focus";

  page.slider->setFocus();
  ASSERT_TRUE(page.slider->hasFocus() || !page.area.isActiveWindow());
  if (page.slider->hasFocus()) {
    const int before = page.area.verticalScrollBar()->value();
    page.turnWheelOverSlider();
    EXPECT_NE(page.slider->value(), 50) << "a focused slider takes the wheel";
    EXPECT_EQ(page.area.verticalScrollBar()->value(), before);
  }
  // The scroll area's own bar is a slider too, and keeps scrolling without the focus.
  QScrollBar* bar = page.area.verticalScrollBar();
  const int barValue = bar->value();
  QWheelEvent wheel(QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &wheel);
  EXPECT_LT(bar->value(), barValue);
}

}  // namespace
}  // namespace qor
