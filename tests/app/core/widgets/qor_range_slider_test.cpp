// The kit's two-thumb slider: thumbs never cross, the owner's setValues is
// silent, a press picks the nearer thumb, the keys move the active one.
#include "app/core/widgets/qor_range_slider.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Every case runs on the same slider, so each one starts from the values the case before it left.
TEST(QorRangeSliderTest, ThumbsStayInsideTheEndsAndNeverCross) {
  QorRangeSlider slider(100, 600);
  QSignalSpy moved(&slider, &QorRangeSlider::valuesChanged);
  struct Case {
    const char* what;
    double start, end;
    double wantStart, wantEnd;
  };
  const Case cases[] = {
      {"inside", 200, 400, 200, 400},
      {"past both ends", 50, 900, 100, 600},
      {"the lower past the upper meets it", 500, 300, 500, 500},
  };
  for (const Case& c : cases) {
    slider.moveThumbs(c.start, c.end);
    EXPECT_EQ(slider.start(), c.wantStart) << c.what;
    EXPECT_EQ(slider.end(), c.wantEnd) << c.what;
  }
  // Each case changes at least one value, and a call that moves both thumbs, such as 200 to 400,
  // still sends one signal: three calls, three signals.
  EXPECT_EQ(moved.size(), 3);
  slider.moveThumbs(500, 500);
  EXPECT_EQ(moved.size(), 3) << "no move, no signal";
  // Both values lie above the upper end, so both clamp: 900 and 1000 become 600.
  slider.setValues(900, 1000);
  EXPECT_EQ(slider.start(), 600);
  EXPECT_EQ(slider.end(), 600);
  EXPECT_EQ(moved.size(), 3) << "the owner's values are set quietly";
}

TEST(QorRangeSliderTest, APressTakesTheNearerThumbAndTheKeysMoveIt) {
  QWidget window;
  window.resize(300, 60);
  auto* slider = new QorRangeSlider(0, 100, &window);
  slider->setGeometry(0, 0, 300, QorRangeSlider::kHeight);
  window.show();
  QApplication::processEvents();
  slider->setValues(20, 80);
  // Ten pixels left of the end thumb is still far from the one at 20, and a press there pulls the
  // end below 80.
  const QPoint nearEnd = slider->thumbCentre(QorRangeSlider::Thumb::end).toPoint() - QPoint(10, 0);
  QTest::mousePress(slider, Qt::LeftButton, {}, nearEnd);
  EXPECT_EQ(slider->activeThumb(), QorRangeSlider::Thumb::end);
  EXPECT_TRUE(slider->isDragging());
  EXPECT_LT(slider->end(), 80);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, nearEnd);
  EXPECT_FALSE(slider->isDragging());

  slider->setFocus();
  // The press left the end wherever its pixel falls, so the key is checked as one step from the
  // value read here.
  const double end = slider->end();
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(slider->end(), end + 1);
  // Home makes the start thumb active and leaves it at 20, so Left takes it to 19.
  QTest::keyClick(slider, Qt::Key_Home);
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(slider->start(), 19);
  slider->setThumbLabels(QStringLiteral("900"), QStringLiteral("1000"));
  EXPECT_EQ(slider->accessibleName(), QStringLiteral("900 to 1000"));
}

}  // namespace
}  // namespace qor
