/*
 * Shows how ready a season is to start and offers the plus and minus field used to set its
 * numbers. The panel keeps the last answer or error and rebuilds its whole column from it; each
 * check becomes a line that measures and paints its own wrapped text. A click on a line with a
 * step runs the callback handed to the panel. In the stepper a press merely reports the wanted
 * number, and the shown one changes once the owner passes it back in.
 */
#include "app/features/season_admin/views/readiness_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_press_ink.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kCancelIcon = 0xe5c9;
constexpr char16_t kWarningIcon = 0xe001;  // error outline
constexpr char16_t kMinusIcon = 0xe15d;    // remove circle outline
constexpr char16_t kPlusIcon = 0xe148;     // add circle outline
// The icon size and the padding enter both the measured height and the painted positions, so a
// change here moves the two together.
constexpr int kIcon = 18;
constexpr int kLinePad = 4;

QorStateText* text(const QString& value, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  return qorParagraph(value, font, std::move(color), key);
}

QFont titleFont() {
  return QorType::font(12, 700);
}
QFont detailFont() {
  return QorType::font(12);
}

// Height of the text once word-wrapped at this width. Empty text gives 0, so a check without
// detail adds no blank row. The width is held at 1 or more because textWidth() can go below zero
// in a very narrow panel.
int wrappedHeight(const QFont& font, const QString& s, int width) {
  if (s.isEmpty()) return 0;
  return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, s).height();
}

}  // namespace

// --- ReadinessLine ----------------------------------------------------------

ReadinessLine::ReadinessLine(SeasonReadinessCheck check, std::function<void(BuilderStep)> onGo, QWidget* parent)
    : QAbstractButton(parent), check_(std::move(check)) {
  setObjectName(QStringLiteral("readiness-") + check_.key);
  // The width hint is ignored, so a long detail wraps within the panel instead of widening it; the
  // height then follows from heightForWidth().
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setAccessibleName(title());
  setAccessibleDescription(check_.detail);
  if (check_.step && onGo) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The step is copied out, so the click handler does not depend on the optional inside check_.
    const BuilderStep step = *check_.step;
    connect(this, &QAbstractButton::clicked, this, [onGo, step] { onGo(step); });
  } else {
    // A check no step fixes leads nowhere.
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
  }
}

// With step number 3 and the label "Teams" this gives "3 · Teams". The accessible name, the
// measured height and the painting all take the title from here.
QString ReadinessLine::title() const {
  if (!check_.step) return check_.label();
  return QString::number(builderStepNumber(*check_.step)) + QStringLiteral(" \u00b7 ") + check_.label();
}

int ReadinessLine::textWidth(int width) const {
  return width - 2 * kLinePad - kIcon - QorSpace::s8;
}

// Title and detail are stacked beside the icon, and the taller side wins. A 15 px title over a 30
// px detail gives 45 + 8 = 53; the title alone is shorter than the icon, so the line is 18 + 8 =
// 26.
int ReadinessLine::heightForWidth(int width) const {
  const int w = textWidth(width);
  const int h = wrappedHeight(titleFont(), title(), w) + wrappedHeight(detailFont(), check_.detail, w);
  return std::max(kIcon, h) + 2 * kLinePad;
}

QSize ReadinessLine::sizeHint() const {
  // 240 is a nominal width to measure at; the layout decides the real one.
  return {240, heightForWidth(240)};
}

QSize ReadinessLine::minimumSizeHint() const {
  return {kIcon + 2 * kLinePad, kIcon + 2 * kLinePad};
}

