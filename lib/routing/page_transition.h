#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace qor::routing {

enum class TransitionDirection {
  forward,   // a page was pushed, or replaced the one shown
  backward,  // the page shown was popped
};

// What a transition animates: inside `host`, from the page shown so far to
// the page shown next. Both are visible children of `host` covering it; on a
// forward change `to` is on top, on a backward change `from` is.
struct TransitionRequest {
  QWidget* host = nullptr;
  QWidget* from = nullptr;
  QWidget* to = nullptr;
  TransitionDirection direction = TransitionDirection::forward;
};

// A running transition. finish() jumps to the end at once (and calls the
// `finished` callback if it has not been called yet); calling it again does
// nothing. Destroying a run ends its animation without calling `finished`.
// In every case the two widgets are left in their normal look.
class TransitionRun {
 public:
  virtual ~TransitionRun();
  virtual void finish() = 0;
};

// How pages of kind PageKind::transition enter and leave. The router hides
// `from` once `finished` has been called. Animations should be driven by
// qor::clock() so tests can run them on virtual time.
class Transition {
 public:
  virtual ~Transition();
  // Starts the animation; calls `finished` exactly once when it ends (possibly
  // before returning). Returns nullptr when nothing keeps running.
  virtual std::unique_ptr<TransitionRun> start(const TransitionRequest& request, std::function<void()> finished) = 0;
};

// Shows the next page at once; the default.
class InstantTransition final : public Transition {
 public:
  std::unique_ptr<TransitionRun> start(const TransitionRequest& request, std::function<void()> finished) override;
};

}  // namespace qor::routing
