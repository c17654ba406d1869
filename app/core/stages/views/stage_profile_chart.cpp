/*
 * Draws a stage's altitude profile with zones, pins, plan marks and a distance axis, and can
 * reveal it with an animation when first shown. ProfilePainter::paint does the drawing from its
 * fields; the widget fills a new painter on each paint event with its data, the current palette
 * and two fractions taken from one controller. The first fraction uncovers the line from left to
 * right, the second then fades in the labels. A static set of keys, shared by all charts of the
 * process, remembers which reveals were already used.
 */
#include "app/core/stages/views/stage_profile_chart.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

using namespace std::chrono_literals;

// Margins around the plot, in pixels: altitude labels stand on the left, lap numbers and mark
// labels at the top, distances at the bottom.
constexpr double kLeft = 44;
constexpr double kTop = 22;
constexpr double kRight = 8;
constexpr double kBottom = 20;
constexpr double kRevealSplit = 0.7333333333333333;  // 550 of 750 ms

QColor alpha(QColor c, double a) {
  c.setAlphaF(float(a));
  return c;
}

// A vertical dashed line: `dash` px on, starting every `every` px, cut at the bottom.
void dashedLine(QPainter& p, double x, double top, double bottom, double dash, double every, QPen pen) {
  p.setPen(pen);
  for (double y = top; y < bottom; y += every) p.drawLine(QPointF(x, y), QPointF(x, std::min(bottom, y + dash)));
}

QString markText(const ProfileMarker& m) {
  switch (m.kind) {
    case ProfileMarkerKind::finish:
      // An absent category does not equal "uphill" and gives the plain "Finish".
      return m.category == QStringLiteral("uphill") ? QStringLiteral("Finish ↑") : QStringLiteral("Finish");
    case ProfileMarkerKind::kom:
      if (!m.category) return QStringLiteral("KOM");
      if (*m.category == QStringLiteral("HC")) return QStringLiteral("HC");
      // Category "1" becomes "C1"; "HC" was returned above so that it does not get the extra
      // letter.
      return u'C' + *m.category;
    case ProfileMarkerKind::sprint: return QStringLiteral("S");
  }
  return {};
}

// A label wider than its room makes hi smaller than lo, which std::clamp does not allow. The left
// edge then wins and the text runs over on the right.
double clampEdge(double left, double lo, double hi) { return hi < lo ? lo : std::clamp(left, lo, hi); }

}  // namespace

ChartColors ChartColors::current() {
  ChartColors c;
  c.line = c.fill = QorColors::primary();
  c.grid = QorColors::borderSubtle();
  c.text = QorColors::textMuted();
  c.leadIn = QorColors::overlay();
  c.lapLine = QorColors::textMuted();
  c.sprint = QorColors::jerseyGreen();
  c.kom = QorColors::jerseyPolkaDot();
  c.finish = QorColors::textPrimary();
  c.pinRing = QorColors::surface();
  c.plan = QorColors::accent();
  c.planLabel = QorColors::surface();
  c.isDark = QorColors::isDark();
  return c;
}

// Rounds range / count up to a readable step. For 3 and 400 the raw step is 133.3 and the
// magnitude 100; 1 × 100 is too small, so the result is 200. Rounding up means about `count` steps
// or fewer.
double ProfilePainter::niceStep(int count, double range) {
  const double raw = range / count;
  // Written as a negation so that NaN also lands here, since the logarithm needs a positive
  // number.
  if (!(raw > 0)) return 1;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (f * magnitude >= raw) return f * magnitude;
  return 10 * magnitude;
}

