#pragma once

namespace qor {

class Notifier;

// Tells, app-wide, that the active palette or the accent has just changed:
// a palette scope notifies it right after it applied the change (after its
// own refreshed()). Views that build with colours and styles (the screen
// base among them) rebuild on it; views that only paint need nothing, since
// the scope repaints them.
Notifier& qorThemeChanges();

}  // namespace qor
