/*
 * Shows stage results as a painted list and answers taps and tool tips on it. Light row objects
 * hold only a board pointer and an index; when painted they ask the board for the result, its
 * texts and its chips. The board works out the leader's time once, at construction, and the result
 * list does not change afterwards, so the indices stay valid. Chips are painted and not widgets,
 * so `tooltipAt` repeats the geometry of `paint` to find what lies under the pointer, and the two
 * must be changed together.
 */
#include "app/features/stage_page/views/results/stage_results_board.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/stage_page/views/results/result_moments.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/list_row.h"
#include "lib/ui/list/list_style.h"
#include "lib/ui/list/painted_list.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace qor {

namespace {

constexpr int kBadge = 26;
// Used by `paint` to place the time and by `tooltipAt` to step over it.
constexpr int kTimeWidth = 64;
const QString kEmptyText = QStringLiteral("No results recorded for this stage yet.");

// The rows paint over the card that holds them, in the active palette's
// tokens: the toolkit's own base colour is the light palette's white, on
// which the dark palette's light text would not read.
ui::ListStyle boardListStyle() {
  // The style holds resolved colours, so it has to be built again after a palette change; the
  // constructor connects that.
  ui::ListStyle s;
  s.background = Qt::transparent;
  s.text = QorColors::textPrimary();
  s.mutedText = QorColors::textMuted();
  s.hover = qorWithOpacity(QorColors::textPrimary(), 0.05);
  s.selected = qorWithOpacity(QorColors::primary(), 0.12);
  s.focusRing = QorColors::primary();
  s.headerBackground = Qt::transparent;
  s.headerText = QorColors::textMuted();
  s.divider = QorColors::borderSubtle();
  s.font = QorType::bodyStyle().font;
  return s;
}

}  // namespace

// Places outside 1 to 3, and no place at all, have no colour. `paint` takes that as the sign to
// use the plain badge and the medium name font.
std::optional<QColor> podiumColor(std::optional<qint64> place) {
  if (!place) return std::nullopt;
  if (*place == 1) return QorColors::jerseyYellow();
  if (*place == 2) return QorColors::legible(QColor::fromRgba(0xFFB0BEC5));
  if (*place == 3) return QorColors::legible(QColor::fromRgba(0xFFCD7F32));
  return std::nullopt;
}

// One line of the board, painted by the list.
class ResultListRow : public ui::ListRow {
 public:
  // The board is not owned. The rows belong to the board's model, which is a child of the board.
  ResultListRow(const StageResultsBoard* board, int index) : board_(board), index_(index) {}
  int height(int) const override { return StageResultsBoard::kRowHeight; }
  void paint(QPainter& p, const QRect& row, const ui::ListRowState& state) const override;
  // A rider called Ann without place or time reads "DNF Ann, —".
  QString accessibleText() const override {
    const StageResultsBoard::RowText t = board_->rowText(index_);
    return t.place + QStringLiteral(" ") + t.name + QStringLiteral(", ") + t.time;
  }
  QString key() const override { return board_->rowKey(index_); }

 private:
  const StageResultsBoard* board_;
  int index_;
};