void ProfilePainter::paint(QPainter& p, QSizeF size) const {
  // The total is a divisor below, and the negated test turns away NaN as well as 0.
  if (!profile || profile->points.size() < 2 || !(profile->totalKm > 0)) return;
  const StageProfile& pr = *profile;
  const double W = size.width();
  const double H = size.height();
  const double plotW = W - kLeft - kRight;
  const double plotH = H - kTop - kBottom;
  if (!(plotW > 20) || !(plotH > 20)) return;
  const double bottom = H - kBottom;
  const double total = pr.totalKm;

  double lo = pr.minM();
  double hi = pr.maxM();
  // A flat stage is widened to 40 m around its middle, so small bumps do not look like mountains
  // and y() never divides by 0. For 100 to 110 m this gives 85 to 125, and the margin makes it
  // 81.8 to 128.2.
  if (hi - lo < 40) {
    const double mid = (lo + hi) / 2;
    lo = mid - 20;
    hi = mid + 20;
  }
  const double margin = 0.08 * (hi - lo);
  lo -= margin;
  hi += margin;
  // Distances outside the stage are drawn at the nearer edge. In y() the altitude is subtracted
  // from the bottom because Qt's y grows downwards.
  const auto x = [&](double d) { return kLeft + plotW * std::clamp(d / total, 0.0, 1.0); };
  const auto y = [&](double a) { return bottom - plotH * std::clamp((a - lo) / (hi - lo), 0.0, 1.0); };
  // A sprint or climb is pinned where it ends: one that starts at 50 km and is 8 km long has its
  // pin at 58. A finish ignores its length.
  const auto pinKm = [](const ProfileMarker& m) {
    return m.kind == ProfileMarkerKind::finish ? m.atKm : m.atKm + m.lengthKm;
  };
  const QFontMetricsF fm(labelFont);
  // `top` is the upper edge of the text, but QPainter places text at a point by its baseline,
  // hence the ascent. Without a weight the label font keeps its own.
  const auto drawText = [&](double left, double top, const QString& text, QColor color, int weight = -1) {
    QFont f = labelFont;
    if (weight > 0) f.setWeight(QFont::Weight(std::min(900, weight)));
    p.setFont(f);
    p.setPen(color);
    p.drawText(QPointF(left, top + QFontMetricsF(f).ascent()), text);
  };
  // Has to be given the same weight as drawText; bolder text is usually wider, and centring and
  // overlap tests rely on this width.
  const auto widthOf = [&](const QString& text, int weight = -1) {
    QFont f = labelFont;
    if (weight > 0) f.setWeight(QFont::Weight(std::min(900, weight)));
    return QFontMetricsF(f).horizontalAdvance(text);
  };
  const double textH = fm.height();

  p.setRenderHint(QPainter::Antialiasing);
  // 1. Altitude grid.
  const double step = niceStep(3, hi - lo);
  // Starts at the first multiple of the step inside the range. From 81.8 to 128.2 the step is 20,
  // which gives lines at 100 and 120.
  for (double v = std::ceil(lo / step) * step; v <= hi; v += step) {
    p.setPen(QPen(colors.grid, 1));
    p.drawLine(QPointF(kLeft, y(v)), QPointF(W - kRight, y(v)));
    const QString label = QString::number(std::llround(v)) + QStringLiteral(" m");
    drawText(kLeft - widthOf(label) - 6, y(v) - textH / 2, label, colors.text);
  }
  // 2. Lead-in.
  if (pr.leadInKm > 0) {
    const QRectF lead(QPointF(kLeft, kTop), QPointF(x(pr.leadInKm), bottom));
    p.fillRect(lead, alpha(colors.leadIn, colors.isDark ? 0.06 : 0.05));
    // The label is left out when the shaded strip is too narrow to hold it.
    if (lead.width() > 56) drawText(48, bottom - 18, QStringLiteral("Lead-in"), colors.text);
  }
  // 3. Reveal clip.
  p.save();
  // The clip covers only what is drawn until the restore below. The grid and the lead-in come
  // before it and are there from the first frame.
  if (reveal < 1) p.setClipRect(QRectF(0, 0, kLeft + plotW * reveal, H));
  // 4. Zones.
  for (const ProfileMarker& m : pr.markers) {
    if (m.kind == ProfileMarkerKind::finish) continue;
    const double from = x(m.atKm);
    // At least 2 px wide, so a mark without a length still shows.
    const double to = std::max(x(m.atKm + m.lengthKm), from + 2);
    p.fillRect(QRectF(QPointF(from, kTop), QPointF(to, bottom)),
               alpha(m.kind == ProfileMarkerKind::sprint ? colors.sprint : colors.kom, 0.14));
  }
  // 5, 6. Fill and line.
  QPainterPath line;
  line.moveTo(x(pr.points.first().km), y(pr.points.first().m));
  for (qsizetype i = 1; i < pr.points.size(); ++i) line.lineTo(x(pr.points[i].km), y(pr.points[i].m));
  // The area is the line itself, carried down to the bottom edge at both ends and closed.
  QPainterPath fill = line;
  fill.lineTo(x(pr.points.last().km), bottom);
  fill.lineTo(x(pr.points.first().km), bottom);
  fill.closeSubpath();
  // The gradient spans the plot's height, not the line's, so the tint at a given height is the
  // same all along the stage.
  QLinearGradient gradient(QPointF(0, kTop), QPointF(0, bottom));
  gradient.setColorAt(0, alpha(colors.fill, colors.isDark ? 0.35 : 0.28));
  gradient.setColorAt(1, alpha(colors.fill, 0.03));
  p.fillPath(fill, gradient);
  QPen linePen(colors.line, 2);
  linePen.setJoinStyle(Qt::RoundJoin);
  p.strokePath(line, linePen);
  // 7. Laps.
  for (qsizetype i = 1; i < pr.lapStartsKm.size(); ++i) {
    // The loop skips index 0, so the first lap gets no line, and index 1 is labelled "L2".
    const double lx = x(pr.lapStartsKm[i]);
    dashedLine(p, lx, kTop, bottom, 3, 6, QPen(alpha(colors.lapLine, 0.6), 1));
    drawText(lx + 3, kTop - textH - 2, u'L' + QString::number(i + 1), colors.text);
  }
  // 8. Pins.
  for (const ProfileMarker& m : pr.markers) {
    const QPointF pin(x(pinKm(m)), y(altitudeAt(pr.points, pinKm(m))));
    const QColor c = m.kind == ProfileMarkerKind::sprint ? colors.sprint
                     : m.kind == ProfileMarkerKind::kom  ? colors.kom
                                                         : colors.finish;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The disc is painted first and its ring on top, so the ring stays visible against the profile
    // line.
    p.drawEllipse(pin, 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colors.pinRing, 1.2));
    p.drawEllipse(pin, 4, 4);
  }
  p.restore();

  // 10. Labels, faded in after the line.
  if (fade <= 0) return;
  p.save();
  p.setOpacity(std::min(1.0, fade));
  // 11. Mark labels: the finish first, then the others; an overlapping label is left out.
  QList<const ProfileMarker*> order;
  // The list holds pointers into the profile's markers, which stay unchanged while painting.
  // Putting the finish first gives its label first claim on the space.
  for (const ProfileMarker& m : pr.markers)
    if (m.kind == ProfileMarkerKind::finish) order.append(&m);
  for (const ProfileMarker& m : pr.markers)
    if (m.kind != ProfileMarkerKind::finish) order.append(&m);
  QList<QRectF> boxes;
  for (const ProfileMarker* m : std::as_const(order)) {
    const QString text = markText(*m);
    const double w = widthOf(text, 800);
    const double px = x(pinKm(*m));
    const double py = y(altitudeAt(pr.points, pinKm(*m)));
    const double left = clampEdge(px - w / 2, kLeft, W - kRight - w);
    // The text ends at y 36 at the lowest, moves up for a high pin and never starts above 0. With
    // a text height of 14, a pin at y 100 gives top 22 and a pin at y 30 gives 10.
    const double top = std::max(0.0, std::min(py - textH - 6, 36 - textH));
    // Two pixels wider on each side than the text, so that neighbouring labels keep a gap.
    const QRectF box(left - 2, top, w + 4, textH);
    if (std::any_of(boxes.begin(), boxes.end(), [&](const QRectF& b) {
          const QRectF both = b.intersected(box);
          return both.width() > 0 && both.height() > 0;
        }))
      continue;
    // Only labels that are drawn are recorded; one that was left out blocks no other.
    boxes.append(box);
    const QColor c = m->kind == ProfileMarkerKind::sprint ? colors.sprint
                     : m->kind == ProfileMarkerKind::kom  ? colors.kom
                                                          : colors.finish;
    drawText(left, top, text, c, 800);
  }
  // 12. Phase annotations.
  for (const StageChartMark& a : marks) {
    if (!a.phase) continue;
    const double ax = x(a.km);
    dashedLine(p, ax, kTop, bottom, 4, 7, QPen(alpha(colors.plan, 0.75), 1.2));
    const double w = widthOf(a.label, 800);
    // The label stands to the right of its line, but is pushed back left when it would pass the
    // plot's edge.
    drawText(clampEdge(ax + 3, kLeft, W - kRight - w), bottom - 2 - textH, a.label, colors.plan, 800);
  }
  // 13. Key moments.
  for (const StageChartMark& a : marks) {
    if (a.phase) continue;
    const double d = std::clamp(a.km, 0.0, total);
    const double pinY = y(altitudeAt(pr.points, d));
    // The disc sits 14 px above the profile, but its centre stays at 31 or lower, so with a radius
    // of 9 its top does not rise above the plot's top at 22.
    const double cy = std::max(31.0, pinY - 14);
    p.setPen(QPen(colors.plan, 1.2));
    p.drawLine(QPointF(x(d), cy + 9), QPointF(x(d), pinY));
    p.setPen(Qt::NoPen);
    p.setBrush(colors.plan);
    p.drawEllipse(QPointF(x(d), cy), 9, 9);
    const double w = widthOf(a.label, 800);
    drawText(x(d) - w / 2, cy - textH / 2, a.label, colors.planLabel, 800);
  }
  // 14. Distance labels.
  const double s = niceStep(5, total);
  QList<double> ticks;
  // Round ticks stop 0.4 of a step before the end to leave room for the exact total. With 165 km
  // the step is 50 and the limit 145, so the ticks are 0, 50, 100 and 165.
  for (double t = 0; t < total - 0.4 * s; t += s) ticks.append(t);
  ticks.append(total);
  double lastRight = -1e9;
  for (qsizetype i = 0; i < ticks.size(); ++i) {
    const bool last = i == ticks.size() - 1;
    const QString text = last ? QString::number(total, 'f', 1) + QStringLiteral(" km")
                              : QString::number(std::llround(ticks[i]));
    const double w = widthOf(text);
    const double left = clampEdge(x(ticks[i]) - w / 2, kLeft, W - kRight - w);
    // A label needs 6 px of space after the last one drawn, else it is skipped. The very low start
    // value lets the first one through.
    if (left < lastRight + 6) continue;
    drawText(left, bottom + 4, text, colors.text);
    lastRight = left + w;
  }
  p.restore();
}

