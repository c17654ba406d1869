/*
 * Shows riders' standings by jersey: a picker that swaps one view per jersey, a leaderboard with a
 * podium and bars, and a compact table of at most ten riders. Boards are used in the order given,
 * and the first row is the leader that jerseyValueText and jerseyBarFraction measure the others
 * against. The widget, the compact card and the table cell all draw a value through
 * JerseyStandingValue::paint, so it looks alike in the three places. StandingsJerseysTab and
 * LeaderboardBody store the new choice, replace the old widgets with new ones and only then emit
 * their signal. Entrance motion starts only where qorAnimate allows it; a painter whose animation
 * is not running draws the final state.
 */
#include "app/features/standings/widgets/jersey_standings.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/rider_rules.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/widgets/standings_card_body.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/list/list_row.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kLeaderboardIcon = 0xf0a3;  // leaderboard

// The alpha is held to 0..1, the range QColor accepts; the colour comes in by value, so the
// caller's own is left alone.
QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
  return c;
}

// Clamps before the cast because converting a double outside qint64's range is undefined in C++;
// 1e15 is far inside it. NaN and infinities become 0, and a fraction is cut off toward zero, so
// 1234.9 gives 1234.
qint64 wholeMs(double value) {
  if (!std::isfinite(value)) return 0;
  return qint64(std::clamp(value, -1e15, 1e15));
}

// Turns NaN and infinities into 0, so the comparisons and divisions in the value text and the bar
// fraction work on ordinary numbers.
double finite(double value) {
  return std::isfinite(value) ? value : 0.0;
}

// A row without an avatar URL gives an empty QString here, since PersonRef is filled from the
// optional's fallback.
PersonRef personOf(const JerseyStandingRow& row) {
  PersonRef person;
  person.riderId = row.riderId;
  person.name = row.displayName;
  person.avatarUrl = row.avatarUrl.value_or(QString());
  return person;
}

QFont valueFont(int pointSize, int weight) {
  return QorType::font(pointSize, weight);
}

// Shared by sizeHint() and paint() of JerseyStandingValue: both must measure the INCOMPLETE line
// with the same size and letter spacing, or the text would not fit the space reserved for it.
QFont incompleteFont() {
  QFont font = QorType::font(9, 900);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  return font;
}

// One picker segment: a dot in the jersey's colour (a columns icon for All)
// and the label, filled when chosen.
class JerseySegment : public QWidget {
 public:
  JerseySegment(StandingsJersey jersey, bool selected) : jersey_(jersey), selected_(selected) {
    // Mouse events pass through to the TapTarget around the segment, which handles the tap.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setSelected(bool selected) {
    selected_ = selected;
    update();
  }
  // Does not depend on selected_, so choosing another jersey never moves the segments. The 44 px
  // are the 30 px before the label (margin, mark and gap) and 14 px after it.
  QSize sizeHint() const override {
    const QFontMetrics fm(QorType::font(13, 700));
    return {fm.horizontalAdvance(standingsJerseyLabel(jersey_)) + 44, 36};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on whole pixels, which keeps it sharp under
    // antialiasing.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected_) {
      p.setPen(Qt::NoPen);
      p.setBrush(withAlpha(QorColors::primary(), 0.16));
      p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QRectF mark(14, height() / 2.0 - 5, 10, 10);
    // "All" has no jersey colour of its own, so it gets three upright strokes 4 px apart in the 10
    // px square where the others have their dot.
    if (jersey_ == StandingsJersey::all) {
      p.setPen(QPen(QorColors::textSecondary(), 1.6));
      for (int i = 0; i < 3; ++i) p.drawLine(QPointF(mark.left() + 1 + i * 4, mark.top()),
                                             QPointF(mark.left() + 1 + i * 4, mark.bottom()));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(standingsJerseyColor(jersey_));
      p.drawEllipse(mark);
    }
    p.setFont(QorType::font(13, selected_ ? 800 : 600));
    p.setPen(selected_ ? QorColors::textPrimary() : QorColors::textSecondary());
    p.drawText(QRectF(30, 0, width() - 36, height()), Qt::AlignLeft | Qt::AlignVCenter,
               standingsJerseyLabel(jersey_));
  }

 private:
  StandingsJersey jersey_;
  bool selected_;
};

