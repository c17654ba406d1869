#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// The watch control of one rider for the team whose squad the user plans
// (the team stats area's toggle). Nothing shows without such a team, for
// the empty rider id, for the user's own rider, for a rider of that same
// team, or while no toggle is installed. It follows the team context.
class WatchRiderAction : public QWidget {
  Q_OBJECT
 public:
  WatchRiderAction(QString riderId, QString riderName, std::optional<bool> watched,
                   std::function<void(bool)> onChange, std::optional<QString> riderTeamId, int space, bool compact,
                   QWidget* parent = nullptr);

  bool showsControl() const { return control_ != nullptr; }

 private:
  void rebuild();

  QString riderId_;
  QString riderName_;
  std::optional<bool> watched_;
  std::function<void(bool)> onChange_;
  std::optional<QString> riderTeamId_;
  bool compact_;
  QWidget* control_ = nullptr;
};

}  // namespace qor
