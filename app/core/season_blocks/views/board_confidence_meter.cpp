/*
 * Draws a team's board confidence as a header, a gauge and an optional reason line. The meter
 * holds the objectives and derives the confidence from them; a rebuild throws away the content
 * widget and, when there is a confidence, makes a new one with a new gauge. On the first show with
 * a confidence, a detached coroutine asks the device memory for the earlier number, and a
 * different one triggers another rebuild that can sweep the gauge. During a sweep the animation
 * calls step(), which replaces the gauge's painter and schedules a repaint; the painting works
 * from that painter and the widget's size.
 */
#include "app/core/season_blocks/views/board_confidence_meter.h"

#include "app/core/moments/device_memory.h"
#include "app/core/season_blocks/season_block_rules.h"
#include "app/core/season_blocks/views/season_block_colors.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kGroups = 0xf233;  // groups (outlined)
constexpr double kTrack = 6;

QorTextLine* headerText(const QString& text, const QColor& color, const QString& key, QWidget* parent) {
  auto* line = new QorTextLine(text, parent);
  QFont font = QorType::captionStyle().font;
  font.setWeight(QFont::ExtraBold);
  line->setTextFont(font);
  line->setColor(color);
  line->setTabular(true);
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

}  // namespace

double MeterPainter::markerX(double value, double width) {
  const double v = std::clamp(value, 0.0, 1.0);
  // The two bounds meet at the middle on narrow widths, so the low one never exceeds the high one,
  // which std::clamp requires. On a width of 160, value 0 gives 4 and value 1 gives 156; on a
  // width of 6 both bounds are 3.
  return std::clamp(v * width, std::min(4.0, width / 2), std::max(width - 4, width / 2));
}

void MeterPainter::paint(QPainter& p, double w, double h) const {
  const double v = std::clamp(value, 0.0, 1.0);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath track;
  track.addRoundedRect(QRectF(0, h - kTrack, w, kTrack), 3, 3);
  p.fillPath(track, this->track);
  // The fill is clipped to the track so it never passes the rounded ends.
  p.save();
  p.setClipPath(track);
  QColor soft = fill;
  soft.setAlphaF(fill.alphaF() * 0.85);
  p.fillRect(QRectF(0, h - kTrack, v * w, kTrack), soft);
  p.setPen(QPen(QColor(0, 0, 0, 64), 1));
  for (const double f : {0.25, 0.5, 0.75}) p.drawLine(QPointF(f * w, h - kTrack), QPointF(f * w, h));
  p.restore();
  // The marker is drawn after restore() because it reaches above the track, where the clip would
  // cut it off.
  const double x = markerX(v, w);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  const QPointF triangle[3] = {{x - 4, 0}, {x + 4, 0}, {x, 5}};
  p.drawPolygon(triangle, 3);
  p.fillRect(QRectF(x - 1, 4, 2, h - 4), fill);
}

BoardConfidenceGauge::BoardConfidenceGauge(int confidence, QColor fill, QWidget* parent)
    : QWidget(parent), target_(confidence), from_(confidence), fill_(fill), sweep_(this, [this] { step(); }) {
  setObjectName(QStringLiteral("board-confidence-gauge"));
  setFixedHeight(14);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  painter_ = MeterPainter{confidence / 100.0, fill_, QorColors::borderSubtle()};
}

void BoardConfidenceGauge::sweepFrom(int from) {
  from_ = from;
  sweep_.start(kSweep, CubicBezier::standard());
  step();
}

double BoardConfidenceGauge::shownConfidence() const {
  // from_ equals target_ until a sweep is asked for, so the result is then the confidence whatever
  // the progress. From 40 to 60 at progress 0.5 this gives 50.
  return from_ + (target_ - from_) * sweep_.progress();
}

void BoardConfidenceGauge::step() {
  const MeterPainter next{shownConfidence() / 100.0, fill_, QorColors::borderSubtle()};
  if (next == painter_) return;
  painter_ = next;
  update();
}

void BoardConfidenceGauge::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter p(this);
  painter_.paint(p, width(), height());
}

