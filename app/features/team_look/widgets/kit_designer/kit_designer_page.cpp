#include "app/features/team_look/widgets/kit_designer/kit_designer_page.h"

namespace qor {

bool KitDesignerPage::isAvailable() {
  return false;
}

QCoro::Task<std::optional<TeamIdentity>> KitDesignerPage::open(QPointer<QWidget>, KitDesignerOpenArgs) {
  co_return std::nullopt;
}

}  // namespace qor