// The header's chip: tinted primary with extra-bold primary text when
// selected, clear with medium muted text otherwise.
class FilterChip : public QWidget {
 public:
  FilterChip(QString label, bool selected) : label_(std::move(label)), selected_(selected) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Built from label_, because the parameter has already been moved from at this point.
    setObjectName(QStringLiteral("standings-filter-chip-") + label_);
    setProperty("selected", selected);
  }
  bool selected() const { return selected_; }
  // Measured in weight 800, the heavier of the two weights painted, so the chip keeps one width
  // whether it is selected or not.
  QSize sizeHint() const override {
    return {QFontMetrics(QorType::font(12, 800)).horizontalAdvance(label_) + 20, 28};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
      p.setPen(Qt::NoPen);
      p.setBrush(withAlpha(QorColors::primary(), 0.16));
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

// What a podium place looks like: the badge and edge colour, the emoji drawn on the step, and the
// step's height in pixels.
struct Medal {
  QColor color;
  QString glyph;
  int step;
};

// Every place other than 1 and 2 gets the third medal, so callers should pass 1 to 3. The heights
// 100, 72 and 56 give the podium its stepped outline.
Medal medalOf(int place) {
  switch (place) {
    case 1: return {QColor::fromRgba(0xFFFFD700), QStringLiteral("\U0001F947"), 100};
    case 2: return {QColor::fromRgba(0xFFB0C4DE), QStringLiteral("\U0001F948"), 72};
    default: return {QColor::fromRgba(0xFFCD7F32), QStringLiteral("\U0001F949"), 56};
  }
}

// The avatar with its round medal badge (and the leader's halo).
class PodiumAvatar : public QWidget {
 public:
  PodiumAvatar(const JerseyStandingRow& row, int place, bool leader, QColor color)
      : place_(place), leader_(leader), color_(color) {
    // The halo needs 12 px on each side, so the leader's widget is 64 + 2 * 12 = 88 px square
    // while the others are 52 px. paintBadge() repeats these numbers and has to change along with
    // them.
    const int size = leader ? 64 : 52;
    const int halo = leader ? 12 : 0;
    setFixedSize(size + 2 * halo, size + 2 * halo);
    auto* avatar = new AvatarCircle(row.avatarUrl.value_or(QString()), row.displayName, row.riderId, size, this);
    avatar->setGeometry(halo, halo, size, size);
  }

 protected:
  // Paints only the halo; the avatar is a child widget and so is drawn over it. In the leader's 88
  // px square the glows have radii 44 and 38 and the avatar covers the inner 32, which leaves a
  // ring of up to 12 px in view.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    if (leader_) {
      for (const auto& [radius, alpha] : {std::pair{width() / 2.0, 0.14}, std::pair{width() / 2.0 - 6, 0.22}}) {
        QRadialGradient glow(c, radius);
        // Up to 60% of the radius the glow keeps this alpha, then it fades to nothing at the rim,
        // so the halo has no hard edge.
        glow.setColorAt(0.6, withAlpha(color_, alpha));
        glow.setColorAt(1.0, withAlpha(color_, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, radius, radius);
      }
    }
  }
  // Called by BadgeOverlay with its own painter, not from paintEvent() above, where the avatar
  // child would cover the badge. For the leader the badge starts at 12 + 64 - 24 + 2 = 54 and ends
  // at 78, over the avatar's lower right corner.
  void paintBadge(QPainter& p) const {
    const Medal medal = medalOf(place_);
    const qreal d = leader_ ? 24 : 20;
    const int halo = leader_ ? 12 : 0;
    const int size = leader_ ? 64 : 52;
    const QRectF badge(halo + size - d + 2, halo + size - d + 2, d, d);
    p.setPen(QPen(QorColors::background(), 2));
    p.setBrush(medal.color);
    p.drawEllipse(badge);
    p.setFont(QorType::font(leader_ ? 12 : 10, 900));
    p.setPen(Qt::black);
    p.drawText(badge, Qt::AlignCenter, QString::number(place_));
  }
  // paintBadge() is protected, so the overlay needs this to call it.
  friend class BadgeOverlay;

 private:
  int place_;
  bool leader_;
  QColor color_;
};

// Draws the medal badge above the avatar child.
class BadgeOverlay : public QWidget {
 public:
  // A child of the avatar widget, which therefore outlives it and keeps avatar_ valid. The
  // geometry is taken once, which is enough because PodiumAvatar has a fixed size.
  explicit BadgeOverlay(PodiumAvatar* avatar) : QWidget(avatar), avatar_(avatar) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(avatar->rect());
    // Keeps the overlay above the AvatarCircle, its sibling inside PodiumAvatar.
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    avatar_->paintBadge(p);
  }

 private:
  PodiumAvatar* avatar_;
};