void ReadinessLine::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ReadinessLine::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// Uses the same fonts and text width as heightForWidth(). If the two part ways, the text is cut
// off or leaves a gap.
void ReadinessLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A line that leads nowhere is disabled, so it gets no hover, press or focus ink.
  if (isEnabled()) paintQorPressInk(p, QRectF(rect()), hovered_, isDown(), hasFocus());
  char16_t icon = materialicon::checkCircle;
  QColor iconColor = QorColors::success();
  // A failed check is either an error or a warning, and isError() picks both icon and colour.
  if (!check_.ok) {
    icon = check_.isError() ? kCancelIcon : kWarningIcon;
    iconColor = check_.isError() ? QorColors::error() : QorColors::warning();
  }
  drawMaterialIcon(p, QRectF(kLinePad, kLinePad, kIcon, kIcon), icon, kIcon, iconColor);
  const int x = kLinePad + kIcon + QorSpace::s8;
  const int w = textWidth(width());
  const int titleHeight = wrappedHeight(titleFont(), title(), w);
  p.setFont(titleFont());
  p.setPen(QorColors::textPrimary());
  p.drawText(QRect(x, kLinePad, w, titleHeight), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title());
  if (!check_.detail.isEmpty()) {
    p.setFont(detailFont());
    p.setPen(QorColors::textSecondary());
    // The detail gets the rest of the line down to its lower edge: at height 53 with a 15 px title
    // it starts at 19 and is 34 high.
    p.drawText(QRect(x, kLinePad + titleHeight, w, height() - titleHeight - kLinePad),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, check_.detail);
  }
}

// --- ReadinessPanel -----------------------------------------------------------

ReadinessPanel::ReadinessPanel(std::optional<SeasonReadiness> readiness, std::optional<QString> error,
                               std::function<void(BuilderStep)> onGo, bool compact, QWidget* parent)
    : QWidget(parent),
      readiness_(std::move(readiness)),
      error_(std::move(error)),
      onGo_(std::move(onGo)),
      compact_(compact) {
  setObjectName(QStringLiteral("readiness-panel"));
  lines_ = new QVBoxLayout(this);
  lines_->setSpacing(QorSpace::s4);
  const int pad = compact_ ? 0 : QorSpace::s16;
  lines_->setContentsMargins(pad, pad, pad, pad);
  rebuild();
}

void ReadinessPanel::setReadiness(const std::optional<SeasonReadiness>& readiness,
                                  const std::optional<QString>& error) {
  readiness_ = readiness;
  error_ = error;
  rebuild();
}

