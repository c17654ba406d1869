/*
 * Builds and paints a division's team table, with zone lines, optional form, average and gap
 * columns, and motion that carries over from one table to the next. The constructor sorts the
 * rows, takes over the shared motion in carryMotion and then calls rebuild, which works out the
 * zones, columns, cell texts and row tops and hands finished rows to the list model. Rows hold no
 * animation state of their own: at each paint they read the shared motion against the clock, so a
 * frame only has to repaint the list. carryMotion must run before rebuild, because rebuild writes
 * row tops only for the table that the motion names as its last user. Expanding, or crossing a
 * width limit, runs rebuild again on the same data.
 */
#include "app/features/standings/views/standings_table_v2.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/motion/qor_drawn_move.h"
#include "app/core/widgets/motion/qor_number_format.h"
#include "app/features/standings/services/standings_memory.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"
#include "lib/ui/motion/motion.h"
#include "lib/ui/text/tabular_text.h"

#include <QPainter>
#include <QPointer>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace qor {

using namespace std::chrono_literals;

// A zero duration returns the end value before the division below is reached, which is how values
// that should not move are stored. Times before the start give the start value.
double StandingsTableMotion::Tween::at(Micros now) const {
  if (duration.count() <= 0 || now >= start + duration) return to;
  if (now <= start) return from;
  const double t = double((now - start).count()) / double(duration.count());
  return from + (to - from) * CubicBezier::standard()(t);
}

// Scope, order and shownBy stay as they are; carryMotion, which calls this, sets all three itself
// before it ends.
void StandingsTableMotion::forget() {
  tops.clear();
  points.clear();
  marks.clear();
  glowStart.reset();
}

namespace {

// The mark of a points change, timed as the kit's change badge: it pops in
// over 250 ms and settles to its bare arrow from 2 s on, over 400 ms.
constexpr Micros kMarkPop = 250ms;
// Counted from the mark's start, so the fade runs from 2.0 s to 2.4 s, and tickUntilSettled keeps
// frames coming until then.
constexpr Micros kMarkSettle = 2s;
constexpr Micros kMarkFade = 400ms;
constexpr Micros kCount = 600ms;  // the kit's count-up

constexpr int kRowHeight = 52;
constexpr int kLineHeight = 32;
// The button's text in rebuild spells this number out as "top 6", so the two must change together.
constexpr int kShownAtFirst = 6;
// From this width the average and gap columns may show, and the form squares grow from 16 to 20
// px.
constexpr int kWideFrom = 552;
constexpr char16_t kArrowUp = 0xe5d8;    // arrow_upward
constexpr char16_t kArrowDown = 0xe5db;  // arrow_downward
constexpr char16_t kExpandMore = 0xe5cf;

enum class Col { place, move, team, form, average, gap, points };

// What every row of one build shares: which column each slot is, and the zones.
struct TableLook {
  // Indexed by the list's column number, so it must be filled in the same order as the columns
  // given to the list.
  std::vector<Col> columns;
  int formColumns = 5;
  int squareSize = 20;
  std::optional<QString> myTeamId;
  // Rows see this as read-only and live: a change the table makes to the motion shows at their
  // next paint without new rows.
  std::shared_ptr<const StandingsTableMotion> motion;
};

// Progress of the glow from 0 to 1 in plain linear time. 1 also stands for no glow, and glowAt
// turns it into 0 strength.
double glowValueOf(const StandingsTableMotion& motion, Micros now) {
  if (!motion.glowStart) return 1.0;
  const auto elapsed = now - *motion.glowStart;
  return std::clamp(double(elapsed.count()) / double(Micros(StandingsTableV2::kGlow).count()), 0.0, 1.0);
}

// While the count runs this is the eased value, rounded by the formatter. After it, or for a team
// without an entry, the row's own total is used.
QString pointsTextOf(const StandingsTableMotion& motion, const QString& teamId, qint64 total, Micros now) {
  const auto it = motion.points.constFind(teamId);
  if (it == motion.points.constEnd() || now >= it->end()) return qorFormatWhole(double(total));
  return qorFormatWhole(it->at(now));
}

// The rounded box of a row that glows: a soft halo of the zone colour
// around it, a few widening layers standing in for a blurred shadow.
void paintGlowShadow(QPainter& p, const QRectF& box, const QColor& zone, double g) {
  // Both size and strength follow g, so the halo grows and fades together. At g = 1 the blur is 12
  // px and the opacity 0.28.
  const double blur = 12 * g;
  const double opacity = 0.28 * g;
  if (blur <= 0.5 || opacity <= 0) return;
  constexpr int kLayers = 6;
  // Each layer adds the same share, so the halo is as strong as the shadow
  // where all of them overlap (under the box) and fades out over the blur.
  const double layer = 1.0 - std::pow(1.0 - opacity, 1.0 / kLayers);
  for (int k = 0; k < kLayers; ++k) {
    // With a blur of 12 the layers run from -4 px, inside the box, to +6 px outside it. The corner
    // radius moves by the same amount, from 2 to 12, which keeps the outlines parallel.
    const double grow = blur * (double(k + 1) / kLayers) - blur / 2;
    QPainterPath halo;
    halo.addRoundedRect(box.adjusted(-grow, -grow, grow, grow), std::max(0.0, 6 + grow), std::max(0.0, 6 + grow));
    p.fillPath(halo, qorWithOpacity(zone, layer));
  }
}

// Null means the list gave this column no slot in the current layout, and the row then skips the
// cell.
const ui::ColumnSlot* slotOf(const ui::ListRowState& state, const TableLook& look, Col col) {
  if (!state.columns) return nullptr;
  for (const ui::ColumnSlot& slot : *state.columns)
    if (slot.column >= 0 && slot.column < int(look.columns.size()) && look.columns[size_t(slot.column)] == col)
      return &slot;
  return nullptr;
}

// One row's texts and numbers, worked out in rebuild and read both by the painting and by
// cellText.
struct TeamCells {
  QString place;
  // Positive is a climb and draws the up arrow; 0 is no change.
  int move = 0;
  bool bareMove = false;  // the arrow without the number
  QList<int> form;
  QString average;
  // Empty when the gap column is not shown, which also keeps it out of the accessible text.
  QString gap;
  bool gapInZone = false;
  QString points;
};

class TeamRow : public ui::ListRow {
 public:
  TeamRow(TeamStandingRow row, TeamCells cells, std::optional<QColor> zone, std::shared_ptr<const TableLook> look,
          int top)
      : row_(std::move(row)), cells_(std::move(cells)), zone_(std::move(zone)), look_(std::move(look)), top_(top) {}