// The badge is laid out from the left edge and everything else from the right edge inwards. The
// rider's name comes last because it gets the width that remains.
void ResultListRow::paint(QPainter& p, const QRect& row, const ui::ListRowState&) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QFont badgeFont = QorType::font(12, 700);
  const QFont nameBold = QorType::font(14, 700);
  const QFont nameMedium = QorType::font(14, 500);
  const QFont small = QorType::font(12, 400);
  const QFont smallBold = QorType::font(12, 700);
  QFont timeFont = QorType::font(14, 500);
  QFont timeBold = timeFont;
  timeBold.setWeight(QFont::Bold);

    const StageResult& r = board_->result(index_);
    const StageResultsBoard::RowText t = board_->rowText(index_);
    // The divider is the top pixel of each row but the first, so the list has no line above it or
    // below it.
    if (index_ > 0) p.fillRect(QRect(row.left(), row.top(), row.width(), 1), QorColors::borderSubtle());
    if (t.isMe) {
      QPainterPath bg;
      // Starts one pixel lower so that the tint leaves the divider uncovered.
      bg.addRoundedRect(row.adjusted(0, 1, 0, 0), 6, 6);
      p.fillPath(bg, qorWithOpacity(QorColors::primary(), 0.12));
    }
    const auto place = resultPlace(r, board_->byDivision());
    const auto podium = podiumColor(place);
    const QRect badge(row.left() + 4, row.center().y() - kBadge / 2, kBadge, kBadge);
    QPainterPath badgePath;
    // Half a pixel in on each side, so the one pixel outline falls on whole pixels inside the
    // badge.
    badgePath.addRoundedRect(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(badgePath, podium ? qorWithOpacity(*podium, 0.18) : QorColors::surfaceLight());
    if (podium) {
      p.setPen(QPen(qorWithOpacity(*podium, 0.6), 1));
      p.drawPath(badgePath);
    }
    p.setFont(badgeFont);
    p.setPen(podium ? *podium : QorColors::textSecondary());
    p.drawText(badge, Qt::AlignCenter, t.place);

    // Right side, from the edge inwards: time, chips, points, counted mark.
    int right = row.right() - 4;
    // From here on `right` is the edge of the free space; each item is placed against it and moves
    // it left by its own width plus a gap.
    const QRect time(right - kTimeWidth, row.top(), kTimeWidth, row.height());
    p.setFont(t.timeBold ? timeBold : timeFont);
    p.setPen(t.timeBold ? QorColors::textPrimary() : QorColors::textSecondary());
    p.drawText(time, Qt::AlignRight | Qt::AlignVCenter, t.time);
    right = time.left() - 8;
    const QList<StageResultsBoard::Chip> chips = board_->chipsOf(r);
    const QFontMetrics sm(smallBold);
    // Walked backwards because the placing runs from right to left; on screen the chips then read
    // in the order of `chipsOf`. With `right` at 500 and a text 20 wide, the chip is 32 wide and
    // starts at 468, and the next one ends at 462. `tooltipAt` has to follow the same steps.
    for (auto it = chips.crbegin(); it != chips.crend(); ++it) {
      const int w = sm.horizontalAdvance(it->text) + 12;
      const QRect chip(right - w, row.center().y() - 10, w, 20);
      QPainterPath path;
      path.addRoundedRect(chip, 4, 4);
      p.fillPath(path, qorWithOpacity(it->color, 0.15));
      p.setFont(smallBold);
      p.setPen(it->color);
      p.drawText(chip, Qt::AlignCenter, it->text);
      right = chip.left() - 6;
    }
    if (!t.points.isEmpty()) {
      const int w = sm.horizontalAdvance(t.points);
      p.setFont(smallBold);
      p.setPen(QorColors::primary());
      p.drawText(QRect(right - w, row.top(), w, row.height()), Qt::AlignVCenter | Qt::AlignRight, t.points);
      right -= w + 8;
    }
    if (t.counted) {
      // Two heads: the rider counted for the team.
      const QPointF c(right - 8, row.center().y());
      p.setPen(Qt::NoPen);
      p.setBrush(QorColors::textSecondary());
      p.drawEllipse(c + QPointF(-3, -3), 2.5, 2.5);
      p.drawEllipse(c + QPointF(3, -3), 2.5, 2.5);
      p.drawRoundedRect(QRectF(c.x() - 7, c.y() + 1, 14, 5), 2.5, 2.5);
      // 16 for the mark and 6 for the gap to the name.
      right -= 16 + 6;
    }

    // `QRect::right()` is the last pixel inside the badge, so 13 leaves a gap of 12 and the name
    // starts 42 pixels from the row's left edge.
    const int nameLeft = badge.right() + 13;
    // On a narrow row the items from the right can reach past the name's start; the width then
    // stops at 0 instead of going negative.
    const int nameWidth = std::max(0, right - nameLeft);
    const QFont& nameFont = podium ? nameBold : nameMedium;
    p.setFont(nameFont);
    p.setPen(QorColors::textPrimary());
    const bool twoLines = !t.team.isEmpty();
    const QRect nameRect(nameLeft, twoLines ? row.top() + 8 : row.top(), nameWidth,
                         twoLines ? 20 : row.height());
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(t.name, Qt::ElideRight, nameWidth));
    if (twoLines) {
      int teamLeft = nameLeft;
      if (r.teamId) {
        // The team's colour as a small swatch before its name.
        const TeamIdentity identity = TeamBadgeCache::instance().identityOf(*r.teamId, r.teamName);
        p.setPen(Qt::NoPen);
        p.setBrush(broadcastTeamColor(identity));
        p.drawRoundedRect(QRectF(teamLeft, row.top() + 31, 10, 12), 2, 2);
        // The swatch is 10 wide with a gap of 4. The team text loses these 14 pixels in
        // `teamWidth`, so it ends where the name ends.
        teamLeft += 14;
      }
      p.setFont(small);
      p.setPen(QorColors::textMuted());
      const int teamWidth = std::max(0, nameLeft + nameWidth - teamLeft);
      p.drawText(QRect(teamLeft, row.top() + 28, teamWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QFontMetrics(small).elidedText(t.team, Qt::ElideRight, teamWidth));
    }
  // Undoes the font, pen, brush and render hint set here, as the painter was passed in by the
  // list.
  p.restore();
}

