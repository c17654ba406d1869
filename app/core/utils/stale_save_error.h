#pragma once

#include <exception>

namespace qor {

// Whether the error is the backend's refusal of a save based on an outdated
// version: a procedure error with the database code "40001". Never throws.
bool isStaleTacticsError(const std::exception& error);
bool isStaleTacticsError(const std::exception_ptr& error);

}  // namespace qor
