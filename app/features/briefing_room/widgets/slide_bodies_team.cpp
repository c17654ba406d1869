// The plan, roles, team status and opposition slides.
#include "app/features/briefing_room/widgets/slide_sketch.h"

#include <algorithm>

namespace qor::slide_sketch {

namespace {

// Draws a small dim caption and returns its height plus a gap of 4, so a caller can add the result
// to its y and go straight on with the content below.
double label(Sketch& s, double x, double y, double width, const QString& text) {
  return s.text(x, y, width, text, TextRule{14, s.inks().dim}) + 4;
}

// Used in two ways: opponents draws it as a cell's text, and teamStatus compares a result line
// with it.
const QString kDash = QStringLiteral("\u2014");

}  // namespace

// Two columns with a gap of 24: a body 1224 wide gives 720 on the left for strategy and phases and
// 480 on the right for the label and dials. Each column has its own running y, so a long plan on
// the left does not push the dials down.
void plan(Sketch& s, const SlideContext& c, const QRectF& body) {
  if (!c.extras.plan) {
    s.empty(body, QStringLiteral("No race plan yet \u2014 the DS writes it on the race page."));
    return;
  }
  const RacePlan& plan = *c.extras.plan;
  const SlideInks& inks = s.inks();
  const double leftWidth = (body.width() - 24) * 6 / 10;
  double y = body.top();
  // A missing strategy and one of blanks alone are treated the same: nothing is drawn, no gap is
  // added and the phases start at the top of the body.
  const QString strategy = plan.strategy.value_or(QString()).trimmed();
  if (!strategy.isEmpty())
    y += s.text(body.left(), y, leftWidth, strategy, TextRule{18, inks.ink, 700, 1.25, 0, false, 2},
                QStringLiteral("plan-strategy")) +
         16;
  const QList<slide_figures::PhaseLine> phases = slide_figures::planPhases(plan, c.data);
  if (phases.isEmpty())
    s.text(body.left(), y, leftWidth, QStringLiteral("No phases in the plan."), TextRule{18, inks.dim},
           QStringLiteral("plan-no-phases"));
  const TextRule numberRule{18, inks.accent, 800};
  // One digit's width serves for all phases, so the titles share a left edge whichever number
  // stands before them.
  const double numberWidth = Sketch::widthOf(QStringLiteral("5"), numberRule) + 1;
  for (const slide_figures::PhaseLine& phase : phases) {
    s.text(body.left(), y, numberWidth, QString::number(phase.number), numberRule, QStringLiteral("phase-number"));
    const double x = body.left() + numberWidth + 12;
    const double w = leftWidth - numberWidth - 12;
    double h = s.text(x, y, w, phase.title, TextRule{18, inks.ink, 700}, QStringLiteral("phase"));
    if (!phase.note.isEmpty())
      h += s.text(x, y + h, w, phase.note, TextRule{14, inks.dim}, QStringLiteral("phase-note"));
    // The step is the title's height plus the note's, if there is one, so a phase without a note
    // takes less room.
    y += h + 8;
  }

  const double rx = body.left() + leftWidth + 24;
  const double rw = body.right() - rx;
  double ry = body.top();
  if (c.extras.planLabel && !c.extras.planLabel->isEmpty())
    ry += s.text(rx, ry, rw, *c.extras.planLabel, TextRule{14, inks.good, 700}, QStringLiteral("plan-label")) + 8;
  for (const slide_figures::DialLine& dial : slide_figures::planDials(plan)) {
    ry += s.text(rx, ry, rw, dial.label, TextRule{14, inks.dim}, QStringLiteral("dial-label"));
    const TextRule stepRule{14, inks.ink, 700};
    const double rowHeight = Sketch::lineOf(stepRule);
    // Dots are 12 across with 4 between them, so their centres lie at rx + 6, 22, 38, 54 and 70.
    // Dot j is lit when j is at most dial.lit: a value of 3 lights the first three, 0 lights none
    // and anything above 5 lights all five.
    for (int j = 1; j <= 5; ++j)
      s.ellipse(QPointF(rx + (j - 1) * 16 + 6, ry + rowHeight / 2), 6, dial.lit >= j ? inks.accent : inks.rule,
                dial.lit >= j ? QStringLiteral("dial-dot-lit") : QStringLiteral("dial-dot"));
    // The step text starts after five dots, four gaps and a margin of 8, which is rx + 84. Keep
    // this in line with the dot spacing above.
    const double sx = rx + 5 * 12 + 4 * 4 + 8;
    s.text(sx, ry, rw - (sx - rx), dial.step, stepRule, QStringLiteral("dial-step"));
    ry += rowHeight + 6;
  }
}

void roles(Sketch& s, const SlideContext& c, const QRectF& body) {
  const QList<slide_figures::RoleCard> cards = slide_figures::roleCards(c.board);
  if (cards.isEmpty()) {
    s.empty(body, QStringLiteral("Nobody is in the line-up yet."));
    return;
  }
  const SlideInks& inks = s.inks();
  const double cellWidth = (body.width() - 16) / 3;
  // Cells of width-to-height 2.15, lower when the rows would not fit the
  // body: every starter keeps a card.
  const qsizetype rows = (cards.size() + 2) / 3;
  // For example, seven cards make three rows. With a body 1216 by 500 the cells are 400 wide; the
  // ratio asks for a height of 186, but three rows with two gaps of 8 leave 161, so 161 is used.
  const double cellHeight = std::min(cellWidth / 2.15, (body.height() - 8 * double(rows - 1)) / double(rows));
  for (qsizetype i = 0; i < cards.size(); ++i) {
    const slide_figures::RoleCard& card = cards[i];
    // Cards fill row by row: index 4 gives column 1 (4 % 3) and row 1 (4 / 3).
    const QRectF cell(body.left() + double(i % 3) * (cellWidth + 8), body.top() + double(i / 3) * (cellHeight + 8),
                      cellWidth, cellHeight);
    // With a positive cell height even the last row starts above the body's bottom. This stops the
    // loop only when that height is zero or less, as when the gaps between the rows use up the
    // whole body.
    if (cell.top() >= body.bottom()) break;
    s.fill(cell, inks.wash, 8, QStringLiteral("role-card"));
    const QRectF in = cell.adjusted(12, 12, -12, -12);
    const TextRule numberRule{18, inks.accent, 800};
    const QString number = QString::number(card.number);
    // Measured for each card, so a name starts 8 after its own number, whether that has one digit
    // or two.
    const double nw = Sketch::widthOf(number, numberRule) + 1;
    s.text(in.left(), in.top(), nw, number, numberRule, QStringLiteral("role-number"));
    // The role line goes below the name's full height, so a name that wraps moves the rest of the
    // card down.
    double y = in.top() + s.text(in.left() + nw + 8, in.top(), in.width() - nw - 8, card.name,
                                 TextRule{18, inks.ink, 800}, QStringLiteral("role-name"));
    y += s.text(in.left(), y, in.width(), card.role, TextRule{14, inks.accent, 700}, QStringLiteral("role-line"));
    y += 2;
    if (!card.note.isEmpty())
      s.text(in.left(), y, in.width(), card.note, TextRule{14, inks.dim, 500, 1.25, 0, false, 2},
             QStringLiteral("role-note"));
  }
}

void teamStatus(Sketch& s, const SlideContext& c, const QRectF& body) {
  const SlideInks& inks = s.inks();
  const double leftWidth = (body.width() - 24) * 6 / 10;
  double y = body.top();
  y += label(s, body.left(), y, leftWidth, QStringLiteral("Who can race"));
  const QList<slide_figures::AvailabilityGroup> groups = slide_figures::availabilityGroups(c.data, c.extras);
  if (groups.isEmpty())
    y += s.text(body.left(), y, leftWidth, QStringLiteral("\u2014 not shared for this race"), TextRule{18, inks.ink},
                QStringLiteral("status-none"));
  // The group column is 110 wide, or as wide as the widest group's figure.
  double groupWidth = 110;
  // The string measured here must stay the same as the one drawn in the next loop, at the same
  // size and weight, or the column no longer fits its text. The extra 12 is the space before the
  // riders' names.
  for (const slide_figures::AvailabilityGroup& g : groups)
    groupWidth =
        std::max(groupWidth, Sketch::widthOf(g.name + QStringLiteral(" \u00b7 ") + QString::number(g.riders.size()),
                                             TextRule{18, inks.ink, 800}) +
                                 12);
  // The riders keep at least half of the column: with a left width of 720, a group text measuring
  // 400 is held to 360.
  groupWidth = std::min(groupWidth, leftWidth / 2);
  for (const slide_figures::AvailabilityGroup& g : groups) {
    // The colour hangs on the exact group names, so a group renamed in slide_figures falls back to
    // the plain ink without any error.
    const QColor colour = g.name == QLatin1String("In")    ? inks.good
                          : g.name == QLatin1String("Out") ? inks.alert
                                                           : inks.ink;
    const TextRule groupRule{18, colour, 800};
    const TextRule namesRule{14, inks.ink, 500, 1.25, 0, false, 2};
    // Names at size 14 stand beside a group at size 18. Both are set on the group's baseline,
    // because aligning their tops would leave the smaller text sitting too high.
    const double baseline = y + Sketch::baselineBelowTop(groupRule);
    const double h1 =
        s.text(body.left(), y, groupWidth, g.name + QStringLiteral(" \u00b7 ") + QString::number(g.riders.size()),
               groupRule, QStringLiteral("group:") + g.name);
    const double h2 =
        s.textOnBaseline(body.left() + groupWidth, baseline, leftWidth - groupWidth,
                         g.riders.join(QStringLiteral(", ")), namesRule, QStringLiteral("group-riders:") + g.name);
    // The taller side sets the step, so names that wrap do not run into the next group.
    y += std::max(h1, h2) + 6;
  }

  const double rx = body.left() + leftWidth + 24;
  const double rw = body.right() - rx;
  double ry = body.top();
  ry += label(s, rx, ry, rw, QStringLiteral("Season objective"));
  const auto [objective, standing] = slide_figures::seasonObjective(c.extras);
  ry += s.text(rx, ry, rw, objective, TextRule{18, inks.ink, 700, 1.25, 0, false, 2}, QStringLiteral("objective"));
  if (standing) ry += s.text(rx, ry, rw, *standing, TextRule{14, inks.accent, 700}, QStringLiteral("standing"));
  ry += 8;
  ry += label(s, rx, ry, rw, QStringLiteral("Last results"));
  const QStringList results = slide_figures::lastResults(c.extras);
  for (const QString& line : results) {
    // A list that holds just the dash means there is nothing to show, so it is drawn larger and
    // without the bold weight of a real result.
    const bool none = results.size() == 1 && line == kDash;
    ry += s.text(rx, ry, rw, line, none ? TextRule{18, inks.ink} : TextRule{14, inks.ink, 700},
                 QStringLiteral("last-result"));
  }
}

void opponents(Sketch& s, const SlideContext& c, const QRectF& body) {
  const slide_figures::Opposition o = slide_figures::opposition(c.data, c.extras);
  if (o.rows.isEmpty()) {
    s.empty(body, QStringLiteral("No start list for this race yet."));
    return;
  }
  const SlideInks& inks = s.inks();
  const double teamWidth = 220;
  // Without Zwift data the vELO column shrinks to nothing and the riders' column takes its place.
  // In a body 1000 wide that column is 582 wide with the data and 682 without.
  const double veloWidth = o.zwiftKnown ? 100 : 0;
  const double usWidth = 90;
  const double leadersX = body.left() + teamWidth + veloWidth;
  // The floor of zero keeps the width from going negative in a body narrower than the fixed
  // columns.
  const double leadersWidth = std::max(0.0, body.width() - teamWidth - veloWidth - usWidth - 8);
  const double usX = body.right() - usWidth;
  const TextRule head{14, inks.dim};
  double y = body.top();
  s.text(body.left(), y, teamWidth - 8, QStringLiteral("Team"), head, QStringLiteral("opponents-head"));
  if (o.zwiftKnown)
    s.text(body.left() + teamWidth, y, veloWidth - 8, QStringLiteral("vELO"), head, QStringLiteral("opponents-head"));
  s.text(leadersX, y, leadersWidth, o.zwiftKnown ? QStringLiteral("Likely leaders") : QStringLiteral("Riders"), head,
         QStringLiteral("opponents-head"));
  s.text(usX, y, usWidth, QStringLiteral("vs us"), head, QStringLiteral("opponents-head"));
  y += Sketch::lineOf(head) + 4;
  const double footnoteHeight = o.zwiftKnown ? 0 : Sketch::lineOf(TextRule{12}) + 4;
  for (const slide_figures::OpponentRow& row : o.rows) {
    // No row starts in the strip kept for the footnote. With Zwift data there is no footnote and
    // that strip is zero.
    if (y >= body.bottom() - footnoteHeight) break;
    double h =
        s.text(body.left(), y, teamWidth - 8, row.team, TextRule{18, inks.ink, 800}, QStringLiteral("opponent-team"));
    if (row.jersey)
      h += s.text(body.left(), y + h, teamWidth - 8, *row.jersey, TextRule{12, inks.accent, 700},
                  QStringLiteral("opponent-jersey"));
    const TextRule leadersRule{14, inks.ink, 500, 1.25, 0, false, 2};
    // Taken from the team name's rule, the largest text in the row, so the smaller leaders and the
    // dash line up with the name's first line.
    const double baseline = y + Sketch::baselineBelowTop(TextRule{18, inks.ink, 800});
    if (o.zwiftKnown)
      s.text(body.left() + teamWidth, y, veloWidth - 8, row.velo, TextRule{18, inks.accent, 700},
             QStringLiteral("opponent-velo"));
    const double lh = s.textOnBaseline(leadersX, baseline, leadersWidth, row.leaders, leadersRule,
                                       QStringLiteral("opponent-leaders"));
    s.textOnBaseline(usX, baseline, usWidth, kDash, TextRule{14, inks.dim}, QStringLiteral("opponent-vs"));
    y += std::max(h, lh) + 10;
  }
  if (!o.zwiftKnown) {
    const TextRule foot{12, inks.dim, 500, 1.25, 0, false, 2};
    const QString text = QStringLiteral("Categories and vELO appear when the riders' Zwift data is known.");
    // Text is placed by its top edge, but the footnote has to end at the body's bottom. It is
    // therefore wrapped once beforehand to count its lines, and starts that many line heights up.
    const double h = Sketch::lineOf(foot) * double(wrapLines(text, fontOf(foot), body.width(), 2).size());
    s.text(body.left(), body.bottom() - h, body.width(), text, foot, QStringLiteral("opponents-footnote"));
  }
}

}  // namespace qor::slide_sketch
