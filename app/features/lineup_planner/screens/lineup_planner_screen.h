#pragma once

#include "app/features/lineup_planner/models/planner_summary.h"
#include "lib/base/load_ticket.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qor {

class TapTarget;

// "Squad planner" at "/my-team/lineup-planner/:teamId": the club's riders
// under contract, drafts the club could sign with their quotes and lengths,
// a search for candidates and the summary (cap meter, specialty coverage).
// Nothing is saved: drafts live as long as the page. Loads, searches and
// quotes are numbered or matched: only the newest load and search apply, and
// a quote lands only on the draft and length it was asked for.
class LineupPlannerScreen : public QWidget {
  Q_OBJECT
 public:
  explicit LineupPlannerScreen(QString teamId, QWidget* parent = nullptr);

  void load();
  void runSearch();
  void addDraft(const PlannerEntry& candidate);
  void setDraftSeasons(const QString& riderId, qint64 seasons);
  void removeDraft(const QString& riderId);
  void resetDrafts();

  PlannerSummary summary() const;
  const QList<PlannerEntry>& drafts() const { return drafts_; }
  const QList<PlannerEntry>& results() const { return results_; }
  bool isLoading() const { return loading_; }
  bool isSearching() const { return searching_; }

 Q_SIGNALS:
  void changed();

 private:
  static QCoro::Task<> loadTask(QPointer<LineupPlannerScreen> self, LoadTicket ticket, QString teamId);
  static QCoro::Task<> searchTask(QPointer<LineupPlannerScreen> self, LoadTicket ticket, QString teamId, QString query);
  static QCoro::Task<> priceTask(QPointer<LineupPlannerScreen> self, QString teamId, QString riderId, qint64 seasons);
  void price(const PlannerEntry& draft);
  void rebuild();
  QWidget* summaryCard(const PlannerSummary& summary);
  QWidget* riderCard(const PlannerEntry& entry);
  QWidget* candidateCard(const PlannerEntry& entry);

  QString teamId_;
  bool loading_ = true;
  std::exception_ptr loadError_;
  LoadTickets loads_;
  QList<PlannerEntry> roster_;
  QList<PlannerEntry> drafts_;
  qint64 committed_ = 0;
  std::optional<qint64> cap_;
  std::optional<qint64> treasury_;
  PlannerQuotes quotes_;
  QHash<QString, QString> quoteErrors_;
  bool searching_ = false;
  LoadTickets searches_;
  QList<PlannerEntry> results_;
  TapTarget* reset_ = nullptr;
  QWidget* searchRow_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QWidget* body_ = nullptr;
};

}  // namespace qor
