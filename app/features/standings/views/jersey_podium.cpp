/*
 * Builds the podium for the leading riders of a jersey board. jerseyPodium returns a Podium, which
 * places the columns made by podiumColumn; a column stacks the avatar with its medal badge, the
 * name and the value over a PodiumStep. Two numbers steer the look: the place, taken from the slot
 * in the list, picks the medal and step height through medalOf, while the row's own position
 * decides whether it gets the larger leader styling. The steps start their own entrance when they
 * are constructed. The list must hold at least one row, and rows after the third are ignored.
 */
#include "app/features/standings/views/jersey_podium.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/standings/views/jersey_parts.h"
#include "app/core/standings/views/jersey_standing_value.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

using jersey_parts::personOf;

struct Medal {
  QColor color;
  QString glyph;
  int step;
};

// step is the height of the podium step in pixels, so 100, 72 and 56 give the podium its shape.
// The default case serves third place, and a number outside 1 to 3 would get bronze as well.
Medal medalOf(int place) {
  switch (place) {
    case 1:
      return {QColor::fromRgba(0xFFFFD700), QStringLiteral("\U0001F947"), 100};
    case 2:
      return {QColor::fromRgba(0xFFB0C4DE), QStringLiteral("\U0001F948"), 72};
    default:
      return {QColor::fromRgba(0xFFCD7F32), QStringLiteral("\U0001F949"), 56};
  }
}

