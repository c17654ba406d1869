#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace qor {

// A backend refusal because a rider has no Zwift ID: the rider's name, or
// none when it is the signed-in user's own.
struct ZwiftIdRefusal {
  std::optional<QString> riderName;

  // From the error's raw server message: "Add your Zwift ID first" is the
  // user's own refusal; "<name> has no Zwift ID yet" is the named rider's;
  // anything else is none.
  static std::optional<ZwiftIdRefusal> of(const std::exception& error);
  static std::optional<ZwiftIdRefusal> of(const std::exception_ptr& error);
  static std::optional<ZwiftIdRefusal> ofMessage(const QString& rawMessage);

  bool operator==(const ZwiftIdRefusal&) const = default;
};

// The answer of the Zwift ID dialog: the chosen Zwift ID, or none to remove it.
struct ZwiftIdChoice {
  std::optional<qint64> zwiftId;

  bool operator==(const ZwiftIdChoice&) const = default;
};

}  // namespace qor
