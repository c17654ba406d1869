#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace qor {

// The guided journey (the next steps a user is shown on the way into team
// racing), which the team views area owns. What others need of it is a
// reload after something that moves the user along, such as founding a
// team; the team views area installs the loader, and until it does a load
// does nothing.
class JourneyService {
 public:
  using Loader = std::function<QCoro::Task<>(bool force)>;

  static void installLoader(Loader loader);
  static bool isInstalled();
  // Reloads the journey (bypassing what it holds when `force`); failures reach the caller.
  static QCoro::Task<> load(bool force = false);
};

}  // namespace qor
