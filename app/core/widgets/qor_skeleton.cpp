/*
 * Draws grey placeholder bars, circles and card rows while one light band sweeps across the whole
 * block. The block owns the only animation; each tick repaints the shapes beneath it, and each
 * shape, when painting, finds its nearest enclosing block, reads the sweep position and converts
 * the band into its own coordinates, so the light lines up across separate widgets. Showing the
 * block starts the sweep, and with reduced motion or after the sweep ends, shapes fall back to a
 * flat tint. The factory functions turn text metrics into shape sizes and assemble the rows.
 */
#include "app/core/widgets/qor_skeleton.h"

#include "app/core/theme/qor_colors.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

// Returned as peak first, then rest. Both are the overlay colour at different opacities, slightly
// stronger on dark themes, and are read afresh at every paint.
std::pair<QColor, QColor> qorSkeletonTints() {
  const bool dark = QorColors::isDark();
  QColor peak = QorColors::overlay(), rest = QorColors::overlay();
  peak.setAlphaF(dark ? 0.14f : 0.12f);
  rest.setAlphaF(dark ? 0.08f : 0.07f);
  return {peak, rest};
}

QorSkeleton::QorSkeleton(QWidget* child, QString label, QWidget* parent)
    : QWidget(parent), sweep_(this, [this] { repaintShapes(); }) {
  setObjectName(QStringLiteral("qor-skeleton"));
  setAccessibleName(label);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (child) layout->addWidget(child);
}

// The fractional part of the runs completed, so 1.25 runs gives 0.25. None means the shapes paint
// flat.
std::optional<double> QorSkeleton::sweepValue() const {
  if (reduced_ || !sweep_.isRunning()) return std::nullopt;
  const double runs = sweep_.linearProgress() * kRuns;
  return runs - std::floor(runs);
}

// The search starts at the parent, so a block passed in is never its own answer; with nested
// blocks the innermost wins.
QorSkeleton* QorSkeleton::blockOf(const QWidget* view) {
  for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* block = qobject_cast<QorSkeleton*>(w)) return block;
  }
  return nullptr;
}

void QorSkeleton::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refreshMotion();
}

void QorSkeleton::refreshMotion() {
  if (qorReduceMotion(this)) {
    reduced_ = true;
    sweep_.stop();
    // A stopped sweep ticks no more, so this repaint is what clears a band left on screen.
    repaintShapes();
    return;
  }
  reduced_ = false;
  // Showing the block again does not replay the sweep. A block first shown under reduced motion
  // has not set this flag, so it can still start later.
  if (started_) return;  // a sweep runs once in a block's life
  started_ = true;
  sweep_.start(kPeriod * kRuns, CubicBezier::linear());
}

void QorSkeleton::repaintShapes() {
  for (SkeletonShape* shape : findChildren<SkeletonShape*>()) shape->update();
}

