#pragma once

#include "lib/routing/page_transition.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace qor {

// The app's page transition on desktop: a pushed page fades in over the page
// below while it rises 8 pixels into place; a popped page fades out where it
// is. 150 ms on the frame ticker; instant while motion is reduced.
class QorFadePageTransition final : public routing::Transition {
 public:
  static constexpr std::chrono::milliseconds kDuration{150};
  static constexpr int kRise = 8;

  std::unique_ptr<routing::TransitionRun> start(const routing::TransitionRequest& request,
                                                std::function<void()> finished) override;

  // The eased value for linear progress v (0..1): emphasized decelerate
  // while a page enters, ease-out while it leaves (read as v runs 1 -> 0).
  static qreal enterCurve(qreal v);
  static qreal exitCurve(qreal v);
};

// Runs the fade from `from` to `to` inside `host` (either may be null: then
// the other is simply shown). Calls `finished` exactly once when it ends,
// right away when nothing animates; returns nullptr then.
std::unique_ptr<routing::TransitionRun> qorFadePages(QWidget* host, QWidget* from, QWidget* to,
                                                     routing::TransitionDirection direction,
                                                     std::function<void()> finished);

}  // namespace qor
