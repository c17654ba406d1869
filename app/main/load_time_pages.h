#pragma once

namespace qor {

// Lets go of the pages of this module's relocation tables. The dynamic
// linker reads them once, when it loads the module, and never again; yet
// they stay mapped (some 1.3 MB of a process at rest). The module's file
// keeps them, so dropping them from the process loses nothing: a page read
// again would come back from the file. Returns the bytes let go.
long dropModuleLoadTimePages();

// Lets go of the resident pages of the code and read-only data of this
// module and of every library loaded beside it, which the process never
// writes. A start runs and reads megabytes of them (the start's code, the
// sign-in or the home, the faces its texts were rasterised from, the TLS
// and credential-store libraries' set-up) that stay mapped while the app
// idles on a small part of them. The files hold them as they are: a page
// the app touches again comes back from its file (a minor fault while the
// system's page cache still holds the file, as it does for a library in
// use). Returns the bytes let go.
long dropSettledPages();

}  // namespace qor
