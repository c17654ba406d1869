// Error answers as any server on the way may send them (the backend, a proxy,
// a captive portal): the REST, auth, storage and edge-function readers of an
// error body and of the Content-Range header, then the app's rules that turn
// each error into the user's line.

#include "app/core/errors/error_texts.h"
#include "app/core/utils/permission_errors.h"
#include "fuzz/fuzz_support.h"
#include "lib/backend/auth_errors_parse.h"
#include "lib/backend/backend_errors.h"
#include "lib/backend/backend_wire.h"
#include "lib/backend/rest_result.h"
#include "lib/backend/storage_types.h"

#include <exception>

namespace {

using namespace qor;
using namespace qor::backend;

template <class E>
void explain(const E& error) {
  (void)error.toString();
  const std::exception_ptr thrown = std::make_exception_ptr(error);
  (void)friendlyErrorText(thrown);
  (void)isConnectionError(thrown);
  (void)isPermissionDenied(thrown);
  (void)adminViewRefusal(thrown, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  const QByteArray body = fuzz::bytes(data, size);
  // A client error and a server error: the readers differ by status in
  // little more than retryable or not.
  for (const int status : {400, 503}) {
    explain(restErrorFromResponse(status, body));
    explain(parseAuthErrorBody(status, body));
    explain(storageErrorFromResponse(status, body));
  }
  QJsonValue details = QString::fromUtf8(body);
  if (const auto parsed = wire::parseJson(body)) details = *parsed;
  explain(FunctionError(FunctionError::Kind::Http, 500, details, QStringLiteral("Internal Server Error")));
  (void)friendlyServerMessage(QString::fromUtf8(body));
  (void)plainServerMessage(QString::fromUtf8(body));
  (void)parseContentRange(body);
  return 0;
}
