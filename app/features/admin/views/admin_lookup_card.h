#pragma once

#include "app/features/admin/services/admin_service.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

// The admin's finder of users and teams: a query ("admin-lookup-query"),
// "Find" ("admin-lookup-go"), and the users and teams that match, each a
// row that opens its admin sheet ("admin-lookup-user-<id>",
// "admin-lookup-team-<id>") and reads from its start, cut with "…" where the
// card is narrow. Only the newest search shows its answer.
class AdminLookupCard : public QWidget {
  Q_OBJECT
 public:
  explicit AdminLookupCard(QWidget* parent = nullptr);

  bool isSearching() const { return searching_; }

 Q_SIGNALS:
  void searched();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QCoro::Task<> search(QPointer<AdminLookupCard> self, QString query, int generation);
  void showResults();

  QLineEdit* query_ = nullptr;
  QVBoxLayout* results_ = nullptr;
  QWidget* resultsBox_ = nullptr;
  QList<AdminUserRow> users_;
  QList<AdminTeamRow> teams_;
  std::optional<QString> error_;
  bool searched_ = false;
  bool searching_ = false;
  int generation_ = 0;
};

// The teams whose name or tag holds the query, case-insensitively.
QList<AdminTeamRow> adminTeamsMatching(const QList<AdminTeamRow>& teams, const QString& query);

}  // namespace qor
