/*
 * Shows one chosen recipient as a rounded chip with avatar, name, an optional second line and a
 * remove button. The constructor lays out the parts, and paintEvent draws the background behind
 * them. Pressing remove only calls `onRemove`; taking the chip away is left to the owner.
 */
#include "app/features/mail_compose/views/recipient_chip.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {
constexpr char16_t kCloseIcon = 0xe5cd;
}

RecipientChip::RecipientChip(const Recipient& recipient, std::function<void()> onRemove, bool showLine, QWidget* parent)
    : QFrame(parent), recipient_(recipient) {
  setObjectName(QStringLiteral("recipient-chip-") + recipient.id);
  setMinimumHeight(36);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 2, 2);
  row->setSpacing(6);
  row->addWidget(new AvatarCircle(recipient.avatarUrl.value_or(QString()), recipient.name, recipient.id, 28));
  auto* name = new QorStateText;
  name->setObjectName(QStringLiteral("recipient-chip-name"));
  name->setTextFont(QorType::bodyStyle(std::nullopt, 700).font);
  name->setColor(&QorColors::textPrimary);
  name->setText(recipient.name);
  row->addWidget(name);
  // An empty line adds no label, so it leaves no extra spacing before the button.
  if (showLine && !recipient.line().isEmpty()) {
    auto* line = new QorStateText;
    line->setObjectName(QStringLiteral("recipient-chip-line"));
    line->setTextFont(QorType::captionStyle().font);
    line->setColor(&QorColors::textMuted);
    line->setText(recipient.line());
    row->addWidget(line);
  }
  // The recipient's id in the object name tells the remove buttons of several chips apart.
  TapTarget* remove = TapTarget::icon(kCloseIcon, std::move(onRemove), QStringLiteral("Remove ") + recipient.name,
                                      std::nullopt, QStringLiteral("recipient-chip-remove-") + recipient.id, 14);
  // A name is shown as the characters it is, never as mark-up.
  setPlainToolTip(remove, QStringLiteral("Remove ") + recipient.name);
  row->addWidget(remove);
}

// Draws fill and border itself and does not call QFrame's painting. The half-pixel inset keeps the
// 1 px border inside the widget and sharp on its straight sides.
void RecipientChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  p.fillPath(path, QorColors::surfaceLight());
  p.setPen(QPen(QorColors::border(), 1));
  p.drawPath(path);
}

}  // namespace qor
