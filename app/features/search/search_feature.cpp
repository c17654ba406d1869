#include "app/core/feature/feature_registry.h"
#include "app/core/shell/shell_services.h"
#include "app/features/search/global_search_sheet.h"
#include "lib/base/unhandled.h"

namespace qor {

// The global search: the shell's search field, rail item, More row and
// shortcuts open it once it is installed here.
void installSearchFeature(FeatureRegistry&) {
  ShellHooks::instance().globalSearch = [](QWidget* context) { startDetached(GlobalSearch::show(context)); };
}

}  // namespace qor
