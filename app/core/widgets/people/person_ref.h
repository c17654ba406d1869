#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace qor {

// Who a person is, as the screen that shows them knows it. `riderId` is
// also the person's user id; empty when unknown (then no menu opens).
struct PersonRef {
  QString riderId;
  QString name;
  QString avatarUrl;
  QString teamName;
  QString roleLabel;

  // Team name and role label, those not blank, joined by " · ".
  std::optional<QString> subtitle() const;
};

// The signed-in user's id, or none (also while the backend is not ready).
std::optional<QString> currentUserId();
// Replaces where currentUserId() reads from (tests); an empty function restores the backend.
void setCurrentUserIdForTesting(std::function<std::optional<QString>()> source);

}  // namespace qor
