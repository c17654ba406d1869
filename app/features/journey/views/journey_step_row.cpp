/*
 * Builds and paints one row of the journey list from a JourneyStep. One function maps a status to
 * its colour and icon, and both the chip and the row take their look from it. The row's
 * constructor lays out all texts and the optional button once, so a changed step needs a new row;
 * later events only alter the hover and focus wash. A mouse release or a key press on the row ends
 * in onTap_, while the button runs its own callback.
 */
#include "app/features/journey/views/journey_step_row.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/journey/models/journey_content.h"
#include "app/features/journey/views/journey_icons.h"
#include "lib/ui/motion/fade_effect.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

// The chip asks for this at each paint and the row once, when it is built, so a palette change
// reaches the chip's next paint but not the row's icon.
JourneyStatusStyle journeyStatusStyle(JourneyStatus status) {
  using namespace journey_icon;
  switch (status) {
    case JourneyStatus::done: return {QorColors::success(), kCheckCircle};
    case JourneyStatus::next: return {QorColors::primary(), kNextCircle};
    case JourneyStatus::open: return {QorColors::textSecondary(), kRadio};
    case JourneyStatus::locked: return {QorColors::textMuted(), kLock};
    case JourneyStatus::soon: return {QorColors::textMuted(), kClock};
    case JourneyStatus::skipped: return {QorColors::textMuted(), kRedo};
  }
  // Reached only by a value outside the enumerators above, which then looks like an open step.
  return {QorColors::textSecondary(), kRadio};
}

QString journeyProgressText(const JourneyStep& step) {
  // A missing target or one below 1 gives no text. A missing value counts as 0, so a target of 5
  // gives "0 / 5"; the value is not capped, so 7 of 5 reads "7 / 5".
  if (!step.progressTarget || *step.progressTarget < 1 || step.status == JourneyStatus::done) return {};
  return QStringLiteral("%1 / %2").arg(step.progressValue.value_or(0)).arg(*step.progressTarget);
}

JourneyStatusChip::JourneyStatusChip(JourneyStatus status, bool optional, QWidget* parent)
    : QWidget(parent), status_(status) {
  setObjectName(QStringLiteral("journey-status-chip"));
  text_ = journeyStatusLabel(status);
  if (optional && status != JourneyStatus::done && status != JourneyStatus::skipped) text_ += QStringLiteral(" · optional");
  setAccessibleName(text_);
  // The layout neither stretches nor squeezes the chip, so its outline fits the text that sizeHint
  // measured.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize JourneyStatusChip::sizeHint() const {
  const QFontMetrics fm(QorType::captionStyle().font);
  // Must measure with the font that paintEvent draws with. The centred text gets 8 px at each side
  // and 3 px above and below: a text of 60 by 14 makes a chip of 76 by 20.
  return {fm.horizontalAdvance(text_) + 16, fm.height() + 6};
}

void JourneyStatusChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor color = journeyStatusStyle(status_).color;
  QColor outline = color;
  outline.setAlphaF(0.5);
  p.setPen(QPen(outline, 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel inset puts the 1 px pen on pixel centres; without it half of the line would
  // fall outside the widget and be cut.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.setPen(color);
  p.setFont(QorType::captionStyle().font);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

JourneyStepRow::JourneyStepRow(const JourneyStep& step, std::function<void()> onTap, std::function<void()> onAction,
                               bool dimmed, QWidget* parent)
    : QWidget(parent), dimmed_(dimmed) {
  setObjectName(QStringLiteral("journey-step-") + step.key);
  // Null for a key without content: the row then has neither blurb nor button, though it still
  // gets a title.
  const JourneyStepContent* content = JourneyContent::step(step.key);
  const JourneyStatusStyle look = journeyStatusStyle(step.status);
  const bool strong = step.status != JourneyStatus::locked && step.status != JourneyStatus::soon;

  onTap_ = std::move(onTap);
  // The whole row is one tap target: it lays out like any row (its texts wrap to the width).
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setAccessibleName(JourneyContent::titleFor(step.key));
  setMinimumHeight(44);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(12);
  auto* icon = new QorIconGlyph(look.icon, 22, look.color);
  icon->setAccessibleName(journeyStatusLabel(step.status));
  auto* iconColumn = new QVBoxLayout();
  iconColumn->addWidget(icon);
  // Keeps the icon level with the title when the texts wrap over several lines.
  iconColumn->addStretch();
  row->addLayout(iconColumn);

  auto* text = new QVBoxLayout();
  text->setSpacing(2);
  auto* titleRow = new QHBoxLayout();
  titleRow->setSpacing(8);
  QLabel* title = qorPlainLabel(JourneyContent::titleFor(step.key),
                                QorType::bodyStyle(strong ? QorColors::textPrimary() : QorColors::textSecondary(), 700),
                                QStringLiteral("journey-step-title"));
  title->setWordWrap(false);
  title->setMinimumWidth(1);  // a long title is cut, never widening the card
  titleRow->addWidget(title);
  titleRow->addWidget(new JourneyStatusChip(step.status, step.optional), 0, Qt::AlignVCenter);
  // Takes the spare width, so the chip stays right after a short title.
  titleRow->addStretch();
  text->addLayout(titleRow);
  if (content)
    text->addWidget(qorFlowLabel(content->blurb, QorType::captionStyle(QorColors::textSecondary(), 500),
                                 QStringLiteral("journey-step-blurb")));
  QStringList detail;
  if (const QString progress = journeyProgressText(step); !progress.isEmpty()) detail << progress;
  // A locked step explains why it is locked; its hint is not shown, and other steps never show
  // their reason.
  const std::optional<QString> note = step.status == JourneyStatus::locked ? step.reason : step.hint;
  if (note && !note->isEmpty()) detail << *note;
  // With progress "2 / 5" and the note "Invite riders" the line reads "2 / 5 · Invite riders".
  // With one part there is no separator, and with none no label is added.
  detail_ = detail.join(QStringLiteral(" · "));
  if (!detail_.isEmpty())
    text->addWidget(qorFlowLabel(
        detail_,
        QorType::captionStyle(step.status == JourneyStatus::next ? QorColors::primary() : QorColors::textSecondary()),
        QStringLiteral("journey-step-detail")));
  row->addLayout(text, 1);

  // The button's label comes from the content, so a callback alone is not enough; actionButton()
  // then stays null.
  if (onAction && content) {
    const QorButtonKind kind = step.status == JourneyStatus::next ? QorButtonKind::filled : QorButtonKind::outlined;
    action_ = qorButton(content->actionLabel, QStringLiteral("journey-action-") + step.key, kind);
    // The lambda holds its own copy of the callback. The button is a child that handles its own
    // clicks, so pressing it does not run onTap_ as well.
    connect(action_, &QPushButton::clicked, this, [onAction] { onAction(); });
    row->addWidget(action_, 0, Qt::AlignVCenter);
  }

  // The effect covers the row with its children and changes only the drawing, not the input. The
  // widget takes ownership of it.
  if (dimmed) {
    auto* fade = new FadeEffect(this);
    fade->setOpacity(0.6);
    setGraphicsEffect(fade);
  }
}

void JourneyStepRow::paintEvent(QPaintEvent*) {
  if (!hovered_ && !hasFocus()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor wash = QorColors::primary();
  // Focus wins over hover, so a row with both gets the stronger wash.
  wash.setAlphaF(hasFocus() ? 0.10 : 0.06);
  p.setPen(Qt::NoPen);
  p.setBrush(wash);
  p.drawRoundedRect(QRectF(rect()), 8, 8);
}

void JourneyStepRow::mousePressEvent(QMouseEvent* event) {
  // QWidget's own handler would pass the press on to the parent; accepting it here brings the
  // matching release to this row.
  if (event->button() == Qt::LeftButton) event->accept();
}

void JourneyStepRow::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go outside the row cancels the tap. The position is in the row's own coordinates, like
  // rect().
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

void JourneyStepRow::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
    onTap_();
    return;
  }
  // Other keys, such as Tab, and every key when there is no onTap_, keep Qt's normal handling.
  QWidget::keyPressEvent(event);
}

void JourneyStepRow::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void JourneyStepRow::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

}  // namespace qor
