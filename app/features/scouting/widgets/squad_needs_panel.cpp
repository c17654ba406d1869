/*
 * Shows how many riders cover each terrain, as a radar and as bars, both scaled to the largest
 * count in the list. The panel builds its content once in its constructor and picks the terrain to
 * mark from the first need, so the order of the list matters. The radar widget keeps its own copy
 * of the needs and passes its animation's progress to the paint function, which asks the geometry
 * function for the corners. Angles, terrain keys and short labels share one axis index from 0 to
 * 2.
 */
#include "app/features/scouting/widgets/squad_needs_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/scouting/widgets/scout_card_parts.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace std::chrono_literals;

namespace qor {

namespace {

// flat straight up, hilly lower right, mountainous lower left.
const double kAngles[3] = {-std::numbers::pi / 2, std::numbers::pi / 6, 5 * std::numbers::pi / 6};
// The order must match kAngles and kShort, because one index reads all three. These keys are also
// what countOf compares with a need's terrain, so they must be spelled exactly as there.
const char* const kTerrains[3] = {"flat", "hilly", "mountainous"};
const char* const kShort[3] = {"Flat", "Hills", "Mtns"};

// The first entry for a terrain wins, and a terrain without an entry counts as 0.
qint64 countOf(const QList<SquadNeed>& needs, const QString& terrain) {
  for (const SquadNeed& n : needs)
    if (n.terrain == terrain) return n.count;
  return 0;
}

// Starts from 0, so an empty list gives 0. Callers test for that before they divide by the result.
qint64 largestCount(const QList<SquadNeed>& needs) {
  qint64 most = 0;
  for (const SquadNeed& n : needs) most = std::max(most, n.count);
  return most;
}

// Painter coordinates grow downwards, so a positive angle points below the centre. Axis 1 at a
// distance of 10 lies about 8.7 to the right and 5 down.
QPointF along(QPointF centre, int axis, double distance) {
  return centre + distance * QPointF(std::cos(kAngles[axis]), std::sin(kAngles[axis]));
}

QorTextLine* textLine(const QString& text, const QFont& font, const QColor& color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(color);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

// The bar's length is relative to the best covered terrain, not to a target: a count of 2 with a
// largest count of 8 fills a quarter. The label and number have fixed widths so that the bars line
// up under each other.
QWidget* coverageBar(const QString& terrain, qint64 count, qint64 most, bool highlighted) {
  using namespace ui;
  auto* label = textLine(terrainLabel(terrain), QorType::font(14, highlighted ? 700 : 500),
                         highlighted ? QorColors::warning() : QorColors::textSecondary(), QStringLiteral("coverage-label"));
  label->setFixedWidth(78);
  auto* bar = new FillBar(most > 0 ? double(count) / double(most) : 0.0,
                          highlighted ? QorColors::warning() : QorColors::primary(), 8, 4);
  bar->setObjectName(QStringLiteral("coverage-fill"));
  auto* number = textLine(QString::number(count), QorType::font(13, 700), QorColors::textSecondary(),
                          QStringLiteral("coverage-count"));
  number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  number->setFixedWidth(24);
  QWidget* row = Row{gap(10), label, grow(align(bar, Qt::AlignVCenter)), number}.widget();
  row->setObjectName(QStringLiteral("coverage-bar-") + terrain);
  row->setProperty("highlighted", highlighted);
  return row;
}

}  // namespace

// On the widget's 180 by 150 canvas the centre is (90, 79) and the radius 49. The 26 taken off the
// radius leaves room at the top for a label, whose middle sits 15 beyond the ring and whose box
// reaches 10 further.
CoverageRadarGeometry coverageRadarGeometry(QSizeF size, const QList<SquadNeed>& needs, double progress) {
  CoverageRadarGeometry g;
  g.centre = QPointF(size.width() / 2, size.height() / 2 + 4);
  g.radius = std::min(size.width(), size.height()) / 2 - 26;
  const qint64 most = largestCount(needs);
  for (int axis = 0; axis < 3; ++axis) {
    const double f = most > 0 ? double(countOf(needs, QString::fromLatin1(kTerrains[axis]))) / double(most) : 0.0;
    // A terrain with no riders still reaches 12% of the radius, so its corner stays apart from the
    // centre. Half the largest count gives 0.56, about 27 px of a 49 px radius. Progress scales
    // all the corners alike, from the centre outwards.
    g.shape << along(g.centre, axis, (0.12 + 0.88 * f) * g.radius * progress);
  }
  return g;
}

void paintCoverageRadar(QPainter& p, QSizeF size, const QList<SquadNeed>& needs, const std::optional<QString>& weakest,
                        double progress) {
  const CoverageRadarGeometry g = coverageRadarGeometry(size, needs, progress);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QorColors::border(), 1));
  // The grid is drawn first, at half and full radius, so that the shape lies over it.
  for (double ring : {0.5, 1.0}) {
    QPolygonF triangle;
    for (int axis = 0; axis < 3; ++axis) triangle << along(g.centre, axis, ring * g.radius);
    p.drawPolygon(triangle);
  }
  for (int axis = 0; axis < 3; ++axis) p.drawLine(g.centre, along(g.centre, axis, g.radius));

