#pragma once

#include <qcoro/qcorotask.h>

namespace qor {

// The remembered layout of the home board (keys beginning "home_hints."):
// one user's at a time, so sign-out clears it.
class HomeLayoutHints {
 public:
  static HomeLayoutHints& instance();
  // Reads the hints from the preferences store; resets them on any failure; never fails.
  QCoro::Task<> load();
  bool isLoaded() const { return loaded_; }
  // Forgets the hints and removes their stored keys; never fails.
  QCoro::Task<> clear();

 private:
  bool loaded_ = false;
};

}  // namespace qor
