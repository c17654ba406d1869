#pragma once

class QAbstractButton;

namespace qor {

// Makes `button` a sign-out control: while a sign-out of `signOutUser` runs
// (whichever control started it) it reads "Signing out…" and is disabled,
// so a second click does nothing; afterwards its own text comes back.
void followSignOut(QAbstractButton* button);

}  // namespace qor
