/*
 * Builds the briefing scene as a stack of child widgets: painted layers for the cabin, the seats
 * and the vignette, with the screen views placed between them. Drawing and placement share the
 * 1440 x 880 canvas, whose x and y are scaled separately to the widget's size. Construction and
 * set() both store the painters, take over the screen views and then call place(), which a resize
 * also runs. The layers read the stored painters when they paint, so a change of look needs only
 * new values and an update().
 */
#include "app/features/briefing_room/scene/vector_bus_scene.h"
#include "app/core/theme/qor_palette.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <functional>

namespace qor {

namespace {

const QColor kBlack(0, 0, 0);

// The screens' places on the canvas, back to front.
const QList<std::pair<QString, QRectF>>& screenPlaces() {
  // The order matters: place() raises the views in this sequence and lifts the seats on reaching
  // the left tablet, so entries before it end up behind the seats.
  static const QList<std::pair<QString, QRectF>> places{
      {QStringLiteral("whiteboard"), QRectF(QPointF(398, 142), QPointF(1042, 682))},
      {QStringLiteral("tv"), QRectF(QPointF(1078, 128), QPointF(1334, 300))},
      {QStringLiteral("tablet_left"), QRectF(QPointF(40, 676), QPointF(336, 862))},
      {QStringLiteral("tablet_right"), QRectF(QPointF(1104, 676), QPointF(1400, 862))},
  };
  return places;
}

// Sizes derive from the slot's rectangle. A near seat of 360 x 290 gets r = 58, so its headrest
// spans y 618 to 676 while the back starts at 618 + 0.85 * 58 = 667.3; the overlap leaves no gap
// between them.
void paintSeat(QPainter& p, const SeatSlot& slot, const BusPalette& palette) {
  const double L = slot.rect.left(), T = slot.rect.top(), w = slot.rect.width(), h = slot.rect.height();
  const double r = slot.near ? 0.2 * h : 0.24 * h;
  QPainterPath headrest;
  const QRectF head(QPointF(L + 0.22 * w, T), QPointF(L + 0.78 * w, T + r));
  headrest.addRoundedRect(head, 0.1 * w, 0.1 * w);

  // The back: rounded top corners, square bottom ones.
  auto backPath = [](const QRectF& b, double radius) {
    // Two corners share the top edge, so a radius above half the shorter side would make the
    // outline cross itself.
    radius = std::clamp(radius, 0.0, std::min(b.width(), b.height()) / 2);
    QPainterPath path(QPointF(b.left(), b.bottom()));
    path.lineTo(b.left(), b.top() + radius);
    path.quadTo(b.topLeft(), QPointF(b.left() + radius, b.top()));
    path.lineTo(b.right() - radius, b.top());
    path.quadTo(b.topRight(), QPointF(b.right(), b.top() + radius));
    path.lineTo(b.bottomRight());
    path.closeSubpath();
    return path;
  };
  const QRectF backRect(QPointF(L, T + 0.85 * r), QPointF(L + w, T + h));
  const QPainterPath back = backPath(backRect, 0.16 * w);

  const double elevation = slot.near ? 16 : 6;
  // The shadow comes first so that the leather covers all but its soft, lowered rim. A near seat
  // has sigma 8 and a drop of 5.33 units, a small one sigma 3 and a drop of 2.
  busdraw::paintBlurred(p, elevation / 2, backRect.translated(0, elevation / 3), [&](QPainter& q) {
    q.fillPath(back.translated(0, elevation / 3), qorWithOpacity(kBlack, 0.5));
  });
  auto leather = [](const QRectF& b) {
    QLinearGradient g(b.topLeft(), b.bottomRight());
    g.setColorAt(0, BusPalette::leatherHi());
    g.setColorAt(1, BusPalette::leather());
    return g;
  };
  p.fillPath(back, leather(backRect));
  p.fillPath(headrest, leather(head));

  // The margin is a tenth of the width on all four sides. For the left near seat that is 36 units,
  // giving an inset from x 30 to 318 and seams at 126 and 222.
  const QRectF inset = backRect.adjusted(0.1 * w, 0.1 * w, -0.1 * w, -0.1 * w);
  const QPen piping(qorWithOpacity(palette.team(), 0.75), slot.near ? 1.6 : 1.0);
  p.strokePath(backPath(inset, 0.06 * w), piping);
  p.setPen(QPen(qorWithOpacity(kBlack, 0.3), 1));
  for (double third : {1.0 / 3, 2.0 / 3}) {
    const double x = inset.left() + third * inset.width();
    p.drawLine(QPointF(x, inset.top() + 6), QPointF(x, inset.bottom()));
  }
  // The seams replaced the painter's pen, so the piping pen is set again for the headrest line.
  p.setPen(piping);
  p.drawLine(QPointF(head.left() + 6, head.bottom() - 5), QPointF(head.right() - 6, head.bottom() - 5));
}

}  // namespace

// ---- the painters ----------------------------------------------------------------

const std::array<SeatSlot, 6>& BusSeatsPainter::slots() {
  // The index is not the paint order; paint() picks its own. Slots mirror each other about x =
  // 720, and the near ones run past the canvas at the side and bottom, where the widget clips
  // them.
  static const std::array<SeatSlot, 6> all{{
      {QRectF(QPointF(212, 584), QPointF(296, 754)), false},
      {QRectF(QPointF(1144, 584), QPointF(1228, 754)), false},
      {QRectF(QPointF(-6, 618), QPointF(354, 908)), true},
      {QRectF(QPointF(304, 584), QPointF(388, 754)), false},
      {QRectF(QPointF(1052, 584), QPointF(1136, 754)), false},
      {QRectF(QPointF(1086, 618), QPointF(1446, 908)), true},
  }};
  return all;
}

void BusSeatsPainter::paint(QPainter& p, QSizeF size) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size.width() / kBusCanvasWidth, size.height() / kBusCanvasHeight);
  // The small seats first, so that the near ones cover them.
  for (int i : {0, 1, 3, 4, 2, 5}) paintSeat(p, slots()[size_t(i)], palette);
  p.restore();
}

