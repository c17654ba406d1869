#pragma once

#include "tests/support/fake_backend/fake_http.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <QStringList>

#include <functional>
#include <optional>

namespace qor::test {

class FakeRest;

// Answers a procedure call with its named arguments ({} when none).
using FakeRpcHandler = std::function<FakeReply(const QJsonObject& args, const FakeRequest& request)>;

// The procedures behind /rest/v1/rpc/<fn>.
class FakeRpc {
 public:
  void on(const QString& name, FakeRpcHandler handler) {
    handlers_.insert(name, std::move(handler));
    canned_.remove(name);
  }
  // Every call answers 200 with `result` (any JSON value, null included).
  void setResult(const QString& name, const QJsonValue& result);
  // Every call fails as a raised exception would: `status` with {"code","message","details","hint"}.
  void setError(const QString& name, int status, const QString& code, const QString& message);
  void remove(const QString& name) {
    handlers_.remove(name);
    canned_.remove(name);
  }
  // Marks `name` as answered by a seed's fixed answers (until another
  // handler replaces them), for the listing of what this backend serves.
  void markCanned(const QString& name) { canned_.insert(name); }
  bool canned(const QString& name) const { return canned_.contains(name); }
  bool has(const QString& name) const { return handlers_.contains(name); }
  QStringList names() const { return handlers_.keys(); }
  // The handler installed under `name` (empty when none), so another can wrap it.
  FakeRpcHandler handler(const QString& name) const { return handlers_.value(name); }

  // Answers /rest/v1/rpc/<name>. A result that is an array of rows is read like a
  // table (select, filters, order, paging, single object) through `rest`.
  FakeReply handle(const FakeRequest& request, const QString& name, FakeRest& rest);

 private:
  QHash<QString, FakeRpcHandler> handlers_;
  QSet<QString> canned_;
};

// PostgREST's 404 PGRST202 for a call to `name` whose named arguments match no
// function: PostgREST finds a function by its parameter names.
FakeReply fakeUnknownFunction(const QString& name, const QJsonObject& args);
// Whether `args` carries exactly the parameters `expected`, in any order.
bool fakeHasParameters(const QJsonObject& args, QStringList expected);
// The 404 above unless `args` carries exactly `expected` (a function's one signature).
std::optional<FakeReply> fakeUnlessCalledWith(const QString& name, const QJsonObject& args,
                                              const QStringList& expected);

}  // namespace qor::test