// The podium step: the jersey colour fading downwards under a 2 px edge in
// the medal colour, with the medal in its middle; slides up as it enters.
class PodiumStep : public QWidget {
 public:
  PodiumStep(int place, bool leader, QColor color) : place_(place), leader_(leader), color_(color), rise_(this, [this] {
    update();
  }) {
    setObjectName(QStringLiteral("standings-podium-step-") + QString::number(place));
    setFixedHeight(medalOf(place).step);
    setMinimumWidth(72);
    if (qorAnimate(this)) {
      // The delay is part of the animation's length instead of a separate timer: place 1 waits 80
      // ms and runs 580 ms in all, place 3 waits 240 ms and runs 740 ms. The curve is linear so
      // that paintEvent() can turn progress back into elapsed time.
      delay_ = std::chrono::milliseconds(place * 80);
      rise_.start(std::chrono::milliseconds(500) + delay_, CubicBezier::linear());
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Stays 1 when nothing runs, so a step that has finished, or was never animated, is drawn
    // fully in place.
    double t = 1.0;
    if (rise_.isRunning()) {
      const double total = double(rise_.duration().count());
      // Takes the delay off the elapsed time; while the result is negative the clamp holds t at 0
      // and the step is invisible. For place 2 (660 ms in all) half-way is 330 - 160 = 170 ms, so
      // t is 0.34 before easing.
      const double elapsed = rise_.linearProgress() * total - double(delay_.count());
      t = std::clamp(elapsed / 500.0, 0.0, 1.0);
      t = CubicBezier::easeOut()(t);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(t);
    // Starts 40% of the height too low and moves up as t grows: the 100 px step begins 40 px down.
    // Only the painting moves, so the layout stays still during the entrance.
    p.translate(0, (1.0 - t) * 0.4 * height());
    const Medal medal = medalOf(place_);
    const QRectF box(0, 0, width(), height());
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, withAlpha(color_, leader_ ? 0.42 : 0.26));
    fill.setColorAt(1, withAlpha(color_, 0.04));
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    p.fillPath(path, fill);
    p.fillRect(QRectF(0, 0, width(), 2), medal.color);
    p.setPen(QPen(withAlpha(color_, 0.25), 1));
    p.drawLine(QPointF(0.5, 2), QPointF(0.5, height()));
    p.drawLine(QPointF(width() - 0.5, 2), QPointF(width() - 0.5, height()));
    p.setFont(QorType::font(leader_ ? 30 : 22, 400));
    p.setPen(QorColors::textPrimary());
    p.drawText(box, Qt::AlignCenter, medal.glyph);
  }

 private:
  int place_;
  bool leader_;
  QColor color_;
  Animation rise_;
  std::chrono::milliseconds delay_{0};
};

// Builds one column from top to bottom: avatar with badge, name, value, then the step. The rider
// part is wrapped in a PersonTap, the step is not. The leading Stretch takes spare height, so the
// content rests at the bottom.
QWidget* podiumColumn(const JerseyStandingRow& row, int place, const std::optional<JerseyStandingRow>& leader,
                      QColor color) {
  using namespace ui;
  // The larger look follows the row's own position, while medal, number and step height follow
  // `place`. Two riders who share position 1 would both get the large avatar, one on the first
  // step and one on the second.
  const bool lead = row.position == 1;
  auto* avatar = new PodiumAvatar(row, place, lead, color);
  // Not stored, because the constructor makes the avatar its parent, which then owns it.
  new BadgeOverlay(avatar);
  auto* name = new QorTextLine(formatRiderName(row.displayName));
  name->setTextFont(QorType::font(lead ? 15 : 13, lead ? 800 : 600));
  name->setColor(std::function<QColor()>(lead ? &QorColors::textPrimary : &QorColors::textSecondary));
  name->setAlignment(Qt::AlignCenter);
  // The Ignored policy keeps a long name from setting the column's width; the name gets whatever
  // width the column has.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* value = new JerseyStandingValue(row, leader, lead ? 15 : 12, 800, color);
  auto* top = Column{gap(4), align(avatar, Qt::AlignHCenter), name, align(value, Qt::AlignHCenter)}.widget();
  auto* tap = new PersonTap(personOf(row), top, true);
  tap->setObjectName(QStringLiteral("standings-podium-rider-") + row.riderId);
  auto* column = Column{gap(6), Stretch{}, tap, new PodiumStep(place, lead, color)}.widget();
  column->setObjectName(QStringLiteral("standings-podium-") + QString::number(place));
  return column;
}

class Podium : public QWidget {
 public:
  // Needs at least one row, since top[0] is read without a check; JerseyLeaderboard builds a
  // podium only for a board that is not empty.
  Podium(const QList<JerseyStandingRow>& top, QColor color, const std::optional<JerseyStandingRow>& leader) {
    setObjectName(QStringLiteral("standings-podium"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Second, first, third; the first alone when there is one.
    QList<int> order;
    // The order holds indexes into `top`: three riders give 1, 0, 2, which puts the winner in the
    // middle. Two give 1, 0 and one gives just 0.
    if (top.size() >= 2) order << 1;
    order << 0;
    if (top.size() >= 3) order << 2;
    // Columns keep a podium's proportions in a wide window.
    row->addStretch();
    for (const int i : order) {
      // The index plus one is the place, so it follows the order of the board and not the row's
      // position field.
      QWidget* column = podiumColumn(top[i], i + 1, leader, color);
      column->setMaximumWidth(200);
      // Bottom alignment stands the steps on one line although their heights differ. The stretch
      // factor of 1 shares the width among the columns until they reach their maximum.
      row->addWidget(column, 1, Qt::AlignBottom);
    }
    row->addStretch();
  }
};

// One rider from the fourth place on: place, avatar, name and value over a
// 2 px bar that grows to the row's fraction of the leader's value.
class RiderRow : public QWidget {
 public:
  // The fraction is worked out once, here; the animation only scales it while painting, so
  // barFraction() gives the final value even while the bar grows.
  RiderRow(const JerseyStandingRow& row, QColor color, const std::optional<JerseyStandingRow>& leader)
      : color_(color), fraction_(jerseyBarFraction(row, leader)), grow_(this, [this] { update(); }) {
    using namespace ui;
    setObjectName(QStringLiteral("standings-rider-row-") + row.riderId);
    auto* place = new QorTextLine(QString::number(row.position));
    place->setTextFont(QorType::font(13, 700));
    place->setColor(std::function<QColor()>(&QorColors::textMuted));
    place->setFixedWidth(28);
    auto* avatar = new AvatarCircle(row.avatarUrl.value_or(QString()), row.displayName, row.riderId, 30);
    auto* name = new QorTextLine(formatRiderName(row.displayName));
    name->setTextFont(QorType::font(14, 600));
    name->setColor(std::function<QColor()>(row.complete ? &QorColors::textPrimary : &QorColors::textMuted));
    // Lets the name shrink below its natural width, so that the place, avatar and value keep
    // theirs in a narrow window.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* value = new JerseyStandingValue(row, leader, 13, 800, color);
    auto* line = Row{gap(10), place, avatar, grow(name), value}.widget();
    auto* tap = new PersonTap(personOf(row), line, true);
    Column{padding(8, 12, 10, 12), tap}.into(this);
    // Without motion the animation is never started, and paintEvent() then draws the bar at full
    // length at once.
    if (qorAnimate(this)) grow_.start(std::chrono::milliseconds(900), CubicBezier{0.33, 1.0, 0.68, 1.0});
  }
  double barFraction() const { return fraction_; }

 protected:
  // Draws the card behind the child widgets and the bar along its lower edge. With a fraction of
  // 0.5 in a row 400 px wide, the bar is 200 px long once grown and 100 px when progress is at
  // 0.5.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath card;
    card.addRoundedRect(box, 10, 10);
    p.fillPath(card, QorColors::surface());
    p.setPen(QPen(QorColors::border(), 1));
    p.drawPath(card);
    const double t = grow_.isRunning() ? grow_.progress() : 1.0;
    const double w = fraction_ * t * width();
    // A fraction of 0, and the first frame of the growth, leave no bar to draw.
    if (w <= 0) return;
    // Clipping to the card makes the bar follow the rounded lower corners instead of sticking out
    // of them.
    p.setClipPath(card);
    // The gradient ends at the bar's current width, so the faded end travels with the tip as it
    // grows.
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, withAlpha(color_, 0.9));
    fill.setColorAt(1, withAlpha(color_, 0.25));
    p.fillRect(QRectF(0, height() - 2, w, 2), fill);
  }

