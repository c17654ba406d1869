#pragma once

#include "app/core/widgets/people/person_ref.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace qor {

// One entry a calling screen adds to the person menu.
struct PersonMenuExtra {
  QString key;
  char16_t icon = 0;
  QString label;
  std::function<void()> onSelected;
};

// The peloton directory's entries: compare, report and block.
struct PersonMenuActions {
  std::function<void()> onCompare;
  std::function<void()> onReport;
  std::function<void()> onBlock;
  bool blocked = false;

  // Compare, report and block, those whose action is given.
  std::vector<PersonMenuExtra> extras() const;
};

enum class PersonAction { none, mail, profile };

// One row of the menu.
struct PersonMenuEntry {
  QString key;
  char16_t icon = 0;
  QString label;
  PersonAction action = PersonAction::none;
  std::function<void()> onSelected;  // an extra's action
};

// The rows for `person`: "Send mail" when someone else is signed in, "View
// profile" when asked for, then the extras; none for a person without id.
std::vector<PersonMenuEntry> personMenuEntries(const PersonRef& person, bool showProfile,
                                               const std::vector<PersonMenuExtra>& extras);

// The person's avatar, name and subtitle: the head of the menu.
class PersonHeader : public QWidget {
  Q_OBJECT
 public:
  explicit PersonHeader(const PersonRef& person, QWidget* parent = nullptr);
};

// Opens the person menu: a pop-up at `at` (window coordinates are worked out
// from the global position) or under `context` on a wide window, a bottom
// sheet on a narrow one without a position. Completes once it has closed
// and the chosen action has started.
QCoro::Task<> showPersonMenu(QWidget* context, PersonRef person, bool closeSheet = false,
                             std::optional<QPoint> at = std::nullopt, std::vector<PersonMenuExtra> extras = {},
                             bool showProfile = true);

}  // namespace qor
