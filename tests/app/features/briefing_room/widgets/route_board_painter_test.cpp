// The whiteboard's route: distance marks, chip texts, the label gap, and the
// painted sketch of a recorded two-lap stage.
#include "app/features/briefing_room/widgets/route_board_painter.h"

#include "app/core/stages/stage_profile.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

// Reduces marks to their labels, so the expectations below compare texts and order but not
// positions.
QStringList texts(const QList<RouteDistanceMark>& marks) {
  QStringList out;
  for (const RouteDistanceMark& m : marks) out.append(m.text);
  return out;
}

// The step grows with the length: 5 km at 24 and 25, 10 km at 42, 20 km at 61. A mark on the very
// end counts, so 25 km gets its "25" while 24 km stops at "20". The first label alone carries the
// unit.
TEST(RouteBoardPainterTest, DistanceMarksStepWithTheRoutesLength) {
  EXPECT_EQ(texts(routeDistanceMarks(42)), (QStringList{"0 km", "10", "20", "30", "40"}));
  EXPECT_EQ(texts(routeDistanceMarks(24)), (QStringList{"0 km", "5", "10", "15", "20"}));
  EXPECT_EQ(texts(routeDistanceMarks(61)), (QStringList{"0 km", "20", "40", "60"}));
  EXPECT_EQ(texts(routeDistanceMarks(25)), (QStringList{"0 km", "5", "10", "15", "20", "25"}));
  EXPECT_TRUE(routeDistanceMarks(0).isEmpty()) << "a route without length has no marks to place";
  // NaN compares false with every number, so a plain "not above zero" check written as <= 0 would
  // let it through to the step loop.
  EXPECT_TRUE(routeDistanceMarks(std::nan("")).isEmpty());
}

// A KOM without a category reads "KOM", "HC" stands as it is, and a number gets "Cat" in front. A
// key point with nothing set reads "Finish", without a tag.
TEST(RouteBoardPainterTest, ChipTextsAndTheLabelGap) {
  BoardKeyPoint kom;
  kom.kind = BoardPointKind::kom;
  kom.tag = QStringLiteral("K1");
  EXPECT_EQ(pointChipText(kom), QStringLiteral("K1 KOM"));
  kom.category = QStringLiteral("HC");
  EXPECT_EQ(pointChipText(kom), QStringLiteral("K1 HC"));
  kom.category = QStringLiteral("2");
  EXPECT_EQ(pointChipText(kom), QStringLiteral("K1 Cat 2"));
  BoardKeyPoint sprint;
  sprint.kind = BoardPointKind::sprint;
  sprint.tag = QStringLiteral("S2");
  EXPECT_EQ(pointChipText(sprint), QStringLiteral("S2 Sprint"));
  EXPECT_EQ(pointChipText(BoardKeyPoint{}), QStringLiteral("Finish"));
  // The gap is a fraction of the board's width. At 612 wide it is 100 / 612, about 0.163; at 2000
  // the same division gives 0.05, and the floor of 0.07 takes over.
  EXPECT_DOUBLE_EQ(routeLabelGap(612), 100.0 / 612);
  EXPECT_DOUBLE_EQ(routeLabelGap(2000), 0.07);
}

// Counts pixels near a colour in an image.
int near(const QImage& image, const QColor& colour, int tolerance = 40) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // The distance is the sum of the three channel differences, from 0 to 765; alpha plays no
      // part. With a tolerance of 40, a pixel off by 13 in each channel (39) counts and one off by
      // 14 (42) does not.
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <
          tolerance)
        ++count;
    }
  return count;
}

TEST(RouteBoardPainterTest, PaintsTheProfileAndItsPointsOrTheSentenceWithoutARoute) {
  RouteFacts facts;
  facts.distanceKm = 14.2;
  facts.leadInKm = 1.1;
  facts.profileSource = QStringLiteral("ride");
  QJsonArray rows;
  // The last index is 299, so the distances end exactly at 15.3, which is the lead-in of 1.1 plus
  // the 14.2 of the route. The sine gives heights between -20 and 100.
  for (int i = 0; i < 300; ++i) rows.append(QJsonArray{15.3 * i / 299, 40 + 60 * std::sin(i / 23.0)});
  facts.profile = rows;
  facts.segments = {RouteSegment{.ord = 1, .fromKm = 3, .toKm = 3.4, .name = QStringLiteral("Banner"),
                                 .type = QStringLiteral("sprint")},
                    RouteSegment{.ord = 2, .fromKm = 7, .toKm = 9, .name = QStringLiteral("Hill"),
                                 .type = QStringLiteral("climb"), .climbType = QStringLiteral("2")}};
  RouteBoardPainter painter;
  painter.route = WhiteboardRoute::fromProfile(buildStageProfile(facts, 2));
  // The gap is worked out for 612, the width of the image below; label rows laid out for another
  // width could overlap or spread needlessly.
  painter.keyPoints = layoutLabelRows(painter.route.keyPoints, routeLabelGap(612));

  QImage image(612, 210, QImage::Format_ARGB32_Premultiplied);
  image.fill(BusPalette::boardWhite());
  {
    // The inner scope ends the painter before the image is saved and read.
    QPainter p(&image);
    painter.paint(p, image.size());
  }
  // The saved picture is for looking at; the result of save is not checked, so a missing folder
  // does not fail the test.
  image.save(qEnvironmentVariable("QOR_TEST_OUTPUT", QStringLiteral("/tmp/qor-test-output")) +
             QStringLiteral("/route_board.png"));
  // These are lower bounds rather than exact counts, because antialiasing and fonts shift the
  // number of matching pixels between platforms.
  EXPECT_GT(near(image, BusPalette::inkBlue()), 400) << "the profile line";
  EXPECT_GT(near(image, BusPalette::inkRed()), 20) << "the KOM rings";
  EXPECT_GT(near(image, BusPalette::inkGreen()), 20) << "the sprint rings";

  RouteBoardPainter none;
  QImage blank(612, 210, QImage::Format_ARGB32_Premultiplied);
  blank.fill(BusPalette::boardWhite());
  {
    QPainter p(&blank);
    none.paint(p, blank.size());
  }
  // No blue at all proves that no profile line was drawn. The sentence is thin antialiased text,
  // so its colour is searched with the wider tolerance of 60.
  EXPECT_EQ(near(blank, BusPalette::inkBlue()), 0);
  EXPECT_GT(near(blank, BusPalette::inkMuted(), 60), 20) << "the sentence instead";
  EXPECT_TRUE(painter.shouldRepaint(none));
  // Comparing a painter with itself shows that equal content asks for no repaint.
  EXPECT_FALSE(painter.shouldRepaint(painter));
}

}  // namespace
}  // namespace qor