 private:
  QColor color_;
  double fraction_;
  Animation grow_;
};

// The compact form's card: position, short name and value.
class JerseyCard : public ui::ListRow {
 public:
  JerseyCard(JerseyStandingRow row, std::optional<JerseyStandingRow> leader, QColor color)
      : row_(std::move(row)), leader_(std::move(leader)), color_(color) {}
  // The same for any width. paint() leaves 2.5 px free above and below the card, which makes 5 px
  // between two neighbouring cards.
  int height(int) const override { return 40; }
  QString key() const override { return QStringLiteral("jersey-card-") + row_.riderId; }
  // Uses the full display name, while paint() shows the one shortened by formatRiderName. A row
  // reads like "4 Name, 12 pts".
  QString accessibleText() const override {
    return QString::number(row_.position) + u' ' + row_.displayName + QStringLiteral(", ") +
           jerseyValueText(row_, leader_);
  }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState&) const override {
    // The list hands in its own painter, so pen, brush, font and render hint have to be put back
    // afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect).adjusted(0.5, 2.5, -0.5, -2.5);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(box, 8, 8);
    p.setFont(QorType::font(12, 700));
    p.setPen(QorColors::textMuted());
    p.drawText(QRectF(box.left() + 10, box.top(), 28, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(row_.position));
    const QRectF valueBox(box.right() - 100, box.top(), 90, box.height());
    const QFont nameFont = QorType::font(13, 600);
    p.setFont(nameFont);
    p.setPen(QorColors::textPrimary());
    // The name starts 40 px in and ends 8 px before the value. In a box 300 px wide the value
    // starts at 200, so the name has 152 px, from 40 to 192, and is elided beyond that.
    const QRectF nameBox(box.left() + 40, box.top(), valueBox.left() - box.left() - 48, box.height());
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(formatRiderName(row_.displayName), Qt::ElideRight,
                                                 int(nameBox.width())));
    JerseyStandingValue::paint(p, valueBox, row_, leader_, 12, 800, color_);
    p.restore();
  }

 private:
  JerseyStandingRow row_;
  std::optional<JerseyStandingRow> leader_;
  QColor color_;
};

// Takes the first row without looking at its position, so the board must come with the leader on
// top. An empty board has no leader, and the value text and bar fraction accept that.
std::optional<JerseyStandingRow> leaderOf(const QList<JerseyStandingRow>& board) {
  if (board.isEmpty()) return std::nullopt;
  return board.first();
}

}  // namespace

// The result is also a suffix of the picker's object names, which setJersey() compares against, so
// no key may be the ending of another.
QString standingsJerseyKey(StandingsJersey jersey) {
  switch (jersey) {
    case StandingsJersey::gc: return QStringLiteral("gc");
    case StandingsJersey::points: return QStringLiteral("points");
    case StandingsJersey::kom: return QStringLiteral("kom");
    // `all` leaves the switch for the return below it, as would a value outside the enum; leaving
    // out `default` lets the compiler warn when a new jersey is not handled.
    case StandingsJersey::all: break;
  }
  return QStringLiteral("all");
}

