/*
 * Keeps one process-wide builder: install sets or replaces it, and make calls it.
 */
#include "app/core/team_look/team_identity_editor.h"

namespace qor {

namespace {
TeamIdentityEditor::Builder& installed() {
  // Built on first use, so install does not depend on static initialisation order.
  static TeamIdentityEditor::Builder builder;
  return builder;
}
}  // namespace

bool TeamIdentityEditor::isInstalled() {
  return static_cast<bool>(installed());
}

void TeamIdentityEditor::install(Builder builder) {
  installed() = std::move(builder);
}

TeamIdentityEditor::View* TeamIdentityEditor::make(const Args& args) {
  return installed() ? installed()(args) : nullptr;
}

}  // namespace qor
