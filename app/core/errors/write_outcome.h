#pragma once

#include <exception>

namespace qor {

// Whether a failed write may still have reached the server and been
// committed: a time-out, or a connection lost after the request went out.
// A refusal, a connection that was never made or any other failure carried
// nothing. A caller re-reads what it wrote before it calls such a write
// failed (or cleans up after it).
bool writeOutcomeUnknown(const std::exception_ptr& error);

}  // namespace qor
