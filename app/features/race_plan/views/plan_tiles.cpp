/*
 * Builds and paints the rows of a race plan, one tile per phase and one per key moment. The shared
 * base takes the tap callback, turns clicks and keys into calls of it and paints only the hover
 * and focus highlight. The two derived constructors read the model once and lay out a badge, text
 * labels and an optional trailing widget on top. Nothing they read from the model is refreshed
 * here later, so a changed phase or moment needs a new tile.
 */
#include "app/features/race_plan/views/plan_tiles.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace qor {

namespace {

// Replaces the colour's alpha (0 to 1) rather than scaling it. The colour comes in by value, so
// the caller's own stays as it was.
QColor alpha(QColor color, double a) {
  color.setAlphaF(float(a));
  return color;
}

// "P1" on the accent at 14 % (phases) or the number on the accent (moments).
class TileBadge : public QWidget {
 public:
  TileBadge(QString text, bool round) : text_(std::move(text)), round_(round) {
    // Equal sides turn the ellipse drawn below into a circle. The size does not follow the text,
    // so "P10" gets the same box as "P1" and the texts beside the badges line up.
    setFixedSize(round ? 28 : 32, round ? 28 : 32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor accent = QorColors::accent();
    p.setBrush(round_ ? accent : alpha(accent, 0.14));
    if (round_)
      p.drawEllipse(QRectF(rect()));
    else
      p.drawRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
    p.setFont(QorType::font(round_ ? 13 : 14, 700));
    p.setPen(round_ ? QorColors::surface() : QorColors::legible(accent));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
  bool round_;
};

// A dial tag: a small caption on the overlay at 6 % with a subtle border, radius 6.
class DialTag : public QWidget {
 public:
  explicit DialTag(QString text) : text_(std::move(text)) {
    setObjectName(QStringLiteral("phase-dial-tag"));
    // The text is painted, not held by a label, so a screen reader can only learn it from this
    // name.
    setAccessibleName(text_);
  }
  QSize sizeHint() const override {
    // Must be the font that paintEvent sets, or the measured width no longer fits the text. The
    // extra 16 and 6 leave 8 px at each side and 3 px above and below: a text of 50 by 14 gives a
    // tag of 66 by 20.
    const QFontMetrics m(QorType::font(11, 600));
    return {m.horizontalAdvance(text_) + 16, m.height() + 6};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(alpha(QorColors::overlay(), 0.06));
    // A 1 px pen is centred on its path, so the path moves in by half a pixel. In a tag 66 px wide
    // it runs from 0.5 to 65.5 and the stroke fills whole pixels, with nothing cut off at the
    // edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setFont(QorType::font(11, 600));
    p.setPen(QorColors::textSecondary());
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

}  // namespace

PlanTile::PlanTile(OnTap onTap, int radius, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), radius_(radius) {
  // Tests the member, as the parameter has already been moved from. Without a callback the tile
  // stays passive: no hand cursor and no stop in the tab order.
  if (onTap_) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
}

void PlanTile::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on release, and only inside the tile, so dragging off before letting go cancels the tap.
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

void PlanTile::keyPressEvent(QKeyEvent* event) {
  if (onTap_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
    onTap_();
    return;
  }
  // Keys not used here, and all keys on a passive tile, go to the base class so that parents can
  // still handle them.
  QWidget::keyPressEvent(event);
}

void PlanTile::enterEvent(QEnterEvent* event) {
  // Stays false on a passive tile, which therefore never lights up.
  hover_ = bool(onTap_);
  update();
  QWidget::enterEvent(event);
}

void PlanTile::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QWidget::leaveEvent(event);
}

void PlanTile::paintEvent(QPaintEvent*) {
  if (!onTap_ || (!hover_ && !hasFocus())) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Focus adds an outline to the fill, while hover alone shows just the fill, so keyboard users
  // can tell the two apart.
  p.setPen(hasFocus() ? QPen(QorColors::primary(), 1.5) : Qt::NoPen);
  p.setBrush(alpha(QorColors::overlay(), 0.05));
  p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius_, radius_);
}

PhaseTile::PhaseTile(int index, const PlanPhase& phase, const RouteFacts* facts, QWidget* trailing, OnTap onTap,
                     QWidget* parent)
    : PlanTile(std::move(onTap), QorRadius::md, parent) {
  using namespace ui;
  // The index counts from 0, the visible number from 1: index 0 gives "P1" and the object name
  // "phase-tile-1".
  const QString n = QString::number(index + 1);
  setObjectName(QStringLiteral("phase-tile-") + n);
  std::vector<Item> tags;
  for (const auto& [dial, step] : phase.dials)
    tags.push_back(new DialTag(planDialLabel(dial) + QStringLiteral(": ") + planDialStepLabel(dial, step)));
  // Trimming serves only this test: a note of blanks counts as none, but a real note is shown with
  // its spacing untouched.
  const bool hasNote = phase.note && !phase.note->trimmed().isEmpty();
  const bool hasTags = !tags.empty();  // read before the tags move into their row
  // The note's value_or supplies an empty text for a phase without a note, because the label's
  // arguments are written out whatever hasNote says.
  Row{padding(0, QorSpace::s8), gap(QorSpace::s12), align(new TileBadge(QStringLiteral("P") + n, false), Qt::AlignTop),
      grow(Column{
          gap(QorSpace::s2),
          qorPlainLabel(phase.name, QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("phase-name")),
          qorPlainLabel(phase.trigger.label(facts), QorType::captionStyle(QorColors::textSecondary()),
                        QStringLiteral("phase-trigger")),
          when(hasNote, qorPlainLabel(phase.note.value_or(QString()), QorType::bodyStyle(QorColors::textPrimary()),
                                      QStringLiteral("phase-note"))),
          when(hasTags, Wrap{gap(QorSpace::s4), std::move(tags)})}),
      when(trailing != nullptr, align(trailing, Qt::AlignTop))}
      .into(this);
}

QString keyMomentKindLine(const KeyMoment& moment, const StageProfile* profile) {
  QString line = keyMomentKindLabel(moment.kind);
  // Tests whether a kilometre exists, not its value, so a moment at the start still reads "km
  // 0.0". With 42.34 the line ends in "km 42.3"; without a position it is the kind label alone.
  if (const std::optional<double> km = moment.kmOn(profile))
    line += QStringLiteral(" · km ") + QString::number(*km, 'f', 1);
  return line;
}

QColor keyMomentKindColor(KeyMomentKind kind) {
  switch (kind) {
    case KeyMomentKind::sprint: return QorColors::jerseyGreen();
    case KeyMomentKind::kom: return QorColors::jerseyPolkaDot();
    case KeyMomentKind::finish: return QorColors::textPrimary();
    case KeyMomentKind::custom: return QorColors::accent();
  }
  // Reached only by a value outside the listed kinds. With no default in the switch, compilers can
  // warn when a new kind is not handled.
  return QorColors::textPrimary();
}

KeyMomentTile::KeyMomentTile(int index, const KeyMoment& moment, const StageProfile* profile,
                             const RouteFacts* facts, QWidget* trailing, OnTap onTap, QWidget* parent)
    : PlanTile(std::move(onTap), 8, parent) {
  using namespace ui;
  const QString n = QString::number(index + 1);
  setObjectName(QStringLiteral("key-moment-tile-") + n);
  // As with phase notes, a description of blanks only gets no label.
  const bool hasDescription = !moment.description.trimmed().isEmpty();
  // The title is worded from the route facts, while the kilometre in the kind line comes from the
  // stage profile.
  Row{padding(0, QorSpace::s8), gap(QorSpace::s12), align(new TileBadge(n, true), Qt::AlignTop),
      grow(Column{gap(QorSpace::s2),
                  qorPlainLabel(moment.title(facts), QorType::bodyStyle(QorColors::textPrimary(), 700),
                                QStringLiteral("key-moment-title")),
                  qorPlainLabel(keyMomentKindLine(moment, profile),
                                QorType::captionStyle(QorColors::legible(keyMomentKindColor(moment.kind)), 600),
                                QStringLiteral("key-moment-kind")),
                  when(hasDescription, qorPlainLabel(moment.description, QorType::bodyStyle(QorColors::textSecondary()),
                                                     QStringLiteral("key-moment-description")))}),
      when(trailing != nullptr, align(trailing, Qt::AlignTop))}
      .into(this);
}

}  // namespace qor
