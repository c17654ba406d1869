// The race, route analysis and key points slides, and their two profiles.
#include "app/core/stages/stage_profile.h"
#include "app/features/briefing_room/widgets/slide_sketch.h"

#include <algorithm>

namespace qor::slide_sketch {

namespace {

QColor faded(QColor c, double opacity) {
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

QColor pointInk(BoardPointKind kind, const SlideInks& inks) {
  switch (kind) {
    case BoardPointKind::sprint:
      return inks.good;
    case BoardPointKind::kom:
      return inks.alert;
    case BoardPointKind::finish:
      break;
  }
  return inks.ink;
}

// A small label over a list: dim, 14.
double label(Sketch& s, double x, double y, double width, const QString& text) {
  return s.text(x, y, width, text, TextRule{14, s.inks().dim}) + 4;
}

}  // namespace

void profile(Sketch& s, const WhiteboardRoute& route, const QRectF& box) {
  if (route.points.isEmpty()) return;
  const double w = box.width();
  const double d = 0.9 * box.height();
  const double top = 0.15 * d;
  double lo = route.points.first().y();
  double hi = lo;
  for (const QPointF& pt : route.points) {
    lo = std::min(lo, pt.y());
    hi = std::max(hi, pt.y());
  }
  const double span = std::max(hi - lo, 0.000001);
  // The profile fills 80 % of the drawing whatever the route's relief.
  const auto map = [&](double x, double y) {
    return QPointF(box.left() + x * w, box.top() + top + (y - lo) / span * 0.8 * d);
  };
  QPainterPath line;
  line.moveTo(map(route.points.first().x(), route.points.first().y()));
  for (const QPointF& pt : route.points) line.lineTo(map(pt.x(), pt.y()));
  QPainterPath area = line;
  area.lineTo(box.left() + route.points.last().x() * w, box.top() + d);
  area.lineTo(box.left() + route.points.first().x() * w, box.top() + d);
  area.closeSubpath();
  s.path(area, Qt::NoPen, faded(s.inks().accent, 0.18), QStringLiteral("profile-area"));
  QPen pen(s.inks().accent, 3);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  s.path(line, pen, Qt::NoBrush, QStringLiteral("profile-line"));
  for (const BoardKeyPoint& k : route.keyPoints)
    s.ellipse(map(k.x, k.y), 6, pointInk(k.kind, s.inks()), QStringLiteral("profile-point:") + k.id);
}

void gradientProfile(Sketch& s, const StageProfile& profile, const QRectF& box) {
  const QList<ProfilePoint>& points = profile.points;
  if (points.size() < 2) return;
  double lo = points.first().m;
  double hi = lo;
  for (const ProfilePoint& pt : points) {
    lo = std::min(lo, pt.m);
    hi = std::max(hi, pt.m);
  }
  const double span = std::max(hi - lo, 1.0);
  const double length = std::max(profile.totalKm, 0.1);
  const double w = box.width();
  const double h = box.height();
  const auto map = [&](const ProfilePoint& pt) {
    return QPointF(box.left() + pt.km / length * w, box.top() + h - 6 - (pt.m - lo) / span * (h - 16));
  };
  QPainterPath area;
  area.moveTo(box.left(), box.bottom());
  for (const ProfilePoint& pt : points) area.lineTo(map(pt));
  area.lineTo(box.right(), box.bottom());
  area.closeSubpath();
  s.path(area, Qt::NoPen, faded(s.inks().ink, 0.06), QStringLiteral("gradient-area"));
  // Neighbouring pieces of one colour are joined into one stroke.
  QPainterPath run;
  QColor runColour;
  const auto flush = [&] {
    if (run.isEmpty()) return;
    QPen pen(runColour, 4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    s.path(run, pen, Qt::NoBrush, QStringLiteral("gradient-piece"));
    run = QPainterPath();
  };
  for (qsizetype i = 1; i < points.size(); ++i) {
    const double dx = points[i].km - points[i - 1].km;
    const double gradient = dx > 0 ? 100 * (points[i].m - points[i - 1].m) / (dx * 1000) : 0;
    const QColor colour = slide_figures::gradientColour(gradient, s.inks());
    if (colour != runColour) {
      flush();
      runColour = colour;
    }
    if (run.isEmpty()) run.moveTo(map(points[i - 1]));
    run.lineTo(map(points[i]));
  }
  flush();
}

void race(Sketch& s, const SlideContext& c, const QRectF& body) {
  const double leftWidth = (body.width() - 24) * 5 / 11;
  double y = body.top();
  const QList<slide_figures::Fact> facts = slide_figures::raceFacts(c.data, c.board);
  const double labels = Sketch::labelColumn(facts);
  for (const slide_figures::Fact& f : facts) y += s.fact(body.left(), y, leftWidth, f.label, f.value, labels);
  const QRectF right(body.left() + leftWidth + 24, body.top(), body.width() - leftWidth - 24, body.height());
  if (c.board.route().points.isEmpty()) {
    s.empty(right, QStringLiteral("Route not known"));
    return;
  }
  profile(s, c.board.route(), QRectF(right.left(), right.top(), right.width(), std::min(200.0, right.height())));
}

void routeAnalysis(Sketch& s, const SlideContext& c, const QRectF& body) {
  const std::optional<slide_figures::RouteAnalysis> a = slide_figures::routeAnalysis(c.data, c.extras);
  if (!a) {
    s.empty(body, QStringLiteral("Route not known \u2014 the ZRL round names no route Qorvane Dizuro has."));
    return;
  }
  const StageProfile stage = buildStageProfile(*c.data.route, int(c.data.laps));
  const double profileHeight = std::min(c.onBoard ? 150.0 : 110.0, body.height() / 2);
  gradientProfile(s, stage, QRectF(body.left(), body.top(), body.width(), profileHeight));
  double y = body.top() + profileHeight + 4;
  // The legend: three swatches, then the distance at the right end.
  const TextRule legend{12, s.inks().dim};
  const double legendLine = Sketch::lineOf(legend);
  double x = body.left();
  const std::pair<QColor, QString> swatches[] = {
      {slide_figures::gradientColour(0, s.inks()), QStringLiteral("< 3 %")},
      {slide_figures::gradientColour(3, s.inks()), QStringLiteral("3\u20136 %")},
      {slide_figures::gradientColour(7, s.inks()), QStringLiteral("> 6 %")}};
  for (const auto& [colour, text] : swatches) {
    s.fill(QRectF(x, y + legendLine / 2 - 2, 14, 4), colour, 0, QStringLiteral("legend-swatch"));
    x += 14 + 6;
    const double w = Sketch::widthOf(text, legend) + 1;
    s.text(x, y, w, text, legend, QStringLiteral("legend"));
    x += w + 16;
  }
  const double distanceWidth = std::min(Sketch::widthOf(a->legendDistance, legend) + 1, body.right() - x);
  s.text(body.right() - distanceWidth, y, distanceWidth, a->legendDistance, legend, QStringLiteral("legend-distance"));
  y += legendLine + 8;

  const double column = (body.width() - 16) / 2;
  const TextRule lineRule{14, s.inks().ink, 700, 1.25, 0, false, 2};
  double ly = y;
  ly += label(s, body.left(), ly, column, QStringLiteral("Climbs (a lap)"));
  for (const QString& line : a->climbs) ly += s.text(body.left(), ly, column, line, lineRule, QStringLiteral("climb"));
  ly += 8;
  ly += label(s, body.left(), ly, column, QStringLiteral("Sprints (a lap)"));
  for (const QString& line : a->sprints)
    ly += s.text(body.left(), ly, column, line, lineRule, QStringLiteral("sprint"));

  const double rx = body.left() + column + 16;
  double ry = y;
  ry += label(s, rx, ry, column, QStringLiteral("Where it usually splits"));
  ry += s.text(rx, ry, column, a->split, TextRule{18, s.inks().ink, 700, 1.25, 0, false, 2}, QStringLiteral("split"));
  ry += 8;
  ry += label(s, rx, ry, column, QStringLiteral("On this route before"));
  for (const QString& line : a->history) ry += s.text(rx, ry, column, line, lineRule, QStringLiteral("history"));
}

void keyPoints(Sketch& s, const SlideContext& c, const QRectF& body) {
  const QList<slide_figures::KeyPointRow> rows = slide_figures::keyPointRows(c.data, c.board);
  if (rows.isEmpty()) {
    s.empty(body, QStringLiteral("No sprints or climbs known for this route."));
    return;
  }
  const TextRule big{18, s.inks().ink};
  const double rowHeight = Sketch::lineOf(big) + 8;
  double y = body.top();
  for (const slide_figures::KeyPointRow& row : rows) {
    // Rows beyond the body are cut off: the slide does not scroll.
    if (y >= body.bottom()) break;
    const QColor colour = pointInk(row.kind, s.inks());
    s.fill(QRectF(body.left(), y, 56, rowHeight), faded(colour, 0.22), 8, QStringLiteral("point-chip"));
    const double textTop = y + (rowHeight - Sketch::lineOf(big)) / 2;
    s.text(body.left(), textTop, 56, row.tag, TextRule{18, colour, 800, 1.25, 0, false, 1, Qt::AlignHCenter},
           QStringLiteral("point-tag"));
    double x = body.left() + 56 + 16;
    const double detailWidth = std::min(300.0, body.right() - x);
    s.text(x, textTop, detailWidth, row.detail, big, QStringLiteral("point-detail"));
    x += detailWidth + 8;
    if (row.riders)
      s.text(x, textTop, body.right() - x, *row.riders, TextRule{18, s.inks().accent, 700},
             QStringLiteral("point-riders"));
    else
      s.text(x, textTop, body.right() - x, QStringLiteral("\u2014"), TextRule{18, s.inks().faint, 700},
             QStringLiteral("point-riders"));
    y += rowHeight + 8;
  }
}

}  // namespace qor::slide_sketch
