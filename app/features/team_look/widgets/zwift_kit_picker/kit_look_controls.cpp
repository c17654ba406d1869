/*
 * Paints the chips, segmented control and toggle rows on top of QAbstractButton, which supplies
 * focus, keyboard and click handling. In segments, check boxes and switches a click does not
 * change the checked state: it only reaches the owner's callback, and the control changes when the
 * owner calls setSelected() or setChecked(). Those setters do not emit clicked, so they never lead
 * back into the callback. Painted colours are read at each paint, while the toggle row's labels
 * get their style when built and need restyle() to renew it.
 */
#include "app/features/team_look/widgets/zwift_kit_picker/kit_look_controls.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {
namespace {

// Height of the painted chip only. The widget itself asks for QorSize::tapTarget, and paintEvent()
// centres the chip in it.
constexpr int kChipHeight = 32;
constexpr int kChipPadding = 12;
constexpr int kChipIcon = 16;

// Replaces the colour's alpha rather than scaling it, so an already translucent colour does not
// get fainter.
QColor tinted(const QColor& c, double alpha) {
  QColor out = c;
  out.setAlphaF(alpha);
  return out;
}

// A stroke is centred on its path, so the ring is drawn 1 px inside `r` to keep less of it from
// being clipped at the widget's edge.
void drawFocus(QPainter& p, const QRectF& r, qreal radius) {
  p.setPen(QPen(QorColors::primary(), QorSize::focusRing));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
}

// One segment of a segmented control: its owner paints the frame.
class KitSegment : public QAbstractButton {
 public:
  KitSegment(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(QorType::font(14));
    return {fm.horizontalAdvance(text()) + 2 * kChipPadding, QorSize::tapTarget};
  }
  QSize minimumSizeHint() const override { return {QorSize::tapTarget, QorSize::tapTarget}; }

 protected:
  // QAbstractButton calls this on a click to flip a checkable button. Left empty, the click still
  // emits clicked, but the state stays as it was until setChecked() is called, so the control
  // cannot run ahead of a choice its owner turns down.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (isChecked()) {
      p.setPen(Qt::NoPen);
      p.setBrush(tinted(QorColors::primary(), 0.25));
      p.drawRect(rect());
    } else if (underMouse()) {
      p.setPen(Qt::NoPen);
      p.setBrush(tinted(QorColors::primary(), 0.07));
      p.drawRect(rect());
    }
    p.setPen(QorColors::textPrimary());
    p.setFont(QorType::font(14));
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8));
    if (hasFocus()) drawFocus(p, rect(), QorRadius::md);
  }
};

// A painted check box: a rounded square, filled in the primary colour with a tick while checked.
class KitCheckBox : public QAbstractButton {
 public:
  explicit KitCheckBox(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  }

 protected:
  // As in KitSegment, the click leaves the state alone; KitToggleRow relies on this when it works
  // out the wanted state.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // An 18 px square in the middle of the larger clickable area, hence half of 18 taken off the
    // centre.
    const QRectF box(QPointF(width() / 2.0 - 9, height() / 2.0 - 9), QSizeF(18, 18));
    if (isChecked()) {
      p.setPen(Qt::NoPen);
      p.setBrush(QorColors::primary());
      p.drawRoundedRect(box, 3, 3);
      drawMaterialIcon(p, box, materialicon::check, 16, QorColors::onPrimary());
    } else {
      p.setPen(QPen(QorColors::textSecondary(), 2));
      p.setBrush(Qt::NoBrush);
      // The 2 px stroke reaches 1 px outward, so this inset makes the empty box exactly as large
      // as the filled one.
      p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    }
    if (hasFocus()) drawFocus(p, rect(), QorRadius::md);
  }
};

