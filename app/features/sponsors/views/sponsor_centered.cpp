/*
 * Builds a vertically centred message from an icon, two wrapped lines and an optional button, all
 * within the constructor. A click on the button is passed on as buttonClicked, so the owner
 * decides what it does.
 */
#include "app/features/sponsors/views/sponsor_centered.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>

namespace qor {

namespace {

// Wrapping lets a long message grow downwards instead of widening the page, and plain text format
// shows any markup literally.
QLabel* centredLine(const QString& text, const QorTextStyle& style, const QString& key) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter);
  label->setText(text);
  label->setObjectName(key);
  style.applyTo(label);
  return label;
}

}  // namespace

SponsorCentered::SponsorCentered(char16_t icon, const QColor& iconColor, const QString& title, const QString& text,
                                 const QString& buttonLabel, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("sponsor-centered"));
  std::vector<Item> items;
  items.push_back(align(new QorIconGlyph(icon, 48, iconColor), Qt::AlignHCenter));
  items.push_back(centredLine(title, QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("sponsor-centered-title")));
  items.push_back(centredLine(text, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("sponsor-centered-text")));
  // With an empty label no button is made: button() stays null and buttonClicked is never emitted
  // by a click.
  if (!buttonLabel.isEmpty()) {
    button_ = new QPushButton(buttonLabel);
    button_->setObjectName(QStringLiteral("sponsor-centered-button"));
    qorSetButtonKind(button_, QorButtonKind::outlined);
    connect(button_, &QPushButton::clicked, this, &SponsorCentered::buttonClicked);
    items.push_back(align(button_, Qt::AlignHCenter));
  }
  // The equal stretches above and below share the spare height, which keeps the group in the
  // middle.
  Column{padding(QorSpace::statePadding), gap(QorSpace::s12), Stretch{}, std::move(items), Stretch{}}.into(this);
}

}  // namespace qor
