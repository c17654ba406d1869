/*
 * Works out a person's subtitle and answers who is signed in. The id comes from a replaceable
 * source if one is set, otherwise from the backend.
 */
#include "app/core/widgets/people/person_ref.h"

#include "app/core/backend/supabase_service.h"

#include <QStringList>

namespace qor {

std::optional<QString> PersonRef::subtitle() const {
  QStringList parts;
  // Blankness is judged on the trimmed text, but the part is joined untrimmed.
  for (const QString* part : {&teamName, &roleLabel})
    if (!part->trimmed().isEmpty()) parts << *part;
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

namespace {
std::function<std::optional<QString>()>& userSource() {
  static std::function<std::optional<QString>()> source;
  return source;
}
}  // namespace

void setCurrentUserIdForTesting(std::function<std::optional<QString>()> source) {
  userSource() = std::move(source);
}

std::optional<QString> currentUserId() {
  // A set source has the last word, even when it answers with no id.
  if (userSource()) return userSource()();
  try {
    if (!SupabaseService::isInitialized()) return std::nullopt;
    const auto user = SupabaseService::currentUser();
    if (!user || user->id.isEmpty()) return std::nullopt;
    return user->id;
  } catch (...) {
    // A backend that throws reads as nobody signed in, so callers need no handling of their own.
    return std::nullopt;
  }
}

}  // namespace qor