QString standingsJerseyLabel(StandingsJersey jersey) {
  switch (jersey) {
    case StandingsJersey::gc: return QStringLiteral("GC");
    case StandingsJersey::points: return QStringLiteral("Points");
    case StandingsJersey::kom: return QStringLiteral("KOM");
    case StandingsJersey::all: break;
  }
  return QStringLiteral("All");
}

QColor standingsJerseyColor(StandingsJersey jersey) {
  switch (jersey) {
    case StandingsJersey::gc: return QorColors::jerseyYellow();
    case StandingsJersey::points: return QorColors::jerseyGreen();
    case StandingsJersey::kom: return QorColors::jerseyPolkaDot();
    case StandingsJersey::all: break;
  }
  return QorColors::textSecondary();
}

// Yellow rows hold times and are shown as a clock or a gap; rows of any other jersey are shown as
// points. The leader matters only for yellow rows.
QString jerseyValueText(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader) {
  if (row.jersey != u"yellow") {
    const double v = finite(row.totalValue);
    // Whole values lose their decimals: 12.0 gives "12 pts" and 12.5 gives "12.5 pts". The limit
    // keeps the cast to qint64 in range, and 15 digits keep large fractions out of the exponent
    // form that the default 6 digits would give.
    const QString number = v == std::trunc(v) && std::abs(v) < 1e15 ? QString::number(qint64(v))
                                                                     : QString::number(v, 'g', 15);
    return number + QStringLiteral(" pts");
  }
  const qint64 mine = wholeMs(row.totalValue);
  // A gap makes sense only between two complete times. If the row or the leader is incomplete, or
  // there is no leader, the row's own time is shown.
  if (!row.complete || !leader || !leader->complete) return formatRaceClock(mine);
  const qint64 lead = wholeMs(leader->totalValue);
  // The leader and riders level with it see their full time. With the leader at 3600000 and this
  // row at 3605000, formatGap gets both values; if it returns nothing, the clock below is used.
  if (mine > lead) {
    if (const std::optional<QString> gap = formatGap(mine, lead)) return *gap;
  }
  return formatRaceClock(mine);
}

// Gives the length of a row's bar relative to the leader's, from 0 to 1. Without a leader the lead
// counts as 0 and the result is 0.
double jerseyBarFraction(const JerseyStandingRow& row, const std::optional<JerseyStandingRow>& leader) {
  const double lead = leader ? finite(leader->totalValue) : 0.0;
  const double mine = finite(row.totalValue);
  double fraction = 0.0;
  if (row.jersey == u"yellow") {
    // Besides skipping incomplete rows, this keeps `mine` above 0 for the division that follows.
    if (!row.complete || lead <= 0 || mine <= 0) return 0.0;
    // Lower is better for times, so the quotient is turned round: a leader at 3600000 and a row at
    // 4000000 give 0.9. For points it is row over leader, so 50 against 200 gives 0.25.
    fraction = lead / mine;
  } else {
    if (lead <= 0) return 0.0;
    fraction = mine / lead;
  }
  // Holds the result in range for values that do not fit the order, such as a row with more points
  // than the leader or with a negative total.
  return std::clamp(fraction, 0.0, 1.0);
}

JerseyStandingValue::JerseyStandingValue(JerseyStandingRow row, std::optional<JerseyStandingRow> leader, int pointSize,
                                         int weight, QColor color, QWidget* parent)
    : QWidget(parent), row_(std::move(row)), leader_(std::move(leader)), pointSize_(pointSize), weight_(weight),
      color_(color) {
  setObjectName(QStringLiteral("jersey-value"));
  // Kept for sizeHint() and the accessible name; paint() is static and works the text out again
  // from the row and the leader. Here the two agree because both start from row_ and leader_.
  text_ = jerseyValueText(row_, leader_);
  setAccessibleName(row_.complete ? text_ : text_ + QStringLiteral(", incomplete"));
  // With a fixed policy the layout gives exactly the sizeHint(), so the hint has to cover
  // everything that paint() draws.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize JerseyStandingValue::sizeHint() const {
  const QFontMetrics value(valueFont(pointSize_, weight_));
  int w = value.horizontalAdvance(text_) + 2;
  int h = value.height();
  // An incomplete row has a second line: the width is the wider of the two lines and the height is
  // their sum, matching the block that paint() lays out.
  if (!row_.complete) {
    const QFontMetrics small(incompleteFont());
    w = std::max(w, small.horizontalAdvance(QStringLiteral("INCOMPLETE")) + 2);
    h += small.height();
  }
  return {w, h};
}

// The same as the size hint, so a tight layout takes room from the name beside it and not from the
// value.
QSize JerseyStandingValue::minimumSizeHint() const {
  return sizeHint();
}

