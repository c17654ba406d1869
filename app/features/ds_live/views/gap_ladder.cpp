/*
 * Lays out and paints the gap ladder: a time axis with the leader at the right, a lane of group
 * pills and team rider dots above it, and the labels. GapLadderScene::build does the placing from
 * the inputs and the canvas size alone, and paintGapLadder builds a fresh scene on each paint and
 * only draws it. The widget keeps just its inputs, so motion comes from the host handing in a
 * growing time since the snapshot. Within build the order matters: pills and dots must have their
 * places before the labels look for free room, and labels are stored in pill order because the
 * painter walks both lists together.
 */
#include "app/features/ds_live/views/gap_ladder.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/ds_live/views/live_style.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

// Sizes in pixels for one density. The lane lies kAxisFromBottom + laneAbove over the canvas
// bottom, so 14 + 30 = 44 in the normal layout and 14 + 22 = 36 in the compact one. A dot's
// diameter, 2 × dotR, is no larger than pillH in either, so a dot centred on the lane stays within
// the pill's height.
struct Geometry {
  double left, rightInset, pillH, laneAbove, dotR, gapSize;
};
constexpr Geometry kNormal{8, 16, 22, 30, 10, 14};
constexpr Geometry kCompact{4, 10, 16, 22, 8, 12};
constexpr double kAxisFromBottom = 14;
constexpr double kEaseMs = 400;

// Scales the colour's own alpha rather than replacing it, so a colour that is already translucent
// stays in proportion.
QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

QFont groupLabelFont() {
  return LiveStyle::label().font;
}

QFont gapFont(const Geometry& g) {
  return LiveStyle::number(int(g.gapSize)).font;
}

// The size follows the dot: radius 10 gives 11, radius 8 gives 8.8, rounded to 9. It is held at 1
// or more.
QFont slotFont(double radius) {
  QFont f = QorType::font(std::max(1, int(std::lround(1.1 * radius))), 800);
  return f;
}

// Half a second is the border between leading and trailing; the compact labels in build use the
// same border and leave the leader without a text.
QString gapText(double gapS) {
  return gapS < 0.5 ? QStringLiteral("leads") : liveGapLabel(gapS);
}

// Lets the code read a missing snapshot like an empty one. The result is a reference: either to
// the static empty snapshot or into the one the shared pointer holds, so the inputs must outlive
// its use.
const LiveSnapshot& orEmpty(const std::shared_ptr<const LiveSnapshot>& s) {
  static const LiveSnapshot empty;
  return s ? *s : empty;
}

}  // namespace

double gapLadderTickStep(double spanS) {
  if (spanS <= 30) return 5;
  if (spanS <= 90) return 15;
  return 30;
}

// The clamp makes the motion rest at its end value however long ago the snapshot came.
double gapLadderEase(double t) {
  return CubicBezier::standard()(std::clamp(t, 0.0, 1.0));
}

