#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/sponsors/controllers/sponsor_dashboard_load.h"

#include <QPointer>

class QPushButton;

namespace qor {

// A team's sponsor page ("/my-team/sponsors"): the sum the active deals pay
// per season over one card per deal with its satisfaction. The team's owner
// and league staff add, edit and end deals; league staff also settle them.
// One busy flag covers settling, ending, editing and adding: from the tap
// until the page has reloaded after the write, every other action waits, so
// a second tap never sends a second call. Money moves only after the user
// confirmed. The screen base keeps only the newest load's answer.
class SponsorDashboardScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit SponsorDashboardScreen(QWidget* parent = nullptr);

  const SponsorDashboardData& data() const { return data_; }
  bool isBusy() const { return busy_; }

  void settle(const SponsorContract& deal);
  void endSponsor(const SponsorContract& deal);
  void editSponsor(const SponsorContract& deal);
  void addSponsor();

 Q_SIGNALS:
  // An action ended (its reload included), either way.
  void actionSettled();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<> runSettle(QPointer<SponsorDashboardScreen> self, SponsorContract deal);
  static QCoro::Task<> runEnd(QPointer<SponsorDashboardScreen> self, SponsorContract deal);
  static QCoro::Task<> runForm(QPointer<SponsorDashboardScreen> self, std::optional<SponsorContract> deal);
  static QCoro::Task<> finish(QPointer<SponsorDashboardScreen> self, bool reload);

  bool canManage() const { return data_.owner || data_.leagueStaff; }
  void setBusy(bool busy);
  void placeAddButton();

  SponsorDashboardData data_;
  bool busy_ = false;
  QPushButton* add_ = nullptr;
};

}  // namespace qor