// Static, so that list cards and table cells can draw a value without creating a widget. Only the
// horizontal part of `alignment` counts; vertically the text is centred in `rect`.
void JerseyStandingValue::paint(QPainter& p, const QRectF& rect, const JerseyStandingRow& row,
                                const std::optional<JerseyStandingRow>& leader, int pointSize, int weight,
                                const QColor& color, Qt::Alignment alignment) {
  p.save();
  const QFont font = valueFont(pointSize, weight);
  const QFontMetrics fm(font);
  const QString text = jerseyValueText(row, leader);
  const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
  p.setFont(font);
  if (row.complete) {
    p.setPen(color);
    p.drawText(rect, h | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, int(rect.width())));
  } else {
    const QFontMetrics small(incompleteFont());
    const qreal total = fm.height() + small.height();
    // Centres the two lines as one block. In a rectangle 40 px high, with lines of 16 and 12 px,
    // the block is 28 px high and starts 6 px down.
    const qreal top = rect.top() + (rect.height() - total) / 2;
    // An incomplete row is muted in both lines; the `color` passed in is used only for complete
    // rows.
    p.setPen(QorColors::textMuted());
    p.drawText(QRectF(rect.left(), top, rect.width(), fm.height()), h | Qt::AlignVCenter,
               fm.elidedText(text, Qt::ElideRight, int(rect.width())));
    p.setFont(incompleteFont());
    p.drawText(QRectF(rect.left(), top + fm.height(), rect.width(), small.height()), h | Qt::AlignVCenter,
               QStringLiteral("INCOMPLETE"));
  }
  p.restore();
}

void JerseyStandingValue::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  paint(p, QRectF(rect()), row_, leader_, pointSize_, weight_, color_, Qt::AlignRight);
}

// --- The tab -----------------------------------------------------------------

