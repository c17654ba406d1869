#include "app/core/errors/write_outcome.h"

#include "lib/base/error.h"
#include "lib/net/net_errors.h"

namespace qor {

bool writeOutcomeUnknown(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const TimeoutError&) {
    return true;
  } catch (const net::SocketError& e) {
    // A connection that was never made carried nothing.
    return e.reason() != net::SocketError::Reason::ConnectFailed &&
           e.reason() != net::SocketError::Reason::ConnectTimeout;
  } catch (const net::HttpProtocolError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qor
