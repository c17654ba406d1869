#pragma once

#include "app/core/honours/cabinet/views/cabinet_pieces.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace qor {

class PhotorealTrophySweep;

// The cabinet's photoreal piece: the stack's first trophy as a photoreal
// sweep, turned by the yaw, in a box of 256 x 320 sprite pixels at 825 px
// to the metre, standing on its plinth's foot. Each stack keeps one sweep,
// off screen, whose loads run as the sprites are asked for; until they
// arrive, and for good when they fail, the piece is the drawn trophy. When
// a sweep's pictures arrive the scenes are told to draw their pieces again.
// The art lives for the run; it keeps the sweeps of the last stacks drawn.
class PhotorealTrophyPieceArt final : public TrophyPieceArt {
 public:
  static constexpr int kHeldSweeps = 48;

  PhotorealTrophyPieceArt();
  ~PhotorealTrophyPieceArt() override;

  QSizeF sizeM() const override { return {256.0 / 825.0, 320.0 / 825.0}; }
  QPointF base() const override { return {0.5, 0.998}; }
  bool turns() const override { return true; }
  void paint(QPainter& painter, const QRectF& box, const TrophyStack& stack, const QColor& plinth,
             double yaw) const override;

  // Whether the stack's piece is photoreal now (its sweep or still trophy shows).
  bool showsPhotoreal(const TrophyStack& stack, const QColor& plinth) const;
  // Whether the stack's loads are over: photoreal, or drawn for good.
  bool settled(const TrophyStack& stack, const QColor& plinth) const;
  int heldSweeps() const { return int(held_.size()); }

 private:
  struct Held {
    std::unique_ptr<PhotorealTrophySweep> sweep;
    // Drawings at the last size asked for, by whole degree of yaw.
    QHash<int, QImage> drawn;
    QSize size;
    std::uint64_t used = 0;
  };

  Held& heldFor(const TrophyStack& stack, const QColor& plinth, const QSize& size, double yaw) const;
  static bool photoreal(const PhotorealTrophySweep& sweep);

  DrawnTrophyPieceArt fallback_;
  mutable std::unordered_map<QString, Held> held_;
  mutable std::uint64_t uses_ = 0;
};

}  // namespace qor