BoardConfidenceMeter::BoardConfidenceMeter(QList<SeasonObjective> objectives, QString teamId, bool showReason,
                                           QWidget* parent)
    : QWidget(parent), objectives_(std::move(objectives)), teamId_(std::move(teamId)), showReason_(showReason) {
  setObjectName(QStringLiteral("board-confidence"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  confidence_ = boardConfidence(objectives_);
  rebuild(false);
}

void BoardConfidenceMeter::setObjectives(QList<SeasonObjective> objectives) {
  objectives_ = std::move(objectives);
  confidence_ = boardConfidence(objectives_);
  rebuild(false);
}

void BoardConfidenceMeter::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // asked_ is set only once there is a confidence, so a meter first shown without one can still
  // ask on a later show.
  if (asked_ || !confidence_) return;
  asked_ = true;
  startDetached(readPrevious(QPointer<BoardConfidenceMeter>(this), boardMemoryKey(teamId_), *confidence_));
}

QCoro::Task<> BoardConfidenceMeter::readPrevious(QPointer<BoardConfidenceMeter> self, QString key, int confidence) {
  const std::optional<double> before = co_await DeviceMemory::instance().numberBefore(std::move(key), confidence);
  // The meter may have been deleted, hidden or left without a confidence during the wait, so self
  // is tested before any member is touched.
  if (!self || !self->isVisible() || !before || !std::isfinite(*before) || !self->confidence_) co_return;
  // The clamp comes before the conversion so that the rounded number fits an int; 62.6 becomes 63.
  const auto rounded = static_cast<int>(std::llround(std::clamp(*before, -1e6, 1e6)));
  if (rounded == confidence) co_return;
  self->previous_ = rounded;
  self->rebuild(true);
}

void BoardConfidenceMeter::rebuild(bool sweep) {
  using namespace ui;
  // Deleting the content also deletes the gauge inside it, so both pointers are cleared before the
  // early return.
  delete content_;
  content_ = nullptr;
  gauge_ = nullptr;
  if (!confidence_) {
    setAccessibleName({});
    updateGeometry();
    return;
  }
  const int c = *confidence_;
  const QString mood = boardMood(c);
  const QColor band = boardConfidenceColor(c);
  // previous_ outlives a change of objectives, so it is compared with the present confidence: 55
  // before and 62 now gives a badge of 7, while 62 before gives none.
  const bool changed = previous_ && *previous_ != c;
  content_ = new QWidget(this);
  std::vector<Item> header{align(new QorIconGlyph(kGroups, 16, QorColors::textSecondary(), content_), Qt::AlignVCenter),
                           grow(headerText(QStringLiteral("BOARD CONFIDENCE"), QorColors::textSecondary(), {}, content_))};
  if (changed) {
    auto* delta = new QorDelta(c - *previous_, QorDelta::Options{.settles = true}, content_);
    delta->setObjectName(QStringLiteral("board-confidence-delta"));
    header.push_back(align(delta, Qt::AlignVCenter));
    header.push_back(Space{QorSpace::s4});
  }
  header.push_back(headerText(mood, band, QStringLiteral("board-confidence-mood"), content_));
  header.push_back(headerText(QString::number(c), QorColors::textPrimary(), QStringLiteral("board-confidence-value"),
                              content_));
  gauge_ = new BoardConfidenceGauge(c, band, content_);
  std::vector<Item> column{Row{gap(QorSpace::s8), header}, Space{QorSpace::s4}, gauge_};
  if (showReason_) {
    column.push_back(Space{QorSpace::s4});
    column.push_back(qorFlowLabel(boardReason(objectives_), QorType::captionStyle(QorColors::textSecondary()),
                                  QStringLiteral("board-confidence-reason")));
  }
  Column{column}.into(content_);
  layout()->addWidget(content_);
  setAccessibleName(QStringLiteral("Board confidence %1 of 100, %2").arg(c).arg(mood.toLower()));
  // The gauge is built at its end value, so without a sweep it already shows the new confidence.
  if (sweep && changed && qorAnimate(this)) gauge_->sweepFrom(*previous_);
  updateGeometry();
}

}  // namespace qor