StandingsJerseysTab::StandingsJerseysTab(StandingsJersey initial, Builder builder, QWidget* parent)
    : QWidget(parent), jersey_(initial), builder_(std::move(builder)) {
  // The order of the steps matters: the segments are created from jersey_, and holder_ with its
  // layout must exist before showChoice() at the end adds the first view to it.
  setObjectName(QStringLiteral("standings-jerseys-tab"));
  using namespace ui;
  auto* picker = new QWidget;
  picker->setObjectName(QStringLiteral("standings-jersey-picker"));
  auto* row = new QHBoxLayout(picker);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  for (const StandingsJersey j :
       {StandingsJersey::gc, StandingsJersey::points, StandingsJersey::kom, StandingsJersey::all}) {
    auto* segment = new JerseySegment(j, j == jersey_);
    // The lambda captures `j` by value, so each target keeps its own jersey after the loop has
    // moved on.
    auto* target = new TapTarget(segment, [this, j] { setJersey(j); }, {}, standingsJerseyLabel(j), 18);
    target->setFillsChild(true);
    // setJersey() reads the end of this name to find the chosen segment, so the key must stay last
    // in it.
    target->setObjectName(QStringLiteral("standings-jersey-choice-") + standingsJerseyKey(j));
    segments_ << target;
    row->addWidget(target);
  }
  row->addStretch();
  // Never wraps: the picker scrolls sideways in a narrow window.
  auto* scroller = new QScrollArea;
  scroller->setWidget(picker);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setFixedHeight(48);
  scroller->setStyleSheet(QStringLiteral("background: transparent;"));
  // Holds just the current view, so that showChoice() can replace it without touching the picker
  // above.
  holder_ = new QWidget;
  holder_->setObjectName(QStringLiteral("standings-jersey-view"));
  auto* holderLayout = new QVBoxLayout(holder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  Column{gap(8), scroller, grow(holder_)}.into(this);
  showChoice();
}

// Choosing the current jersey again does nothing: no new view is built and no signal is sent.
// Otherwise jersey_ changes first, because showChoice() reads it, and the signal goes out once the
// new view is in place.
void StandingsJerseysTab::setJersey(StandingsJersey jersey) {
  if (jersey == jersey_) return;
  jersey_ = jersey;
  for (TapTarget* target : segments_) {
    // The cast is unchecked and holds because the constructor puts nothing but JerseySegments into
    // the targets of segments_.
    auto* segment = static_cast<JerseySegment*>(target->child());
    segment->setSelected(target->objectName().endsWith(standingsJerseyKey(jersey_)));
  }
  showChoice();
  Q_EMIT jerseyChanged(jersey_);
}

// Asks the builder for a new view on every change, so a view's own state, such as its scroll
// position, does not survive a switch. The builder must return a new widget each time, as the
// previous one is deleted.
void StandingsJerseysTab::showChoice() {
  if (current_) {
    // Hidden at once because deleteLater() waits for the event loop; until then the old view would
    // still take up room beside the new one. The delay also lets a handler inside the old view
    // finish.
    current_->hide();
    current_->deleteLater();
  }
  current_ = builder_ ? builder_(jersey_) : nullptr;
  // With no builder, or one that returns null, an empty widget takes the place, so the lines below
  // always have something to work on.
  if (!current_) current_ = new QWidget;
  current_->setProperty("jerseyChoice", standingsJerseyKey(jersey_));
  // The layout makes holder_ the parent, which takes over ownership of the view.
  holder_->layout()->addWidget(current_);
}

// --- The leaderboard body ----------------------------------------------------

LeaderboardBody::LeaderboardBody(QString title, std::optional<QString> subtitle, QColor color,
                                 QList<JerseyStandingRow> board, bool loading, QString emptyText, bool showSeason,
                                 QWidget* parent)
    : QWidget(parent), title_(std::move(title)), subtitle_(std::move(subtitle)), color_(color),
      board_(std::move(board)), loading_(loading), emptyText_(std::move(emptyText)), showSeason_(showSeason) {
  setObjectName(QStringLiteral("standings-leaderboard"));
  holder_ = new QWidget;
  auto* layout = new QVBoxLayout(holder_);
  layout->setContentsMargins(0, 0, 0, 0);
  // Both layouts have to exist before build() runs, since it fetches them through layout() and
  // inserts into them.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  build();
  column->addWidget(holder_, 1);
}

// Flips the choice and rebuilds before the signal, so a receiver already finds the new state. The
// rows in board_ stay as they are; inside this widget the choice affects the chips and the
// "showSeason" property of the content.
void LeaderboardBody::toggle() {
  showSeason_ = !showSeason_;
  build();
  Q_EMIT showSeasonChanged(showSeason_);
}

// Replaces header and content completely; runs once from the constructor and again on every
// toggle().
void LeaderboardBody::build() {
  using namespace ui;
  // The header: title, subtitle (a placeholder while none) and the switch.
  auto* column = static_cast<QVBoxLayout*>(layout());
  if (header_) {
    header_->hide();
    // A direct delete would be wrong here: when toggle() leads to this call, the code is still
    // running inside the tap handler of a widget that belongs to this header.
    header_->deleteLater();
  }
  auto* title = standingsCapsLabel(title_.toUpper());
  QWidget* subtitle = nullptr;
  // There are three cases: no subtitle yet shows a placeholder bar, an empty one shows no line at
  // all, and any other is shown as text.
  if (!subtitle_) subtitle = qorSkeletonBar({.width = 180, .fontSize = 14});
  else if (!subtitle_->isEmpty()) subtitle = standingsText(*subtitle_, 14, 700, &QorColors::textPrimary);
  auto* season = new FilterChip(QStringLiteral("Season"), showSeason_);
  auto* average = new FilterChip(QStringLiteral("Avg/Stage"), !showSeason_);
  auto* chips = Row{gap(2), season, average}.widget();
  // Both chips sit in one target, so a tap on either of them switches. The local `toggle` hides
  // the method of that name, which is why the lambda writes this->toggle().
  auto* toggle = new TapTarget(chips, [this] { this->toggle(); }, {}, QStringLiteral("Season or average per stage"), 14);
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
  // Always inserted at index 0: holder_ is already in the layout on a rebuild, and appending would
  // put the header below it.
  column->insertWidget(0, header_);

  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  // Loading is checked before emptiness, so a board that is still on its way shows placeholders
  // and not the empty text.
  if (loading_) {
    // The circles have the sizes of the podium avatars, with the large one in the middle, and four
    // rows stand in for the riders below.
    auto* podium = Row{gap(16), Stretch{}, qorSkeletonCircle(52), qorSkeletonCircle(64), qorSkeletonCircle(52),
                       Stretch{}}
                       .widget();
    std::vector<Item> rows{podium};
    for (int i = 0; i < 4; ++i) rows.push_back(new QorSkeletonRow(i, 30.0, 1, 56.0));
    content_ = new QorSkeleton(Column{gap(10), rows}.widget(), QStringLiteral("Loading standings"));
    content_->setObjectName(QStringLiteral("standings-leaderboard-loading"));
  } else if (board_.isEmpty()) {
    content_ = new QorEmptyState({.icon = kLeaderboardIcon, .message = emptyText_,
                                  .messageKey = QStringLiteral("standings-leaderboard-empty-text"),
                                  .compact = true, .scrollable = true});
    content_->setObjectName(QStringLiteral("standings-leaderboard-empty"));
  } else {
    content_ = new JerseyLeaderboard(board_, color_);
    content_->setProperty("showSeason", showSeason_);
  }
  holder_->layout()->addWidget(content_);
}

JerseyLeaderboard::JerseyLeaderboard(QList<JerseyStandingRow> board, QColor color, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("standings-jersey-leaderboard"));
  using namespace ui;
  // Taken from the whole board and passed to podium and rows alike, so that gaps and bars refer to
  // the same rider.
  const std::optional<JerseyStandingRow> leader = leaderOf(board);
  std::vector<Item> items;
  // The first three rows go to the podium; mid() simply returns fewer when the board is shorter.
  if (!board.isEmpty()) items.push_back(new Podium(board.mid(0, 3), color, leader));
  items.push_back(gap(8));
  // One name for all rows of this board; the colour in it separates boards of different jerseys.
  const QString group = QStringLiteral("standings-riders-") + QString::number(color.rgba());
  // The fourth rider is at index 3 and gets stagger index 0. A board of three or fewer adds no
  // rows here.
  for (int i = 3; i < board.size(); ++i) {
    auto* stagger = new QorStagger(i - 3, new RiderRow(board[i], color, leader), group);
    stagger->setProperty("staggerIndex", i - 3);
    items.push_back(stagger);
  }
  // Takes the height left over, so a short board stays at the top.
  items.push_back(Stretch{});
  Column{gap(6), items}.into(this);
}

// --- The compact table -------------------------------------------------------