std::optional<qsizetype> gapLadderParentOf(const LiveGroup& group, const QList<LiveGroup>& previous) {
  if (previous.isEmpty()) return std::nullopt;
  for (qsizetype i = 0; i < previous.size(); ++i)
    if (previous[i].id == group.id) return i;
  // With the best score starting at −1, the first group wins even when it scores 0, so a group
  // always has somewhere to ease from once there are previous groups.
  qsizetype best = 0;
  int bestScore = -1;
  for (qsizetype i = 0; i < previous.size(); ++i) {
    const LiveGroup& p = previous[i];
    int score = 0;
    for (const QString& rk : p.rks)
      if (group.rks.contains(rk)) score += 2;
    // Two stretches of road overlap when each one's front reaches the other's back: 1000–1050 m
    // and 1040–1100 m do. This adds 1 against 2 for a rider, so a single shared rider outweighs
    // road alone.
    if (p.frontM >= group.backM && p.backM <= group.frontM) score += 1;
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

GapLadderScene GapLadderScene::build(const GapLadderInputs& in, QSizeF size) {
  GapLadderScene scene;
  const LiveSnapshot& snap = orEmpty(in.snapshot);
  const LiveSnapshot& prev = orEmpty(in.previous);
  // The scene keeps its default empty = true here, which makes paintGapLadder draw nothing at all,
  // not even the axis.
  if (snap.isEmpty()) return scene;
  scene.empty = false;

  const Geometry& g = in.compact ? kCompact : kNormal;
  const double W = size.width();
  const double H = size.height();
  // The controller keeps the span within 20…180 s; a zero or negative span
  // would put every gap at the left end, so it is read as 1 s at least.
  const double span = std::max(1.0, in.spanS);
  // The speed divides the length of a group to turn metres into seconds, so it must not reach
  // zero. The comparison also turns a NaN speed into 0.1.
  const double speed = in.fieldSpeed > 0.1 ? in.fieldSpeed : 0.1;
  // The share of the way from the previous snapshot's places to the new ones, done after 400 ms.
  // Without animation it is 1 and everything stands at its target at once.
  const double e = in.animate ? gapLadderEase(in.sinceSnapshotMs / kEaseMs) : 1.0;
  scene.axisY = H - kAxisFromBottom;
  scene.laneY = scene.axisY - g.laneAbove;
  scene.leftX = g.left;
  scene.rightX = W - g.rightInset;
  scene.pillHeight = g.pillH;
  scene.dotRadius = g.dotR;
  const double leftX = scene.leftX, rightX = scene.rightX;
  // Maps a gap in seconds to x, the leader at rightX and the span at leftX. On a canvas 400 px
  // wide in the normal layout, 15 s of a 60 s span gives 384 − 0.25 × 376 = 290. Gaps outside the
  // span stick to the nearer end.
  const auto xOf = [&](double gap) { return rightX - std::clamp(gap / span, 0.0, 1.0) * (rightX - leftX); };

  // Ticks.
  const QFontMetricsF caption(QorType::captionStyle().font);
  const double step = gapLadderTickStep(span);
  // Ticks are multiples of the step, not a running sum, so no rounding error builds up. A span of
  // 60 s has step 15 and ticks at 0, 15, 30, 45 and 60; the small tolerance keeps the last one
  // when it falls on the span itself. Spans up to 180 s give seven ticks at most.
  for (int k = 0;; ++k) {
    const double t = k * step;
    if (t > span + 1e-9) break;
    Tick tick;
    tick.t = t;
    tick.x = xOf(t);
    tick.label = t == 0 ? QStringLiteral("leader") : QStringLiteral("+%1 s").arg(t, 0, 'f', 0);
    const double lw = caption.horizontalAdvance(tick.label);
    // A canvas narrower than the label keeps it at the left edge.
    const double lx = std::max(0.0, std::min(tick.x - lw / 2, W - lw));
    tick.labelRect = QRectF(lx, scene.axisY + 2, lw, caption.height());
    scene.ticks << tick;
  }

  // Groups.
  const double r = g.pillH / 2;
  const QFontMetricsF groupFm(groupLabelFont());
  const QFont gFont = gapFont(g);
  const QFontMetricsF gapFm(gFont);
  QList<const LiveGroup*> beyond;
  // Grows in step with scene.pills, because groups beyond the span add to neither; the label loop
  // relies on equal indexes. The pointers lead into the snapshot, which the inputs keep alive.
  QList<const LiveGroup*> pillGroups;  // the group of each pill
  // Team riders' current x, for the compact labels to keep clear of them.
  QList<double> teamX;
  for (const LiveRiderState& s : snap.riders)
    if (s.gapS) teamX << xOf(*s.gapS);

  for (const LiveGroup& group : snap.groups) {
    // The 2 % of slack keeps a group hovering around the span from being counted as beyond too
    // early: with 60 s the border is 61.2 s, and between the two its head is clamped to the left
    // end. The new gap decides, not the eased one.
    if (group.gapS > 1.02 * span) {
      beyond << &group;
      continue;
    }
    // The gap of the group's last rider: a head gap of 30 s and a length of 50 m at 10 m/s give a
    // tail gap of 35 s.
    const double tailD = group.gapS + (group.frontM - group.backM) / speed;
    double head = group.gapS;
    double tail = tailD;
    if (const auto parent = gapLadderParentOf(group, prev.groups)) {
      const LiveGroup& pg = prev.groups[*parent];
      const double P = pg.gapS;
      const double Q = pg.gapS + (pg.frontM - pg.backM) / speed;
      // Head and tail ease separately, so a pill can stretch or shrink while it moves. From 20 s
      // to 30 s with e at 0.5, the head stands at 25 s.
      head = P + (group.gapS - P) * e;
      tail = Q + (tailD - Q) * e;
    }
    Pill pill;
    pill.id = group.id;
    // A larger gap lies further left, so the tail gives the left edge and the head the right one.
    // The radius added at both ends puts head and tail at the centres of the rounded caps.
    const double x0 = xOf(tail) - r;
    const double x1 = xOf(head) + r;
    pill.rect = QRectF(x0, scene.laneY - r, x1 - x0, g.pillH);
    if (pill.rect.width() < g.pillH) pill.rect = QRectF(pill.rect.center().x() - r, scene.laneY - r, g.pillH, g.pillH);
    // A group with an unknown id fades in even though it eases from a parent's place. With no
    // previous snapshot to compare, groups are opaque from the start.
    const bool isNew = !prev.isEmpty() && !prev.group(group.id);
    pill.opacity = isNew ? e : 1.0;
    pill.color = LiveStyle::group(group.id);
    // Team riders have dots of their own, so they are taken off the group's size: 12 riders with 2
    // of the team leave 10 small marks. The marks stop at 40.
    const int n = std::clamp(group.size - int(group.rks.size()), 0, 40);
    for (int j = 0; j < n; ++j) {
      // Spreads the marks evenly from one cap centre to the other; a single one goes in the
      // middle, which also avoids dividing by n − 1 = 0.
      const double f = n == 1 ? 0.5 : double(j) / double(n - 1);
      pill.others << QPointF(pill.rect.left() + r + f * (pill.rect.width() - g.pillH), scene.laneY);
    }
    scene.pills << pill;
    pillGroups << &group;
  }

  // Team riders, smallest gap first.
  QList<const LiveRiderState*> riders;
  for (const LiveRiderState& s : snap.riders)
    if (s.gapS) riders << &s;
  // The stable sort keeps equal gaps in snapshot order, so such riders do not swap places from one
  // paint to the next.
  std::stable_sort(riders.begin(), riders.end(),
                   [](const LiveRiderState* a, const LiveRiderState* b) { return *a->gapS < *b->gapS; });
  const double dotR = g.dotR;
  QList<double> placedDots;
  for (const LiveRiderState* s : riders) {
    double from = *s->gapS;
    // A rider without an earlier gap starts at his own new gap and so does not move.
    if (const auto before = prev.rider(s->rider.rk); before && before->gapS) from = *before->gapS;
    const double eased = from + (*s->gapS - from) * e;
    if (eased > 1.02 * span) continue;
    double x = xOf(eased);
    // A dot too near an earlier one goes to its left, at 21 px with a radius of 10. For dots
    // wanted at 300, 295 and 290, the second moves to 279; the third is sent to 279 by the first
    // and on to 258 by the second.
    for (double other : placedDots)
      if (std::abs(other - x) < 2 * dotR + 1) x = other - (2 * dotR + 1);
    placedDots << x;
    Dot dot;
    dot.rk = s->rider.rk;
    dot.slot = s->rider.slot ? QString::number(*s->rider.slot) : QString();
    dot.centre = QPointF(x, scene.laneY);
    const bool selected = in.selectedRk && *in.selectedRk == s->rider.rk;
    dot.ring = selected ? QorColors::accent() : LiveStyle::group(s->groupId);
    dot.ringWidth = selected ? 3 : 2;
    scene.dots << dot;
  }

  // Labels, once every pill and dot has its place: a gap text keeps off
  // every chip (the pills and the team's dots), not only the ones placed
  // before it.
  QList<QRectF> placed;
  QList<QRectF> chips;
  for (const Pill& pill : scene.pills) chips << pill.rect;
  for (const Dot& dot : scene.dots)
    chips << QRectF(dot.centre.x() - dotR, dot.centre.y() - dotR, 2 * dotR, 2 * dotR);
  for (qsizetype index = 0; index < scene.pills.size(); ++index) {
    const LiveGroup& group = *pillGroups[index];
    const Pill& pill = scene.pills[index];
    if (!in.compact) {
      Label label;
      label.groupText = group.label.toUpper() + QStringLiteral(" · ") + QString::number(group.size);
      label.gapText = gapText(group.gapS);
      label.color = pill.color;
      label.opacity = pill.opacity;
      label.pill = index;
      const double gw = groupFm.horizontalAdvance(label.groupText);
      const double tw = tabularTextWidth(label.gapText, gFont);
      // The group text, 6 px of space and the gap text form one line, set with its right end at
      // the pill's right end unless the canvas edge pushes it.
      const double lineW = gw + 6 + tw;
      const double lineH = std::max(groupFm.height(), gapFm.height());
      double left = std::max(0.0, std::min(pill.rect.right() - lineW, W - lineW));
      double top = std::max(0.0, pill.rect.top() - lineH - 4);
      for (const QRectF& other : placed) {
        const QRectF mine(left, top, lineW, groupFm.height());
        // Labels closer than 6 px to an earlier one move left until 12 px lie between them. One
        // that would leave the canvas starts at the left edge instead, one row higher.
        if (mine.adjusted(-6, -6, 6, 6).intersects(other)) left = other.left() - 12 - lineW;
      }
      if (left < 0) {
        left = 0;
        top = std::max(0.0, top - (groupFm.height() + 2));
      }
      label.rect = QRectF(left, top, lineW, groupFm.height());
      placed << label.rect;
      scene.labels << label;
    } else if (group.gapS >= 0.5) {
      Label label;
      label.gapText = liveGapLabel(group.gapS);
      label.color = pill.color;
      label.opacity = pill.opacity;
      label.pill = index;
      const double tw = tabularTextWidth(label.gapText, gFont);
      const double th = gapFm.height();
      // Left of the pill, 6 px from it.
      const QRectF rect(pill.rect.left() - 6 - tw, scene.laneY - th / 2, tw, th);
      // In the compact layout a gap text has one possible place. If it would leave the canvas or
      // crowd a chip, another text or a team rider's current position, it is left out rather than
      // moved.
      bool drop = rect.left() < 0;
      for (const QRectF& chip : chips)
        if (rect.adjusted(-2, 0, 2, 0).intersects(chip)) drop = true;
      for (const QRectF& other : placed)
        if (rect.adjusted(-4, -4, 4, 4).intersects(other)) drop = true;
      for (double x : teamX)
        if (std::abs(x - rect.center().x()) < tw / 2 + 10) drop = true;
      if (!drop) {
        label.rect = rect;
        placed << rect;
        scene.labels << label;
      }
    }
  }

  if (!beyond.isEmpty()) {
    int n = 0;
    // Counts riders, not groups: groups of 5 and 12 beyond the span read as 17 riders. The gap
    // shown after them is that of the first such group in snapshot order.
    for (const LiveGroup* b : beyond) n += b->size;
    scene.beyond = QStringLiteral("‹ ") + QString::number(n);
    if (!in.compact)
      scene.beyond +=
          (n == 1 ? QStringLiteral(" rider ") : QStringLiteral(" riders ")) + liveGapLabel(beyond.first()->gapS);
    scene.beyondAt = QPointF(leftX, scene.laneY - caption.height() / 2);
  }
  return scene;
}

void paintGapLadder(QPainter& p, QSizeF size, const GapLadderInputs& in) {
  const GapLadderScene scene = GapLadderScene::build(in, size);
  if (scene.empty) return;
  const Geometry& g = in.compact ? kCompact : kNormal;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // Axis and ticks.
  // The axis covers the pixel row at its height.
  p.fillRect(QRectF(scene.leftX, scene.axisY, scene.rightX - scene.leftX, 1), QorColors::border());
  const QorTextStyle caption = QorType::captionStyle(QorColors::textMuted());
  p.setFont(caption.font);
  for (const GapLadderScene::Tick& t : scene.ticks) {
    p.fillRect(QRectF(t.x - 0.5, scene.axisY - 3, 1, 6), QorColors::textMuted());
    p.setPen(caption.color);
    p.drawText(t.labelRect, Qt::AlignLeft | Qt::AlignTop, t.label);
  }

  // Groups.
  const QFont gFont = gapFont(g);
  const QFontMetricsF gapFm(gFont);
  const QFont lFont = groupLabelFont();
  const QFontMetricsF groupFm(lFont);
  // Runs through the labels once alongside the pills. This works because labels carry rising pill
  // indexes; a pill whose label was dropped simply matches none.
  qsizetype next = 0;
  for (qsizetype i = 0; i < scene.pills.size(); ++i) {
    const GapLadderScene::Pill& pill = scene.pills[i];
    const double r = pill.rect.height() / 2;
    p.setPen(Qt::NoPen);
    // The fill goes from 0.04 to 0.20 opacity as a new group fades in, while its outline starts
    // from nothing.
    p.setBrush(withOpacity(pill.color, pill.opacity * 0.16 + 0.04));
    p.drawRoundedRect(pill.rect, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(pill.color, pill.opacity * 0.75), 1.5));
    p.drawRoundedRect(pill.rect, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(QorColors::textMuted(), pill.opacity));
    for (const QPointF& o : pill.others) p.drawEllipse(o, 1.6, 1.6);
    for (; next < scene.labels.size() && scene.labels[next].pill == i; ++next) {
      const GapLadderScene::Label& label = scene.labels[next];
      p.setOpacity(label.opacity);
      if (!label.groupText.isEmpty()) {
        p.setFont(lFont);
        p.setPen(label.color);
        // Measured with the same font as in build, so the gap text starts where the label's
        // rectangle reserved room for it.
        const double gw = groupFm.horizontalAdvance(label.groupText);
        p.drawText(QRectF(label.rect.left(), label.rect.top(), gw + 1, groupFm.height()), Qt::AlignLeft | Qt::AlignTop,
                   label.groupText);
        p.setFont(gFont);
        p.setPen(QorColors::textPrimary());
        // The two texts differ in font, so the gap text is centred on the middle of the group
        // text's line.
        const double cy = label.rect.top() + groupFm.height() / 2;
        drawTabularText(p,
                        QRectF(label.rect.left() + gw + 6, cy - gapFm.height() / 2,
                               label.rect.right() - (label.rect.left() + gw + 6), gapFm.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, label.gapText);
      } else {
        p.setFont(gFont);
        p.setPen(label.color);
        drawTabularText(p, label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.gapText);
      }
      // Back to full opacity, or a fading group's label would make the pills and dots drawn after
      // it translucent as well.
      p.setOpacity(1);
    }
  }

  // Team riders.
  const double dotR = scene.dotRadius;
  const QFont sFont = slotFont(dotR);
  for (const GapLadderScene::Dot& dot : scene.dots) {
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::textPrimary());
    p.drawEllipse(dot.centre, dotR, dotR);
    // The ring lies inside the dot's radius: dots placed 2 × radius + 1 apart
    // keep a pixel between them rather than running their rings together.
    const double ringR = std::max(0.0, dotR - dot.ringWidth / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dot.ring, dot.ringWidth));
    p.drawEllipse(dot.centre, ringR, ringR);
    if (!dot.slot.isEmpty()) {
      p.setFont(sFont);
      p.setPen(QorColors::background());
      drawTabularText(p, QRectF(dot.centre.x() - dotR, dot.centre.y() - dotR, 2 * dotR, 2 * dotR), Qt::AlignCenter,
                      dot.slot);
    }
  }

  if (!scene.beyond.isEmpty()) {
    p.setFont(caption.font);
    p.setPen(caption.color);
    p.drawText(QRectF(scene.beyondAt, QSizeF(size.width(), QFontMetricsF(caption.font).height())),
               Qt::AlignLeft | Qt::AlignTop, scene.beyond);
  }
  p.restore();
}

LiveGapLadderCanvas::LiveGapLadderCanvas(QWidget* parent) : QWidget(parent) {}

void LiveGapLadderCanvas::setInputs(GapLadderInputs inputs) {
  inputs_ = std::move(inputs);
  // Only schedules a repaint, so several inputs set before the next paint cost one drawing, with
  // the last of them.
  update();
}

void LiveGapLadderCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintGapLadder(p, size(), inputs_);
}

}  // namespace qor