void BusEntrancePainter::paint(QPainter& p, QSizeF size) const {
  p.save();
  p.scale(size.width() / kBusCanvasWidth, size.height() / kBusCanvasHeight);
  // The radius is 836 units, so the picture stays untouched up to about 518 units from the centre.
  // The middle of the left edge, 720 away, is darkened by roughly 0.27, and the bottom corners,
  // beyond the radius, by the full 0.42.
  QRadialGradient g(QPointF(720, 396), 0.95 * 880);
  g.setColorAt(0, Qt::transparent);
  g.setColorAt(0.62, Qt::transparent);
  g.setColorAt(1, qorWithOpacity(kBlack, 0.42));
  p.fillRect(QRectF(0, 0, kBusCanvasWidth, kBusCanvasHeight), g);
  p.restore();
}

// ---- the scene -------------------------------------------------------------------

// A painted layer over the whole scene.
class VectorBusScene::Layer : public QWidget {
 public:
  Layer(std::function<void(QPainter&, QSizeF)> paint, bool passPointer, QWidget* parent)
      : QWidget(parent), paint_(std::move(paint)) {
    // Seats and vignette cover the whole scene and lie above screen views, which would get no
    // mouse events if these layers took them.
    if (passPointer) setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_(p, QSizeF(size()));
  }

 private:
  std::function<void(QPainter&, QSizeF)> paint_;
};

// An unknown name gives nullopt, which takeScreens() uses to filter its input.
std::optional<QRectF> VectorBusScene::screenRect(const QString& name) {
  for (const auto& [key, rect] : screenPlaces())
    if (key == name) return rect;
  return std::nullopt;
}

// Scales by the smaller ratio and centres the result, so proportions survive. A 1600 x 900 design
// in the 644 x 540 whiteboard gets s = 0.4025, hence 644 x 362.25 with its top at 230.875. An
// empty design or place yields an empty rectangle.
QRectF VectorBusScene::fitted(QSizeF design, const QRectF& place) {
  if (design.width() <= 0 || design.height() <= 0 || place.isEmpty()) return {};
  const double s = std::min(place.width() / design.width(), place.height() / design.height());
  const QSizeF size = design * s;
  return {QPointF(place.center().x() - size.width() / 2, place.center().y() - size.height() / 2), size};
}

