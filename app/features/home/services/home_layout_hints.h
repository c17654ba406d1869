#pragma once

#include <qcoro/qcorotask.h>

namespace qor {

// The remembered layout of the home board (keys beginning "home_hints.").
class HomeLayoutHints {
 public:
  static HomeLayoutHints& instance();
  // Reads the hints from the preferences store; resets them on any failure; never fails.
  QCoro::Task<> load();
  bool isLoaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

}  // namespace qor
