/*
 * Builds a fixed page once, in its constructor: the title bar stays on top while the panel scrolls
 * below it. The stretch under the panel takes spare height, so short content stays at the top.
 */
#include "app/features/economy/screens/contract_system_screen.h"

#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_page.h"
#include "app/features/economy/views/contract_system_panel.h"
#include "app/features/economy/views/economy_title_bar.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

ContractSystemScreen::ContractSystemScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("contract-system-screen"));
  using namespace ui;
  panel_ = new ContractSystemPanel;
  auto* page = new QorPage(Column{padding(0, QorSpace::s16), panel_, Stretch{}}.widget());
  Column{new EconomyTitleBar(QStringLiteral("Contract System")), grow(Scroll{page}.widget())}.into(this);
}

}  // namespace qor
