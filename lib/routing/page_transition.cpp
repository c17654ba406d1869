/*
 * Holds the interfaces' destructors and the transition that ends inside start().
 */
#include "lib/routing/page_transition.h"

namespace qor::routing {

TransitionRun::~TransitionRun() = default;
Transition::~Transition() = default;

std::unique_ptr<TransitionRun> InstantTransition::start(const TransitionRequest&, std::function<void()> finished) {
  // Calling an empty std::function would throw, so none is required.
  if (finished) finished();
  return nullptr;
}

}  // namespace qor::routing