VectorBusScene::VectorBusScene(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens,
                               QStringList plateNames, QWidget* parent)
    : QWidget(parent),
      interior_{palette, identity, plateNames, QApplication::font().family()},
      seats_{palette} {
  setObjectName(QStringLiteral("briefing-vector"));
  interiorLayer_ = new Layer([this](QPainter& p, QSizeF size) { interior_.paint(p, size); }, false, this);
  seatsLayer_ = new Layer([this](QPainter& p, QSizeF size) { seats_.paint(p, size); }, true, this);
  entranceLayer_ = new Layer([](QPainter& p, QSizeF size) { BusEntrancePainter{}.paint(p, size); }, true, this);
  takeScreens(std::move(screens));
  place();
}

void VectorBusScene::set(TeamIdentity identity, BusPalette palette, QMap<QString, ScreenContent> screens,
                         QStringList plateNames) {
  BusInteriorPainter interior{palette, std::move(identity), std::move(plateNames), QApplication::font().family()};
  // The comparison must precede the assignment, since it needs the previous painter. The new one
  // is stored even when no repaint is requested.
  const bool interiorChanged = interior.shouldRepaint(interior_);
  interior_ = std::move(interior);
  if (interiorChanged) interiorLayer_->update();
  BusSeatsPainter seats{std::move(palette)};
  const bool seatsChanged = seats.shouldRepaint(seats_);
  seats_ = std::move(seats);
  if (seatsChanged) seatsLayer_->update();
  takeScreens(std::move(screens));
  place();
}

// The scene owns the views it accepts. One that is absent or replaced under its old name is
// scheduled for deletion, while one passed again under the same name is kept.
void VectorBusScene::takeScreens(QMap<QString, ScreenContent> screens) {
  for (auto it = screens_.begin(); it != screens_.end(); ++it) {
    QWidget* old = it.value().view;
    const auto next = screens.constFind(it.key());
    if (old && (next == screens.constEnd() || next->view != old)) old->deleteLater();
  }
  screens_.clear();
  for (auto it = screens.begin(); it != screens.end(); ++it) {
    if (!screenRect(it.key()) || !it.value().view) continue;
    // Moving a widget to a new parent hides it, so show() has to follow.
    it.value().view->setParent(this);
    it.value().view->show();
    screens_.insert(it.key(), it.value());
  }
}

QPointF VectorBusScene::canvasScale() const {
  return {width() / kBusCanvasWidth, height() / kBusCanvasHeight};
}

QWidget* VectorBusScene::screenView(const QString& name) const {
  const auto it = screens_.constFind(name);
  return it == screens_.constEnd() ? nullptr : it.value().view.data();
}

void VectorBusScene::place() {
  const QRect all = rect();
  interiorLayer_->setGeometry(all);
  seatsLayer_->setGeometry(all);
  entranceLayer_->setGeometry(all);
  const QPointF k = canvasScale();
  // Back to front: the cabin, the whiteboard and the TV, the seats, the
  // tablets (over the near seats), the vignette.
  interiorLayer_->lower();
  for (const auto& [name, canvasRect] : screenPlaces()) {
    // This runs before the check for a missing view, so the seats are lifted even when there is no
    // left tablet.
    if (name == screenTabletLeft()) seatsLayer_->raise();
    QWidget* view = screenView(name);
    if (!view) continue;
    const QRectF place(canvasRect.left() * k.x(), canvasRect.top() * k.y(), canvasRect.width() * k.x(),
                       canvasRect.height() * k.y());
    // The place stretches with the window, but the view keeps its design's proportions inside it.
    view->setGeometry(fitted(QSizeF(screens_.value(name).size), place).toRect());
    view->raise();
  }
  entranceLayer_->raise();
}

void VectorBusScene::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

}  // namespace qor
