#pragma once

#include "app/core/honours/trophy_stacks.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QPainter;

namespace qor {

// How a trophy stack is drawn as a piece on the cabinet's shelves: its box
// in metres, the point of the box (fractions) that stands on the slot, and
// the drawing into a box on screen. One shared constant object a form of
// art; the photoreal install replaces the drawn art.
class TrophyPieceArt {
 public:
  virtual ~TrophyPieceArt() = default;
  virtual QSizeF sizeM() const = 0;
  virtual QPointF base() const = 0;
  // Whether the drawing follows the yaw (a turning piece is drawn again as the camera pans).
  virtual bool turns() const { return false; }
  // Draws the stack turned by `yaw` degrees towards the eye into `box`.
  virtual void paint(QPainter& painter, const QRectF& box, const TrophyStack& stack, const QColor& plinth,
                     double yaw) const = 0;

  // The art in use: the drawn art until another is installed.
  static const TrophyPieceArt& instance();
  // Installs `art` (not owned; it lives for the run); nullptr restores the drawn art.
  static void setInstance(const TrophyPieceArt* art);
};

// Tells the scenes that the art in use now draws stacks differently (its
// pictures arrived, or another art was installed), so the pieces they drew
// so far are out of date. Notices in one turn of the event loop come out as
// one changed().
class TrophyPieceArtChanges : public QObject {
  Q_OBJECT
 public:
  static TrophyPieceArtChanges& instance();
  void notify();

 Q_SIGNALS:
  void changed();

 private:
  bool pending_ = false;
};

// The drawn trophy of the stack's first trophy on its plinth, with up to
// two dark silhouettes behind it for a stack of more; it does not turn.
class DrawnTrophyPieceArt final : public TrophyPieceArt {
 public:
  QSizeF sizeM() const override { return {0.27, 0.32}; }
  QPointF base() const override { return {0.5, 0.985}; }
  void paint(QPainter& painter, const QRectF& box, const TrophyStack& stack, const QColor& plinth,
             double yaw) const override;
};

// The small card over a hovered piece ["cabinet-hover-card"]: the stack's
// label on one line and a caption of the season and the placement. Plain
// text, painted; it takes no pointer input.
class CabinetHoverCard : public QWidget {
 public:
  explicit CabinetHoverCard(QWidget* parent = nullptr);
  // Shows the card for `stack` over the piece at `piece` inside a scene of `scene`.
  void showFor(const TrophyStack& stack, const QRectF& piece, const QSizeF& scene);
  // 220 wide, centred over the piece and kept 8 px inside the scene, 64 above it.
  static QRectF placeFor(const QRectF& piece, const QSizeF& scene);
  static QString captionOf(const Trophy& trophy);
  const QString& label() const { return label_; }
  const QString& caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QString caption_;
};

// The detail card of an opened stack ["cabinet-detail"]: its content in a
// scroll area, padded 16 and 24 below, and a close button at the top right
// ["cabinet-detail-close", tooltip "Close"].
class CabinetDetailPanel : public QWidget {
 public:
  CabinetDetailPanel(QWidget* content, std::function<void()> onClose, QWidget* parent = nullptr);
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* content_;
  QWidget* close_ = nullptr;
};

}  // namespace qor