// A painted switch: a rounded track and its knob.
class KitSwitch : public QAbstractButton {
 public:
  explicit KitSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(56, QorSize::tapTarget);
  }

 protected:
  // Must stay empty too: the row negates the state it finds after the click, and a flip here would
  // make it report the old state.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // At the fixed width of 56 the track runs from x = 6 to x = 50 and is 24 px high, so the
    // radius of 12 gives round ends.
    const QRectF track(QPointF(6, height() / 2.0 - 12), QSizeF(width() - 12, 24));
    p.setPen(isChecked() ? Qt::NoPen : QPen(QorColors::border(), 1.5));
    p.setBrush(isChecked() ? QorColors::primary() : QorColors::surfaceLight());
    p.drawRoundedRect(track, 12, 12);
    const double d = 18;
    // The knob keeps 3 px from the track's end: it starts at 6 + 3 = 9 when off and at 50 - 3 - 18
    // = 29 when on. The same 3 px remain above and below, as (24 - 18) / 2.
    const double x = isChecked() ? track.right() - 3 - d : track.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QorColors::onPrimary() : QorColors::textMuted());
    p.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
    if (hasFocus()) drawFocus(p, rect(), QorRadius::pill);
  }
};

}  // namespace

// ---- KitChoiceChip ----

KitChoiceChip::KitChoiceChip(const QString& label, const QString& key, bool strong, char16_t icon, QWidget* parent)
    : QAbstractButton(parent), strong_(strong), icon_(icon) {
  setObjectName(key);
  setText(label);
  setAccessibleName(label);
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KitChoiceChip::setSelected(bool selected) {
  if (selected == isChecked()) return;
  setChecked(selected);
  updateGeometry();  // the label's weight changes its width
  update();
}

// Selected chips use weight 800 when `strong_` is set and 600 otherwise; unselected chips use 500
// either way.
QFont KitChoiceChip::labelFont() const {
  return QorType::font(13, isChecked() && strong_ ? 800 : (isChecked() ? 600 : 500));
}

QSize KitChoiceChip::sizeHint() const {
  const QFontMetrics fm(QorType::font(13, 800));  // the widest weight: no reflow on selection
  // The icon plus a 6 px gap. paintEvent() moves the label by the same amount, so the two must
  // change together. A label 60 px wide with an icon asks for 60 + 22 + 24 + 4 = 110 px, and for
  // 88 px without one.
  const int icon = icon_ ? kChipIcon + 6 : 0;
  // A few pixels to spare: the frame's half-pixel inset and rounding never cut the label.
  return {fm.horizontalAdvance(text()) + icon + 2 * kChipPadding + 4, QorSize::tapTarget};
}

bool KitChoiceChip::event(QEvent* event) {
  // The label's font follows the app's fonts: a change of them re-measures the chip.
  if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::StyleChange) updateGeometry();
  return QAbstractButton::event(event);
}

void KitChoiceChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The half pixels put the 1 px outline on pixel centres, so it is drawn sharp. In a widget 48 px
  // high the chip runs from y = 8.5 to y = 39.5.
  const QRectF chip(0.5, (height() - kChipHeight) / 2.0 + 0.5, width() - 1, kChipHeight - 1);
  const bool on = isChecked();
  const QColor fg = on ? QorColors::primary() : QorColors::textMuted();
  QColor ground = on ? QorColors::laidOver(tinted(QorColors::primary(), 0.25), QorColors::surface())
                     : QorColors::surface();
  if (underMouse() && !on) ground = QorColors::laidOver(tinted(QorColors::primary(), 0.07), ground);
  p.setPen(QPen(on ? QorColors::primary() : QorColors::border(), 1));
  p.setBrush(ground);
  p.drawRoundedRect(chip, QorRadius::md, QorRadius::md);
  QRectF text = chip.adjusted(kChipPadding, 0, -kChipPadding, 0);
  if (icon_) {
    drawMaterialIcon(p, QRectF(text.left(), chip.center().y() - kChipIcon / 2.0, kChipIcon, kChipIcon), icon_,
                     kChipIcon, fg);
    text.setLeft(text.left() + kChipIcon + 6);
  }
  p.setPen(fg);
  p.setFont(labelFont());
  // The local rectangle `text` hides the method of that name, hence the qualified call. Eliding
  // measures with the font that is drawn, so the cut falls where the room really ends.
  p.drawText(text, Qt::AlignCenter, QFontMetrics(labelFont()).elidedText(QAbstractButton::text(), Qt::ElideRight,
                                                                         int(text.width())));
  // drawFocus() insets by 1 px; growing the rectangle by 1 px first puts the ring right on the
  // chip's outline.
  if (hasFocus()) drawFocus(p, chip.adjusted(-1, -1, 1, 1), QorRadius::md);
}