StageResultsBoard::StageResultsBoard(QList<StageResult> results, bool byDivision, bool showCounted,
                                     std::optional<QString> highlightRiderId, QWidget* parent)
    : QWidget(parent),
      results_(std::move(results)),
      byDivision_(byDivision),
      showCounted_(showCounted),
      highlight_(std::move(highlightRiderId)) {
  setObjectName(QStringLiteral("stage-results-board"));
  // The leader's time is the first one found in list order, not the smallest, so the gaps depend
  // on the order in which the caller passes the results.
  for (const StageResult& r : results_)
    if (r.finishTimeMs) {
      leaderMs_ = r.finishTimeMs;
      break;
    }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // An empty board stops here with `list_` and `model_` still null. Methods that use the list test
  // for that first.
  if (results_.isEmpty()) {
    auto* empty = new QorTextLine(kEmptyText);
    empty->setObjectName(QStringLiteral("stage-results-board-empty"));
    empty->setTextFont(QorType::font(13));
    empty->setColor(&QorColors::textMuted);
    layout->addWidget(empty);
    return;
  }
  model_ = new ui::ListModel(this);
  std::vector<ui::ListModel::RowPtr> rows;
  // Each row keeps its index into `results_`, so the rows must be made in the same order as the
  // results.
  for (int i = 0; i < results_.size(); ++i) rows.push_back(std::make_unique<ResultListRow>(this, i));
  model_->setRows(std::move(rows));
  list_ = new ui::PaintedList;
  list_->setObjectName(QStringLiteral("stage-results-list"));
  list_->setFitToRows(true);
  list_->setEstimatedRowHeight(kRowHeight);
  // Both settings go with the transparent background: the viewport must not fill itself, nor claim
  // to paint every pixel, or the card behind would not show through.
  list_->viewport()->setAutoFillBackground(false);
  list_->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
  list_->setListStyle(boardListStyle());
  // The list is the context object, so the connection ends with it and the captured pointer is not
  // used after its death.
  connect(&qorThemeChanges(), &Notifier::changed, list_, [list = list_] { list->setListStyle(boardListStyle()); });
  list_->setModel(model_);
  // Tool tip events reach the viewport and not the board, hence the filter.
  list_->viewport()->installEventFilter(this);
  list_->viewport()->setMouseTracking(true);
  connect(list_, &ui::PaintedList::activated, this, [this](int index) {
    // The index is checked against the results, and a row without a rider id has no page to open,
    // so a tap on it does nothing.
    if (index >= 0 && index < results_.size() && !results_.at(index).riderId.isEmpty())
      openRider(this, results_.at(index).riderId);
  });
  layout->addWidget(list_);
}

// The single source of chips for `paint`, `rowText` and `tooltipAt`, always in the order sprint,
// KOM, bonus. Values of 0 or less give no chip: 5 sprint points, 0 KOM points and a bonus of 10
// seconds yield "5" and "−10s".
QList<StageResultsBoard::Chip> StageResultsBoard::chipsOf(const StageResult& r) const {
  QList<Chip> chips;
  if (r.greenPoints > 0)
    chips.append({QString::number(r.greenPoints), QorColors::jerseyGreen(), QStringLiteral("Sprint points")});
  if (r.redPoints > 0)
    chips.append({QString::number(r.redPoints), QorColors::jerseyPolkaDot(), QStringLiteral("KOM points")});
  if (r.bonusSeconds > 0)
    chips.append({QStringLiteral("\u2212") + QString::number(r.bonusSeconds) + QStringLiteral("s"),
                  QorColors::legible(QorColors::jerseyYellow()), QStringLiteral("Time bonus (GC)")});
  return chips;
}

