/*
 * Paints a short league table as strips in a single widget and plays an entrance when it is first
 * shown. The constructor keeps at most kShown rows, and the geometry, painting and spoken text all
 * work from that list. showEvent starts one linear animation for the whole table; rowProgress
 * turns its time into an eased value for each row, which drives the slide, the fade, the zone bar,
 * the arrow and the points. When no animation runs, that value is 1 and the table is drawn at
 * rest. LeagueTvTable puts a link below such a table.
 */
#include "app/features/home/views/tv_table_view.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/motion/qor_drawn_move.h"
#include "app/features/home/views/league_team_look.h"
#include "app/features/home/views/rl_status_line.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/text/tabular_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

using namespace std::chrono_literals;

// Each row starts 30 ms after the one above it and moves for 400 ms, so five rows need 400 + 4 *
// 30 = 520 ms.
constexpr auto kStep = 30ms;
constexpr auto kRowDuration = 400ms;
constexpr int kZoneBar = 4;
constexpr int kPlaceBox = 32;
constexpr int kTeamBar = 3;
constexpr int kBadge = 22;
constexpr int kMoveBox = 28;
constexpr int kPointsBox = 56;

// A move of -3 is spoken as ", down 3"; a move of zero, or none, adds nothing to the sentence.
QString spokenRow(const LeagueTableRow& row) {
  QString text = ordinal(row.standing.position) + u' ' + row.standing.teamName + QStringLiteral(", ") +
                 QString::number(row.standing.totalPoints) + QStringLiteral(" points");
  if (row.move && *row.move > 0) text += QStringLiteral(", up ") + QString::number(*row.move);
  if (row.move && *row.move < 0) text += QStringLiteral(", down ") + QString::number(-*row.move);
  return text;
}

}  // namespace

