#pragma once

#include "app/core/team/team_context.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

// The staff panel for one rider of one club (team roles, captaincy, release)
// that the roster builds. What is here is its visibility rule, which the
// contract page reads too, and the seam through which the roster area
// installs the panel; until it does, make() gives nothing and pages show no
// panel.
class RosterStaffPanel {
 public:
  struct Args {
    QString clubId;
    QString riderId;
    QString riderName;
    bool isOwner = false;
    std::optional<QString> userId;
    std::function<void()> onChanged;  // after a change the panel made
    int padding = 0;
  };
  using Builder = std::function<QWidget*(const Args& args)>;

  // Yes for the owner; else when the context's capabilities for the club
  // hold "roles.assign" or "roster.release"; no without a context.
  static bool visibleFor(const std::optional<TeamContext>& context, const QString& clubId,
                         std::optional<bool> isOwner = std::nullopt);

  static bool isInstalled();
  static void install(Builder builder);
  // The panel, or null while none is installed.
  static QWidget* make(const Args& args);
};

}  // namespace qor
