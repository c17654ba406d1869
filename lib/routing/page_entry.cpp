#include "lib/routing/page_entry.h"

#include "lib/routing/shell_context.h"

namespace qor::routing::detail {

PageEntry::~PageEntry() {
  // The shell's widget may still be on its way out; let it go first.
  if (shell) shell->deleteLater();
}

}  // namespace qor::routing::detail
