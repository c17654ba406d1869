// The stakes, last race and debrief slides.
#include "app/features/briefing_room/widgets/slide_sketch.h"

#include <algorithm>

namespace qor::slide_sketch {

namespace {

double label(Sketch& s, double x, double y, double width, const QString& text) {
  return s.text(x, y, width, text, TextRule{14, s.inks().dim}) + 8;
}

const QString kDash = QStringLiteral("\u2014");

void podium(Sketch& s, const QList<OutcomeRider>& riders, const QRectF& box) {
  const SlideInks& inks = s.inks();
  const TextRule nameRule{14, inks.ink, 800, 1.25, 0, false, 1, Qt::AlignHCenter};
  const TextRule placeRule{12, inks.dim, 500, 1.25, 0, false, 1, Qt::AlignHCenter};
  for (const slide_figures::PodiumStep& step : slide_figures::podiumSteps(riders, box.width(), box.height())) {
    if (!step.rider) continue;
    const QColor colour = step.number == 1 ? inks.accent : inks.dim;
    const double x = box.left() + step.x;
    const QRectF stepBox(x, box.bottom() - step.height, step.width, step.height);
    double y = stepBox.top() - 4 - Sketch::lineOf(placeRule) - Sketch::lineOf(nameRule);
    y += s.text(x, y, step.width, magnetName(step.rider->name), nameRule, QStringLiteral("podium-name"));
    s.text(x, y, step.width, step.rider->place, placeRule, QStringLiteral("podium-place"));
    // Only the two upper corners are rounded.
    const QRectF b = stepBox.adjusted(1.5, 1.5, -1.5, 0);
    QPainterPath outline;
    outline.moveTo(b.bottomLeft());
    outline.lineTo(b.left(), b.top() + 6);
    outline.quadTo(b.topLeft(), QPointF(b.left() + 6, b.top()));
    outline.lineTo(b.right() - 6, b.top());
    outline.quadTo(b.topRight(), QPointF(b.right(), b.top() + 6));
    outline.lineTo(b.bottomRight());
    QPen pen(colour, 3);
    pen.setJoinStyle(Qt::RoundJoin);
    s.path(outline, pen, Qt::NoBrush, QStringLiteral("podium-step-") + QString::number(step.number));
    const TextRule numberRule{32, colour, 800, 1.25, 0, false, 1, Qt::AlignHCenter};
    const double nh = Sketch::lineOf(numberRule);
    s.text(x, stepBox.top() + std::max(0.0, (stepBox.height() - nh) / 2), step.width, QString::number(step.number),
           numberRule, QStringLiteral("podium-number"));
  }
}

}  // namespace

void standings(Sketch& s, const SlideContext& c, const QRectF& body) {
  const std::optional<slide_figures::Stakes> st = slide_figures::stakes(c.extras);
  if (!st) {
    s.empty(body, QStringLiteral("No standings yet for this race."));
    return;
  }
  const SlideInks& inks = s.inks();
  double y = body.top();
  if (st->season) {
    y += label(s, body.left(), y, body.width(), QStringLiteral("Our ZRL season so far"));
    for (const slide_figures::Fact& f : st->facts) {
      if (y >= body.bottom()) break;
      y += s.fact(body.left(), y, body.width(), f.label, f.value, Sketch::labelColumn(st->facts));
    }
    return;
  }
  const bool jerseys = !st->jerseys.isEmpty();
  const double leftWidth = jerseys ? (body.width() - 24) / 2 : body.width();
  y += s.text(body.left(), y, leftWidth, *st->position, TextRule{48, inks.accent, 800, 1.1},
              QStringLiteral("stakes-position"));
  y += 8;
  for (const slide_figures::Fact& f : st->facts)
    y += s.fact(body.left(), y, leftWidth, f.label, f.value, Sketch::labelColumn(st->facts));
  if (!jerseys) return;
  const double rx = body.left() + leftWidth + 24;
  const double rw = body.right() - rx;
  double ry = body.top();
  ry += label(s, rx, ry, rw, QStringLiteral("Jersey leaders going in"));
  for (const slide_figures::Fact& f : st->jerseys)
    ry += s.fact(rx, ry, rw, f.label, f.value, Sketch::labelColumn(st->jerseys));
}

void outcome(Sketch& s, const SlideContext& c, const QRectF& body, const std::optional<RaceOutcome>& outcome,
             const QString& emptyText) {
  Q_UNUSED(c);
  if (!outcome) {
    s.empty(body, emptyText);
    return;
  }
  const SlideInks& inks = s.inks();
  double y = body.top();
  y += s.text(body.left(), y, body.width(), outcome->title, TextRule{18, inks.dim}, QStringLiteral("outcome-title"));
  y += 8;
  y += s.text(body.left(), y, body.width(), outcome->place(), TextRule{48, inks.accent, 800, 1.0},
              QStringLiteral("outcome-place"));
  if (const std::optional<QString> points = slide_figures::pointsText(*outcome, QStringLiteral("points")))
    y += s.text(body.left(), y, body.width(), *points, TextRule{18, inks.ink}, QStringLiteral("outcome-points"));
  y += 16;
  for (const QString& line : outcome->lines().mid(0, 6)) {
    if (y >= body.bottom()) break;
    y += s.text(body.left(), y, body.width(), line, TextRule{18, inks.ink}, QStringLiteral("outcome-line"));
  }
}

void debrief(Sketch& s, const SlideContext& c, const QRectF& body) {
  const SlideInks& inks = s.inks();
  const double leftWidth = (body.width() - 24) * 4 / 10;
  const QRectF left(body.left(), body.top(), leftWidth, body.height());
  const QList<OutcomeRider> riders = c.extras.outcome ? debriefPodium(*c.extras.outcome) : QList<OutcomeRider>();
  if (riders.isEmpty()) {
    outcome(s, c, left, c.extras.outcome, QStringLiteral("No result entered yet."));
  } else {
    const RaceOutcome& o = *c.extras.outcome;
    double y = left.top();
    y += s.text(left.left(), y, left.width(), o.title, TextRule{14, inks.dim}, QStringLiteral("outcome-title"));
    const TextRule placeRule{32, inks.accent, 800};
    const double baseline = y + Sketch::baselineBelowTop(placeRule);
    const double pw = std::min(Sketch::widthOf(o.place(), placeRule) + 1, left.width());
    y += s.text(left.left(), y, pw, o.place(), placeRule, QStringLiteral("outcome-place"));
    if (const std::optional<QString> points = slide_figures::pointsText(o, QStringLiteral("points")))
      s.textOnBaseline(left.left() + pw + 8, baseline, std::max(0.0, left.width() - pw - 8), *points,
                       TextRule{14, inks.ink}, QStringLiteral("outcome-points"));
    y += 8;
    podium(s, riders, QRectF(left.left(), y, left.width(), std::max(0.0, left.bottom() - 48 - y)));
  }

  const double rx = left.right() + 24;
  const double rw = body.right() - rx;
  double ry = body.top();
  ry += label(s, rx, ry, rw, QStringLiteral("Planned  \u2192  happened"));
  for (const slide_figures::DebriefRow& row : slide_figures::debriefRows(c.extras, c.board)) {
    if (ry >= body.bottom()) break;
    const TextRule nameRule{18, inks.ink, 700};
    const double baseline = ry + Sketch::baselineBelowTop(nameRule);
    const double nameWidth = std::min(150.0, rw);
    const double plannedWidth = std::min(210.0, std::max(0.0, rw - nameWidth));
    const double h = s.text(rx, ry, nameWidth - 8, row.name, nameRule, QStringLiteral("debrief-name"));
    s.textOnBaseline(rx + nameWidth, baseline, plannedWidth - 8, row.planned, TextRule{14, inks.accent},
                     QStringLiteral("debrief-planned"));
    s.text(rx + nameWidth + plannedWidth, ry, std::max(0.0, rw - nameWidth - plannedWidth), row.happened,
           TextRule{18, inks.ink}, QStringLiteral("debrief-happened"));
    ry += h + 6;
  }
}

}  // namespace qor::slide_sketch
