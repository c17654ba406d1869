/*
 * Draws a moving window of the race course in two stages. The scene's build step turns the inputs
 * into pixel positions without touching a painter, and the paint function then puts those
 * positions on the canvas from back to front. The scene is built anew for every paint, so nothing
 * is carried from one frame to the next; the widget keeps only the latest inputs. The steps in
 * build depend on their order: the front of the race fixes the window, the window fixes the x
 * scale, and that scale places all the rest.
 */
#include "app/features/ds_live/views/route_profile_painter.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/text/tabular_text.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {
namespace {

// These points make 160 equal steps, which is why build divides by one less than this count.
constexpr int kProfilePoints = 161;

QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
  return c;
}

// Returns a reference and copies nothing. It stays valid while the caller's pointer holds the
// snapshot; the shared empty one lives until the program ends.
const LiveSnapshot& orEmpty(const std::shared_ptr<const LiveSnapshot>& s) {
  static const LiveSnapshot empty;
  return s ? *s : empty;
}

QColor segmentColor(LiveSegmentKind kind) {
  return kind == LiveSegmentKind::kom ? QorColors::error() : QorColors::success();
}

QFont segmentFont() {
  return QorType::font(12, 700);
}

}  // namespace

// The order of the tests decides: focus hides every other state, and a dropped rider stays in the
// error colour even with an attack still set. A rider without a group can only match through the
// attack.
QColor routeProfileRing(const LiveRiderState& rider, bool focus) {
  if (focus) return QorColors::accent();
  const QString group = rider.groupId.value_or(QString());
  if (group.startsWith(u"DROPPED")) return QorColors::error();
  if (rider.attackSince || group.startsWith(u"FRONT")) return QorColors::primary();
  return QorColors::textPrimary();
}

