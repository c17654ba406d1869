#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/recruitment/models/recruit_rows.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace qor {

// The recruitment screen's applications inbox: the applications to the
// team of the user's team context (the team summary's team without one), or
// the no-permission view for a user who may not review them. Only the newest
// load applies. A card's buttons rest from the tap until its decision has
// been shown by a kept reload; a decision made here stays shown (the pill, or
// the row folded away) until a reload after it has been kept.
class ApplicationsTab : public QorScreen {
  Q_OBJECT
 public:
  explicit ApplicationsTab(QWidget* parent = nullptr);

  const QList<ApplicationRow>& applications() const { return rows_; }
  bool noPermission() const { return noPermission_; }
  std::optional<bool> decidedOf(const QString& id) const;
  bool isBusy(const QString& id) const { return sending_.contains(id) || answered_.contains(id); }

  void confirmAccept(const ApplicationRow& row);
  void confirmDecline(const ApplicationRow& row);

 Q_SIGNALS:
  void decisionSettled(const QString& applicationId, bool took);

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;

 private:
  static QCoro::Task<> confirmThenDecide(QPointer<ApplicationsTab> self, ApplicationRow row, bool accept);
  static QCoro::Task<> decide(QPointer<ApplicationsTab> self, ApplicationRow row, bool accept);
  void afterDecided(const QString& applicationId);
  void setBusy(const QString& id, bool busy);

  QList<ApplicationRow> rows_;
  bool noPermission_ = false;
  QHash<QString, bool> decided_;  // decisions made here whose row is settling
  QSet<QString> sending_;         // a decision under way (confirmation included)
  QSet<QString> answered_;        // taken, waiting for a kept reload
  QSet<QString> settled_;         // shown in place, waiting for a kept reload
  QSet<QString> folded_;          // declined here and folded away: not shown again
};

}  // namespace qor
