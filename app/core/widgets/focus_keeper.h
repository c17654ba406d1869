#pragma once

class QObject;

namespace qor {

// A control that goes away while it holds the keyboard focus (hidden,
// disabled, taken out of its page as the page rebuilds) hands the focus to
// its page (or the layer it is on), never to whatever control comes next in
// the tab order: Qt passes the focus on as if Tab had been pressed, and a
// Space meant for the pressed button would tick the next check box. What
// takes the focus on purpose keeps it: a dialog, the control that replaces
// the one gone (given the focus by its page), a control the user clicks or
// reaches with Tab. One filter on the application object serves every page;
// installing it twice installs it once.
void installFocusKeeper(QObject* application);

// For tests: whether the keeper is installed on the application object, and
// its removal (the tests after one that installed it run on Qt's own rule).
bool focusKeeperInstalled();
void removeFocusKeeperForTesting();

}  // namespace qor