  int height(int) const override { return kRowHeight; }
  // The list places the row at its final top, and this shifts it back to where its slide stands
  // now. A row going from top 192 to 140 starts at an offset of 52 and ends at 0. Without an entry
  // it does not move.
  QPoint paintOffset() const override {
    const auto it = look_->motion->tops.constFind(row_.teamId);
    if (it == look_->motion->tops.constEnd()) return {};
    return QPoint(0, int(std::lround(it->at(clock().monotonic()) - top_)));
  }
  QString key() const override { return QStringLiteral("standings-v2-row-") + row_.teamId; }
  QString accessibleText() const override {
    QString text = ordinal(row_.position) + u' ' + row_.teamName + QStringLiteral(", ") + cells_.points +
                   QStringLiteral(" points");
    if (!cells_.gap.isEmpty()) text += QStringLiteral(", ") + cells_.gap;
    return text;
  }

  void paint(QPainter& p, const QRect& rect, const ui::ListRowState& state) const override {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Taking 1.5 px off the top and bottom leaves a 49 px box in a 52 px row, so neighbouring
    // boxes stand 3 px apart.
    const QRectF box = QRectF(rect).adjusted(0.5, 1.5, -0.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    const bool mine = look_->myTeamId && *look_->myTeamId == row_.teamId;
    const Micros now = clock().monotonic();
    // A team outside both zones has no zone colour and so does not glow.
    const double g = zone_ ? StandingsTableV2::glowAt(glowValueOf(*look_->motion, now)) : 0.0;
    if (g > 0) paintGlowShadow(p, box, *zone_, g);
    // The user's own row keeps the primary tint even inside a zone; there the strip and the halo
    // alone show the zone.
    if (mine) {
      p.fillPath(path, qorWithOpacity(QorColors::primary(), 0.12));
      p.setPen(QPen(qorWithOpacity(QorColors::primary(), 0.6), 1));
      p.drawPath(path);
    } else if (zone_) {
      // The tint rises from 0.06 to 0.13 at the peak of the glow and comes back.
      p.fillPath(path, qorWithOpacity(*zone_, 0.06 + 0.07 * g));
      if (g > 0) {
        p.setPen(QPen(qorWithOpacity(*zone_, 0.55 * g), 1));
        p.drawPath(path);
      }
    }
    // The zone strip down the row's left edge.
    if (zone_) {
      // An 8 px rounded shape clipped to its left 4 px follows the box's round corners on the left
      // and has a straight edge on the right.
      QPainterPath strip;
      strip.addRoundedRect(QRectF(box.left(), box.top(), 8, box.height()), 6, 6);
      p.save();
      p.setClipRect(QRectF(box.left(), box.top(), 4, box.height()));
      p.fillPath(strip, *zone_);
      p.restore();
    }
    const auto cell = [&](Col col) -> std::optional<QRectF> {
      // Slot positions count from the row's left edge, so the row's own offset is added here.
      const ui::ColumnSlot* slot = slotOf(state, *look_, col);
      if (!slot) return std::nullopt;
      return QRectF(rect.left() + slot->x, box.top(), slot->width, box.height());
    };
    QFont bold = QorType::font(14, 800);
    if (const auto r = cell(Col::place)) {
      p.setFont(bold);
      p.setPen(QorColors::textPrimary());
      drawTabularText(p, *r, Qt::AlignCenter, cells_.place);
    }
    if (const auto r = cell(Col::move)) {
      const int dir = cells_.move > 0 ? 1 : (cells_.move < 0 ? -1 : 0);
      const QColor color = dir > 0   ? QorColors::legible(QorColors::success())
                           : dir < 0 ? QorColors::legible(QorColors::error())
                                     : QorColors::textMuted();
      p.save();
      p.translate(r->left() + 2, r->center().y() - 7);
      ArrowPainter{dir, 1.0, color}.paint(p, QSizeF(12, 14));
      p.restore();
      if (dir != 0 && !cells_.bareMove) {
        p.setFont(QorType::font(11, 800));
        p.setPen(color);
        p.drawText(QRectF(r->left() + 15, r->top(), r->width() - 15, r->height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(std::abs(cells_.move)));
      }
    }
    if (const auto r = cell(Col::team)) {
      const qreal side = 24;
      // The badge takes 24 px and a gap of 8, so the name gets the column's width less 32 and is
      // cut with an ellipsis beyond that.
      paintLeagueTeamBadge(p, QRectF(r->left(), r->center().y() - side / 2, side, side),
                           leagueTeamIdentity(row_.teamId, row_.teamName));
      const QRectF name(r->left() + side + 8, r->top(), r->width() - side - 8, r->height());
      // The same font measures the ellipsis and draws the name; the heavier weight of the user's
      // own team would otherwise overrun.
      const QFont font = QorType::font(14, mine ? 800 : 600);
      p.setFont(font);
      p.setPen(QorColors::textPrimary());
      p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                 QFontMetrics(font).elidedText(row_.teamName, Qt::ElideRight, int(name.width())));
    }
    if (const auto r = cell(Col::form))
      RlFormSquares::paintSquares(p, QPointF(r->left(), r->center().y() - look_->squareSize / 2.0), cells_.form,
                                  look_->formColumns, look_->squareSize);
    if (const auto r = cell(Col::average)) {
      p.setFont(QorType::font(13, 600));
      p.setPen(QorColors::textSecondary());
      drawTabularText(p, *r, Qt::AlignRight | Qt::AlignVCenter, cells_.average);
    }
    if (const auto r = cell(Col::gap)) {
      p.setFont(QorType::font(13, 700));
      p.setPen(cells_.gapInZone ? QorColors::legible(QorColors::success()) : QorColors::textSecondary());
      drawTabularText(p, *r, Qt::AlignRight | Qt::AlignVCenter, cells_.gap);
    }
    if (const auto r = cell(Col::points)) paintPoints(p, r->adjusted(0, 0, -8, 0), bold, now);
    p.restore();
  }

  const TeamStandingRow& row() const { return row_; }
  const TeamCells& cells() const { return cells_; }

 private:
  // The total as the kit's count-up shows it, counting on from the total
  // shown before, with the change badge after it; scaled down to fit.
  void paintPoints(QPainter& p, const QRectF& r, const QFont& font, Micros now) const {
    const QString text = pointsTextOf(*look_->motion, row_.teamId, row_.totalPoints, now);
    // As wide as the wider of the two ends, so the number does not jump while counting.
    const qreal numberWidth =
        std::max(tabularTextWidth(text, font), tabularTextWidth(qorFormatWhole(double(row_.totalPoints)), font));
    // A mark with a change of 0 counts as none, as it does in pointsChange.
    const auto mark = look_->motion->marks.constFind(row_.teamId);
    const bool marked = mark != look_->motion->marks.constEnd() && mark->change != 0;
    double pop = 1;
    std::optional<double> fade;
    qreal markWidth = 0;
    const QorDelta::Options badge{.label = {}, .format = {}, .settles = true};
    if (marked) {
      const Micros since = now - mark->start;
      // Goes past 1 once the 250 ms are over. A mark made without motion starts fully popped.
      pop = mark->animated ? double(since.count()) / double(kMarkPop.count()) : 1.0;
      // At 2.2 s the fade is 200 / 400 = 0.5. Without motion the mark goes straight to its settled
      // form when 2 s have passed.
      if (since >= kMarkSettle)
        fade = mark->animated ? double((since - kMarkSettle).count()) / double(kMarkFade.count()) : 1.0;
      markWidth = QorDelta::badgeWidth(mark->change, badge, fade && *fade >= 1) + 4;
    }
    const qreal content = numberWidth + markWidth;
    // Only ever shrinks. Number and mark together 80 px wide in 56 px of room are drawn at 0.7.
    const qreal scale = content > r.width() && content > 0 ? r.width() / content : 1.0;
    p.save();
    // The origin moves to the middle of the right edge, so scaling pulls the content towards that
    // edge and the totals stay aligned. That is why the positions below are negative.
    p.translate(r.right(), r.center().y());
    p.scale(scale, scale);
    p.setFont(font);
    p.setPen(QorColors::textPrimary());
    drawTabularText(p, QRectF(-content, -r.height() / 2, numberWidth, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                    text);
    if (marked) QorDelta::paintBadge(p, -markWidth + 4, 0, mark->change, badge, pop, fade);
    p.restore();
  }

  TeamStandingRow row_;
  TeamCells cells_;
  std::optional<QColor> zone_;
  std::shared_ptr<const TableLook> look_;
  // The row's resting top as rebuild worked it out, counted from the top of the table area with
  // the header included, like the tops in the motion.
  int top_;
};

// The labelled line between the zones: "PROMOTION TO …" or "RELEGATION TO …".
class ZoneLineRow : public ui::ListRow {
 public:
  ZoneLineRow(QString label, QColor color, bool up, QString key)
      : label_(std::move(label)), color_(color), up_(up), key_(std::move(key)) {}
  int height(int) const override { return kLineHeight; }
  QString key() const override { return key_; }
  QString accessibleText() const override { return label_; }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState&) const override {
    p.save();
    const QColor legible = QorColors::legible(color_);
    QFont font = QorType::font(12, 800);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    const QString text = label_.toUpper();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int y = rect.center().y();
    const int right = rect.right() - 8;
    // Laid out from the right: a 24 px line, a gap of 8, the label, a gap of 4 and a 16 px icon.
    // With right at 491 and a label of 150 px, the label starts at 309 and the icon at 289.
    const int labelLeft = right - 24 - 8 - textWidth;
    const int iconLeft = labelLeft - 4 - 16;
    // Fills what is left of the icon, less 8 px at each end. In a narrow row the width stops at 0
    // instead of turning negative.
    p.fillRect(QRect(rect.left() + 8, y, std::max(0, iconLeft - 8 - rect.left() - 8), 1), qorWithOpacity(color_, 0.7));
    drawMaterialIcon(p, QRectF(iconLeft, rect.top(), 16, rect.height()), up_ ? kArrowUp : kArrowDown, 16, legible);
    p.setPen(legible);
    p.setFont(font);
    p.drawText(QRect(labelLeft, rect.top(), textWidth, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.fillRect(QRect(right - 24, y, 24, 1), qorWithOpacity(color_, 0.7));
    p.restore();
  }

 private:
  QString label_;
  QColor color_;
  bool up_;
  QString key_;
};

}  // namespace

// Expects rows already sorted by position, since the zones are taken as index ranges. With 10
// teams, 2 promoted and 3 relegated, the short table shows 6 rows and only the promotion line; the
// full one also has the relegation line, before index 7.
StandingsTableV2::Zones StandingsTableV2::zonesOf(const QList<TeamStandingRow>& sorted, const StandingsV2Data& data,
                                                  bool showAll) {
  Zones z;
  z.count = int(sorted.size());
  // Spots count only when there is a division to move to; without an upName the zone stays at its
  // default. The clamp also makes the 64-bit count fit an int.
  if (data.rules && data.rules->upName) z.promotion = int(std::clamp<qint64>(data.rules->promotionSpots, 0, 1000));
  if (data.rules && data.rules->downName) z.relegation = int(std::clamp<qint64>(data.rules->relegationSpots, 0, 1000));
  z.shown = showAll ? z.count : std::min(z.count, kShownAtFirst);
  z.promotionLine = z.promotion > 0 && z.promotion < z.count && z.promotion < z.shown;
  // The line goes before the first relegated row, so it needs a team above it and that row must be
  // among those shown.
  z.relegationLine = z.relegation > 0 && z.count - z.relegation > 0 && z.count - z.relegation < z.shown;
  // The total of the last promoted team. It stays unset when there is no promotion or more spots
  // than teams, and rebuild then leaves out the gap column.
  if (z.promotion >= 1 && z.promotion <= z.count) z.cutPoints = sorted[z.promotion - 1].totalPoints;
  return z;
}

// First place is settled before the cut is looked at. With 2 spots and a cut of 30, a 4th team on
// 27 reads as 3 short.
QString StandingsTableV2::gapText(qint64 position, qint64 totalPoints, int promotion, std::optional<qint64> cutPoints) {
  if (position == 1) return QStringLiteral("leader");
  if (position > promotion && cutPoints) {
    // A team below the cut with more points than the cut (ties broken
    // against it) is 0 short, never "−-3".
    const qint64 shortBy = std::max<qint64>(0, *cutPoints - totalPoints);
    return QStringLiteral("\u2212") + QString::number(shortBy);
  }
  return QStringLiteral("in the zone");
}

double StandingsTableV2::glowAt(double v) {
  // Returns an exact 0 at the end, because the sine of pi in floating point is slightly above 0
  // and the rows test for more than 0.
  if (v >= 1) return 0;
  const double d = double(kGlow.count());
  // Strength stays 0 while the rows slide, then rises and falls as half a sine wave over the rest
  // of the time. It is 1 halfway between the end of the slide and the end of the glow.
  const double t = std::clamp((v * d - double(kSlide.count())) / (d - double(kSlide.count())), 0.0, 1.0);
  return std::sin(std::numbers::pi * t);
}

// rows is copied into sorted_ rather than moved, because carryMotion still needs it in the order
// given. A null motion gets a private one, so motion_ can be used without checks.
StandingsTableV2::StandingsTableV2(QList<TeamStandingRow> rows, StandingsV2Data data,
                                   std::shared_ptr<StandingsTableMotion> motion, bool showAll, QWidget* parent)
    : QWidget(parent),
      sorted_(rows),
      data_(std::move(data)),
      showAll_(showAll),
      motion_(motion ? std::move(motion) : std::make_shared<StandingsTableMotion>()),
      turn_(this, showAll ? 180.0 : 0.0, [this] { paintChevron(); }),
      height_(this, [this] { heightFrame(); }) {
  setObjectName(QStringLiteral("standings-v2-table"));
  // Stable, so teams that share a position keep the order they came in.
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const TeamStandingRow& a, const TeamStandingRow& b) { return a.position < b.position; });
  model_ = new ui::ListModel(this);
  list_ = new ui::PaintedList;
  list_->setObjectName(QStringLiteral("standings-v2-list"));
  list_->setFitToRows(true);
  list_->setModel(model_);
  showAllButton_ = new QPushButton;
  showAllButton_->setObjectName(QStringLiteral("standings-v2-show-all"));
  qorSetButtonKind(showAllButton_, QorButtonKind::text);
  showAllButton_->setMinimumHeight(44);
  showAllButton_->setLayoutDirection(Qt::RightToLeft);  // the chevron after the words
  connect(showAllButton_, &QPushButton::clicked, this, [this] { setShowAll(!showAll_); });
  if (data_.isMyDivision && data_.historyFailed) {
    historyNote_ = new RlStatusLine(
        QStringLiteral("Form and averages could not be read just now; they show on the next visit."),
        QorColors::textMuted());
    historyNote_->setObjectName(QStringLiteral("standings-v2-history-note"));
  }
  using namespace ui;
  Column{gap(4), list_, showAllButton_, when(historyNote_ != nullptr, historyNote_)}.into(this);
  // A first answer from the width at construction; resizeEvent corrects it when the layout gives
  // the table its real size.
  wide_ = width() >= kWideFrom;
  // Must come before rebuild, which checks shownBy to see whether it may write and reads the tops
  // left by the table before.
  carryMotion(rows);
  rebuild(qorAnimate(this));
  paintChevron();
}

StandingsTableV2::~StandingsTableV2() {
  // The ticker may still list this table if it goes in the middle of a motion.
  FrameTicker::instance().remove(this);
}

// Moves the shared motion over to this table's rows and makes this table its user. The maps are
// built anew, so a team no longer in the division drops out.
void StandingsTableV2::carryMotion(const QList<TeamStandingRow>& given) {
  StandingsTableMotion& m = *motion_;
  QStringList ids;
  for (const TeamStandingRow& row : given) ids << row.teamId;
  const QString order = ids.join(u'|');
  const QString scope = given.isEmpty() ? QString() : memoryScope(given.first());
  // Only a table on view hands its motion on; one built after a tab switch
  // or behind another page starts still.
  const bool carried = m.scope == scope && m.shownBy && m.shownBy->isVisible();
  // Motion carried over while animation is off still keeps the old totals, so a change gets its
  // mark but nothing moves.
  const bool animate = carried && qorAnimate(this);
  const Micros now = clock().monotonic();
  if (!carried) m.forget();
  // When the order is the same, a glow still running is left to finish rather than started again.
  if (animate && order != m.order) m.glowStart = now;
  else if (!animate) m.glowStart.reset();
  QHash<QString, StandingsTableMotion::Tween> points;
  QHash<QString, StandingsTableMotion::Mark> marks;
  for (const TeamStandingRow& row : sorted_) {
    const double total = double(row.totalPoints);
    const auto was = m.points.constFind(row.teamId);
    // Nothing to compare with, so the total stands still and no mark is made.
    if (was == m.points.constEnd()) {
      points.insert(row.teamId, {total, total, now, Micros(0)});
      continue;
    }
    // Compared with the end of the count, not the number on screen, so a reload halfway through a
    // count lets it and its mark go on undisturbed.
    if (was->to == total) {
      points.insert(row.teamId, *was);
      if (const auto mark = m.marks.constFind(row.teamId); mark != m.marks.constEnd()) marks.insert(row.teamId, *mark);
      continue;
    }
    // A new total counts on from the one shown at this moment, and the
    // change from the last total is marked (also without motion).
    points.insert(row.teamId, {was->at(now), total, now, animate ? kCount : Micros(0)});
    // Taken from the last full total, not from the number shown. If a count from 100 to 110 stands
    // at 106 when 115 arrives, it goes on from 106 and the mark says 5. The clamp keeps the value
    // inside an int.
    const double change = std::clamp(total - was->to, -1e9, 1e9);
    marks.insert(row.teamId, {int(change), now, animate});
  }
  // Replaced only after the loop, which reads the old entries through iterators.
  m.points = std::move(points);
  m.marks = std::move(marks);
  m.scope = scope;
  m.order = order;
  // From here on rebuild in the table before finds another owner and leaves the tops alone.
  m.shownBy = this;
}

void StandingsTableV2::setShowAll(bool showAll) {
  if (showAll_ == showAll) return;
  // Read before rebuild changes the rows, since the ease starts from this height.
  const int before = list_->height();
  showAll_ = showAll;
  rebuild();
  // The area eases to its new height, anchored at the top.
  if (isVisible() && qorAnimate(this) && before > 0) {
    heightFrom_ = before;
    heightTo_ = list_->heightForWidth(list_->width());
    height_.start(250ms, CubicBezier::standard());
    // Applies the starting height straight away, so the list is not laid out at its full new
    // height before the first frame.
    heightFrame();
  }
  turn_.setTarget(showAll_ ? 180.0 : 0.0, qorMotion(this, 250ms), CubicBezier::standard());
  // With animation off the chevron goes directly to its end position.
  if (!qorAnimate(this)) turn_.jumpTo(showAll_ ? 180.0 : 0.0);
  Q_EMIT showAllChanged(showAll_);
}

void StandingsTableV2::heightFrame() {
  if (height_.isRunning()) {
    // A fixed height sets both the minimum and the maximum, so both have to be released at rest.
    // Halfway from 380 to 620 the list is 500 px tall.
    list_->setFixedHeight(int(std::lround(motionLerp(heightFrom_, heightTo_, height_.progress()))));
    return;
  }
  // At rest the list is as tall as its rows again.
  list_->setMinimumHeight(0);
  list_->setMaximumHeight(QWIDGETSIZE_MAX);
  list_->updateGeometry();
}

void StandingsTableV2::paintChevron() {
  const int size = 18;
  const qreal ratio = showAllButton_->devicePixelRatioF();
  // Made in device pixels, so the icon stays sharp on dense screens: 18 px at a ratio of 2 is a 36
  // px pixmap.
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  {
    // Lives in its own block so that painting has ended before the pixmap is turned into an icon.
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the origin to the icon's centre and back, so the chevron turns in place.
    painter.translate(size / 2.0, size / 2.0);
    painter.rotate(turn_.value());
    painter.translate(-size / 2.0, -size / 2.0);
    // If the icon cannot be drawn, the button keeps the icon it had.
    if (!drawMaterialIcon(painter, QRectF(0, 0, size, size), kExpandMore, size, QorColors::primary())) return;
  }
  showAllButton_->setIcon(QIcon(pixmap));
  showAllButton_->setIconSize(QSize(size, size));
}

void StandingsTableV2::onFrame(Micros now) {
  // Repainting is enough, because rows work out their offset, glow and count from the clock as
  // they paint.
  list_->viewport()->update();
  if (now >= settledAt_) FrameTicker::instance().remove(this);
}

// Finds the latest end among the slides, counts, marks and the glow, and asks for frames until
// then. Runs again after each rebuild that writes the tops, so the end time follows the motion now
// stored.
void StandingsTableV2::tickUntilSettled() {
  const StandingsTableMotion& m = *motion_;
  Micros end{0};
  for (const auto& t : m.tops) end = std::max(end, t.end());
  for (const auto& t : m.points) end = std::max(end, t.end());
  // Marks made without motion are included too, because they still change to their settled form
  // after 2 s and need a repaint for it.
  for (const auto& mark : m.marks) end = std::max(end, mark.start + kMarkSettle + kMarkFade);
  if (m.glowStart) end = std::max(end, *m.glowStart + Micros(kGlow));
  settledAt_ = end;
  // Nothing is added when all motion is already over, and a table already ticking is not added
  // twice.
  if (clock().monotonic() < end && !FrameTicker::instance().contains(this)) FrameTicker::instance().add(this);
}

double StandingsTableV2::glowValue() const {
  return glowValueOf(*motion_, clock().monotonic());
}

// Gives the top at this moment, in the middle of a slide too. Teams hidden by the short table have
// none.
std::optional<double> StandingsTableV2::rowTop(const QString& teamId) const {
  for (int i = 0; i < zones_.shown && i < sorted_.size(); ++i)
    if (sorted_[i].teamId == teamId) {
      const auto it = motion_->tops.constFind(teamId);
      if (it != motion_->tops.constEnd()) return it->at(clock().monotonic());
    }
  return std::nullopt;
}

QString StandingsTableV2::shownPoints(const QString& teamId) const {
  for (const TeamStandingRow& row : sorted_)
    if (row.teamId == teamId) return pointsTextOf(*motion_, teamId, row.totalPoints, clock().monotonic());
  return {};
}

std::optional<int> StandingsTableV2::pointsChange(const QString& teamId) const {
  const auto it = motion_->marks.constFind(teamId);
  if (it == motion_->marks.constEnd() || it->change == 0) return std::nullopt;
  return it->change;
}

// Names the division for both the motion and the stored places. A missing or empty id shares the
// one scope "teams:all".
QString StandingsTableV2::memoryScope(const TeamStandingRow& row) {
  return QStringLiteral("teams:") + (row.divisionId && !row.divisionId->isEmpty() ? *row.divisionId : QStringLiteral("all"));
}

void StandingsTableV2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool wide = event->size().width() >= kWideFrom;
  const int formColumns = event->size().width() < 340 ? 3 : 5;
  // Only crossing 340 or 552 px changes what the rows contain, so a resize from 600 to 580 costs
  // no rebuild.
  if (wide == wide_ && formColumns == formColumns_) return;
  wide_ = wide;
  formColumns_ = formColumns;
  rebuild();
}