// The avatar with its round medal badge (and the leader's halo).
class PodiumAvatar : public QWidget {
 public:
  PodiumAvatar(const JerseyStandingRow& row, int place, bool leader, QColor color)
      : place_(place), leader_(leader), color_(color) {
    const int size = leader ? 64 : 52;
    const int halo = leader ? 12 : 0;
    // The halo needs room on both sides: 64 + 2 * 12 = 88 px for the leader, plain 52 px for the
    // others. paintBadge works out its position from the same sizes, so the two places must change
    // together.
    setFixedSize(size + 2 * halo, size + 2 * halo);
    auto* avatar = new AvatarCircle(row.avatarUrl.value_or(QString()), row.displayName, row.riderId, size, this);
    avatar->setGeometry(halo, halo, size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    if (leader_) {
      // Two glows overlap, with radii 44 and 38 in the leader's 88 px widget. The alpha holds up
      // to 0.6 of the radius, 26.4 px for the outer one, then fades to nothing at the rim, so the
      // fade begins beneath the 64 px avatar.
      for (const auto& [radius, alpha] : {std::pair{width() / 2.0, 0.14}, std::pair{width() / 2.0 - 6, 0.22}}) {
        QRadialGradient glow(c, radius);
        glow.setColorAt(0.6, qorWithOpacity(color_, alpha));
        glow.setColorAt(1.0, qorWithOpacity(color_, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, radius, radius);
      }
    }
  }
  // Called from BadgeOverlay and not from paintEvent: a widget paints before its children, so the
  // AvatarCircle child would cover a badge drawn there.
  void paintBadge(QPainter& p) const {
    const Medal medal = medalOf(place_);
    const qreal d = leader_ ? 24 : 20;
    const int halo = leader_ ? 12 : 0;
    const int size = leader_ ? 64 : 52;
    // Sits at the avatar's lower right, 2 px past its bounds. For the leader it starts at 12 + 64
    // - 24 + 2 = 54 and ends at 78.
    const QRectF badge(halo + size - d + 2, halo + size - d + 2, d, d);
    p.setPen(QPen(QorColors::background(), 2));
    p.setBrush(medal.color);
    p.drawEllipse(badge);
    p.setFont(QorType::font(leader_ ? 12 : 10, 900));
    p.setPen(Qt::black);
    p.drawText(badge, Qt::AlignCenter, QString::number(place_));
  }
  friend class BadgeOverlay;

 private:
  int place_;
  bool leader_;
  QColor color_;
};

// Draws the medal badge above the avatar child.
class BadgeOverlay : public QWidget {
 public:
  // The geometry is copied once, which is enough because the avatar has a fixed size. Being a
  // child of the avatar also ties the overlay's lifetime to the pointer it keeps.
  explicit BadgeOverlay(PodiumAvatar* avatar) : QWidget(avatar), avatar_(avatar) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(avatar->rect());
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
  PodiumStep(int place, bool leader, QColor color)
      : place_(place), leader_(leader), color_(color), rise_(this, [this] { update(); }) {
    setObjectName(QStringLiteral("standings-podium-step-") + QString::number(place));
    setFixedHeight(medalOf(place).step);
    setMinimumWidth(72);
    if (qorAnimate(this)) {
      delay_ = std::chrono::milliseconds(place * 80);
      // The delay is part of the running time: place 2 runs 660 ms and waits for the first 160.
      // The curve is linear because paintEvent takes the delay off first and eases what remains.
      // When qorAnimate declines, rise_ stays idle and the step is drawn at rest.
      rise_.start(std::chrono::milliseconds(500) + delay_, CubicBezier::linear());
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    double t = 1.0;
    if (rise_.isRunning()) {
      const double total = double(rise_.duration().count());
      const double elapsed = rise_.linearProgress() * total - double(delay_.count());
      // Halfway through place 2's 660 ms, 330 - 160 = 170 ms count, so t is 0.34 before easing.
      // During the wait the value is negative and clamps to 0, which keeps the step invisible.
      t = std::clamp(elapsed / 500.0, 0.0, 1.0);
      t = CubicBezier::easeOut()(t);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(t);
    p.translate(0, (1.0 - t) * 0.4 * height());
    const Medal medal = medalOf(place_);
    const QRectF box(0, 0, width(), height());
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, qorWithOpacity(color_, leader_ ? 0.42 : 0.26));
    fill.setColorAt(1, qorWithOpacity(color_, 0.04));
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    p.fillPath(path, fill);
    p.fillRect(QRectF(0, 0, width(), 2), medal.color);
    p.setPen(QPen(qorWithOpacity(color_, 0.25), 1));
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

QWidget* podiumColumn(const JerseyStandingRow& row, int place, const std::optional<JerseyStandingRow>& leader,
                      QColor color) {
  using namespace ui;
  // Tests the row's position, not place, so a row in the second slot that also has position 1 gets
  // leader styling on a second-place step.
  const bool lead = row.position == 1;
  auto* avatar = new PodiumAvatar(row, place, lead, color);
  new BadgeOverlay(avatar);
  auto* name = new QorTextLine(formatRiderName(row.displayName));
  name->setTextFont(QorType::font(lead ? 15 : 13, lead ? 800 : 600));
  name->setColor(std::function<QColor()>(lead ? &QorColors::textPrimary : &QorColors::textSecondary));
  name->setAlignment(Qt::AlignCenter);
  // Ignoring the width hint keeps a long name from widening its column.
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
  Podium(const QList<JerseyStandingRow>& top, QColor color, const std::optional<JerseyStandingRow>& leader) {
    setObjectName(QStringLiteral("standings-podium"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Second, first, third; the first alone when there is one.
    QList<int> order;
    if (top.size() >= 2) order << 1;
    order << 0;
    if (top.size() >= 3) order << 2;
    // Columns keep a podium's proportions in a wide window.
    row->addStretch();
    // The columns carry the stretch factor, so they grow first, up to 200 px; three of them with
    // two gaps take 616 px, and the outer stretches absorb the rest.
    for (const int i : order) {
      QWidget* column = podiumColumn(top[i], i + 1, leader, color);
      column->setMaximumWidth(200);
      row->addWidget(column, 1, Qt::AlignBottom);
    }
    row->addStretch();
  }
};

}  // namespace

QWidget* jerseyPodium(const QList<JerseyStandingRow>& top, QColor color,
                      const std::optional<JerseyStandingRow>& leader) {
  return new Podium(top, color, leader);
}

}  // namespace qor
