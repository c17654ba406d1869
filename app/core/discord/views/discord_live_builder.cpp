#include "app/core/discord/views/discord_live_builder.h"

#include "app/core/discord/discord_availability.h"

#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

DiscordLiveBuilder::DiscordLiveBuilder(Builder builder, QWidget* parent) : QWidget(parent), builder_(std::move(builder)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  startDetached(DiscordAvailability::instance().refresh());
}

void DiscordLiveBuilder::rebuild() {
  if (current_) {
    current_->hide();
    current_->deleteLater();
    current_ = nullptr;
  }
  if (!builder_) return;
  QWidget* made = builder_(this, DiscordAvailability::instance().live().value());
  if (made) {
    layout()->addWidget(made);
    current_ = made;
  }
  // Hidden while there is nothing to show; shown again only once it was
  // hidden here (a parentless widget is never shown as a window).
  if (!made)
    hide();
  else if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide) && parentWidget())
    show();
}

}  // namespace qor
