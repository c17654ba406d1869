#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace qor {

// Whether the error is the backend's permission refusal: a table or
// procedure error with the database code "42501". Network failures and other
// codes are not.
bool isPermissionDenied(const std::exception& error);
bool isPermissionDenied(const std::exception_ptr& error);

// The read-only admin view's line for a permission refusal while a league
// admin views a team (TeamContext::isAdminViewing); nothing otherwise.
// Screens pass the published team context's flag, or nullopt when no
// context is published.
std::optional<QString> adminViewRefusal(const std::exception& error, std::optional<bool> isAdminViewing);
std::optional<QString> adminViewRefusal(const std::exception_ptr& error, std::optional<bool> isAdminViewing);

}  // namespace qor