// Makes all rows anew from the sorted data. With slide set, a row whose top changed moves there
// from where it is now; without it, the row is put there at once.
void StandingsTableV2::rebuild(bool slide) {
  zones_ = zonesOf(sorted_, data_, showAll_);
  const Zones& z = zones_;
  const Micros now = clock().monotonic();
  // Only the table that took the motion last writes it: the one it replaced
  // may still be laid out once before it goes.
  const bool owner = motion_->shownBy == this;
  // Holds only the rows shown now, so a row hidden by collapsing has no old top and appears in
  // place when it is shown again.
  QHash<QString, StandingsTableMotion::Tween> tops;
  const bool showForm = data_.isMyDivision && data_.history.has_value();
  const bool showAverage = showForm && wide_;
  // The gap needs a cut to measure against, hence the check on cutPoints.
  const bool showGap = data_.isMyDivision && wide_ && z.cutPoints.has_value();

  auto look = std::make_shared<TableLook>();
  look->formColumns = formColumns_;
  look->squareSize = wide_ ? 20 : 16;
  look->myTeamId = data_.myTeamId;
  look->motion = motion_;
  std::vector<ui::TableColumn> columns;
  // Place, team and points stay; form drops before the move, average and gap first.
  const auto add = [&](Col col, QString title, int width, int stretch, Qt::Alignment align, int priority = 30) {
    // Both lists grow together, because slotOf uses the list's column number as an index into
    // look->columns.
    look->columns.push_back(col);
    columns.push_back({std::move(title), width, priority, stretch, align, false});
  };
  add(Col::place, QStringLiteral("POS"), 36, 0, Qt::AlignHCenter);
  add(Col::move, QString(), 32, 0, Qt::AlignHCenter, 20);
  add(Col::team, QStringLiteral("TEAM"), 96, 1, Qt::AlignLeft);
  // The width is the squares, 3 px between them and 8 to spare: 5 squares of 20 px take 120, and 3
  // of 16 px take 62.
  if (showForm)
    add(Col::form, wide_ ? QStringLiteral("FORM \u00b7 LAST 5") : QStringLiteral("FORM"),
        formColumns_ * look->squareSize + 3 * (formColumns_ - 1) + 8, 0, Qt::AlignLeft, 10);
  if (showAverage) add(Col::average, QStringLiteral("AVG"), 56, 0, Qt::AlignRight, 5);
  if (showGap) add(Col::gap, QStringLiteral("TO ") + ordinal(z.promotion).toUpper(), 84, 0, Qt::AlignRight, 5);
  add(Col::points, QStringLiteral("PTS"), 64, 0, Qt::AlignRight);

  ui::ListStyle style = list_->listStyle();
  style.horizontalPadding = 0;
  style.columnGap = 4;
  // The same 36 is added to each row's top below; if they differ, stored tops no longer match
  // where the list puts the rows.
  style.tableHeaderHeight = 36;
  style.headerBackground = Qt::transparent;
  style.headerText = QorColors::textMuted();
  QFont header = QorType::font(12, 800);
  header.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  style.headerFont = header;
  list_->setListStyle(style);
  list_->setColumns(columns);

  std::vector<ui::ListModel::RowPtr> rows;
  for (int i = 0; i < z.shown; ++i) {
    // A promotion line means promotion is above 0, which zonesOf sets only when rules and upName
    // exist, so rules can be read here. The relegation line relies on downName in the same way.
    if (z.promotionLine && i == z.promotion)
      rows.push_back(std::make_unique<ZoneLineRow>(QStringLiteral("Promotion to ") + data_.rules->upName.value_or(QString()),
                                                   QorColors::success(), true, QStringLiteral("zone-promotion")));
    if (z.relegationLine && i == z.count - z.relegation)
      rows.push_back(std::make_unique<ZoneLineRow>(
          QStringLiteral("Relegation to ") + data_.rules->downName.value_or(QString()), QorColors::error(), false,
          QStringLiteral("zone-relegation")));
    const TeamStandingRow& row = sorted_[i];
    // Rows sit at fixed tops; a row whose top changed since the table
    // before slides there from where it was painted.
    const int top = kRowHeight * i + 36 + (z.promotionLine && i >= z.promotion ? kLineHeight : 0) +
                    (z.relegationLine && i >= z.count - z.relegation ? kLineHeight : 0);
    // With 2 promoted teams the third row's top is 52 * 2 + 36 + 32 = 172. A slide already heading
    // for that top is kept with its own start time, so a rebuild does not restart it.
    if (const auto was = motion_->tops.constFind(row.teamId);
        was != motion_->tops.constEnd() && (was->to == top || slide)) {
      tops.insert(row.teamId, was->to == top ? *was : StandingsTableMotion::Tween{was->at(now), double(top), now,
                                                                                     Micros(kSlide)});
    } else {
      tops.insert(row.teamId, {double(top), double(top), now, Micros(0)});
    }
    // Null when the history has no entry for this team; the row then shows no move, no form and a
    // dash for the average.
    const TeamStageHistory* team = data_.history ? data_.history->team(row.teamId) : nullptr;
    TeamCells cells;
    cells.place = QString::number(row.position);
    if (data_.history) {
      cells.move = team ? int(std::clamp<qint64>(team->move(), -999, 999)) : 0;
    } else {
      // Without the stage history: the move since the places an earlier
      // visit stored on this device, worked out once per team.
      if (!placeMoves_.contains(row.teamId)) {
        const QString scope = memoryScope(row);
        const int place = int(std::clamp<qint64>(row.position, -1000000, 1000000));
        StandingsMemory::instance().record(scope, row.teamId, place);
        std::optional<int> move;
        // The old place less the new one, so going from 5th to 3rd gives +2, an upward arrow. An
        // unchanged place gives no move.
        if (const auto before = StandingsMemory::instance().before(scope))
          if (const auto it = before->constFind(row.teamId); it != before->constEnd() && *it != place)
            move = std::clamp(*it - place, -999, 999);
        // Stored even when there is no move, so later rebuilds neither record the place nor work
        // it out again.
        placeMoves_.insert(row.teamId, move);
        // One timer serves the whole table: the first team with a move starts it, and once the
        // numbers are gone it is not started again.
        if (move && !bareTimer_.isActive() && !movesBare_) {
          QPointer<StandingsTableV2> self(this);
          bareTimer_ = clock().singleShot(std::chrono::seconds(2), [self] {
            // The table may have been replaced during the two seconds, so the pointer is checked
            // before use.
            if (!self) return;
            self->movesBare_ = true;
            self->rebuild();
          });
        }
      }
      cells.move = placeMoves_.value(row.teamId).value_or(0);
      cells.bareMove = movesBare_;
    }
    if (team)
      for (const int rank : team->stageRanks) cells.form.append(rank);
    cells.average = team && team->stagesRaced() > 0 ? QString::number(std::llround(team->average()))
                                                    : QStringLiteral("\u2013");
    if (showGap) {
      cells.gap = gapText(row.position, row.totalPoints, z.promotion, z.cutPoints);
      cells.gapInZone = row.position <= z.promotion;
    }
    // Plain digits for cellText and the accessible text; the painted total is formatted separately
    // and may still be counting.
    cells.points = QString::number(row.totalPoints);
    rows.push_back(std::make_unique<TeamRow>(row, cells, rlZoneColor(row.position, z.relegation, z.count, z.promotion),
                                             look, top));
  }
  // The tops go in before tickUntilSettled, which reads them to find when the last slide ends.
  if (owner) {
    motion_->tops = std::move(tops);
    tickUntilSettled();
  }
  // Comes after the new tops are stored, so the first paint of the new rows already finds their
  // slides.
  model_->setRows(std::move(rows));

  // With 6 teams or fewer both states show the same rows, so the button is hidden.
  showAllButton_->setVisible(z.count > kShownAtFirst);
  QString label = showAll_ ? QStringLiteral("Show the top 6")
                           : QStringLiteral("Show all %1 teams").arg(z.count) +
                                 (z.relegation >= 1 ? QStringLiteral(" \u00b7 relegation zone") : QString());
  showAllButton_->setText(label);
  updateGeometry();
}

