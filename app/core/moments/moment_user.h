#pragma once

#include <QString>

#include <optional>

namespace qor {

// Whose moments and pop-up switches are in play: the signed-in user's id,
// or "anon" when nobody is signed in or the backend client is not up yet.
QString momentUser();
// A per-user preference key: `key`, ":" and momentUser().
QString momentUserKey(const QString& key);
// Tests: answers `user` instead of the session (nullopt: the session again).
void setMomentUserForTesting(std::optional<QString> user);

}  // namespace qor
