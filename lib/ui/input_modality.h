#pragma once

class QObject;

namespace qor {

// Which kind of input the user used last: the keyboard, or a pointer (mouse
// button, wheel, touch, tablet). Views that show something only to keyboard
// users (a skip link, focus rings) ask it when they receive the focus, since
// Qt also hands the focus on with a Tab reason after a click hid the widget
// that had it. Installed once on the application object; before it is
// installed every focus counts as the keyboard's, as Qt's reasons say.
void installInputModality(QObject* application);

// True when the last user input was a key press (or nothing is tracked yet).
bool keyboardModality();

}  // namespace qor
