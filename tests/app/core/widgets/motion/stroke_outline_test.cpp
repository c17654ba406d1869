#include "app/core/widgets/motion/stroke_outline.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(StrokeOutlineTest, ALineStrokedAsOnePolygon) {
  const QPointF line[] = {{10, 20}, {50, 20}, {90, 20}};
  EXPECT_EQ(strokeOutline(line, 3, 6, false, false).boundingRect(), QRectF(10, 17, 80, 6)) << "flat ends";
  EXPECT_EQ(strokeOutline(line, 3, 6, true, true).boundingRect(), QRectF(7, 17, 86, 6)) << "round ends";
  EXPECT_TRUE(strokeOutline(line, 1, 6, true, true).isEmpty()) << "a point is no line";

  // A bend: the outline keeps the width all along it (mitred), so it covers what a pen of
  // that width covers, apart from the antialiased rim.
  const QPointF bent[] = {{10, 10}, {50, 30}, {90, 10}};
  QImage ours(100, 40, QImage::Format_ARGB32_Premultiplied), qts(100, 40, QImage::Format_ARGB32_Premultiplied);
  ours.fill(Qt::transparent);
  qts.fill(Qt::transparent);
  {
    QPainter p(&ours);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(strokeOutline(bent, 3, 6, false, false), Qt::WindingFill);
    QPainter q(&qts);
    QPen pen(Qt::black, 6);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    q.setPen(pen);
    q.drawPolyline(bent, 3);
  }
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) differing += qAlpha(ours.pixel(x, y)) != qAlpha(qts.pixel(x, y));
  EXPECT_LT(differing, 20);
}

}  // namespace
}  // namespace qor
