/*
 * Shows one jersey's standings: a header with a season/average switch above a loading placeholder,
 * an empty note or the ranked riders. LeaderboardBody owns the state and builds both parts anew in
 * build(), first from the constructor and then on each toggle(). JerseyLeaderboard lays out the
 * riders, the first three on the podium and the others as RiderRow cards. The leader found in the
 * whole board is handed to the podium and to each row, so that values and bars share one
 * reference.
 */
#include "app/features/standings/views/jersey_leaderboard.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/views/jersey_parts.h"
#include "app/features/standings/views/jersey_podium.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "app/features/standings/views/standings_card_body.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

namespace {

using jersey_parts::leaderOf;
using jersey_parts::personOf;

constexpr char16_t kLeaderboardIcon = 0xf20c;  // leaderboard

// The header's chip: tinted primary with extra-bold primary text when
// selected, clear with medium muted text otherwise.
class FilterChip : public QWidget {
 public:
  FilterChip(QString label, bool selected) : label_(std::move(label)), selected_(selected) {
    // Presses pass through to the one tap target around both chips, so tapping either of them
    // flips the choice.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("standings-filter-chip-") + label_);
    setProperty("selected", selected);
  }
  bool selected() const { return selected_; }
  // The width is measured at the selected weight even for a chip drawn lighter, so switching does
  // not shift the header. The 20 px are 10 on either side: a 40 px label gives a 60 by 28 chip.
  QSize sizeHint() const override { return {QFontMetrics(QorType::font(12, 800)).horizontalAdvance(label_) + 20, 28}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
      p.setPen(Qt::NoPen);
      p.setBrush(qorWithOpacity(QorColors::primary(), 0.16));
      p.drawRoundedRect(QRectF(rect()), 14, 14);
    }
    p.setFont(QorType::font(12, selected_ ? 800 : 500));
    p.setPen(selected_ ? QorColors::legible(QorColors::primary()) : QorColors::textMuted());
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
  bool selected_;
};

// One rider from the fourth place on: place, avatar, name and value over a
// 2 px bar that grows to the row's fraction of the leader's value.
class RiderRow : public QWidget {
 public:
  RiderRow(const JerseyStandingRow& row, QColor color, const std::optional<JerseyStandingRow>& leader)
      : color_(color), fraction_(jerseyBarFraction(row, leader)), grow_(this, [this] { update(); }) {
    using namespace ui;
    setObjectName(QStringLiteral("standings-rider-row-") + row.riderId);
    auto* place = new QorTextLine(QString::number(row.position));
    place->setTextFont(QorType::font(13, 700));
    place->setColor(std::function<QColor()>(&QorColors::textMuted));
    // A fixed width lines up the avatars of all rows, whether the place has one digit or two.
    place->setFixedWidth(28);
    auto* avatar = new AvatarCircle(row.avatarUrl.value_or(QString()), row.displayName, row.riderId, 30);
    auto* name = new QorTextLine(formatRiderName(row.displayName));
    name->setTextFont(QorType::font(14, 600));
    name->setColor(std::function<QColor()>(row.complete ? &QorColors::textPrimary : &QorColors::textMuted));
    // An ignored width hint lets a long name give way instead of pushing the value out of the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* value = new JerseyStandingValue(row, leader, 13, 800, color);
    auto* line = Row{gap(10), place, avatar, grow(name), value}.widget();
    auto* tap = new PersonTap(personOf(row), line, true);
    Column{padding(8, 12, 10, 12), tap}.into(this);
    // When motion is not wanted the animation is not started, and painting then shows the bar at
    // full length at once.
    if (qorAnimate(this)) grow_.start(std::chrono::milliseconds(900), CubicBezier{0.33, 1.0, 0.68, 1.0});
  }
  double barFraction() const { return fraction_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath card;
    card.addRoundedRect(box, 10, 10);
    p.fillPath(card, QorColors::surface());
    p.setPen(QPen(QorColors::border(), 1));
    p.drawPath(card);
    // An animation that has not started or has finished counts as complete. With fraction 0.5,
    // progress 0.4 and a 300 px row the bar is 60 px wide; at the end it is 150 px.
    const double t = grow_.isRunning() ? grow_.progress() : 1.0;
    const double w = fraction_ * t * width();
    if (w <= 0) return;
    // The clip makes the bar follow the card's rounded bottom corners. It is set after the border
    // is drawn, so the bar lies on top of it.
    p.setClipPath(card);
    // The gradient spans the bar's current width, so the fade reaches its faint end at the tip
    // throughout the growth.
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, qorWithOpacity(color_, 0.9));
    fill.setColorAt(1, qorWithOpacity(color_, 0.25));
    p.fillRect(QRectF(0, height() - 2, w, 2), fill);
  }

 private:
  QColor color_;
  double fraction_;
  Animation grow_;
};
}  // namespace

LeaderboardBody::LeaderboardBody(QString title, std::optional<QString> subtitle, QColor color,
                                 QList<JerseyStandingRow> board, bool loading, QString emptyText, bool showSeason,
                                 QWidget* parent)
    : QWidget(parent),
      title_(std::move(title)),
      subtitle_(std::move(subtitle)),
      color_(color),
      board_(std::move(board)),
      loading_(loading),
      emptyText_(std::move(emptyText)),
      showSeason_(showSeason) {
  setObjectName(QStringLiteral("standings-leaderboard"));
  // The holder and its layout, and the column on this widget, have to exist before build() runs,
  // because build() inserts the header into the one and the content into the other.
  holder_ = new QWidget;
  auto* layout = new QVBoxLayout(holder_);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  build();
  // Added after the header, the holder sits below it and takes the remaining height.
  column->addWidget(holder_, 1);
}

