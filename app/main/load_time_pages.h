#pragma once

namespace qor {

// Lets go of the pages of this module's relocation tables. The dynamic
// linker reads them once, when it loads the module, and never again; yet
// they stay mapped (some 1.3 MB of a process at rest). The module's file
// keeps them, so dropping them from the process loses nothing: a page read
// again would come back from the file. Returns the bytes let go.
long dropModuleLoadTimePages();

}  // namespace qor
