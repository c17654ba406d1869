/*
 * Builds the route part of a board, a profile sketch with a chip for each route point and a token
 * for each rider placed there, and positions it. The constructor creates the widgets from the
 * board's setup, and place then gives them their geometry. Since place works out the label rows
 * afresh from the width, it can run again after a resize. The area holds a reference to the board,
 * which must outlive it.
 */
#include "app/features/briefing_room/widgets/whiteboard_route_area.h"

#include "app/features/briefing_room/widgets/briefing_props.h"
#include "app/features/briefing_room/widgets/route_board_painter.h"
#include "app/features/briefing_room/widgets/whiteboard.h"
#include "app/features/briefing_room/widgets/whiteboard_magnets.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

// The profile sketch; the label rows follow the width it is given.
class RouteSketch : public QWidget {
 public:
  RouteSketch(WhiteboardRoute route, QWidget* parent) : QWidget(parent), route_(std::move(route)) {
    setObjectName(QStringLiteral("whiteboard-route"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setKeyPoints(QList<BoardKeyPoint> points) {
    points_ = std::move(points);
    // The size may be unchanged when new points arrive, so the repaint has to be requested here.
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const RouteBoardPainter painter{route_, points_, WhiteboardRouteArea::kRowHeight, font().family()};
    painter.paint(p, QSizeF(size()));
  }

 private:
  WhiteboardRoute route_;
  QList<BoardKeyPoint> points_;
};

// Keeps an item inside the strip: with width 300 and item 90, -20 becomes 0 and 250 becomes 210.
// The inner max matters when the item is wider than the strip, because std::clamp requires an
// upper bound not below the lower one.
int clampLeft(double left, int width, int item) {
  return int(std::lround(std::clamp(left, 0.0, std::max(0.0, double(width - item)))));
}

}  // namespace

PointChip::PointChip(BoardKeyPoint point, BusPalette palette, bool lit, QWidget* parent)
    : QWidget(parent), point_(std::move(point)), palette_(std::move(palette)), lit_(lit) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString PointChip::text() const {
  return pointChipText(point_);
}

void PointChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QorTextStyle style = briefingBoardText(12, Qt::white, 0, 700);
  const QFontMetricsF m(style.font);
  const QString label = m.elidedText(text(), Qt::ElideRight, width() - 16);
  // The pill stays at least 3 px away from either side, which is the room the glow needs. It is 20
  // px high and centred, so any extra chip height is empty space around it.
  const double w = std::min<double>(width() - 6, m.horizontalAdvance(label) + 16);
  const QRectF pill((width() - w) / 2, (height() - 20) / 2.0, w, 20);
  if (lit_) {
    // A 3 px spread of board ink around the label.
    QColor glow = palette_.ink();
    // Goes from the widest ring to the narrowest with opacities 0.22, 0.40 and 0.58, so the glow
    // grows stronger towards the pill.
    for (int i = 3; i >= 1; --i) {
      glow.setAlphaF(0.22f + 0.18f * float(3 - i));
      QPainterPath halo;
      halo.addRoundedRect(pill.adjusted(-i, -i, i, i), 10 + i, 10 + i);
      p.fillPath(halo, glow);
    }
  }
  QPainterPath shape;
  shape.addRoundedRect(pill, 10, 10);
  p.fillPath(shape, pointColor(point_.kind));
  p.setFont(style.font);
  p.setPen(style.color);
  p.drawText(pill, Qt::AlignCenter, label);
}

RiderToken::RiderToken(QString riderId, QString initials, BusPalette palette, QWidget* parent)
    : QWidget(parent), riderId_(std::move(riderId)), initials_(std::move(initials)), palette_(std::move(palette)) {
  setObjectName(QStringLiteral("route-token"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(kSize, kSize);
}

void RiderToken::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The extra room at the bottom lets the shadow, moved down by 1 px, stay inside the widget.
  const QRectF disc = QRectF(rect()).adjusted(1, 0.5, -1, -1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 50));
  p.drawEllipse(disc.translated(0, 1));
  p.setBrush(BusPalette::magnetFace());
  p.drawEllipse(disc);
  p.setBrush(palette_.primary());
  p.drawEllipse(disc.adjusted(2, 2, -2, -2));
  const QorTextStyle style = briefingBoardText(12, palette_.onPrimary(), 0, 800);
  QFont font = style.font;
  // The text shrinks with the disc and stops at 12 px: a disc 20 px high gives 9 px initials.
  font.setPixelSize(std::min(12, int(disc.height() * 0.45)));
  p.setFont(font);
  p.setPen(style.color);
  p.drawText(disc, Qt::AlignCenter, initials_);
}

WhiteboardRouteArea::WhiteboardRouteArea(Whiteboard& board, QWidget* parent)
    : board_(board), sketch_(new RouteSketch(board.setup().board.route(), parent)) {
  const WhiteboardSetup& setup = board.setup();
  const WhiteboardRoute& route = setup.board.route();
  for (const BoardKeyPoint& point : route.keyPoints) {
    // A copy for the builder to capture by value, because the zone keeps the builder beyond this
    // loop.
    const BusPalette palette = setup.palette;
    chips_ << board.zone(
        PointZone{point.id},
        [point, palette](bool lit) -> QWidget* { return new PointChip(point, palette, lit); },
        QStringLiteral("zone-point-") + point.id, parent);
    const QStringList riders = setup.board.ridersAt(point.id);
    for (int j = 0; j < riders.size(); ++j) {
      // Without an initials function the first two characters of the id stand in, so "martin"
      // shows "MA".
      const QString initials = setup.initials ? setup.initials(riders[j]) : riders[j].left(2).toUpper();
      // The three token lists run in parallel: entry i of each describes the same token, so they
      // must grow together.
      tokens_ << new RiderToken(riders[j], initials, setup.palette, parent);
      tokenPoint_ << point.id;
      tokenIndex_ << j;
    }
  }
}

void WhiteboardRouteArea::place(QPoint origin, int width, int height) {
  const WhiteboardRoute& route = board_.setup().board.route();
  const QList<BoardKeyPoint> laid = layoutLabelRows(route.keyPoints, routeLabelGap(width));
  // The cast holds because the constructor puts a RouteSketch here. The sketch gets the same
  // laid-out points that position the chips below, so both agree on the rows.
  static_cast<RouteSketch*>(sketch_)->setKeyPoints(laid);
  sketch_->setGeometry(QRect(origin, QSize(width, height)));
  int lowest = 0;
  QHash<QString, BoardKeyPoint> byId;
  for (const BoardKeyPoint& point : laid) {
    lowest = std::max(lowest, point.row);
    // If an id occurs twice, the first point wins.
    if (!byId.contains(point.id)) byId.insert(point.id, point);
  }
  const bool interactive = board_.interactive();
  for (BoardZoneView* chip : chips_) {
    const BoardKeyPoint point = byId.value(std::get<PointZone>(chip->zone()).pointId);
    const int left = clampLeft(point.x * width - kChipWidth / 2.0, width, kChipWidth);
    // An interactive chip starts 12 px higher to make up for its extra height: in a 44 px chip the
    // centred 20 px pill sits 12 px down, back at the top of its row. In row 0 the chip therefore
    // reaches above the origin.
    const int top = interactive ? point.row * kRowHeight - 12 : point.row * kRowHeight;
    chip->setGeometry(origin.x() + left, origin.y() + top, kChipWidth, interactive ? kChipHeight : kReadOnlyChipHeight);
    chip->raise();
  }
  for (int i = 0; i < tokens_.size(); ++i) {
    const BoardKeyPoint point = byId.value(tokenPoint_[i]);
    const int left = clampLeft(point.x * width - RiderToken::kSize / 2.0, width, RiderToken::kSize);
    // Tokens start below the lowest label row, whichever row their own chip is in. With rows 0 and
    // 1 in use they begin at 2 * kRowHeight, and further riders at the same point follow kStep
    // lower each.
    tokens_[i]->move(origin.x() + left, origin.y() + (lowest + 1) * kRowHeight + tokenIndex_[i] * RiderToken::kStep);
    tokens_[i]->raise();
  }
}

}  // namespace qor