// Without a course the scene returns with `empty` still true, and the painter relies on that
// before it dereferences the course.
RouteProfileScene RouteProfileScene::build(const RouteProfileInputs& in, QSizeF size) {
  RouteProfileScene scene;
  if (!in.course) return scene;
  const LiveCourse& course = *in.course;
  const LiveSnapshot& snap = orEmpty(in.snapshot);
  const double W = size.width();
  const double H = size.height();
  const double r = in.radius;
  scene.empty = false;

  // 1–3: where the team and the field are now, and the front of the race.
  struct Team {
    // Points into the snapshot's rider list, which the inputs keep alive for the whole build.
    const LiveRiderState* state;
    double position;
  };
  QList<Team> team;
  for (const LiveRiderState& s : snap.riders) {
    // A rider without a dot has no position to draw, so he is left out and cannot move the front
    // either.
    const auto dot = in.dots.constFind(s.rider.rk);
    if (dot == in.dots.constEnd()) continue;
    team << Team{&s, dot->position(in.now, in.clock, in.animate)};
  }
  // Seconds since the field was read, held to 0..4 so that a late frame cannot carry the field on
  // without end: at 10 m/s it moves at most 40 m. A `now` before the frame counts as 0.
  const double a =
      in.animate && in.lastFrameAt.isValid() ? std::clamp(in.lastFrameAt.msecsTo(in.now) / 1000.0, 0.0, 4.0) : 0.0;
  const double v = in.fieldSpeed;
  // The lead is moved on like the field, but a team dot further ahead takes over as the front.
  double front = snap.isEmpty() ? snap.leadM : snap.leadM + v * a;
  for (const Team& t : team) front = std::max(front, t.position);
  scene.front = front;

  // 4: the window, never degenerate.
  scene.end = std::min(course.lengthM + 120, front + in.lookAheadM);
  // The window ends at most 120 m past the finish. On a 10,000 m course with the front at 9,800
  // and 520 m of look-ahead, the end is 10,120; a 2,000 m span makes the length 2,520 and the
  // start 7,600. The minimum of 1 m keeps xOf from dividing by zero.
  const double length = std::max(1.0, (in.viewSpanM + in.lookAheadM) * in.spanScale);
  scene.start = scene.end - length;
  const auto x = [&](double m) { return scene.xOf(m, W); };

  // 6–7: the chart and its elevation scale.
  scene.chartTop = (in.strip ? 36 : 0) + 18;
  // The margin below the chart holds the distance labels, which are drawn under this edge.
  scene.chartBottom = H - 18;
  const bool profile = course.hasProfile();
  if (profile) {
    // The profile check must come first, as both iterators are dereferenced. The added 18 keeps
    // the range above zero on a flat course. For heights of 100 to 182 m the range is 100, so with
    // the 4 m offset in `y` the road runs from 4% to 86% of the chart height.
    const auto [lo, hi] = std::minmax_element(course.elevations.begin(), course.elevations.end());
    scene.low = *lo;
    scene.range = *hi - *lo + 18;
  }
  // The window can reach before the start or past the finish, so the distance is clamped and the
  // road runs on level there. Without a profile the road is a flat line at 4/28 of the chart
  // height.
  const auto y = [&](double m) {
    const double elevation = profile ? course.elevationAt(std::clamp(m, 0.0, course.lengthM)) : 0.0;
    return scene.chartBottom - (elevation - scene.low + 4) / scene.range * (scene.chartBottom - scene.chartTop);
  };

  // 8: climbs and sprints in the window.
  const QFontMetricsF segFm(segmentFont());
  for (const LiveCourseSegment& s : course.segments) {
    if (s.endM < scene.start || s.startM > scene.end) continue;
    Segment seg;
    seg.kind = s.seg.kind;
    // The band is cut to the canvas, but `lineX` is not: a climb that began before the window must
    // not show a start line at the left edge.
    seg.x0 = std::max(0.0, x(s.startM));
    seg.x1 = std::min(W, x(s.endM));
    seg.lineX = x(s.startM);
    seg.label = (s.seg.kind == LiveSegmentKind::kom ? QStringLiteral("KOM") : QStringLiteral("SPRINT")) +
                QStringLiteral(" · ") + liveDistanceLabel(s.seg.endM - s.seg.startM);
    const double lw = segFm.horizontalAdvance(seg.label);
    // The inner max keeps the upper bound from falling below 2, as std::clamp needs. On a 300 px
    // canvas a 90 px label may start at 208 at the latest, so a segment starting at 280 has its
    // label pulled back from 284 to 208.
    seg.labelAt = QPointF(std::clamp(x(s.startM) + 4, 2.0, std::max(2.0, W - lw - 2)), scene.chartTop - 16);
    scene.segments << seg;
  }

  // 9: the finish.
  if (course.lengthM >= scene.start && course.lengthM <= scene.end) scene.finishX = x(course.lengthM);

  // 10: the road.
  for (int k = 0; k < kProfilePoints; ++k) {
    // The first point falls on the window's start and the last on its end, so the road spans the
    // full width. A 2,520 m window is sampled every 15.75 m.
    const double d = scene.start + k * (scene.end - scene.start) / (kProfilePoints - 1);
    scene.profile << QPointF(x(d), y(d));
  }

  // 11: distance marks that fit inside the canvas.
  const QFontMetricsF caption(QorType::captionStyle().font);
  const double step = scene.end - scene.start > 3000 ? 1000 : 500;
  // Marks sit on round course distances, not at fixed places in the window: from a start of 7,600
  // with a step of 500 the first is 8,000.
  for (double m = std::ceil(scene.start / step) * step; m <= scene.end + 1e-9; m += step) {
    const QString label = QString::number(m / 1000, 'f', 1) + QStringLiteral(" km");
    const double lw = caption.horizontalAdvance(label);
    const double mx = x(m);
    // The tick goes together with its label, so no mark is left without a text.
    if (mx - lw / 2 < 0 || mx + lw / 2 > W) continue;
    scene.marks << Mark{m, mx, label};
  }

  // 12: the field, moved on by its speed since its frame.
  for (double d0 : in.others) {
    // Uses the same speed and time as the front, so the field and the front move in step.
    const double d = d0 + v * a;
    if (d < scene.start) {
      ++scene.behind;
      continue;
    }
    scene.field << QPointF(x(d), y(d) - 2);
  }

  // 13: the team, furthest first, stacked where they ride together.
  std::stable_sort(team.begin(), team.end(), [](const Team& l, const Team& rr) { return l.position > rr.position; });
  // A selected rider takes the focus before the viewer's own.
  const std::optional<QString> focusRk = in.selectedRk ? in.selectedRk : in.ownRk;
  // One full swing per second of the view's clock, moved from -1..1 to 0..1: 1 at 250 ms, 0 at 750
  // ms.
  const double pulse = in.animate ? (std::sin(2 * std::numbers::pi * (in.clock.count() / 1000.0)) + 1) / 2 : 0.0;
  for (const Team& t : team) {
    Rider rider;
    rider.rk = t.state->rider.rk;
    rider.slot = t.state->rider.slot ? QString::number(*t.state->rider.slot) : QString();
    rider.position = t.position;
    rider.x = x(t.position);
    // Needs the sort above, since `scene.riders` holds just those already placed ahead. With r =
    // 11 a rider within 15.4 px of one ahead stands a full level above him, from 25.3 px on he is
    // not lifted, and at 20.35 px he is half a level up, so stacks grow and dissolve smoothly.
    for (const Rider& ahead : scene.riders)
      rider.lift = std::max(
          rider.lift, (ahead.lift + 1) * std::clamp((2.3 * r - std::abs(ahead.x - rider.x)) / (0.9 * r), 0.0, 1.0));
    rider.ground = QPointF(rider.x, y(t.position));
    // Only the drawn height stops at three levels; `lift` itself goes on counting. With r = 11 a
    // level is 24 px.
    rider.centre = QPointF(rider.x, rider.ground.y() - r - 3 - std::min(rider.lift, 3.0) * (2 * r + 2));
    rider.focus = focusRk && *focusRk == rider.rk;
    rider.dimmed = in.focus && focusRk && !rider.focus;
    rider.own = in.ownRk && *in.ownRk == rider.rk;
    // Being set marks the attack; the value may well be 0, as it is without animation.
    if (t.state->attackSince) rider.pulse = pulse;
    rider.ring = routeProfileRing(*t.state, rider.focus);
    scene.riders << rider;
  }
  return scene;
}

