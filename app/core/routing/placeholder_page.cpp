#include "app/core/routing/placeholder_page.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

PlaceholderPage::PlaceholderPage(const ScreenRequest& request, QWidget* parent)
    : QWidget(parent), screen_(request.screen), route_(request.route), label_(new QorStateText(this)) {
  setObjectName(QStringLiteral("placeholder-page"));
  label_->setObjectName(QStringLiteral("placeholder-page-text"));
  // Painted as plain text: the location may come from a link.
  QString text = screenTitle(request) + QChar(u'\n') + request.route;
  if (!request.state.location.isEmpty() && request.state.location != request.route)
    text += QChar(u'\n') + request.state.location;
  label_->setText(text);
  applyStyle();
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { applyStyle(); });

  using namespace ui;
  Column{padding(QorSpace::s24), Stretch{1}, label_, Stretch{2}}.into(this);
}

QString PlaceholderPage::text() const {
  return label_->text();
}

QString PlaceholderPage::screenTitle(const ScreenRequest& request) {
  if (request.gate.isEmpty()) return request.screen;
  return request.screen + QStringLiteral(" inside ") + request.gate;
}

void PlaceholderPage::applyStyle() {
  // Between the body and heading sizes: it is the only text on the page.
  label_->setTextFont(QorType::font(15));
  label_->setColor(QorColors::textSecondary());
}

}  // namespace qor
