#pragma once

#include "lib/base/notifier.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The admin console's sections in order: home, people, teams, assist,
// seasons, results, zrl, comms, moderation, system.
const QStringList& adminSections();

// A section and, for the older tab names, the part of it they open.
struct AdminTab {
  QString section;
  std::optional<QString> part;

  bool operator==(const AdminTab&) const = default;
};

// A section name gives that section; an older name ("users", "race-builder",
// "settings", "economy", "tickets", "news", "analytics", "tasks") its section
// and part; none and anything else give home.
AdminTab resolveAdminTab(const std::optional<QString>& tab);
QString canonicalAdminSection(const std::optional<QString>& tab);

// The admin section shown ("home" at start): the console writes the section
// it shows, the shell the canonical section of the location's tab; the bars
// and the sidebar mark it.
ValueNotifier<QString>& adminShownTab();

// True while a staff member views the app as a rider (false at start).
ValueNotifier<bool>& viewAsRider();

}  // namespace qor