void paintRouteProfile(QPainter& p, QSizeF size, const RouteProfileInputs& in) {
  const RouteProfileScene scene = RouteProfileScene::build(in, size);
  if (scene.empty) return;
  const LiveCourse& course = *in.course;
  const double W = size.width();
  const double r = in.radius;
  const QorTextStyle caption = QorType::captionStyle(QorColors::textMuted());
  const QFontMetricsF capFm(caption.font);
  // Saved after the early return, so each save meets its restore at the end.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // 5: the whole course and the window's place in it.
  if (in.strip && course.lengthM > 0) {
    // Maps the whole course to the width, unlike the scene's xOf. The clamp holds a window that
    // reaches past either end of the course inside the strip.
    const auto s = [&](double m) { return W * std::clamp(m / course.lengthM, 0.0, 1.0); };
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(0, 12, W, 4), 2, 2);
    for (const LiveCourseSegment& seg : course.segments) {
      const double x0 = s(seg.startM);
      // At least 2 px wide, so a short sprint on a long course stays visible.
      p.fillRect(QRectF(x0, 10, std::max(s(seg.endM), x0 + 2) - x0, 8), segmentColor(seg.seg.kind));
    }
    // Begins at 1: the first lap start gets no divider.
    for (qsizetype i = 1; i < course.lapStartsM.size(); ++i)
      p.fillRect(QRectF(s(course.lapStartsM[i]) - 0.5, 7, 1, 14), QorColors::textMuted());
    p.fillRect(QRectF(0, 12, s(scene.front), 4), QorColors::textSecondary());
    const double w0 = s(scene.start);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QorColors::accent(), 1.5));
    p.drawRoundedRect(QRectF(w0, 6, std::max(s(scene.end), w0 + 6) - w0, 16), 3, 3);
    p.setFont(caption.font);
    p.setPen(caption.color);
    p.drawText(QPointF(0, 22 + capFm.ascent()), QStringLiteral("START"));
    const QString finish = QStringLiteral("FINISH");
    p.drawText(QPointF(W - capFm.horizontalAdvance(finish), 22 + capFm.ascent()), finish);
  }

  const double top = scene.chartTop, bottom = scene.chartBottom;
  // 8: segment bands and their start lines.
  for (const RouteProfileScene::Segment& seg : scene.segments) {
    const QColor c = segmentColor(seg.kind);
    if (seg.x1 > seg.x0) p.fillRect(QRectF(seg.x0, top, seg.x1 - seg.x0, bottom - top), withOpacity(c, 0.08));
    p.fillRect(QRectF(seg.lineX - 0.75, top - 2, 1.5, bottom - top + 2), withOpacity(c, 0.5));
  }

  // 9: the chequered flag.
  if (scene.finishX) {
    // Eight rows of 6 px alternate between the 3 px left and right of the finish, which gives a 48
    // px flag.
    for (int i = 0; i < 8; ++i)
      p.fillRect(QRectF(*scene.finishX - 3 + (i % 2) * 3, top + i * 6, 3, 6),
                 i % 2 ? QorColors::textMuted() : QorColors::textPrimary());
  }

  // 10: the road and the ground under it.
  if (!scene.profile.isEmpty()) {
    QPainterPath line(scene.profile.first());
    for (qsizetype i = 1; i < scene.profile.size(); ++i) line.lineTo(scene.profile[i]);
    // Copied before it is closed, so that the stroke below follows the road alone and not the
    // edges of the filled area.
    QPainterPath area = line;
    area.lineTo(W, bottom);
    area.lineTo(scene.profile.first().x(), bottom);
    area.closeSubpath();
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, withOpacity(QorColors::accent(), 0.16));
    g.setColorAt(1, withOpacity(QorColors::accent(), 0.02));
    p.fillPath(area, g);
    QPen pen(QorColors::textSecondary(), 2);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(line, pen);
  }

  // 11: distance marks.
  p.setFont(caption.font);
  for (const RouteProfileScene::Mark& m : scene.marks) {
    p.fillRect(QRectF(m.x - 0.5, bottom - 4, 1, 4), QorColors::textMuted());
    p.setPen(caption.color);
    const double lw = capFm.horizontalAdvance(m.label);
    p.drawText(QPointF(m.x - lw / 2, bottom + 3 + capFm.ascent()), m.label);
  }

  // 12: the field.
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(QorColors::textMuted(), 0.85));
  const double fieldR = std::max(2.5, 0.28 * r);
  for (const QPointF& f : scene.field) p.drawEllipse(f, fieldR, fieldR);
  if (scene.behind > 0) {
    p.setPen(caption.color);
    p.drawText(QPointF(2, top + capFm.ascent()), QStringLiteral("‹ %1 more").arg(scene.behind));
  }

  // 14: the team, the front rider drawn last so it ends on top.
  const QFont slotFont = QorType::font(std::max(1, int(std::lround(1.05 * r))), 800);
  // The signed index lets the loop run down past 0 and skip an empty list.
  for (qsizetype i = scene.riders.size() - 1; i >= 0; --i) {
    const RouteProfileScene::Rider& rider = scene.riders[i];
    if (rider.x < -r || rider.x > W + r) continue;
    const double alpha = rider.dimmed ? 0.35 : 1.0;
    // Ties a lifted dot to its true place on the road.
    p.fillRect(QRectF(rider.x - 0.6, rider.centre.y() + r, 1.2, rider.ground.y() - (rider.centre.y() + r)),
               withOpacity(QorColors::textSecondary(), rider.dimmed ? 0.25 : 0.7));
    // Tests whether the pulse is set, not its value. With r = 11 the halo grows from 15 to 19 px
    // while it fades from 0.35 to nothing.
    if (rider.pulse) {
      const double halo = r + 4 + 4 * *rider.pulse;
      p.setPen(Qt::NoPen);
      p.setBrush(withOpacity(QorColors::primary(), (1 - *rider.pulse) * 0.35));
      p.drawEllipse(rider.centre, halo, halo);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(rider.own ? QorColors::primary() : QorColors::textPrimary(), alpha));
    p.drawEllipse(rider.centre, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(rider.ring, alpha), rider.focus ? 3 : 2));
    p.drawEllipse(rider.centre, r, r);
    if (!rider.slot.isEmpty()) {
      p.setFont(slotFont);
      p.setPen(QorColors::background());
      drawTabularText(p, QRectF(rider.centre.x() - r, rider.centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter, rider.slot);
    }
  }

  // 15: segment labels last, on their plates.
  const QFont segFont = segmentFont();
  // Must be the font build measured with, or the plates would no longer match the clamped label
  // positions.
  const QFontMetricsF segFm(segFont);
  p.setFont(segFont);
  for (const RouteProfileScene::Segment& seg : scene.segments) {
    const double lw = segFm.horizontalAdvance(seg.label);
    const QRectF text(seg.labelAt, QSizeF(lw, segFm.height()));
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(QorColors::cardBg(), 0.85));
    p.drawRoundedRect(text.adjusted(-4, -1, 4, 1), 4, 4);
    p.setPen(segmentColor(seg.kind));
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, seg.label);
  }
  p.restore();
}

LiveRouteProfileCanvas::LiveRouteProfileCanvas(QWidget* parent) : QWidget(parent) {}

// Only schedules a repaint; Qt merges several calls before the next paint into one.
void LiveRouteProfileCanvas::setInputs(RouteProfileInputs inputs) {
  inputs_ = std::move(inputs);
  update();
}

void LiveRouteProfileCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintRouteProfile(p, size(), inputs_);
}

}  // namespace qor