  QColor fill = QorColors::primary();
  // The see-through fill keeps the grid lines visible beneath the shape.
  fill.setAlphaF(0.25);
  p.setBrush(fill);
  p.setPen(QPen(QorColors::primary(), 2));
  p.drawPolygon(QPolygonF(g.shape));

  p.setPen(Qt::NoPen);
  for (int axis = 0; axis < 3; ++axis) {
    // Without a weakest terrain this is false for all three axes, and the dots share one size and
    // colour.
    const bool weak = weakest && *weakest == QLatin1StringView(kTerrains[axis]);
    p.setBrush(weak ? QorColors::warning() : QorColors::primary());
    const double r = weak ? 4.5 : 3;
    p.drawEllipse(g.shape[axis], r, r);
  }
  for (int axis = 0; axis < 3; ++axis) {
    const bool weak = weakest && *weakest == QLatin1StringView(kTerrains[axis]);
    p.setFont(QorType::font(12, weak ? 800 : 500));
    p.setPen(weak ? QorColors::warning() : QorColors::textMuted());
    // Measured from the full radius rather than from the shape's corner, so the labels stay still
    // while the shape grows.
    const QPointF at = along(g.centre, axis, g.radius + 15);
    p.drawText(QRectF(at.x() - 40, at.y() - 10, 80, 20), Qt::AlignCenter, QString::fromLatin1(kShort[axis]));
  }
}

CoverageRadar::CoverageRadar(QList<SquadNeed> needs, std::optional<QString> weakest, QWidget* parent)
    : QWidget(parent), needs_(std::move(needs)), weakest_(std::move(weakest)), grow_(this) {
  setObjectName(QStringLiteral("coverage-radar"));
  setFixedSize(180, 150);
}

void CoverageRadar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The growth runs on the first show; later shows find the radar as it stands.
  if (started_) return;
  started_ = true;
  grow_.start(qorMotion(this, 650ms), CubicBezier{0.33, 1.0, 0.68, 1.0});
}

void CoverageRadar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCoverageRadar(p, QSizeF(size()), needs_, weakest_, grow_.progress());
}

// Looks at the first entry alone, so the caller must put the need to be marked at the front. If
// that entry's gap is 0, nothing is marked, even when a later entry has a gap.
std::optional<QString> SquadNeedsPanel::highlighted(const QList<SquadNeed>& needs) {
  if (needs.isEmpty() || !(needs.front().gap > 0)) return std::nullopt;
  return needs.front().terrain;
}

SquadNeedsPanel::SquadNeedsPanel(QList<SquadNeed> needs, QWidget* parent) : QWidget(parent), needs_(std::move(needs)) {
  using namespace ui;
  setObjectName(QStringLiteral("squad-needs-panel"));
  // An empty list leaves a panel of no height and without children; paintEvent makes the same test
  // and draws no card.
  if (needs_.isEmpty()) {
    setFixedHeight(0);
    return;
  }
  const std::optional<QString> weakest = highlighted(needs_);
  const qint64 most = largestCount(needs_);
  QFont header = QorType::font(12, 800);
  header.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  std::vector<Item> bars;
  // Goes through the fixed terrains and not the needs, so there are three bars in the radar's
  // order, with 0 for a terrain the list lacks.
  for (const char* terrain : kTerrains) {
    const QString key = QString::fromLatin1(terrain);
    bars.push_back(coverageBar(key, countOf(needs_, key), most, weakest && *weakest == key));
  }
  QWidget* weakLine = nullptr;
  if (weakest) {
    auto* l = new QorTextLine(QStringLiteral("Weakest: ") + terrainLabel(*weakest) +
                              QStringLiteral(". Recommendations below target this gap."));
    l->setTextFont(QorType::font(12, 500));
    l->setColor(&QorColors::textSecondary);
    l->setObjectName(QStringLiteral("squad-needs-weakest"));
    // The sentence's width does not count towards the panel's minimum, so it cannot push the panel
    // wider.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    weakLine = l;
  }
  Column{padding(16),
         textLine(QStringLiteral("SQUAD COVERAGE"), header, QorColors::textMuted(), QStringLiteral("squad-needs-header")),
         Space{8},
         align(new CoverageRadar(needs_, weakest), Qt::AlignHCenter),
         Space{12},
         Column{gap(8), std::move(bars)},
         weakLine ? ui::Item(Column{Space{8}, weakLine}) : ui::Item()}
      .into(this);
}

void SquadNeedsPanel::paintEvent(QPaintEvent*) {
  if (needs_.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  // The half-pixel inset puts the 1 px pen on the middle of the pixels, so the outline is sharp
  // and stays within the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace qor
