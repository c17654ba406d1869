#pragma once

#include "app/core/league/league_entry_records.h"
#include "app/core/widgets/qor_screen.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

namespace qor {

// The league entry calls the review screen makes; by default the backend's.
struct AdminLeagueEntryApi {
  std::function<QCoro::Task<QList<AdminLeagueRequest>>()> adminRequests;
  std::function<QCoro::Task<QString>(QString, bool, std::optional<QString>)> adminDecide;
  std::function<QCoro::Task<>(QString)> adminPlace;
  static AdminLeagueEntryApi backend();
};

// League admins review the open requests to join or leave the League
// ("/admin/league-requests"): approve, reject with a reason the owner reads,
// or place an approved team now.
class AdminLeagueRequestsScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit AdminLeagueRequestsScreen(AdminLeagueEntryApi api = AdminLeagueEntryApi::backend(),
                                     QWidget* parent = nullptr);

  const QList<AdminLeagueRequest>& requests() const { return requests_; }
  bool isBusy(const QString& requestId) const { return busy_.contains(requestId); }

 Q_SIGNALS:
  void actionSettled(const QString& requestId);

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  bool isEmpty() const override { return false; }
  QString emptyText() const override;
  QString errorText(const std::exception_ptr& error) const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class Action { approve, reject, place };
  static QCoro::Task<> run(QPointer<AdminLeagueRequestsScreen> self, AdminLeagueRequest request, Action action);
  void markBusy(const QString& requestId, bool busy);

  AdminLeagueEntryApi api_;
  QList<AdminLeagueRequest> requests_;
  QSet<QString> busy_;
};

// The headline of a request card: "<team> — join the League".
QString adminLeagueRequestHeadline(const AdminLeagueRequest& request);
// The small line under it: owner, season, deferral, joined by "  ·  ".
QString adminLeagueRequestMeta(const AdminLeagueRequest& request);
// The chip texts of a card, in order.
QStringList adminLeagueRequestChips(const AdminLeagueRequest& request);

}  // namespace qor
