#pragma once

#include "tests/support/fake_backend/fake_http.h"

namespace qor::test {

// Every request the fake backend received, in arrival order.
class FakeRequestLog {
 public:
  void append(const FakeRequest& request) { requests_.append(request); }
  void clear() { requests_.clear(); }

  const QList<FakeRequest>& all() const { return requests_; }
  // The requests whose path starts with `pathPrefix`.
  QList<FakeRequest> to(const QString& pathPrefix) const;
  // The latest request; a default one when none arrived.
  FakeRequest last() const { return requests_.isEmpty() ? FakeRequest() : requests_.last(); }

 private:
  QList<FakeRequest> requests_;
};

}  // namespace qor::test
