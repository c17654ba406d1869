#pragma once

class QKeyEvent;

namespace qor {

class MailScreen;

// The mail screen's keys: J/K and Enter step through the list, "/" goes to
// the search line and Escape leaves it, ends selection mode or closes the
// open mail, A/E archive and P pins the open mail, R replies to it, C starts
// a new mail.
// Letters count by their place on any layout; keys held with Control, Meta
// or Alt, auto-repeats and keys typed into a text field are not the
// screen's.
class MailKeys {
 public:
  explicit MailKeys(MailScreen& screen) : screen_(screen) {}
  // True when the key was the screen's.
  bool handle(QKeyEvent* event);

 private:
  MailScreen& screen_;
};

}  // namespace qor
