#pragma once

#include "app/features/briefing_room/briefing_route.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace qor {

class BoardZoneView;
class Whiteboard;

// A key point's chip: a rounded label in the point's colour, glowing in the
// team's board ink while lit.
class PointChip : public QWidget {
 public:
  PointChip(BoardKeyPoint point, BusPalette palette, bool lit, QWidget* parent = nullptr);
  QString text() const;
  bool lit() const { return lit_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  BoardKeyPoint point_;
  BusPalette palette_;
  bool lit_;
};

// A rider sent to a key point: a round team-coloured token with initials.
class RiderToken : public QWidget {
 public:
  static constexpr int kSize = 24;
  static constexpr int kStep = 27;

  RiderToken(QString riderId, QString initials, BusPalette palette, QWidget* parent = nullptr);
  const QString& riderId() const { return riderId_; }
  const QString& initials() const { return initials_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString riderId_;
  QString initials_;
  BusPalette palette_;
};

// The route strip of the whiteboard: the marker sketch of the profile, a
// chip zone per key point and the tokens of the riders sent there. Chips
// and tokens are siblings of the sketch, so nothing clips them to its box.
class WhiteboardRouteArea {
 public:
  static constexpr int kRowHeight = 24;
  static constexpr int kChipWidth = 84;
  static constexpr int kChipHeight = 44;          // on an interactive board
  static constexpr int kReadOnlyChipHeight = 20;

  WhiteboardRouteArea(Whiteboard& board, QWidget* parent);

  // Lays the area out in a box at `origin` of `width` x `height`: label
  // rows, chips and tokens follow the width.
  void place(QPoint origin, int width, int height);

  QWidget* sketch() const { return sketch_; }
  const QList<BoardZoneView*>& chips() const { return chips_; }
  const QList<RiderToken*>& tokens() const { return tokens_; }

 private:
  Whiteboard& board_;
  QWidget* sketch_;
  QList<BoardZoneView*> chips_;     // in route order
  QList<RiderToken*> tokens_;
  QList<QString> tokenPoint_;       // the point id of each token
  QList<int> tokenIndex_;           // its place in the stack under the chip
};

}  // namespace qor
