/*
 * Picks requests out of the log by a case-sensitive path prefix, keeping arrival order; an empty
 * prefix matches every request.
 */
#include "tests/support/fake_backend/fake_request_log.h"

namespace qor::test {

QList<FakeRequest> FakeRequestLog::to(const QString& pathPrefix) const {
  QList<FakeRequest> out;
  for (const FakeRequest& request : requests_) {
    if (request.path.startsWith(pathPrefix)) out.append(request);
  }
  return out;
}

}  // namespace qor::test
