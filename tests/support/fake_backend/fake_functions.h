#pragma once

#include "tests/support/fake_backend/fake_http.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace qor::test {

using FakeFunctionHandler = std::function<FakeReply(const FakeRequest& request)>;

// The edge functions behind /functions/v1/<name>; a handler may answer a relay
// failure with FakeReply::relayError (header "x-relay-error: true").
class FakeFunctions {
 public:
  void on(const QString& name, FakeFunctionHandler handler) { handlers_.insert(name, std::move(handler)); }
  void remove(const QString& name) { handlers_.remove(name); }
  bool has(const QString& name) const { return handlers_.contains(name); }
  QStringList names() const { return handlers_.keys(); }

  // `name` is the first path segment after /functions/v1/.
  FakeReply handle(const FakeRequest& request, const QString& name) const;

 private:
  QHash<QString, FakeFunctionHandler> handlers_;
};

}  // namespace qor::test
