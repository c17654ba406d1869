#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace qor {

// Texts and checks of getting into the league: rider names, Zwift IDs, team
// creation and team applications.

// Why a rider name is refused (trimmed, counted in code points): fewer than
// 2 or more than 32 characters, "@", or control characters; nothing when valid.
std::optional<QString> validateRiderName(const QString& name);

// Whether the name is a default one: "Rider-" and six of 0-9, A-F.
bool isDefaultRiderName(const QString& name);

// Why a Zwift ID is refused: too large for a Zwift ID (11 or more digits, or
// 2147483648 and up), or not a positive whole number; nothing when valid.
std::optional<QString> validateZwiftId(const QString& text);

// The message of a backend table or procedure error; for any other error
// its text form.
QString serverRawMessage(const std::exception& error);
QString serverRawMessage(const std::exception_ptr& error);

// The line shown when saving a Zwift ID failed.
QString zwiftIdErrorMessage(const std::exception& error);
QString zwiftIdErrorMessage(const std::exception_ptr& error);

// Why a team cannot be created, from an error or a refusal text.
QString createTeamReasonText(const std::exception& error);
QString createTeamReasonText(const std::exception_ptr& error);
QString createTeamReasonText(const QString& refusal);

// Where the user can fix a team-creation refusal: "/onboarding",
// "/settings" or "/my-team"; nothing when no page helps.
std::optional<QString> createTeamFixRoute(const QString& refusal);

// The line shown when a team application failed, and whether the user must
// link a Zwift ID first.
struct ApplicationErrorText {
  QString text;
  bool needsZwiftId = false;

  bool operator==(const ApplicationErrorText&) const = default;
};
ApplicationErrorText applicationErrorMessage(const std::exception& error);
ApplicationErrorText applicationErrorMessage(const std::exception_ptr& error);

}  // namespace qor