QList<AdaptiveColumn> jerseyStandingsColumns(QColor color, std::optional<JerseyStandingRow> leader,
                                             QList<JerseyStandingRow> rows) {
  // The three painters share one list through the pointer, and it lives as long as any of them
  // does, no matter how the columns are copied.
  auto shared = std::make_shared<QList<JerseyStandingRow>>(std::move(rows));
  QList<AdaptiveColumn> columns;
  AdaptiveColumn place{.label = QStringLiteral("#"), .width = 28, .flex = 0};
  place.paintCell = [shared](QPainter& p, const QRect& cell, int row) {
    // A row outside the list draws nothing, which keeps the element access below in bounds.
    if (row < 0 || row >= shared->size()) return;
    // Saved and restored so that this cell's font and pen do not carry over into what the table
    // paints next.
    p.save();
    p.setFont(QorType::font(13, 800));
    p.setPen(QorColors::textPrimary());
    p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QString::number((*shared)[row].position));
    p.restore();
  };
  AdaptiveColumn rider{.label = QStringLiteral("RIDER")};
  rider.paintCell = [shared](QPainter& p, const QRect& cell, int row) {
    if (row < 0 || row >= shared->size()) return;
    p.save();
    const QFont font = QorType::font(13, 600);
    p.setFont(font);
    p.setPen(QorColors::textPrimary());
    p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(formatRiderName((*shared)[row].displayName), Qt::ElideRight,
                                             cell.width()));
    p.restore();
  };
  AdaptiveColumn value{.label = QStringLiteral("VALUE"), .width = 84, .flex = 0, .alignment = Qt::AlignRight};
  value.paintCell = [shared, leader, color](QPainter& p, const QRect& cell, int row) {
    if (row < 0 || row >= shared->size()) return;
    // Needs no save and restore of its own, as the paint function does both.
    JerseyStandingValue::paint(p, QRectF(cell), (*shared)[row], leader, 12, 800, color);
  };
  // The same order as the strings handed to setRows() in JerseyStandingsTable: position, name,
  // value. A change to one has to be made in the other.
  columns << place << rider << value;
  return columns;
}

JerseyStandingsTable::JerseyStandingsTable(QColor color, QString title, QList<JerseyStandingRow> board, bool loading,
                                           QWidget* parent)
    : QWidget(parent) {
  // The title is also part of the table's storage id, so changing it changes both names.
  setObjectName(QStringLiteral("stats-table-") + title);
  using namespace ui;
  auto* square = new QWidget;
  square->setFixedSize(10, 10);
  square->setAutoFillBackground(true);
  QPalette pal = square->palette();
  pal.setColor(QPalette::Window, color);
  square->setPalette(pal);
  auto* heading = standingsCapsLabel(title);
  QWidget* body = nullptr;
  if (loading) {
    // Different widths for the name bars make the placeholder look like real names. The five rows
    // are 32 px high, the same as the rows of the loaded table.
    static constexpr double kFractions[] = {0.62, 0.48, 0.7, 0.55, 0.4};
    std::vector<Item> rows;
    for (const double f : kFractions) {
      auto* row = Row{gap(8), qorSkeletonBar({.width = 18, .height = 10}),
                      grow(qorSkeletonBar({.widthFactor = f, .height = 10})), qorSkeletonBar({.width = 40, .height = 10})}
                      .widget();
      row->setFixedHeight(32);
      rows.push_back(row);
    }
    // Only "POINTS" is put in lower case; other titles are read as they are, such as "Loading GC".
    const QString label = title == u"POINTS" ? QStringLiteral("Loading points") : QStringLiteral("Loading ") + title;
    body = new QorSkeleton(Column{gap(0), rows}.widget(), label);
  } else {
    // The table shows ten riders at most. The callbacks below hold copies of this list, so they do
    // not depend on the `board` parameter, which is gone after the constructor.
    const QList<JerseyStandingRow> top = board.mid(0, 10);
    const std::optional<JerseyStandingRow> leader = leaderOf(board);
    // table_ is set only in this branch, not while loading, so code that uses it has to allow for
    // that.
    table_ = new AdaptiveTable(jerseyStandingsColumns(color, leader, top), 0);
    table_->setRowHeight(32);
    table_->setShrinkWrap(true);
    table_->setKeepAllColumns(true);
    table_->setEmptyText(QStringLiteral("No data yet"));
    table_->setStorageId(QStringLiteral("stats-") + title);
    // A QString, not the string builder, which would outlive the literal it joins.
    table_->setRowKey([top](int row) -> QString { return QStringLiteral("jersey-row-") + top[row].riderId; });
    // The row callbacks index `top` without a check and rely on the count passed here. An empty
    // board gives a count of 0.
    table_->setRows(
        int(top.size()),
        [top, leader](int row) {
          // These strings use the same helpers as the painted cells, so the text of a row matches
          // what is drawn.
          return QStringList{QString::number(top[row].position), formatRiderName(top[row].displayName),
                             jerseyValueText(top[row], leader)};
        },
        [top, leader, color](int row) -> std::unique_ptr<ui::ListRow> {
          // The card gets its own copy of the row and the leader, so it can outlive the list it
          // came from.
          return std::make_unique<JerseyCard>(top[row], leader, color);
        });
    body = table_;
  }
  auto* card = Column{padding(12), gap(8), Row{gap(8), align(square, Qt::AlignVCenter), grow(heading)}, body}.widget();
  Column{card}.into(this);
}

}  // namespace qor
