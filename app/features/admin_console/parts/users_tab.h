#pragma once

#include "app/features/admin_console/console/admin_console_users.h"
#include "lib/base/load_ticket.h"
#include "lib/base/notifier.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QVBoxLayout;

namespace qor {

// A row of scope chips ["<key>-<entry>"] ending with "<count> shown"
// ["<key>-count"]; a tap on any chip reports its entry key.
QWidget* adminScopeChips(const QString& key, const QString& selected,
                         const QList<std::pair<QString, QString>>& entries, std::function<void(QString)> onPick,
                         qsizetype count);
// Marks the chip of `selected` chosen and sets the caption to "<count> shown",
// in a row made by adminScopeChips (its chips and caption stay in place).
void updateAdminScopeChips(QWidget* chips, const QString& key, const QString& selected, qsizetype count);

// The colour of a rider type ("press", "staff", "ds", "manager", "coach", "vip"; grey otherwise).
QColor adminRiderTypeColor(const std::optional<QString>& riderType);
// A rider's badge: the highest league role ("EXECUTIVE STAFF"), else the rider type, else "RIDER"; and its colour.
std::pair<QString, QColor> adminRoleBadge(const AdminConsoleUser& user);

// The riders of the console as one state for as long as the console lives
// (so the search and scope survive switching parts): the list, its load
// (newest only; pages past the server's row cap) and the failure of a first
// load. Reloads on every rise of the console's refresh signal.
class AdminRidersState : public QObject {
  Q_OBJECT
 public:
  // The state kept beside the console's refresh signal (made on first use).
  static AdminRidersState* of(ValueNotifier<int>* refresh);
  explicit AdminRidersState(QObject* parent = nullptr);

  void reload();
  const QList<AdminConsoleUser>& users() const { return users_; }
  bool isLoading() const { return loading_; }
  bool isLoaded() const { return loaded_; }
  std::exception_ptr failure() const { return failure_; }
  QString search;
  QString scope = QStringLiteral("all");

 Q_SIGNALS:
  void changed();

 private:
  static QCoro::Task<> load(QPointer<AdminRidersState> self, LoadTicket ticket);

  QList<AdminConsoleUser> users_;
  bool loading_ = false;
  bool loaded_ = false;
  std::exception_ptr failure_;
  LoadTickets tickets_;
};

// The People section's riders: a search field, the scope chips and one card
// per rider with "Edit league role" (league admins) and "Manage user".
class AdminUsersTab : public QWidget {
  Q_OBJECT
 public:
  explicit AdminUsersTab(AdminRidersState* state, QWidget* parent = nullptr);

  // Opens the league-role dialog for a rider and applies the change;
  // `control` stays disabled until the change has been answered.
  QCoro::Task<> editRoles(AdminConsoleUser user, QPointer<QWidget> control = nullptr);

 private:
  void rebuild();
  QWidget* tile(const AdminConsoleUser& user);

  QPointer<AdminRidersState> state_;
  QLineEdit* field_ = nullptr;
  QVBoxLayout* chipsHost_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QSet<QString> editing_;  // riders whose role dialog is open or whose writes run
};

}  // namespace qor
