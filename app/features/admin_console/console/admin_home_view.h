#pragma once

#include "app/features/admin_console/console/admin_console_api.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

class AdminLoader;

// One entry of the "NEEDS YOU" list.
struct HomeQueue {
  QString key;
  QString label;
  char16_t icon = 0;
  qint64 count = 0;
  std::optional<QString> section;
  std::optional<QString> part;
  std::optional<QString> route;
  bool failure = false;
};

// The eleven queues of a summary, always all and in order.
QList<HomeQueue> homeQueues(const ConsoleSummary& summary);
// The season card's word for a status ("active" reads "Dizuro"); others as they are.
QString adminSeasonStatusWord(const QString& status);

// Where the summary falls back to when the backend lacks the console's
// procedures: three counts, each 0 when it fails. Replaceable in tests.
struct HomeSummarySources {
  std::function<QCoro::Task<ConsoleSummary>()> summary;
  std::function<QCoro::Task<qint64>()> registrationRequests;
  std::function<QCoro::Task<qint64>()> leagueRequests;
  std::function<QCoro::Task<qint64>()> zwiftChecks;
  static HomeSummarySources live();
};
// The console summary; the fallback summary (three counts, not available)
// when the procedure is missing or the answer is not available. Other
// failures are raised.
QCoro::Task<ConsoleSummary> loadHomeSummary();
QCoro::Task<ConsoleSummary> loadHomeSummaryFrom(HomeSummarySources sources);

// The plain-words label of an action key: "_" to a blank, "." to " · ".
QString auditActionLabel(const QString& action);
// One logged action as one line ["admin-audit-line"].
QWidget* auditLine(const AuditEntry& entry);

// The console's own figures, for a summary that is not available.
struct AdminHomeFigures {
  std::optional<qint64> riders;  // none while loading
  std::optional<qint64> teams;
  std::optional<qint64> freeAgents;
  std::optional<QString> seasonTitle;
  qint64 openTickets = 0;
};

// The console's home ["admin-home"]: search bar, season card, quick counts,
// what needs a person, health, playbooks and, for league admins, the latest
// admin actions. Loads through AdminLoader and reloads on the refresh signal.
class AdminHomeView : public QWidget {
  Q_OBJECT
 public:
  using Open = std::function<void(QString section, std::optional<QString> part)>;
  AdminHomeView(ValueNotifier<int>* refresh, Open open, std::function<void()> openSearch,
                std::function<QCoro::Task<ConsoleSummary>()> load, QWidget* parent = nullptr);

  void setFigures(AdminHomeFigures figures);
  AdminLoader* loader() const { return loader_; }

 private:
  QWidget* build(const ConsoleSummary& summary);
  void openQueue(const HomeQueue& queue);

  Open open_;
  std::function<void()> openSearch_;
  AdminHomeFigures figures_;
  AdminLoader* loader_ = nullptr;
};

}  // namespace qor