StageProfileChart::StageProfileChart(StageProfile profile, int height, QList<StageChartMark> marks,
                                     std::optional<QString> revealKey, QWidget* parent)
    : QWidget(parent),
      profile_(std::move(profile)),
      marks_(std::move(marks)),
      revealKey_(std::move(revealKey)),
      controller_(this) {
  setObjectName(QStringLiteral("stage-profile-chart"));
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(semantics(profile_));
}

void StageProfileChart::setProfile(StageProfile profile) {
  profile_ = std::move(profile);
  // The accessible name is built from the profile, so it has to be renewed along with it.
  setAccessibleName(semantics(profile_));
  update();
}

void StageProfileChart::setMarks(QList<StageChartMark> marks) {
  // Skips the repaint when sameAnnotations finds no difference to the marks already held.
  if (ProfilePainter::sameAnnotations(marks_, marks)) return;
  marks_ = std::move(marks);
  update();
}

// Kept in a function-local static for the life of the process, so a chart that is built anew with
// a used key does not animate again.
QSet<QString>& StageProfileChart::revealed() {
  static QSet<QString> keys;
  return keys;
}

QString StageProfileChart::semantics(const StageProfile& profile) {
  // Reads for example "Stage profile, 182.4 km, 3 laps, 2 sprints, 4 KOMs, finish flat". A single
  // lap is not mentioned.
  QStringList parts{QStringLiteral("Stage profile, ") + QString::number(profile.totalKm, 'f', 1) +
                    QStringLiteral(" km")};
  if (profile.laps > 1) parts << QString::number(profile.laps) + QStringLiteral(" laps");
  parts << QString::number(profile.sprints().size()) + QStringLiteral(" sprints");
  parts << QString::number(profile.koms().size()) + QStringLiteral(" KOMs");
  parts << QStringLiteral("finish ") + profile.finishType;
  if (profile.approximate) parts << QStringLiteral("approximate");
  return parts.join(QStringLiteral(", "));
}

