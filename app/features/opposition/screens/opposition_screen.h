#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/competitor/competitor_api.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// What one load of the rival report found.
struct OppositionReport {
  std::optional<QString> teamId;  // none: the user has no team
  bool noPermission = false;      // the user's role does not plan the squad
  bool adminView = false;         // refused while an admin views the team
  QList<CompetitorTeam> rivals;
};

// Reads the report: the team an admin views as, else the user's own team
// summary; the capability check where the capabilities came back; then the
// rivals. A permission refusal ends in the admin-view or the no-permission
// state; any other failure throws.
QCoro::Task<OppositionReport> loadOppositionReport(bool force);

// The rival report ("/opposition"): a card for each rival of the user's team
// in its division, in the service's order. The screen base keeps only the
// newest load's answer (a refresh that ends before an older load drops the
// older one) and reloads after an outage while the error is shown.
class OppositionScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit OppositionScreen(QWidget* parent = nullptr);

  const OppositionReport& report() const { return report_; }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  OppositionReport report_;
};

}  // namespace qor
