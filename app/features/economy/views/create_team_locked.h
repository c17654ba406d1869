#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The card that says why the user may not found a team: a lock, "Create a
// team", the reason and, when a page fixes it, the one button that goes
// there (the location is replaced). At most 420 wide, centred by its owner.
// View keys "create-team-locked", "create-team-reason", "create-team-fix".
class CreateTeamLocked : public QWidget {
  Q_OBJECT
 public:
  CreateTeamLocked(QString reason, std::optional<QString> fixRoute, QWidget* parent = nullptr);

  // The button's label for a fix route.
  static QString fixLabel(const QString& route);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