// Used for painting and for the accessible text, so both say the same. The index must lie within
// the results.
StageResultsBoard::RowText StageResultsBoard::rowText(int index) const {
  const StageResult& r = results_.at(index);
  RowText t;
  // In the whole stage a row without a finish position reads 0; it shows
  // as "DNF" too rather than as a place 0.
  const auto place = resultPlace(r, byDivision_);
  t.place = place ? QString::number(*place) : QStringLiteral("DNF");
  t.name = r.riderName;
  t.team = r.teamName.value_or(QString());
  if (r.stagePoints) t.points = QString::number(*r.stagePoints) + QStringLiteral(" pts");
  // Three cases: no finish time gives a dash, a non-empty gap to the leader's time is shown as it
  // is, and otherwise the full time appears in bold.
  if (!r.finishTimeMs) {
    t.time = QStringLiteral("—");
  } else if (const auto gap = formatGap(r.finishTimeMs, leaderMs_); gap && !gap->isEmpty()) {
    t.time = *gap;
  } else {
    t.time = formatRaceClock(*r.finishTimeMs);
    t.timeBold = true;
  }
  // A row that does not say whether the rider counted is treated as not counted.
  t.counted = showCounted_ && r.teamCounted.value_or(false);
  // The test for an empty id keeps rows without a rider from matching an empty highlight id.
  t.isMe = highlight_ && !r.riderId.isEmpty() && r.riderId == *highlight_;
  for (const Chip& c : chipsOf(r)) t.chips.append(c.text);
  return t;
}

QString StageResultsBoard::rowKey(int index) const {
  const StageResult& r = results_.at(index);
  return r.riderId.isEmpty() ? QString() : QStringLiteral("result-row-") + r.riderId;
}

QRect StageResultsBoard::rowRect(int index) const { return list_ ? list_->rowRect(index) : QRect(); }

// Static, so the jersey buttons of the results panel can use it too. The widget serves only to
// find the router; without one nothing happens.
void StageResultsBoard::openRider(QWidget* context, const QString& riderId) {
  if (routing::Router* router = routing::Router::of(context)) {
    auto pending = router->push(QStringLiteral("/peloton?rider=") + routing::RouteLocation::encodePathSegment(riderId));
    startDetached(std::move(pending));
  }
}

// Finds the row under the point, then measures the chips again with the font and steps of `paint`.
// The position is in viewport coordinates, like the row rectangles.
QString StageResultsBoard::tooltipAt(const QPoint& pos) const {
  if (!list_) return {};
  int index = -1;
  for (int i = 0; i < results_.size(); ++i)
    if (list_->rowRect(i).contains(pos)) {
      index = i;
      break;
    }
  if (index < 0) return {};
  const StageResult& r = results_.at(index);
  const QRect row = list_->rowRect(index);
  // The same start as in `paint`: 4 of margin, the time column and a gap of 8.
  int right = row.right() - 4 - kTimeWidth - 8;
  const QList<Chip> chips = chipsOf(r);
  const QFontMetrics sm(QorType::font(12, 700));
  for (auto it = chips.crbegin(); it != chips.crend(); ++it) {
    const int w = sm.horizontalAdvance(it->text) + 12;
    if (QRect(right - w, row.center().y() - 10, w, 20).contains(pos)) return it->tooltip;
    right -= w + 6;
  }
  // Anywhere else on a counted rider's row gives this text, not just over the mark itself.
  if (showCounted_ && r.teamCounted.value_or(false)) return QStringLiteral("Counted for the team");
  return {};
}

bool StageResultsBoard::eventFilter(QObject* watched, QEvent* event) {
  if (list_ && watched == list_->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The event's global position places the tip, its local position finds the row.
    showPlainToolTip(help->globalPos(), tooltipAt(help->pos()), list_->viewport());
    // Handled here even when there is no text, so the event goes no further.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qor