void StageProfileChart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the widget is shown again; only the first one may decide about
  // the animation.
  if (started_) return;
  started_ = true;
  bool fresh = false;
  if (revealKey_) {
    // The lookup has to come before the insert, or no key would ever be fresh. The key is used up
    // even if animation turns out to be off.
    fresh = !revealed().contains(*revealKey_);
    revealed().insert(*revealKey_);
  }
  // A chart without a key is never fresh and goes straight to the finished state. The controller
  // runs linearly because each fraction below applies its own curve to its part of the time.
  if (fresh && qorAnimate(this)) controller_.start(750ms, CubicBezier::linear());
  else controller_.finish();
}

double StageProfileChart::revealFraction() const {
  const double t = controller_.linearProgress();
  // Stretches the first 550 ms to the range 0 to 1: at 275 ms the curve is asked for 0.5.
  // Afterwards the clamp holds it at 1.
  return CubicBezier::standard()(std::clamp(t / kRevealSplit, 0.0, 1.0));
}

double StageProfileChart::fadeFraction() const {
  const double t = controller_.linearProgress();
  // Stays at 0 until the reveal ends, then covers the last 200 ms: at 650 ms the curve is asked
  // for 0.5.
  return CubicBezier::emphasizedDecelerate()(std::clamp((t - kRevealSplit) / (1 - kRevealSplit), 0.0, 1.0));
}

void StageProfileChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  ProfilePainter painter;
  // The painter only borrows the profile, which is fine as it does not outlive this call.
  painter.profile = &profile_;
  // Read on every paint, so a repaint after a palette change already uses the new colours.
  painter.colors = ChartColors::current();
  painter.labelFont = QorType::font(12);
  painter.marks = marks_;
  painter.reveal = revealFraction();
  painter.fade = fadeFraction();
  painter.paint(p, size());
}

}  // namespace qor