QStringList StandingsTableV2::rowKeys() const {
  QStringList keys;
  for (int i = 0; i < model_->count(); ++i) keys << model_->row(i)->key();
  return keys;
}

QStringList StandingsTableV2::columnTitles() const {
  QStringList titles;
  for (const ui::TableColumn& c : list_->columns()) titles << c.title;
  return titles;
}

// Reads the cells as rebuild stored them, without any motion. An unknown team, or a column left
// out of this build, gives an empty string.
QString StandingsTableV2::cellText(const QString& teamId, const QString& column) const {
  for (int i = 0; i < model_->count(); ++i) {
    // Zone lines sit in the same model and fail this cast, so they are passed over.
    const auto* row = dynamic_cast<const TeamRow*>(model_->row(i));
    if (!row || row->row().teamId != teamId) continue;
    const TeamCells& c = row->cells();
    const QStringList titles = columnTitles();
    // The move column has an empty title, so MOVE has to be let through by name.
    if (!titles.contains(column) && column != u"MOVE" && column != u"FORM") return {};
    if (column == u"POS") return c.place;
    if (column == u"PTS") return c.points;
    if (column == u"AVG") return c.average;
    if (column == u"MOVE") return QString::number(c.move);
    if (column.startsWith(u"TO ")) return c.gap;
    return {};
  }
  return {};
}

}  // namespace qor
