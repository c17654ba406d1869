#include "app/core/economy/current_user_id.h"

#include "app/core/backend/supabase_service.h"

namespace qor {

CurrentUserId& CurrentUserId::instance() {
  static CurrentUserId one;
  return one;
}

std::optional<QString> CurrentUserId::value() {
  if (!started_) follow();
  return id_;
}

void CurrentUserId::follow() {
  // Before the client exists there is no session: read again next time.
  if (!SupabaseService::isInitialized()) return;
  started_ = true;
  if (auto user = SupabaseService::currentUser()) id_ = user->id;
  // The subscription ends with its context object, so a reset drops it.
  subscription_ = new QObject(this);
  SupabaseService::authStateChanges(subscription_, [this](backend::AuthChange change) {
    std::optional<QString> id;
    if (change.session) id = change.session->user.id;
    take(id);
  });
}

void CurrentUserId::take(const std::optional<QString>& id) {
  if (id == id_) return;
  id_ = id;
  notify();
}

void CurrentUserId::resetForTesting() {
  delete subscription_;
  subscription_ = nullptr;
  started_ = false;
  id_.reset();
}

}  // namespace qor
