#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class RosterManagementApi;

// The grid of the numbers 1 to 99 (keys "jersey-number-{n}"): the rider's
// own highlighted, the ones team-mates wear struck through and disabled
// with "Worn by {name}", and "No number" ("jersey-number-clear") when the
// rider wears one. A pick calls `onPick` with the number, or none for
// "No number".
class JerseyNumberGrid : public QWidget {
  Q_OBJECT
 public:
  JerseyNumberGrid(std::optional<int> current, QHash<int, QString> taken,
                   std::function<void(std::optional<int>)> onPick, QWidget* parent = nullptr);
};

// Loads the team's numbers, shows the grid in an adaptive sheet ("Your
// jersey number" or "Jersey number · {name}") and saves a new pick; true
// when a number was set or cleared. `names` maps the roster's rider ids to
// the names shown. The outcome is told in a snack bar.
QCoro::Task<bool> showJerseyNumberSheet(QWidget* context, RosterManagementApi& api, QHash<QString, QString> names,
                                        bool isSelf, QString riderId, QString riderName, QString teamId);

}  // namespace qor
