/*
 * Keeps one opener for the whole process in a function-local static, created on first use so that
 * install() can run at any point of start-up; open() does nothing while it is empty.
 */
#include "app/features/roster/roster_notes_seam.h"

namespace qor {

namespace {
RosterNotesOpener::Opener& installed() {
  static RosterNotesOpener::Opener opener;
  return opener;
}
}  // namespace

void RosterNotesOpener::install(Opener opener) {
  installed() = std::move(opener);
}

bool RosterNotesOpener::isInstalled() {
  return static_cast<bool>(installed());
}

void RosterNotesOpener::open(QWidget* context, QString teamId, QString riderId, QString riderName) {
  if (installed()) installed()(context, std::move(teamId), std::move(riderId), std::move(riderName));
}

}  // namespace qor
