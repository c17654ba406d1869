/*
 * Draws the salary cap card and its badge directly with QPainter, without child widgets. The
 * committed salary and the cap are the only inputs; band, badge text and ratio are worked out from
 * them again at each use, so nothing derived can go stale. The one moving part is fill_, which
 * repaints the meter as it changes and gets its target on the first show and on later input
 * changes. sizeHint and paintEvent add up the same fonts, gaps and bar height, so a change to one
 * layout needs the same change in the other.
 */
#include "app/features/economy/views/cap_meter.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr double kPad = QorSpace::card;
constexpr double kGap = QorSpace::s8;
constexpr double kBar = 8;
constexpr double kBadgePadX = 8;
constexpr double kBadgePadY = 3;
// The target may pass 1 although drawing stops at 1, so a bar heading for 1.2 is already full
// before its motion ends.
constexpr double kMaxTarget = 1.2;
// Ease-out cubic.
constexpr CubicBezier kEaseOutCubic{0.33, 1.0, 0.68, 1.0};
constexpr auto kFill = 700ms;

QFont labelFont() {
  QFont f = QorType::font(12, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  return f;
}

QFont badgeFont() {
  QFont f = QorType::font(12, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  return f;
}

QFont amountFont() {
  return QorType::font(18, 800);
}

QFont lineFont() {
  return QorType::font(12);
}

// Grouped in threes with "," whatever the system's locale.
QString grouped(qint64 value) {
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

}  // namespace

// There is no default case, so a compiler that warns about switches can point out a band added
// later. The return after the switch covers a value that matches no case.
QColor capColor(CapPressureBand band) {
  switch (band) {
    case CapPressureBand::safe:
      return QorColors::success();
    case CapPressureBand::tight:
      return QorColors::warning();
    case CapPressureBand::over:
      return QorColors::error();
  }
  return QorColors::success();
}

CapBadge::CapBadge(QColor color, QString text, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), text_(std::move(text)) {
  setObjectName(QStringLiteral("cap-badge"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text_);
}

// Text of 40 by 15 needs a badge of 56 by 21: 8 on the left and right, 3 above and below.
QSizeF CapBadge::measure(const QString& text) {
  const QFontMetricsF m(badgeFont());
  return {m.horizontalAdvance(text) + 2 * kBadgePadX, m.height() + 2 * kBadgePadY};
}

// Static, so that SalaryCapMeter can draw the same badge inside its own paintEvent without holding
// a CapBadge.
void CapBadge::paint(QPainter& p, const QRectF& rect, const QColor& color, const QString& text) {
  QColor patch = color;
  patch.setAlphaF(0.15f);
  p.setPen(Qt::NoPen);
  p.setBrush(patch);
  p.drawRoundedRect(rect, QorRadius::sm, QorRadius::sm);
  p.setFont(badgeFont());
  p.setPen(color);
  p.drawText(rect, Qt::AlignCenter, text);
}

QSize CapBadge::sizeHint() const {
  // toSize rounds to the nearest pixel and may round down; the extra pixel makes up for it. A
  // width of 56.4 becomes 56, then 57.
  return measure(text_).toSize() + QSize(1, 1);
}

void CapBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p, QRectF(rect()), color_, text_);
}

// The fill starts at 0 and gets no target here, so the bar is still empty when the card first
// appears and showEvent can run it up.
SalaryCapMeter::SalaryCapMeter(qint64 committed, std::optional<qint64> cap, QWidget* parent)
    : QWidget(parent), committed_(committed), cap_(cap), fill_(this, 0.0, [this] { update(); }) {
  setObjectName(QStringLiteral("salary-cap-meter"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  describe();
}

void SalaryCapMeter::setInputs(qint64 committed, std::optional<qint64> cap) {
  // Equal inputs leave a running fill motion undisturbed.
  if (committed == committed_ && cap == cap_) return;
  // The height depends on whether there is a cap, not on its amount, so only gaining or losing the
  // cap needs a new layout.
  const bool grows = cap.has_value() != cap_.has_value();
  committed_ = committed;
  cap_ = cap;
  // Must follow the two assignments, because barTarget reads them. Before the first show nothing
  // starts; showEvent then takes the target from the inputs held at that time.
  if (shown_) fill_.setTarget(barTarget(), qorMotion(this, kFill), kEaseOutCubic);
  describe();
  if (grows) updateGeometry();
  update();
}

void SalaryCapMeter::finishMotion() {
  // Marks the first show as done, so that a later showEvent does not start the fill again.
  shown_ = true;
  fill_.jumpTo(barTarget());
}

QString SalaryCapMeter::amountText() const {
  if (!cap_) return {};
  return grouped(committed_) + QStringLiteral(" / ") + formatCredits(double(*cap_));
}

QString SalaryCapMeter::unboundedText() const {
  if (cap_) return {};
  return QStringLiteral("Unbounded — no salary cap on your division.");
}

// Without a cap the target is 0. A ratio of 1.5 is held at 1.2 and a negative one at 0.
double SalaryCapMeter::barTarget() const {
  if (!cap_) return 0;
  const CapStatus s = status();
  // Over a cap of 0 or below has no ratio to show: the bar is full.
  if (s.band == CapPressureBand::over && *cap_ <= 0) return kMaxTarget;
  return std::clamp(s.ratio, 0.0, kMaxTarget);
}

// Cuts the animated value to what the track can hold: 1.1 on the way to 1.2 still draws as 1.
double SalaryCapMeter::barFill() const {
  return std::clamp(fill_.value(), 0.0, 1.0);
}

// The accessible description is a stored copy of the texts, so it has to be set again after each
// change of the inputs.
void SalaryCapMeter::describe() {
  setAccessibleName(QStringLiteral("Salary cap"));
  setAccessibleDescription(badgeText() + QStringLiteral(". ") + (cap_ ? amountText() : unboundedText()));
}

QSize SalaryCapMeter::sizeHint() const {
  const double header = std::max(QFontMetricsF(labelFont()).height(), CapBadge::measure(badgeText()).height());
  double body = kGap;
  if (cap_)
    body += QFontMetricsF(amountFont()).height() + kGap + kBar;
  else
    body += QFontMetricsF(lineFont()).height();
  // Rounded up, so that fractional font heights do not cut into the bottom padding.
  return {320, int(std::ceil(2 * kPad + header + body))};
}

void SalaryCapMeter::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the widget is shown again; only the first one starts the fill.
  if (shown_) return;
  shown_ = true;
  fill_.setTarget(barTarget(), qorMotion(this, kFill), kEaseOutCubic);
}

void SalaryCapMeter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixel inset puts the centre of the 1 px border on pixel centres, which keeps it sharp
  // and inside the widget.
  const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(card, QorRadius::lg, QorRadius::lg);

  const CapStatus s = status();
  const QColor band = capColor(s.band);
  const QRectF inner = QRectF(rect()).adjusted(kPad, kPad, -kPad, -kPad);

  const QSizeF badge = CapBadge::measure(badgeText());
  const double headerHeight = std::max(QFontMetricsF(labelFont()).height(), badge.height());
  // The badge sits at the right edge, centred in a header as high as the taller of label and
  // badge. The label's box then ends kGap before it.
  const QRectF badgeRect(inner.right() - badge.width(), inner.top() + (headerHeight - badge.height()) / 2,
                         badge.width(), badge.height());
  p.setFont(labelFont());
  p.setPen(QorColors::textMuted());
  p.drawText(QRectF(inner.left(), inner.top(), badgeRect.left() - inner.left() - kGap, headerHeight),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SALARY CAP"));
  CapBadge::paint(p, badgeRect, band, badgeText());

  double y = inner.top() + headerHeight + kGap;
  if (!cap_) {
    const QFontMetricsF m(lineFont());
    p.setFont(lineFont());
    p.setPen(QorColors::textMuted());
    p.drawText(QRectF(inner.left(), y, inner.width(), m.height()), Qt::AlignLeft | Qt::AlignVCenter,
               m.elidedText(unboundedText(), Qt::ElideRight, inner.width()));
    return;
  }
  const QFontMetricsF am(amountFont());
  p.setFont(amountFont());
  p.setPen(band);
  p.drawText(QRectF(inner.left(), y, inner.width(), am.height()), Qt::AlignLeft | Qt::AlignVCenter,
             am.elidedText(amountText(), Qt::ElideRight, inner.width()));
  y += am.height() + kGap;

  const QRectF track(inner.left(), y, inner.width(), kBar);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::surfaceLight());
  p.drawRoundedRect(track, kBar / 2, kBar / 2);
  const double fill = barFill();
  // Needed because the width below has a minimum: a fill of 0 would otherwise still show as a dot.
  if (fill > 0) {
    // Clipped to the track, so a thin fill keeps its rounded start.
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, kBar / 2, kBar / 2);
    p.setClipPath(trackPath);
    p.setBrush(band);
    // At least as wide as the bar is high. On a track of 200 a fill of 0.01 would be 2 px wide; it
    // is drawn 8 wide, a full dot.
    p.drawRoundedRect(QRectF(track.left(), track.top(), std::max(track.width() * fill, kBar), kBar), kBar / 2,
                      kBar / 2);
    p.setClipping(false);
  }
}

}  // namespace qor