// Throws the old column away and builds a new one, so no line has to be matched with its earlier
// check. An error takes precedence over an answer held beside it.
void ReadinessPanel::rebuild() {
  while (QLayoutItem* item = lines_->takeAt(0)) {
    // Taking an item out of the layout leaves both the item and its widget to us. The widget goes
    // by deleteLater(), so a rebuild set off by a line's own click does not destroy that line
    // while its signal is still running.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const auto add = [this](QWidget* w) { lines_->addWidget(w); };
  if (!compact_) {
    QFont heading = QorType::font(12, 800);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    add(text(QStringLiteral("READINESS"), heading, &QorColors::textMuted, QStringLiteral("readiness-heading")));
  }
  if (error_) {
    add(text(*error_, QorType::font(12), &QorColors::error, QStringLiteral("readiness-error")));
  } else if (!readiness_) {
    add(text(QStringLiteral("Save the basics to see what is still missing."), QorType::font(12), &QorColors::textMuted,
             QStringLiteral("readiness-empty")));
  } else {
    // The compact form leaves out the summary as well as the heading.
    if (!compact_) {
      const bool ready = readiness_->ready;
      add(text(readinessSummary(*readiness_), QorType::font(14, 800),
               ready ? std::function<QColor()>(&QorColors::success) : std::function<QColor()>(&QorColors::textPrimary),
               QStringLiteral("readiness-summary")));
    }
    for (const SeasonReadinessCheck& check : readiness_->checks) add(new ReadinessLine(check, onGo_));
  }
  updateGeometry();
}

void ReadinessPanel::paintEvent(QPaintEvent*) {
  if (compact_) return;  // the folding bar around it is the box
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  // The half-pixel inset puts the 1 px border on whole pixels; on the bare rect half of it would
  // fall outside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// --- BuilderStepper -------------------------------------------------------------

BuilderStepper::BuilderStepper(QString label, int value, int min, int max, std::function<void(int)> onChanged, int step,
                               QString suffix, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      value_(value),
      min_(min),
      max_(max),
      step_(std::max(1, step)),
      suffix_(std::move(suffix)),
      onChanged_(std::move(onChanged)) {
  using namespace ui;
  // The label doubles as the prefix of the object names, so renaming a field renames its view
  // keys.
  setObjectName(label_ + QStringLiteral("-stepper"));
  setMaximumWidth(360);
  auto* name = text(label_, QorType::font(14), &QorColors::textSecondary);
  name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  name->setWordWrap(false);
  name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  name->setFixedHeight(QorSize::tapTarget);
  name->setMinimumWidth(0);
  minus_ = qorButton(QString(), label_ + QStringLiteral("-minus"), QorButtonKind::text);
  minus_->setToolTip(QStringLiteral("Less"));
  minus_->setAccessibleName(QStringLiteral("Less ") + label_);
  minus_->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  plus_ = qorButton(QString(), label_ + QStringLiteral("-plus"), QorButtonKind::text);
  plus_->setToolTip(QStringLiteral("More"));
  plus_->setAccessibleName(QStringLiteral("More ") + label_);
  plus_->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  valueText_ = text(QString(), QorType::font(14, 800), &QorColors::textPrimary, label_ + QStringLiteral("-value"));
  valueText_->setAlignment(Qt::AlignCenter);
  valueText_->setWordWrap(false);
  valueText_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // A fixed width keeps the buttons in place while the number of digits changes.
  valueText_->setFixedSize(56, QorSize::tapTarget);
  // The bounds are tested again on the click, and value_ stays as it is until the owner answers. A
  // step that would pass a bound is dropped, not shortened: 5 with step 2 and maximum 6 stays 5.
  connect(minus_, &QPushButton::clicked, this, [this] {
    if (onChanged_ && !locked_ && value_ - step_ >= min_) onChanged_(value_ - step_);
  });
  connect(plus_, &QPushButton::clicked, this, [this] {
    if (onChanged_ && !locked_ && value_ + step_ <= max_) onChanged_(value_ + step_);
  });
  Row{gap(QorSpace::s4), grow(name), minus_, valueText_, plus_}.into(this);
  // The icons are drawn in the palette's colours.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refresh(); });
  refresh();
}

// Does not call onChanged_, so the owner can call this from inside that callback without a loop.
void BuilderStepper::setValue(int value) {
  value_ = value;
  refresh();
}

// Value and bounds change together before the one refresh, so the buttons are not judged against a
// mix of old and new. The value is shown as given.
void BuilderStepper::setRange(int value, int min, int max) {
  value_ = value;
  min_ = min;
  max_ = max;
  refresh();
}

void BuilderStepper::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A form disabled while it saves mutes the icons as well as the buttons.
  if (event->type() == QEvent::EnabledChange) refresh();
}

void BuilderStepper::setLocked(bool locked) {
  locked_ = locked;
  refresh();
}

// Brings text, buttons and icon colours in line with the current state; each setter ends here.
// With value 4, step 2 and range 2 to 5, minus is on (2 >= 2) and plus is off (6 > 5).
void BuilderStepper::refresh() {
  valueText_->setText(QString::number(value_) + suffix_);
  const bool live = onChanged_ && !locked_ && isEnabled();
  const bool less = live && value_ - step_ >= min_;
  const bool more = live && value_ + step_ <= max_;
  minus_->setEnabled(less);
  plus_->setEnabled(more);
  setMaterialButtonIcon(minus_, kMinusIcon, 20, less ? QorColors::textPrimary() : QorColors::textMuted());
  setMaterialButtonIcon(plus_, kPlusIcon, 20, more ? QorColors::textPrimary() : QorColors::textMuted());
}

}  // namespace qor
