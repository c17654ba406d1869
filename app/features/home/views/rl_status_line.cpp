/*
 * Builds a status row, with a mark beside a short text, and a link-style button. Both are composed
 * in their constructors from shared theme helpers, and the link's only behaviour is to run its
 * callback.
 */
#include "app/features/home/views/rl_status_line.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/home/views/home_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

RlStatusLine::RlStatusLine(const QString& text, QColor color, std::optional<char16_t> icon,
                           std::optional<QColor> textColor, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setAccessibleName(text);
  auto* label = homeLabel(text, QorType::bodyStyle(textColor.value_or(QorColors::textSecondary())), this);
  label->setObjectName(QStringLiteral("rl-status-text"));
  // Caps the label at two lines plus 1 px, so a line spacing of 18 gives 37 px. The accessible
  // name set above still carries the whole text.
  label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 1);
  // The casts give both branches one pointer type, which the conditional operator needs.
  QWidget* mark = icon ? static_cast<QWidget*>(new QorIconGlyph(*icon, 18, color, this))
                       : static_cast<QWidget*>(new QorDot(color, 8, 18, this));
  Row{gap(QorSpace::s8), padding(0, 1, 0, 0), align(mark, Qt::AlignTop), grow(label, 1)}.into(this);
}

RlLink::RlLink(const QString& label, std::function<void()> onPress, std::optional<char16_t> icon, QWidget* parent)
    : QWidget(parent) {
  // The chevron is part of the button's text, so code comparing button()->text() meets it too.
  button_ = new QPushButton(label + QStringLiteral("  ›"), this);
  qorSetButtonKind(button_, QorButtonKind::text);
  button_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  if (icon) setMaterialButtonIcon(button_, *icon, 18, QorColors::primary());
  // A link without a callback is shown disabled. This reads onPress before the next statement
  // moves it into the handler.
  button_->setEnabled(static_cast<bool>(onPress));
  connect(button_, &QPushButton::clicked, this, [onPress = std::move(onPress)] {
    if (onPress) onPress();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(button_);
}

}  // namespace qor
