#pragma once

#include "app/core/shell/app_shell_tab.h"

namespace qor {

// "/next-race", the "Stages" page: the shell draws its two top tabs,
// "Stages" and "Race plan". On "Race plan" it shows the tactics screen,
// built anew each time the tab is chosen; on "Stages" (and for the tab
// state of any other route) the next race overview.
class RacesScreen : public ShellTabBuilder {
  Q_OBJECT
 public:
  static constexpr int kRacePlanTab = 1;

  explicit RacesScreen(QWidget* parent = nullptr);
};

}  // namespace qor
