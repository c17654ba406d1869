/*
 * Builds the designer's small controls: labelled rows, chips, colour rings, a snapping slider, a
 * palette strip and a row of kit swatches. State comes in through the constructors, and a user's
 * pick goes out through a std::function that may be empty. The checkable buttons do not change
 * their own checked state on a click, so a new selection shows only once the owner builds the
 * control again or sets it. SnapSlider::setValue() is that way back for the slider: it updates
 * caption, handle and chips together without calling the owner.
 */
#include "app/features/team_look/widgets/kit_designer/designer_controls.h"

#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {
namespace {

constexpr int kTap = 44;
// A chip draws this height inside a widget kTap high, so (44 - 32) / 2 = 6 px above and below the
// pill are blank but still take the tap.
constexpr int kPillHeight = 32;

// One line of plain text: the designer's label rows elide rather than wrap.
QLabel* plainLabel(const QString& text, const QorTextStyle& style) {
  QLabel* label = qorPlainLabel(text, style);
  label->setWordWrap(false);
  return label;
}

// Last part of a ring's object name, as in "<prefix>-tertiary"; code that finds a ring by name
// depends on these words. The return after the switch covers a value outside the enumerators.
const char* slotName(PaletteSlot slot) {
  switch (slot) {
    case PaletteSlot::primary:
      return "primary";
    case PaletteSlot::secondary:
      return "secondary";
    case PaletteSlot::accent:
      return "accent";
    case PaletteSlot::tertiary:
      return "tertiary";
    case PaletteSlot::quaternary:
      return "quaternary";
  }
  return "primary";
}

// Tooltip and accessible name of a ring. It counts places where slotName() uses the slot's own
// word: accent is third in the row, so tertiary is spoken as "Fourth" and quaternary as "Fifth".
QString spokenName(PaletteSlot slot) {
  switch (slot) {
    case PaletteSlot::primary:
      return QStringLiteral("Primary");
    case PaletteSlot::secondary:
      return QStringLiteral("Secondary");
    case PaletteSlot::accent:
      return QStringLiteral("Accent");
    case PaletteSlot::tertiary:
      return QStringLiteral("Fourth");
    case PaletteSlot::quaternary:
      return QStringLiteral("Fifth");
  }
  return {};
}

// The none pill of a palette row: fully rounded, outlined in the primary
// colour while nothing is selected.
class NonePill : public QAbstractButton {
 public:
  NonePill(const QString& label, bool selected) : label_(label) {
    setText(qorButtonLabel(label));
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(QorType::bodyStyle().font.resolve(font()));
    // The text gets 16 px on either side, with kTap as the floor: a 40 px label makes a 72 px
    // pill, while a 5 px label would make 37 and is raised to 44.
    return {std::max(kTap, fm.horizontalAdvance(label_) + 32), kTap};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // A checkable button would toggle itself on a click. With this left empty clicked() is still
  // emitted, but the outline keeps showing the selection the owner passed in.
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const qreal w = on ? 2.5 : 1.0;
    // A stroke lies half on each side of its path, so the box shrinks by half the pen width: 1.25
    // px for the 2.5 px pen. Without this the widget's edge would cut the outline.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    p.setPen(QPen(on ? QorColors::primary() : QorColors::border(), w));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QorTextStyle style = QorType::bodyStyle(QorColors::textSecondary());
    p.setFont(style.font.resolve(font()));
    p.setPen(style.color);
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
};

// One palette slot of a palette row: a 44 px ring (the primary colour when
// selected) around a disc in the slot's colour.
class SlotRing : public QAbstractButton {
 public:
  SlotRing(const QColor& color, bool selected) : color_(color) {
    setCheckable(true);
    setChecked(selected);
    setFixedSize(kTap, kTap);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void nextCheckState() override {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (isChecked()) {
      p.setPen(QPen(QorColors::primary(), 2.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(box.adjusted(1.25, 1.25, -1.25, -1.25));
    }
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(color_);
    // With its 1 px border the disc reaches from 6 px inside the widget, which makes it 32 px
    // across. The selection ring covers the outer 2.5 px, so 3.5 px stay free between the two and
    // the disc keeps its size when selected.
    p.drawEllipse(box.adjusted(6.5, 6.5, -6.5, -6.5));
  }

 private:
  QColor color_;
};

}  // namespace

// ---- DesignerLabel ----

DesignerLabel::DesignerLabel(const QString& title, const std::optional<QString>& value, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 8, 0, 4);
  row->setSpacing(8);
  title_ = plainLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 600));
  title_->setObjectName(QStringLiteral("designer-label-title"));
  // Ignored takes the title's text width out of the layout's sums: the value keeps the room it
  // asks for, the title gets the rest, and a long title cannot widen the row.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(title_, 1);
  value_ = plainLabel(value.value_or(QString()), QorType::bodyStyle(QorColors::textMuted()));
  value_->setObjectName(QStringLiteral("designer-label-value"));
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value_->setVisible(value.has_value());
  row->addWidget(value_);
}

QString DesignerLabel::title() const {
  return title_->text();
}
QString DesignerLabel::value() const {
  // isHidden() asks about this label alone. isVisible() would also be false while a parent is not
  // yet on screen, and a row that has a value would then read as empty.
  return value_->isHidden() ? QString() : value_->text();
}

// Gives a value to a row built without one. Nothing here hides the label again; an empty string
// only leaves it blank.
void DesignerLabel::setValue(const QString& value) {
  value_->setText(value);
  value_->setVisible(true);
}

// ---- DesignerChip ----

DesignerChip::DesignerChip(const QString& label, bool selected, QWidget* parent)
    : QAbstractButton(parent), label_(label) {
  setText(qorButtonLabel(label));
  setCheckable(true);
  setChecked(selected);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Makes Qt repaint the chip when the pointer enters or leaves, which the underMouse() tint in
  // paintEvent() relies on.
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Both sizeHint() and paintEvent() test the function, not the size, so an empty `paint` takes the
// drawing away again. The layout has to be told because the hint changes by the drawing's width
// plus the 8 px gap.
void DesignerChip::setLeading(QSize leadingSize, LeadingPaint paint) {
  leadingSize_ = leadingSize;
  leading_ = std::move(paint);
  updateGeometry();
  update();
}

QSize DesignerChip::sizeHint() const {
  // Measured in the selected chip's weight (the wider one), resolved against
  // the widget's own font as the painter resolves it.
  const QFontMetrics fm(QorType::bodyStyle(std::nullopt, 600).font.resolve(font()));
  int w = 14 + fm.horizontalAdvance(label_) + 14;
  if (leading_) w += leadingSize_.width() + 8;
  // With a 60 px label and a 32 px drawing the hint is 14 + 60 + 14 + 40 + 2 = 130. paintEvent()
  // then has 130 - 54 - 12 = 64 px for the text, a little spare so that the label is not elided at
  // its own hint.
  w += 2;
  return {std::max(w, kTap), kTap};
}

void DesignerChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool on = isChecked();
  // The half pixels put a 1 px outline on whole pixels: in a 44 px widget the path runs from 6.5
  // to 37.5 and the stroke covers 6 to 38, the full kPillHeight.
  const QRectF pill = QRectF(0.5, (height() - kPillHeight) / 2.0 + 0.5, width() - 1.0, kPillHeight - 1.0);
  QColor fill = on ? QorColors::primary() : QorColors::surface();
  if (on) fill.setAlphaF(0.18);
  // The hover tint, alpha 18 of 255, is blended into the fill chosen above, so a selected chip
  // stays recognisable under the pointer. A disabled chip gets no tint.
  if (underMouse() && isEnabled())
    fill = QorColors::laidOver(
        QColor(QorColors::primary().red(), QorColors::primary().green(), QorColors::primary().blue(), 18), fill);
  p.setPen(QPen(on ? QorColors::primary() : QorColors::border(), on ? 1.5 : 1.0));
  p.setBrush(fill);
  p.drawRoundedRect(pill, 8, 8);
  if (hasFocus()) {
    p.setPen(QPen(QorColors::primary(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pill.adjusted(-1, -1, 1, 1), 9, 9);
  }
  qreal x = 14;
  if (leading_) {
    const QRectF lead(x, (height() - leadingSize_.height()) / 2.0, leadingSize_.width(), leadingSize_.height());
    // The leading drawing is the caller's code and may change pen, brush or clip; restoring keeps
    // that away from the label drawn next.
    p.save();
    leading_(p, lead);
    p.restore();
    x += leadingSize_.width() + 8;
  }
  const QorTextStyle style =
      QorType::bodyStyle(on ? QorColors::textPrimary() : QorColors::textSecondary(), on ? 600 : 400);
  p.setFont(style.font.resolve(font()));
  p.setPen(style.color);
  const QRectF textBox(x, 0, width() - x - 12, height());
  p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(style.font.resolve(font())).elidedText(label_, Qt::ElideRight, int(textBox.width())));
}

// ---- PaletteRow ----

PaletteRow::PaletteRow(const QString& keyPrefix, const TeamIdentity& identity, std::optional<PaletteSlot> selected,
                       std::function<void(std::optional<PaletteSlot>)> onPick, const std::optional<QString>& noneLabel,
                       QWidget* parent)
    : QWidget(parent) {
  auto* flow = new ui::FlowLayout(this);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(4, 4);
  // The lambdas below share one callback object instead of each holding a copy, so any state
  // inside it stays common to the whole row.
  auto pick = std::make_shared<std::function<void(std::optional<PaletteSlot>)>>(std::move(onPick));
  if (noneLabel) {
    auto* none = new NonePill(*noneLabel, !selected.has_value());
    none->setObjectName(keyPrefix + QStringLiteral("-none"));
    none->setAccessibleName(*noneLabel);
    connect(none, &QAbstractButton::clicked, this, [pick] {
      if (*pick) (*pick)(std::nullopt);
    });
    flow->addWidget(none);
  }
  for (PaletteSlot slot : {PaletteSlot::primary, PaletteSlot::secondary, PaletteSlot::accent, PaletteSlot::tertiary,
                           PaletteSlot::quaternary}) {
    // An unset slot gets no ring. If `selected` names such a slot, nothing in the row is outlined,
    // because the none pill is checked only when `selected` is empty.
    if (!identity.isSlotSet(slot)) continue;
    auto* ring = new SlotRing(identity.colorOf(slot), selected == slot);
    ring->setObjectName(keyPrefix + QLatin1Char('-') + QLatin1String(slotName(slot)));
    ring->setToolTip(spokenName(slot));
    ring->setAccessibleName(spokenName(slot));
    connect(ring, &QAbstractButton::clicked, this, [pick, slot] {
      if (*pick) (*pick)(slot);
    });
    flow->addWidget(ring);
  }
}

// ---- SnapSlider ----

SnapSlider::SnapSlider(const QString& keyPrefix, const QString& label, double value, double min, double max,
                       int divisions, std::function<QString(double)> format, QList<Snap> snaps,
                       std::function<void(double)> onChanged, QWidget* parent)
    : QWidget(parent),
      keyPrefix_(keyPrefix),
      value_(value),
      min_(min),
      max_(std::max(min, max)),
      divisions_(std::max(1, divisions)),
      format_(std::move(format)),
      snaps_(std::move(snaps)),
      onChanged_(std::move(onChanged)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  label_ = new DesignerLabel(label, format_ ? format_(value) : QString());
  column->addWidget(label_);

  slider_ = new QSlider(Qt::Horizontal);
  slider_->setObjectName(keyPrefix + QStringLiteral("-slider"));
  slider_->setAccessibleName(label);
  // The slider counts whole steps, and a step stands for min + (max - min) * position / divisions:
  // from 0 to 2 in 40 steps, position 10 is 0.5. A page step is a tenth of the steps, here 4, and
  // at least 1.
  slider_->setRange(0, divisions_);
  slider_->setSingleStep(1);
  slider_->setPageStep(std::max(1, divisions_ / 10));
  slider_->setMinimumHeight(kTap);
  // Set before valueChanged is connected, so building the control does not call the owner.
  slider_->setValue(positionOf(value));
  column->addWidget(slider_);
  // Dragging changes neither value_ nor the caption or chips; they follow when the owner answers
  // with setValue().
  connect(slider_, &QSlider::valueChanged, this, [this](int position) {
    if (showing_ || !onChanged_) return;
    // The step's value is handed on raw; the owner rounds what it stores.
    onChanged_(min_ + (max_ - min_) * double(position) / double(divisions_));
  });

  if (!snaps_.isEmpty()) {
    auto* chips = new QWidget;
    auto* flow = new ui::FlowLayout(chips);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacings(4, 4);
    for (const Snap& snap : snaps_) {
      auto* chip = new DesignerChip(snap.second, std::abs(value - snap.first) < 0.000001);
      chip->setObjectName(keyPrefix + QStringLiteral("-snap-") + snap.second);
      const double at = snap.first;
      connect(chip, &QAbstractButton::clicked, this, [this, at] {
        // Hands on the snap's exact value, even one that lies between two slider steps. The handle
        // is not moved here; that too waits for setValue().
        if (onChanged_) onChanged_(at);
      });
      flow->addWidget(chip);
      chips_ << chip;
    }
    column->addWidget(chips);
  }
}

// Nearest step for a value, clamped to the range first: from 0.5 to 1.5 in 20 steps, 0.83 gives
// 6.6 and so step 7, and 2.0 gives step 20. A NaN or infinite value gives step 0, as does a range
// without width, which would otherwise divide by zero.
int SnapSlider::positionOf(double value) const {
  if (!std::isfinite(value) || max_ <= min_) return 0;
  const double clamped = std::clamp(value, min_, max_);
  return int(std::lround((clamped - min_) / (max_ - min_) * divisions_));
}

bool SnapSlider::isDragging() const {
  return slider_->isSliderDown();
}

void SnapSlider::setValue(double value) {
  value_ = value;
  label_->setValue(format_ ? format_(value) : QString());
  // Moving the handle emits valueChanged, and this flag makes the handler drop it; otherwise
  // showing a value would call the owner back. A handle the user is holding is left where it is,
  // so a value the owner has rounded cannot pull it from under the pointer.
  showing_ = true;
  if (!slider_->isSliderDown()) slider_->setValue(positionOf(value));
  showing_ = false;
  // chips_ was filled in the order of snaps_, so one index serves both. The small tolerance lets a
  // computed value still match its snap despite floating-point error.
  for (qsizetype i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(std::abs(value - snaps_[i].first) < 0.000001);
}

// ---- PaletteStrip ----

PaletteStrip::PaletteStrip(QList<QColor> colors, QWidget* parent) : QWidget(parent), colors_(std::move(colors)) {
  setFixedSize(32, 16);
}

void PaletteStrip::paint(QPainter& p, const QRectF& box, const QList<QColor>& colors) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(box, 4, 4);
  p.setClipPath(clip);
  const qsizetype n = colors.size();
  // Three colours in a 32 px box meet at 10.67 and 21.33. An empty list skips the loop, and with
  // it the division by n, and leaves just the outline.
  for (qsizetype i = 0; i < n; ++i) {
    // Hard edges: each band ends exactly where the next begins.
    const qreal x0 = box.left() + box.width() * double(i) / double(n);
    const qreal x1 = box.left() + box.width() * double(i + 1) / double(n);
    p.fillRect(QRectF(x0, box.top(), x1 - x0, box.height()), colors[i]);
  }
  // The clip rounds the corners of the bands but would also trim the border, so it is off for the
  // outline; restore() then brings back the clip the caller had set.
  p.setClipping(false);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.restore();
}

void PaletteStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paint(p, QRectF(rect()), colors_);
}

// ---- KitV3SmallSizes ----

KitV3SmallSizes::KitV3SmallSizes(const TeamIdentity& identity, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("v3-small-sizes"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  row->addStretch(1);
  for (KitSwatchSize size : {KitSwatchSize::l, KitSwatchSize::m, KitSwatchSize::s}) {
    auto* swatch = new KitSwatch(identity, size);
    swatch->setFixedSize(KitSwatch::boxOf(size));
    // Bottom alignment stands the differently sized swatches on one line, and the equal stretches
    // at both ends keep the group centred.
    row->addWidget(swatch, 0, Qt::AlignBottom);
  }
  row->addStretch(1);
  column->addLayout(row);
  auto* caption = plainLabel(QStringLiteral("Card · row · swatch"), QorType::captionStyle(QorColors::textMuted()));
  caption->setAlignment(Qt::AlignHCenter);
  column->addWidget(caption);
}

}  // namespace qor