// The strips are painted and have no child widgets, so the accessible name carries all the kept
// rows, joined by semicolons.
TvTableView::TvTableView(QList<LeagueTableRow> rows, bool animate, QWidget* parent)
    : QWidget(parent), rows_(rows.mid(0, kShown)), entrance_(this), animate_(animate) {
  setObjectName(QStringLiteral("league-tv-table"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QStringList spoken;
  for (const LeagueTableRow& row : rows_) spoken << spokenRow(row);
  setAccessibleName(spoken.join(QStringLiteral("; ")));
}

// An index out of range reads a default row through value(), so it yields a key instead of
// failing.
QString TvTableView::rowKey(int index) const {
  return QStringLiteral("league-row-") + QString::number(rows_.value(index).standing.position);
}

// Rows are 42 px apart from top to top, so index 2 starts at 84. The rectangle is the resting
// place; the slide is added while painting.
QRect TvTableView::rowRect(int index) const {
  return {0, index * (kRowHeight + kRowGap), width(), kRowHeight};
}

// Gaps lie only between rows: five rows give 5 * 40 + 4 * 2 = 208, and an empty table gives 0.
QSize TvTableView::sizeHint() const {
  const int n = int(rows_.size());
  return {320, n * kRowHeight + std::max(0, n - 1) * kRowGap};
}

QSize TvTableView::minimumSizeHint() const {
  return {160, sizeHint().height()};
}

void TvTableView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // started_ is set once and not cleared, so hiding and showing the table again doesn't replay the
  // entrance.
  if (started_ || !animate_) return;
  started_ = true;
  const auto total = kRowDuration + kStep * std::max<qsizetype>(0, rows_.size() - 1);
  // The timeline has to be linear because rowProgress reads it as elapsed time and applies the
  // easing per row. An eased timeline would distort the 30 ms steps.
  entrance_.start(total, CubicBezier::linear());
}

double TvTableView::rowProgress(int index) const {
  if (!entrance_.isRunning()) return 1;
  const double total = double(entrance_.duration().count());
  // Halfway through 520 ms, 260 ms have passed. The fifth row, index 4, started at 120 ms, so it
  // has run 140 of its 400 ms and t is 0.35 before easing.
  const double elapsed = entrance_.linearProgress() * total - double(kStep.count()) * index;
  const double t = std::clamp(elapsed / double(kRowDuration.count()), 0.0, 1.0);
  return broadcast::easeOutCubic()(t);
}

qint64 TvTableView::shownPoints(int index) const {
  const qint64 points = rows_.value(index).standing.totalPoints;
  const double progress = rowProgress(index);
  // At rest the exact integer is returned without a trip through double. During the count-up the
  // product is clamped to 9e15, below 2^53, so llround gets a value it can represent.
  if (progress >= 1) return points;
  return qint64(std::llround(std::clamp(double(points) * progress, -9e15, 9e15)));
}

void TvTableView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), 8, 8);
  p.setClipPath(clip);
  p.fillRect(rect(), broadcast::panel());
  const QFont bold = QorType::bodyStyle(std::nullopt, 800).font;
  QFont name = bold;
  name.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  for (int i = 0; i < rows_.size(); ++i) {
    const LeagueTableRow& row = rows_[i];
    const double progress = rowProgress(i);
    // A row whose turn hasn't come is skipped, leaving the panel colour in its place.
    if (progress <= 0) continue;
    // Opacity and shift belong to one row, and the matching restore keeps them from adding up over
    // the next ones.
    p.save();
    p.setOpacity(progress);
    // At progress 0.5 the strip stands 12 px left of its place, and at 1 it has arrived.
    p.translate((1 - progress) * -24, 0);
    const QRectF strip = rowRect(i);
    p.fillRect(strip, row.mine ? qorWithOpacity(QorColors::primary(), 0.22) : broadcast::rowBackground());
    double x = strip.left();
    if (row.zone) {
      // The zone bar grows from the strip's middle.
      const double h = strip.height() * progress;
      p.fillRect(QRectF(x, strip.center().y() - h / 2, kZoneBar, h), *row.zone);
    }
    // The bar's width is reserved even without a zone, so the place boxes line up in all rows.
    x += kZoneBar;
    const QRectF place(x, strip.top(), kPlaceBox, strip.height());
    const bool leader = row.standing.position == 1;
    if (leader) p.fillRect(place, broadcast::gold());
    p.setFont(bold);
    p.setPen(leader ? broadcast::onPodium() : broadcast::mainText());
    drawTabularText(p, place, Qt::AlignCenter, QString::number(row.standing.position));
    x += kPlaceBox;
    p.fillRect(QRectF(x, strip.top(), kTeamBar, strip.height()),
               leagueTeamColor(row.standing.teamId, row.standing.teamName));
    x += kTeamBar + QorSpace::s8;
    paintLeagueTeamBadge(p, QRectF(x, strip.center().y() - kBadge / 2.0, kBadge, kBadge),
                         leagueTeamIdentity(row.standing.teamId, row.standing.teamName));
    x += kBadge + QorSpace::s8;
    // The move box is reserved only for rows with a move. In a strip 320 wide the name's space
    // then ends at 320 - 56 - 28 - 4 = 232, otherwise at 260.
    const double right = strip.right() - kPointsBox - (row.move ? kMoveBox : 0);
    p.setFont(name);
    p.setPen(broadcast::mainText());
    const QRectF nameRect(x, strip.top(), std::max(0.0, right - x - 4), strip.height());
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(name).elidedText(row.standing.teamName.toUpper(), Qt::ElideRight, int(nameRect.width())));
    if (row.move) {
      const int direction = *row.move > 0 ? 1 : *row.move < 0 ? -1 : 0;
      const QColor color = direction > 0 ? QorColors::success() : direction < 0 ? QorColors::error() : broadcast::secondaryText();
      // The arrow draws in after its delay of 30 ms a place.
      const double delayed = std::clamp(progress * 1.2 - 0.03 * row.standing.position, 0.0, 1.0);
      p.save();
      p.translate(right + (kMoveBox - 14) / 2.0, strip.center().y() - 7);
      // Once the entrance is over the arrow is drawn in full, whatever the delay formula gives.
      ArrowPainter{direction, entrance_.isRunning() ? delayed : 1.0, color}.paint(p, QSizeF(14, 14));
      p.restore();
    }
    p.setFont(bold);
    p.setPen(broadcast::mainText());
    drawTabularText(p, QRectF(strip.right() - kPointsBox, strip.top(), kPointsBox - QorSpace::s8, strip.height()),
                    Qt::AlignRight | Qt::AlignVCenter, QString::number(shownPoints(i)));
    p.restore();
  }
}

LeagueTvTable::LeagueTvTable(QList<LeagueTableRow> rows, std::function<void()> onFullTable, bool animate,
                             QWidget* parent)
    : QWidget(parent), view_(new TvTableView(std::move(rows), animate, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(QorSpace::s4);
  layout->addWidget(view_);
  auto* link = new RlLink(QStringLiteral("Full table"), std::move(onFullTable), std::nullopt, this);
  link->setObjectName(QStringLiteral("league-standings-see-all"));
  layout->addWidget(link, 0, Qt::AlignLeft);
}

}  // namespace qor