SkeletonShape::SkeletonShape(Spec spec, QWidget* parent) : QWidget(parent), spec_(spec) {
  setObjectName(QStringLiteral("skeleton-shape"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(spec_.width ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Rounded up so that a fractional height is not clipped: 16.94 becomes 17.
  setFixedHeight(int(std::ceil(spec_.height)));
  if (spec_.width) setFixedWidth(int(std::ceil(*spec_.width)));
}

// The cap applies before the factor: 600 px available with a cap of 400 and a factor of 0.62 gives
// 248.
qreal SkeletonShape::widthFor(qreal available) const {
  if (spec_.width) return std::min(*spec_.width, available);
  return std::min(available, spec_.maxWidth) * spec_.widthFactor;
}

QSize SkeletonShape::sizeHint() const {
  return QSize(spec_.width ? int(std::ceil(*spec_.width)) : 0, int(std::ceil(spec_.height)));
}

QSize SkeletonShape::minimumSizeHint() const {
  return sizeHint();
}

// The ink is centred in the line's height: 10.5 px of ink in a 17 px widget starts at y = 3.25.
QRectF SkeletonShape::visibleRect() const {
  const qreal w = widthFor(width());
  const qreal h = std::min(spec_.inkHeight, qreal(height()));
  return QRectF(0, (height() - h) / 2, w, h);
}

std::optional<std::pair<qreal, qreal>> SkeletonShape::bandSpan() const {
  QorSkeleton* block = QorSkeleton::blockOf(this);
  if (!block) return std::nullopt;
  const std::optional<double> t = block->sweepValue();
  if (!t || *t <= 0 || *t >= 1) return std::nullopt;
  const qreal W = block->width();
  const qreal B = std::max(0.35 * W, 96.0);
  const qreal c = -B + *t * (W + 2 * B);
  const qreal origin = mapTo(block, QPoint(0, 0)).x();
  return std::make_pair(c - B / 2 - origin, c + B / 2 - origin);
}

void SkeletonShape::paintEvent(QPaintEvent*) {
  const QRectF r = visibleRect();
  if (r.width() <= 0 || r.height() <= 0) return;
  const auto [peak, rest] = qorSkeletonTints();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QBrush fill(rest);
  if (const auto band = bandSpan(); band && band->first <= r.right() && band->second >= r.left()) {
    QLinearGradient g(band->first, 0, band->second, 0);
    g.setColorAt(0, rest);
    g.setColorAt(0.5, peak);
    g.setColorAt(1, rest);
    // Padding continues the rest tint beyond both edges, so the parts outside the band match the
    // flat fill.
    g.setSpread(QGradient::PadSpread);
    fill = QBrush(g);
  }
  QPainterPath path;
  if (spec_.circle) {
    path.addEllipse(r);
  } else {
    path.addRoundedRect(r, spec_.radius, spec_.radius);
  }
  p.fillPath(path, fill);
}

// With a font size the bar takes up a text line but inks only part of it: size 14 with the default
// line height gives 16.94 px of height and 10.5 px of ink. Without one, the ink fills the whole
// height.
SkeletonShape* qorSkeletonBar(QorSkeletonBarSpec bar, QWidget* parent) {
  SkeletonShape::Spec spec;
  spec.width = bar.width;
  spec.widthFactor = bar.widthFactor;
  spec.radius = bar.radius;
  if (bar.fontSize) {
    const qreal s = *bar.fontSize;  // the app's text is not scaled
    spec.height = bar.lineHeight.value_or(1.21) * s;
    spec.inkHeight = 0.75 * s;
    spec.maxWidth = 400;
  } else {
    spec.height = spec.inkHeight = bar.height.value_or(12);
  }
  return new SkeletonShape(spec, parent);
}

SkeletonShape* qorSkeletonCircle(qreal size, QWidget* parent) {
  SkeletonShape::Spec spec;
  spec.width = size;
  spec.height = spec.inkHeight = size;
  spec.radius = size / 2;
  spec.circle = true;
  return new SkeletonShape(spec, parent);
}

// Widths are fixed by row index and repeat every five rows. Row 3 with two lines gives 0.54, then
// 0.33. At least one factor is returned, even for zero lines.
QList<qreal> QorSkeletonRow::lineFactors(int index, int lines) {
  static constexpr qreal first[] = {0.62, 0.46, 0.74, 0.54, 0.68};
  static constexpr qreal others[] = {0.36, 0.5, 0.3, 0.42, 0.33};
  // C++ remainders keep the sign of the dividend, so the second step keeps negative indices inside
  // the tables: -1 maps to 4.
  auto mod5 = [](int v) { return ((v % 5) + 5) % 5; };
  QList<qreal> out{first[mod5(index)]};
  for (int i = 1; i < lines; ++i) out.append(others[mod5(index + i)]);
  return out;
}

QorSkeletonRow::QorSkeletonRow(int index, std::optional<qreal> avatarSize, int lines,
                               std::optional<qreal> trailingWidth, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("skeleton-row"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (avatarSize) {
    row->addWidget(qorSkeletonCircle(*avatarSize), 0, Qt::AlignVCenter);
    row->addSpacing(16);
  }
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  const QList<qreal> factors = lineFactors(index, std::max(1, lines));
  for (int i = 0; i < factors.size(); ++i) {
    QorSkeletonBarSpec line;
    line.widthFactor = factors[i];
    line.fontSize = i == 0 ? 14.0 : 12.0;
    column->addWidget(qorSkeletonBar(line));
  }
  // The stretch gives the lines all the width left by the avatar and trailing bar; their factors
  // apply to that width.
  row->addLayout(column, 1);
  if (trailingWidth) {
    row->addSpacing(16);
    QorSkeletonBarSpec trailing;
    trailing.width = *trailingWidth;
    trailing.fontSize = 14.0;
    row->addWidget(qorSkeletonBar(trailing), 0, Qt::AlignVCenter);
  }
}

namespace {
// The card a list row placeholder sits in.
class SkeletonCard : public QWidget {
 public:
  explicit SkeletonCard(QWidget* row) {
    setObjectName(QStringLiteral("skeleton-card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(row);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1 px border inside the widget and on whole pixels along the
    // straight edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, QorColors::surface());
    p.setPen(QPen(QorColors::border(), 1));
    p.drawPath(path);
  }
};
}  // namespace

// The row number picks the line widths, so neighbouring cards differ. A count of zero or less
// gives an empty block.
QorSkeleton* qorSkeletonList(QorSkeletonListSpec spec, QWidget* parent) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spec.gap);
  for (int i = 0; i < spec.count; ++i) {
    layout->addWidget(new SkeletonCard(new QorSkeletonRow(i, spec.avatarSize, spec.lines, spec.trailingWidth)));
  }
  return new QorSkeleton(column, spec.label, parent);
}

}  // namespace qor
