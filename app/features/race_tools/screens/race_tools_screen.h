#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// "/race-tools": the race-day tools in one list (the DS live cockpit and the
// rider's live view on the demo race, the briefing room, race radio and the
// Stream Deck). A tool the league admin switched off stays in the list,
// greyed, with where it is switched. Built from the flags as they are when
// the screen is made; it does not follow later flag changes.
class RaceToolsScreen : public QWidget {
  Q_OBJECT
 public:
  struct Tool {
    char16_t icon = 0;
    QString title;
    QString subtitle;
    QString key;
    std::optional<QString> route;  // none while the tool is switched off
  };

  explicit RaceToolsScreen(QWidget* parent = nullptr);

  // The five tiles in their order, from the current flags.
  static QList<Tool> tools();
  static QString switchedOffLine();
};

}  // namespace qor
