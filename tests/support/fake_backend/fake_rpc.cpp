/*
 * Serves procedure calls by name: the handler registered under a name gets the named arguments and
 * builds the reply. FakeRpc::handle gathers those arguments, runs the handler and, when a POST
 * asks for it, has FakeRest::read shape the rows that came back. Fixed results and errors are
 * stored as handlers too, so the latest registration for a name wins. The free functions at the
 * end let a handler turn down a call whose parameter names do not fit.
 */
#include "tests/support/fake_backend/fake_rpc.h"

#include "tests/support/fake_backend/fake_rest.h"

#include <QJsonArray>

#include <algorithm>

namespace qor::test {

namespace {

bool shapesRows(const FakeRequest& request) {
  if (request.header("Accept").contains("application/vnd.pgrst.object")) return true;
  for (const auto& item : request.queryItems) {
    if (item.first == u"select" || item.first == u"order" || item.first == u"limit" || item.first == u"offset" ||
        FakeRest::isFilterParameter(item.first)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void FakeRpc::setResult(const QString& name, const QJsonValue& result) {
  // The lambda keeps its own copy of the result, so the caller's value need not outlive this call.
  on(name, [result](const QJsonObject&, const FakeRequest&) { return FakeReply::json(result); });
}

void FakeRpc::setError(const QString& name, int status, const QString& code, const QString& message) {
  on(name, [status, code, message](const QJsonObject&, const FakeRequest&) {
    return FakeReply::restError(status, code, message);
  });
}

FakeReply FakeRpc::handle(const FakeRequest& request, const QString& name, FakeRest& rest) {
  const bool isGet = request.method == "GET" || request.method == "HEAD";
  if (!isGet && request.method != "POST") {
    return FakeReply::restError(
        405, QStringLiteral("PGRST101"),
        QStringLiteral("Cannot use the %1 method on RPC").arg(QString::fromUtf8(request.method)));
  }
  QJsonObject args;
  if (isGet) {
    for (const auto& [key, value] : request.queryItems) {
      // Query values are text, so a handler that wants a number sees p_route=5 as the string "5".
      // A name given twice keeps its last value.
      if (FakeRest::isFilterParameter(key)) args.insert(key, value);
    }
  } else if (!request.body.trimmed().isEmpty()) {
    const QJsonValue body = request.json();
    if (body.isUndefined()) {
      return FakeReply::restError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    }
    // Valid JSON that is not an object, such as [1, 2], leaves the arguments empty.
    args = body.toObject();
  }

  const auto it = handlers_.constFind(name);
  if (it == handlers_.constEnd()) return fakeUnknownFunction(name, args);

  FakeReply reply = it.value()(args, request);
  // A GET has already spent its query items as arguments, so they are not applied again as row
  // filters. Errors also leave just as the handler made them.
  if (isGet || reply.status < 200 || reply.status >= 300 || !shapesRows(request)) return reply;
  const QJsonValue result = fakeParseJson(reply.body);
  if (!result.isArray()) return reply;
  QList<QJsonObject> rows;
  for (const QJsonValue& v : result.toArray()) {
    // One element that is not an object, as in [1, 2], means the array is no row set, and the
    // whole reply goes out unshaped.
    if (!v.isObject()) return reply;
    rows.append(v.toObject());
  }
  return rest.read(request, name, rows);
}

// Called for "f" with p_b and p_a, the message names public.f(p_a, p_b); with no arguments it says
// "public.f without parameters".
FakeReply fakeUnknownFunction(const QString& name, const QJsonObject& args) {
  QStringList keys = args.keys();
  std::sort(keys.begin(), keys.end());
  const QString joined = keys.join(QStringLiteral(", "));
  const QString signature = keys.isEmpty() ? QStringLiteral("public.%1 without parameters").arg(name)
                                           : QStringLiteral("public.%1(%2)").arg(name, joined);
  const QString details = keys.isEmpty()
                              ? QStringLiteral(
                                    "Searched for the function public.%1 without parameters or with a single unnamed "
                                    "json/jsonb parameter, but no matches were found in the schema cache.")
                                    .arg(name)
                              : QStringLiteral(
                                    "Searched for the function public.%1 with parameters %2 or with a single unnamed "
                                    "json/jsonb parameter, but no matches were found in the schema cache.")
                                    .arg(name, joined);
  return FakeReply::restError(404, QStringLiteral("PGRST202"),
                              QStringLiteral("Could not find the function %1 in the schema cache").arg(signature),
                              details);
}

// Compares names only: a parameter sent as null still counts as present, while a missing or an
// extra one fails the match.
bool fakeHasParameters(const QJsonObject& args, QStringList expected) {
  QStringList keys = args.keys();
  std::sort(keys.begin(), keys.end());
  std::sort(expected.begin(), expected.end());
  return keys == expected;
}

// An empty optional means the call fits and the handler goes on; otherwise the handler returns the
// contained reply at once.
std::optional<FakeReply> fakeUnlessCalledWith(const QString& name, const QJsonObject& args,
                                              const QStringList& expected) {
  if (fakeHasParameters(args, expected)) return std::nullopt;
  return fakeUnknownFunction(name, args);
}

}  // namespace qor::test
