/*
 * Keeps one builder for the whole program: install sets or replaces it, and make calls it with the
 * team's id or returns null without one.
 */
#include "app/core/team_card/public_page_line.h"

namespace qor {

namespace {
PublicPageLine::Builder& installed() {
  static PublicPageLine::Builder builder;
  return builder;
}
}  // namespace

void PublicPageLine::install(Builder builder) {
  installed() = std::move(builder);
}

bool PublicPageLine::isInstalled() {
  return static_cast<bool>(installed());
}

QWidget* PublicPageLine::make(const QString& teamId) {
  const Builder& b = installed();
  return b ? b(teamId) : nullptr;
}

}  // namespace qor
