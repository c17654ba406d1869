#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace qor {

// Where the rider menu's "Development notes" opens the rider notes area's
// sheet. Until that area installs its opener the menu leaves the entry out.
class RosterNotesOpener {
 public:
  using Opener = std::function<void(QWidget* context, QString teamId, QString riderId, QString riderName)>;
  static void install(Opener opener);
  static bool isInstalled();
  static void open(QWidget* context, QString teamId, QString riderId, QString riderName);
};

}  // namespace qor
