#pragma once

#include "app/features/feedback/feedback_api.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The issue counts of the tracker's mirror table "plane_tasks": in total,
// open (backlog, unstarted) and active (started), and one chip per project
// with open or active issues, most first. Reads once, when it starts.
class PlaneOverview : public QWidget {
  Q_OBJECT
 public:
  struct ProjectSummary {
    QString name;
    int open = 0;
    int active = 0;
    int done = 0;
  };
  struct Counts {
    int total = 0;
    int open = 0;
    int active = 0;
    QList<ProjectSummary> projects;
  };
  explicit PlaneOverview(QWidget* parent = nullptr);

  bool isLoading() const { return loading_; }
  const std::optional<QString>& error() const { return error_; }
  const Counts& counts() const { return counts_; }

  // The counts of the rows; throws RecordFormatError for a present state group or project that is not text.
  static Counts count(const QJsonArray& rows);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> load(QPointer<PlaneOverview> self);
  void rebuild();

  bool started_ = false;
  bool loading_ = true;
  std::optional<QString> error_;
  Counts counts_;
  QWidget* body_ = nullptr;
};

// A ticket's tracker key as a link to its issue, and its sync error; no size
// when it has neither.
class TicketPlaneBadge : public QWidget {
  Q_OBJECT
 public:
  using LinkOpener = std::function<QCoro::Task<bool>(QUrl)>;
  explicit TicketPlaneBadge(const FeedbackTicket& ticket, LinkOpener opener = {}, QWidget* parent = nullptr);
};

// The warning strip while the backend's poll of the tracker is failing; no
// size otherwise.
class SupportSyncBanner : public QWidget {
  Q_OBJECT
 public:
  explicit SupportSyncBanner(const std::optional<SupportSyncStatus>& status, QWidget* parent = nullptr);
};

}  // namespace qor