// ---- KitSegmentedChoice ----

KitSegmentedChoice::KitSegmentedChoice(const QString& key, QList<Segment> segments, std::function<void(int)> onChoose,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(key);
  auto* row = new QHBoxLayout(this);
  // The 1 px margins and spacing leave uncovered the places where paintEvent() draws the frame and
  // dividers; the segments are children and paint over everything else.
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(1);
  for (int i = 0; i < segments.size(); ++i) {
    auto* b = new KitSegment(segments[i].second, this);
    b->setObjectName(key + u'-' + segments[i].first);
    connect(b, &QAbstractButton::clicked, this, [onChoose, i] {
      if (onChoose) onChoose(i);
    });
    row->addWidget(b, 1);
    buttons_ << b;
  }
  // The extra 2 px are the top and bottom margins, so the segments keep their full tap height.
  setMinimumHeight(QorSize::tapTarget + 2);
}

// Each button is set, not just the chosen one, because the segments are not auto-exclusive and the
// old one would stay checked. None, or an index with no button, leaves nothing selected.
void KitSegmentedChoice::setSelected(std::optional<int> index) {
  selected_ = index;
  for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(index && *index == i);
  update();
}

void KitSegmentedChoice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(frame, QorRadius::md, QorRadius::md);
  for (int i = 1; i < buttons_.size(); ++i) {
    // The middle of the 1 px gap before segment `i`: if it starts at x = 101, the line is drawn at
    // 100.5 and fills the gap's one pixel column.
    const double x = buttons_[i]->geometry().left() - 0.5;
    p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
  }
}

// ---- KitToggleRow ----

KitToggleRow::KitToggleRow(Style style, const QString& key, const QString& title, const QString& subtitle,
                           std::function<void(bool)> onToggle, QWidget* parent)
    : QWidget(parent) {
  if (style == Style::checkBox)
    toggle_ = new KitCheckBox(this);
  else
    toggle_ = new KitSwitch(this);
  toggle_->setObjectName(key);
  toggle_->setAccessibleName(title);
  connect(toggle_, &QAbstractButton::clicked, this, [this, onToggle] {
    // The click has not changed the toggle, so the negation is the state the user asks for: a
    // click on a switch that is off calls onToggle(true). If the owner then does nothing, it stays
    // off.
    if (onToggle) onToggle(!toggle_->isChecked());
  });
  title_ = qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 600));
  subtitle_ = qorFlowLabel(subtitle, QorType::bodyStyle(QorColors::textMuted()));
  auto* texts = new QVBoxLayout();
  texts->setContentsMargins(0, 4, 0, 4);
  texts->setSpacing(2);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s8);
  // A check box goes before the texts, a switch after them.
  if (style == Style::checkBox) row->addWidget(toggle_, 0, Qt::AlignVCenter);
  row->addLayout(texts, 1);
  if (style == Style::switchToggle) row->addWidget(toggle_, 0, Qt::AlignVCenter);
  setCursor(Qt::PointingHandCursor);
}

void KitToggleRow::setChecked(bool checked) {
  toggle_->setChecked(checked);
  toggle_->update();
}

bool KitToggleRow::isChecked() const {
  return toggle_->isChecked();
}

void KitToggleRow::setSubtitle(const QString& subtitle) {
  if (subtitle_->text() != subtitle) subtitle_->setText(subtitle);
}

QString KitToggleRow::subtitle() const {
  return subtitle_->text();
}

// Repeats the two styles the constructor gives the labels; a change to one place must be made in
// the other.
void KitToggleRow::restyle() {
  QorType::bodyStyle(QorColors::textPrimary(), 600).applyTo(title_);
  QorType::bodyStyle(QorColors::textMuted()).applyTo(subtitle_);
}

// Accepting the left press makes this row the one that receives the release. Other buttons are
// ignored, so their press passes on to the parent.
void KitToggleRow::mousePressEvent(QMouseEvent* event) {
  event->setAccepted(event->button() == Qt::LeftButton);
}

void KitToggleRow::mouseReleaseEvent(QMouseEvent* event) {
  // click() takes the same path as pressing the toggle itself, so the whole row acts as one
  // control. Releasing outside the row cancels the press.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle_->click();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace qor
