#include "app/core/moments/moment_user.h"

#include "app/core/backend/supabase_service.h"

#include <exception>

namespace qor {

namespace {
std::optional<QString>& testUser() {
  static std::optional<QString> user;
  return user;
}
}  // namespace

void setMomentUserForTesting(std::optional<QString> user) {
  testUser() = std::move(user);
}

QString momentUser() {
  if (testUser()) return *testUser();
  try {
    if (auto user = SupabaseService::currentUser(); user && !user->id.isEmpty()) return user->id;
  } catch (const std::exception&) {
    // A client that cannot answer counts as signed out.
  }
  return QStringLiteral("anon");
}

QString momentUserKey(const QString& key) {
  return key + QStringLiteral(":") + momentUser();
}

}  // namespace qor
