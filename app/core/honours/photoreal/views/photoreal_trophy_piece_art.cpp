/*
 * Paints a cabinet piece from an off-screen trophy widget, or as the drawn trophy while that
 * widget has no pictures to show. Painting finds or creates the stack's widget, renders it for a
 * whole degree of yaw and keeps that image for later paints. When the widget reports a change, its
 * images are dropped and the scenes are told to paint again, which takes a piece from drawn to
 * photoreal. Since painting creates and renders widgets, it belongs on the GUI thread.
 */
#include "app/core/honours/photoreal/views/photoreal_trophy_piece_art.h"

#include "app/core/honours/photoreal/views/photoreal_trophy.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The count is part of the key, so a stack growing from 2 to 3 trophies gets a new sweep, and the
// old one ages out.
QString keyOf(const TrophyStack& stack, const QColor& plinth) {
  return stack.id() + QLatin1Char('|') + QString::number(plinth.rgba(), 16) + QLatin1Char('|') +
         QString::number(stack.size());
}

}  // namespace

PhotorealTrophyPieceArt::PhotorealTrophyPieceArt() = default;
// Defined here because the header only forward-declares the sweep, and unique_ptr needs the full
// type to delete it.
PhotorealTrophyPieceArt::~PhotorealTrophyPieceArt() = default;

bool PhotorealTrophyPieceArt::photoreal(const PhotorealTrophySweep& sweep) {
  return sweep.showsFrames() || (sweep.still() && sweep.still()->isPhotoreal());
}

PhotorealTrophyPieceArt::Held& PhotorealTrophyPieceArt::heldFor(const TrophyStack& stack, const QColor& plinth,
                                                                const QSize& size, double yaw) const {
  const QString key = keyOf(stack, plinth);
  auto it = held_.find(key);
  if (it == held_.end()) {
    if (held_.size() >= kHeldSweeps) {
      // The stack drawn longest ago gives its sweep up.
      auto oldest = std::min_element(held_.begin(), held_.end(),
                                     [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
      held_.erase(oldest);
    }
    Held held;
    held.sweep = std::make_unique<PhotorealTrophySweep>(stack.first(), plinth, size.width(), size.height(),
                                                        int(stack.size()), yaw);
    // Off screen but shown, so that it and its still trophy load as a shown view does.
    held.sweep->setAttribute(Qt::WA_DontShowOnScreen);
    held.sweep->show();
    PhotorealTrophySweep* sweep = held.sweep.get();
    // Finds the entry by key at each signal, since the entry joins the map only after these
    // connections are made.
    const auto arrived = [this, key] {
      auto found = held_.find(key);
      if (found != held_.end()) found->second.drawn.clear();
      TrophyPieceArtChanges::instance().notify();
    };
    QObject::connect(sweep, &PhotorealTrophySweep::stateChanged, sweep, arrived);
    if (sweep->still()) QObject::connect(sweep->still(), &PhotorealTrophy::stateChanged, sweep, arrived);
    held.size = size;
    it = held_.emplace(key, std::move(held)).first;
  }
  it->second.used = ++uses_;
  return it->second;
}

bool PhotorealTrophyPieceArt::showsPhotoreal(const TrophyStack& stack, const QColor& plinth) const {
  auto it = held_.find(keyOf(stack, plinth));
  return it != held_.end() && photoreal(*it->second.sweep);
}

bool PhotorealTrophyPieceArt::settled(const TrophyStack& stack, const QColor& plinth) const {
  auto it = held_.find(keyOf(stack, plinth));
  if (it == held_.end()) return false;
  const PhotorealTrophySweep& sweep = *it->second.sweep;
  // A failed sweep alone settles nothing while its still trophy may yet load.
  return photoreal(sweep) || (sweep.failed() && (!sweep.still() || sweep.still()->failed()));
}

void PhotorealTrophyPieceArt::paint(QPainter& painter, const QRectF& box, const TrophyStack& stack,
                                    const QColor& plinth, double yaw) const {
  // The negated test also turns away a box with a NaN side.
  if (stack.trophies.isEmpty() || !(box.width() > 1 && box.height() > 1)) return;
  if (!photorealTrophiesInstalled()) {
    fallback_.paint(painter, box, stack, plinth, yaw);
    return;
  }
  const QSize size(int(std::ceil(box.width())), int(std::ceil(box.height())));
  // Whole degrees: a pan asks for tenths, and the sweep's frames differ little within one.
  const int degree = int(std::lround(yaw));
  Held& held = heldFor(stack, plinth, size, degree);
  PhotorealTrophySweep& sweep = *held.sweep;
  if (held.size != size) {
    held.size = size;
    held.drawn.clear();
    sweep.setInputs(stack.first(), plinth, size.width(), size.height(), int(stack.size()), degree);
  }
  if (!photoreal(sweep)) {
    fallback_.paint(painter, box, stack, plinth, yaw);
    return;
  }
  const qreal dpr = std::max<qreal>(1, painter.device() ? painter.device()->devicePixelRatioF() : 1);
  auto drawing = held.drawn.find(degree);
  if (drawing == held.drawn.end()) {
    sweep.setYaw(degree);
    // At a pixel ratio of 1.5 a 100 x 125 box gets 150 x 188 pixels, 187.5 being rounded up.
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    // Drawing the children without the window background keeps the pixels around the trophy
    // transparent.
    sweep.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The whole set goes at once, so a stack holds at most 24 drawings.
    if (held.drawn.size() >= 24) held.drawn.clear();
    drawing = held.drawn.insert(degree, image);
  }
  // The target has the rounded-up size the image was made for, so a box 100.2 wide is drawn 101
  // wide and not squeezed.
  painter.drawImage(QRectF(box.topLeft(), QSizeF(size)), *drawing);
}

}  // namespace qor
