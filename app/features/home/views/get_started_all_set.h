#pragma once

#include "lib/base/clock.h"

#include <QWidget>

#include <chrono>
#include <functional>

namespace qor {

class QorLeave;

// The short "All set" card after the last open step got done: a check ring,
// "All set" and "You're ready to race." rising in, inside the small
// celebration (played once for a user); after `showFor` it folds away and
// then calls `onDone`.
class GetStartedAllSet : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kShownFor{2500};
  explicit GetStartedAllSet(std::function<void()> onDone, std::chrono::milliseconds showFor = kShownFor,
                            QWidget* parent = nullptr);

 private:
  std::function<void()> onDone_;
  QorLeave* leave_ = nullptr;
  TimerHandle timer_;
};

}  // namespace qor
