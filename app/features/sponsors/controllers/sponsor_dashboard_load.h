#pragma once

#include "app/features/sponsors/models/sponsor_contract.h"
#include "app/features/sponsors/models/sponsor_satisfaction.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class EconomyService;
class SponsorService;

// One deal on the sponsor page with its scored satisfaction.
struct SponsorRow {
  SponsorContract contract;
  SponsorSatisfaction satisfaction;
};

// What the sponsor page shows: the team (none when the user has none to
// manage), who the user is towards it, and its deals in the listed order.
struct SponsorDashboardData {
  std::optional<QString> teamId;
  bool owner = false;
  bool leagueStaff = false;
  QList<SponsorRow> rows;

  // The fees per season of the active deals, summed without overflow.
  qint64 totalActiveIncome() const;
};

// Reads the page: the team of the user's team context, else the team the
// user owns; league staff; the deals, each scored with its progress and its
// season's objectives (a progress or season that cannot be read scores with
// what is known). Failures of the team, staff-less steps and the deal list
// reach the caller.
QCoro::Task<SponsorDashboardData> loadSponsorDashboard(SponsorService& sponsors, EconomyService& economy,
                                                      std::optional<QString> userId);

// Whether the user holds a league-wide "admin" or "executive_staff" role in
// "rider_roles"; false on any failure.
QCoro::Task<bool> checkIsStaff(QString userId);

}  // namespace qor
