#pragma once

#include "app/features/admin/admin_api.h"
#include "app/features/admin_console/console/admin_console_users.h"
#include "lib/base/load_ticket.h"
#include "lib/base/notifier.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace qor {

class AdminHomeView;
class AdminSectionFrame;

// The index of a tab text's section (0 for none and unknown names).
int adminTabIndex(const QString& tab);
// "Home", "People", ... "ZRL", ...; any other text as it is.
QString adminSectionShortLabel(const QString& section);
// Whether the league roles make a staff member who is not only a support
// admin (true without roles, as the part decides for a missing context).
bool adminStaffNotOnlySupport(const QSet<QString>& leagueRoles);

// The admin console at "/admin": league staff only. Ten sections as tabs,
// each a section frame of parts; follows "/admin?tab=…" links and reports the
// shown section. Loads its own figures, riders and teams (newest load only;
// a first load that fails is told with Retry above the sections).
class AdminScreen : public QWidget {
  Q_OBJECT
 public:
  explicit AdminScreen(std::optional<QString> tab = std::nullopt, QWidget* parent = nullptr);
  ~AdminScreen() override;

  // What the gate shows.
  enum class Gate { waiting, noAccess, console };
  Gate gate() const { return gate_; }

  // Opens a section and optionally one of its parts.
  void open(const QString& section, const std::optional<QString>& part);
  // A link's tab: its part becomes the section's chosen part.
  void openPartOf(const QString& tab);
  // Runs every load again (the header's refresh).
  void loadAll();
  void openConsoleSearch();

  int shownSection() const;
  std::optional<QString> chosenPart(const QString& section) const { return chosen_.value(section); }
  ValueNotifier<int>& refreshSignal() { return refresh_; }
  const QList<AdminConsoleUser>& users() const { return users_; }
  const QList<AdminTeamRow>& teams() const { return teams_; }
  QList<AdminConsoleUser> filteredUsers() const;
  std::optional<AdminConsoleFigures> figures() const { return figures_; }
  qint64 openTickets() const { return openTickets_; }
  // Loads running (figures, riders, teams, ticket counts).
  int loadsRunning() const { return running_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class GateBuild { whenChanged, themeOnly };
  void rebuildGate(GateBuild build = GateBuild::whenChanged);
  void rebuildForTheme();
  QWidget* buildConsole();
  QWidget* buildSection(const QString& section);
  QWidget* buildPart(const QString& section, const QString& part);
  void ensureSection(int index);
  void select(const QString& section, const QString& part);
  void updateTabBarVisible();
  void updateHomeFigures();
  void updateLoadError();
  void reportShown(int index);
  bool leagueAdmin() const;
  bool staffNotOnlySupport() const;

  static QCoro::Task<> loadStats(QPointer<AdminScreen> self, LoadTicket ticket);
  static QCoro::Task<> loadUsers(QPointer<AdminScreen> self, LoadTicket ticket);
  static QCoro::Task<> loadTeams(QPointer<AdminScreen> self, LoadTicket ticket);
  static QCoro::Task<> loadTicketCounts(QPointer<AdminScreen> self, LoadTicket ticket);
  static QCoro::Task<> searchAndOpen(QPointer<AdminScreen> self);

  std::optional<QString> requested_;
  Gate gate_ = Gate::waiting;
  QVBoxLayout* root_ = nullptr;
  QPointer<QWidget> page_;
  QTabBar* tabBar_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QVBoxLayout* errorHost_ = nullptr;
  QHash<int, QWidget*> sections_;
  QHash<QString, AdminSectionFrame*> frames_;
  QPointer<AdminHomeView> home_;

  QHash<QString, QString> chosen_;
  ValueNotifier<int> refresh_{0};
  std::optional<AdminConsoleFigures> figures_;
  std::exception_ptr figuresFailure_;
  QList<AdminConsoleUser> users_;
  bool usersLoaded_ = false;
  std::exception_ptr usersFailure_;
  QList<AdminTeamRow> teams_;
  bool teamsLoaded_ = false;
  std::exception_ptr teamsFailure_;
  qint64 openTickets_ = 0;
  QString riderSearch_;
  QString riderScope_ = QStringLiteral("all");
  LoadTickets statsTickets_;
  LoadTickets usersTickets_;
  LoadTickets teamsTickets_;
  LoadTickets ticketTickets_;
  int running_ = 0;
  bool searching_ = false;
};

}  // namespace qor
