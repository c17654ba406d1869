/*
 * Puts a message and a Retry button in one row and wraps that row in OfflineAware, which decides
 * what is seen while there is no connection.
 */
#include "app/features/home/views/home_load_error.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/offline_aware.h"
#include "app/features/home/views/home_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

HomeLoadError::HomeLoadError(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  auto* row = new QWidget;
  auto* text = homeLabel(message, QorType::captionStyle(QorColors::textSecondary()), row);
  text->setObjectName(QStringLiteral("home-load-error-text"));
  auto* button = new QPushButton(QStringLiteral("Retry"), row);
  button->setObjectName(QStringLiteral("home-load-error-retry"));
  qorSetButtonKind(button, QorButtonKind::text);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  // The callback moves into the connection and lives as long as it does. Calling an empty
  // std::function throws, so a missing callback makes the click do nothing.
  connect(button, &QPushButton::clicked, this, [retry = std::move(retry)] {
    if (retry) retry();
  });
  // The text takes the width the button leaves; homeLabel ignores its own width hint, so a long
  // message wraps and does not push the button out.
  Row{gap(QorSpace::s8), grow(text, 1), button}.into(row);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new OfflineAware(row, nullptr, true, this));
}

}  // namespace qor
