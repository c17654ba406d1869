/*
 * Matches a request path against the programmed faults in insertion order.
 */
#include "tests/support/fake_backend/fake_faults.h"

namespace qor::test {

std::optional<FakeFault> FakeFaults::take(const QString& path) {
  for (qsizetype i = 0; i < faults_.size(); ++i) {
    FakeFault& fault = faults_[i];
    if (!path.startsWith(fault.pathPrefix)) continue;
    // Copied first, because removeAt leaves the reference dangling.
    FakeFault hit = fault;
    if (fault.times > 0 && --fault.times == 0) faults_.removeAt(i);
    return hit;
  }
  return std::nullopt;
}

}  // namespace qor::test
