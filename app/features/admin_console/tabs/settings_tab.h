#pragma once

#include "app/features/admin_console/console/admin_console_parts.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class AdminTabsState;
class QorSwitch;

// What the prize pool field holds: a whole number of credits, 0 or more
// (blanks around it allowed, nothing else), else none.
std::optional<qint64> parsePrizePool(const QString& text);

// The league's switches for league admins: maintenance mode (a logged
// action), the transfer window and the season hold as the system derives
// them, a run of the server's stage clock and the prize pool.
// A save writes only the prize pool the admin typed, after reading the
// settings again, so that it never turns maintenance mode on or off for
// every rider from a value this screen held.
class SettingsTab : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsTab(const AdminPartContext& context, QWidget* parent = nullptr);

  // The settings load of the console's load of everything: the prize pool
  // field then shows the stored amount.
  static QCoro::Task<> loadSettings(AdminTabsState* state);

 private:
  void sync();
  static QCoro::Task<> toggleMaintenance(QPointer<SettingsTab> self, bool on);
  static QCoro::Task<> save(QPointer<SettingsTab> self);
  static QCoro::Task<> runStageTick(QPointer<SettingsTab> self);

  AdminTabsState* state_;
  QorSwitch* maintenance_ = nullptr;
  QLabel* transferWindow_ = nullptr;
  QLabel* seasons_ = nullptr;
  QLabel* seasonsWhy_ = nullptr;
  QLineEdit* prizePool_ = nullptr;
  QLabel* prizePoolError_ = nullptr;
  QPushButton* save_ = nullptr;
  QWidget* saveRing_ = nullptr;
  QPushButton* runNow_ = nullptr;
};

// The stage tick at once, as the server runs it every ten minutes; its
// outcome is told in the window of `messenger` (taken before the call).
QCoro::Task<> runStageTickTold(QPointer<QWidget> messenger);

}  // namespace qor
