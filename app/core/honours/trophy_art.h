#pragma once

#include "app/core/honours/trophy.h"

#include <QColor>
#include <QWidget>

class QPainter;
class QRectF;

namespace qor {

// The main tone of a trophy's metal (keepsakes in the team's plinth colour).
QColor trophyMetalColor(Trophy::Metal metal, const QColor& plinth);

// A trophy standing on its engraved plinth in `rect`, drawn by the trophy
// painter (views/trophy_painter.h): for painted views that place trophies
// themselves rather than as TrophyArt views.
void paintTrophyArt(QPainter& painter, const QRectF& rect, const Trophy& trophy, const QColor& plinth);

// The big trophy moment's header art: one trophy on its plinth.
class TrophyHero : public QWidget {
 public:
  TrophyHero(Trophy trophy, QColor plinth, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {160, 132}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Trophy trophy_;
  QColor plinth_;
};

}  // namespace qor
