#pragma once

#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QWidget>

#include <limits>
#include <optional>
#include <utility>

namespace qor {

// The pale fills of placeholders: (peak, rest), the palette's overlay colour
// at 0.14 and 0.08 on the dark palette, 0.12 and 0.07 on the light one.
std::pair<QColor, QColor> qorSkeletonTints();

// A loading placeholder block. It owns one shimmer sweep (1500 ms a run,
// eight runs, then still) that every shape inside it draws at the same
// moment, placed by the shape's position in the block, so the band crosses
// the block as one stroke. With motion reduced there is no sweep. Assistive
// technology reads the block as one element carrying `label`.
class QorSkeleton : public QWidget {
  Q_OBJECT
 public:
  QorSkeleton(QWidget* child, QString label = QStringLiteral("Loading"), QWidget* parent = nullptr);

  // The sweep's value in its current run; none while it does not run.
  std::optional<double> sweepValue() const;
  bool isSweeping() const { return sweep_.isRunning(); }
  bool isReduced() const { return reduced_; }
  // Reads the reduce-motion setting again.
  void refreshMotion();

  // The sweep of the block `view` sits in (none outside a block, or with
  // motion reduced) and that block.
  static QorSkeleton* blockOf(const QWidget* view);

  static constexpr int kRuns = 8;
  static constexpr std::chrono::milliseconds kPeriod{1500};

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void repaintShapes();

  Animation sweep_;
  bool reduced_ = false;
  bool started_ = false;
};

// The one leaf every placeholder shape is: a rounded bar or an oval drawn
// in its rest colour, with the block's band of light passing over it.
class SkeletonShape : public QWidget {
  Q_OBJECT
 public:
  struct Spec {
    std::optional<qreal> width;  // a fixed width
    qreal widthFactor = 1;       // of the available width, without a fixed one
    qreal maxWidth = std::numeric_limits<qreal>::infinity();
    qreal height = 12;
    qreal inkHeight = 12;
    qreal radius = 4;
    bool circle = false;
  };

  explicit SkeletonShape(Spec spec, QWidget* parent = nullptr);

  const Spec& spec() const { return spec_; }
  // The visible shape's rectangle at the current size.
  QRectF visibleRect() const;
  // The band's span in this shape's coordinates; none when no band applies.
  std::optional<std::pair<qreal, qreal>> bandSpan() const;
  // The width the shape takes of an available width.
  qreal widthFor(qreal available) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Spec spec_;
};

// A text line or a bar. With `fontSize` it stands for a line of text of that
// size: 1.21 × size high (or `lineHeight` × size), a bar of 0.75 × size
// centred in it, at most 400 px × `widthFactor` wide.
struct QorSkeletonBarSpec {
  std::optional<qreal> width;
  qreal widthFactor = 1;
  std::optional<qreal> height;
  std::optional<qreal> fontSize;
  std::optional<qreal> lineHeight;
  qreal radius = 4;
};
SkeletonShape* qorSkeletonBar(QorSkeletonBarSpec spec, QWidget* parent = nullptr);
SkeletonShape* qorSkeletonCircle(qreal size, QWidget* parent = nullptr);

// A list row's placeholder: an optional avatar, a first line and
// `lines` − 1 shorter ones whose widths cycle with the row's index, and an
// optional trailing bar.
class QorSkeletonRow : public QWidget {
  Q_OBJECT
 public:
  QorSkeletonRow(int index, std::optional<qreal> avatarSize = std::nullopt, int lines = 2,
                 std::optional<qreal> trailingWidth = std::nullopt, QWidget* parent = nullptr);
  // The width factors of the row's lines.
  static QList<qreal> lineFactors(int index, int lines);
};

// `count` row placeholders, each in a card, `gap` apart, in one block.
struct QorSkeletonListSpec {
  int count = 5;
  std::optional<qreal> avatarSize;
  int lines = 2;
  std::optional<qreal> trailingWidth;
  int gap = 8;
  QString label = QStringLiteral("Loading");
};
QorSkeleton* qorSkeletonList(QorSkeletonListSpec spec, QWidget* parent = nullptr);

}  // namespace qor
