#pragma once

#include "app/features/sponsors/controllers/sponsor_dashboard_load.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QPushButton;

namespace qor {

class QorIconButton;

// The colour of a deal's status: running deals in the success colour,
// expired ones in the primary colour, departed ones muted.
QColor statusColor(SponsorStatus status);
// The logo's stand-in: the trimmed name's first character in upper case, "?" for none.
QString sponsorLogoFallback(const QString& name);
// "No fee  ·  1/3 seasons", "12,000 LC/season  ·  2/3 seasons".
QString sponsorTermsLine(const SponsorContract& deal);

// One sponsor deal on the sponsor page: its logo, name, terms and status,
// its satisfaction, when it was last settled, and the controls the user is
// given (an action not given has no control). Busy (an action of the page
// runs) disables every control. View keys "sponsor-card", "sponsor-edit",
// "sponsor-end", "sponsor-settle".
class SponsorCard : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> edit;
    std::function<void()> end;
    std::function<void()> settle;
  };
  SponsorCard(const SponsorRow& row, bool leagueStaff, Actions actions, QWidget* parent = nullptr);

  const QString& sponsorId() const { return row_.contract.id; }
  void setBusy(bool busy);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyEnabled();

  SponsorRow row_;
  bool leagueStaff_;
  bool busy_ = false;
  QorIconButton* edit_ = nullptr;
  QorIconButton* end_ = nullptr;
  QPushButton* settle_ = nullptr;
};

}  // namespace qor
