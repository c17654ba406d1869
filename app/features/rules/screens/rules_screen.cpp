/*
 * Stacks an app bar over the rules body, which takes the remaining height. The topic is moved on
 * unread: checking, opening and scrolling to it happen in the body.
 */
#include "app/features/rules/screens/rules_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/rules/views/rules_body.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

RulesScreen::RulesScreen(std::optional<QString> topic, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("rules-screen"));
  auto* title = new QorTextLine(QStringLiteral("Rules"));
  title->setTextFont(QorType::titleStyle().font);
  title->setColor(&QorColors::textPrimary);
  title->setObjectName(QStringLiteral("rules-app-bar-title"));
  // The title's width hint is ignored, so a narrow window can squeeze the title.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  body_ = new RulesBody(std::move(topic));
  Column{new QorAppBar(title), grow(body_)}.into(this);
}

}  // namespace qor