void LeaderboardBody::toggle() {
  showSeason_ = !showSeason_;
  build();
  // The signal goes out after the rebuild, so a listener already finds the new choice and the new
  // widgets in place.
  Q_EMIT showSeasonChanged(showSeason_);
}

void LeaderboardBody::build() {
  using namespace ui;
  // The header: title, subtitle (a placeholder while none) and the switch.
  auto* column = static_cast<QVBoxLayout*>(layout());
  if (header_) {
    // The tap that triggers toggle() comes from a target inside this header, so deleting it
    // directly would destroy a widget whose handler is still running. Hiding takes it out of the
    // layout at once, and the deletion follows from the event loop.
    header_->hide();
    header_->deleteLater();
  }
  auto* title = standingsCapsLabel(title_.toUpper());
  // The subtitle has three cases: no value gives a placeholder bar, an empty text gives no line,
  // and other text is shown as it is.
  QWidget* subtitle = nullptr;
  if (!subtitle_)
    subtitle = qorSkeletonBar({.width = 180, .fontSize = 14});
  else if (!subtitle_->isEmpty())
    subtitle = standingsText(*subtitle_, 14, 700, &QorColors::textPrimary);
  auto* season = new FilterChip(QStringLiteral("Season"), showSeason_);
  auto* average = new FilterChip(QStringLiteral("Avg/Stage"), !showSeason_);
  auto* chips = Row{gap(2), season, average}.widget();
  auto* toggle = new TapTarget(
      chips, [this] { this->toggle(); }, {}, QStringLiteral("Season or average per stage"), 14);
  toggle->setObjectName(QStringLiteral("standings-filter-toggle"));
  auto* divider = new QWidget;
  divider->setFixedHeight(1);
  divider->setAutoFillBackground(true);
  QPalette pal = divider->palette();
  pal.setColor(QPalette::Window, QorColors::border());
  divider->setPalette(pal);
  header_ = Column{gap(8),
                   Row{gap(8), grow(Column{gap(2), title, when(subtitle != nullptr, subtitle)}.widget()),
                       align(toggle, Qt::AlignVCenter)},
                   divider}
                .widget();
  header_->setObjectName(QStringLiteral("standings-leaderboard-header"));
  // Index 0 keeps a rebuilt header above the holder, which is already in the column by then.
  column->insertWidget(0, header_);

  if (content_) {
    // The old content may still be in the holder until the event loop deletes it, so it is hidden
    // to leave the room to its successor.
    content_->hide();
    content_->deleteLater();
  }
  // Loading is tested before emptiness, so a board that has not arrived yet shows the placeholder
  // and not the empty note.
  if (loading_) {
    // The three circles and the four rows below them mirror the podium and the rider rows of the
    // loaded view.
    auto* podium =
        Row{gap(16), Stretch{}, qorSkeletonCircle(52), qorSkeletonCircle(64), qorSkeletonCircle(52), Stretch{}}
            .widget();
    std::vector<Item> rows{podium};
    for (int i = 0; i < 4; ++i) rows.push_back(new QorSkeletonRow(i, 30.0, 1, 56.0));
    content_ = new QorSkeleton(Column{gap(10), rows}.widget(), QStringLiteral("Loading standings"));
    content_->setObjectName(QStringLiteral("standings-leaderboard-loading"));
  } else if (board_.isEmpty()) {
    content_ = new QorEmptyState({.icon = kLeaderboardIcon,
                                  .message = emptyText_,
                                  .messageKey = QStringLiteral("standings-leaderboard-empty-text"),
                                  .compact = true,
                                  .scrollable = true});
    content_->setObjectName(QStringLiteral("standings-leaderboard-empty"));
  } else {
    content_ = new JerseyLeaderboard(board_, color_);
    content_->setProperty("showSeason", showSeason_);
  }
  holder_->layout()->addWidget(content_);
}

JerseyLeaderboard::JerseyLeaderboard(QList<JerseyStandingRow> board, QColor color, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("standings-jersey-leaderboard"));
  using namespace ui;
  const std::optional<JerseyStandingRow> leader = leaderOf(board);
  std::vector<Item> items;
  // A board of two gives a podium of two and no rows, since mid() stops at the end of the list. An
  // empty board gets no podium.
  if (!board.isEmpty()) items.push_back(jerseyPodium(board.mid(0, 3), color, leader));
  items.push_back(gap(8));
  // The colour is part of the group name, so boards in different jersey colours do not share a
  // stagger group.
  const QString group = QStringLiteral("standings-riders-") + QString::number(color.rgba());
  for (int i = 3; i < board.size(); ++i) {
    // Counting starts at the first row below the podium: a board of five gives rows for indexes 3
    // and 4 with stagger steps 0 and 1.
    auto* stagger = new QorStagger(i - 3, new RiderRow(board[i], color, leader), group);
    stagger->setProperty("staggerIndex", i - 3);
    items.push_back(stagger);
  }
  // The stretch takes the spare height, so a short board stays at the top and its rows are not
  // spread out.
  items.push_back(Stretch{});
  Column{gap(6), items}.into(this);
}
}  // namespace qor
