/*
 * Turns a home summary into the texts and amounts of the contract panel and lays them out as label
 * and value cells. ContractCareerFields::from flattens the summary, and contractCareerGrid decides
 * for each cell whether its value can be shown yet.
 */
#include "app/features/home/models/contract_panel_values.h"

#include "app/core/roles/team_roles.h"
#include "app/core/utils/formatters.h"

namespace qor {

namespace {

QString orDash(const std::optional<QString>& text) {
  return text && !text->isEmpty() ? *text : QStringLiteral("—");
}

}  // namespace

QString contractSeasonsText(const std::optional<HomeContract>& contract) {
  if (!contract) return QStringLiteral("No contract");
  const int n = contract->seasonsRemaining;
  return QString::number(n) + (n == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
}

ContractCareerFields ContractCareerFields::from(const HomeSummary& summary) {
  ContractCareerFields f;
  f.freeAgent = summary.isFreeAgent;
  // Without a roster row the team, role and division keep their dashes.
  if (summary.rosterRow) {
    const MyRosterRow& row = *summary.rosterRow;
    // A senior team role takes precedence over the role in the roster row.
    const std::optional<QString> senior = seniorTeamRole(summary.teamRoles);
    f.role = teamRoleLabel(senior ? *senior : row.role.value_or(QString()));
    f.team = orDash(row.teamName);
    f.division = orDash(row.divisionName);
  }
  f.contract = contractSeasonsText(summary.contract);
  f.pouch = summary.pouch;
  f.dowry = summary.dowry;
  f.races = summary.races;
  f.wins = summary.wins;
  return f;
}

QList<std::array<KV, 2>> contractCareerGrid(const ContractCareerFields& f, bool loaded,
                                                    std::optional<bool> windowOpen) {
  // Withholds a value until loading has ended, so that start values such as "Free Agent" or 0
  // races are not shown as facts.
  const auto value = [loaded](QString text) { return loaded ? std::optional<QString>(text) : std::nullopt; };
  const QString window = windowOpen ? (*windowOpen ? QStringLiteral("Open") : QStringLiteral("Closed"))
                                    : QStringLiteral("—");
  // The label depends on whether the rider is a free agent, which is known only after loading;
  // until then label and value are both absent.
  KV money;
  if (loaded) {
    if (f.freeAgent) {
      money = {QStringLiteral("FREE-AGENT POUCH"), formatCredits(double(f.pouch)) + QStringLiteral(" (race entries)")};
    } else {
      // A dowry of 0 or less reads "None"; from 1 on it is an amount of credits.
      money = {QStringLiteral("PENDING DOWRY"),
               f.dowry < 1 ? QStringLiteral("None")
                           : formatCredits(double(f.dowry)) + QStringLiteral(" (next signing offset)")};
    }
  }
  return {
      {KV{QStringLiteral("CURRENT CONTRACT"),
                  value(f.freeAgent ? QStringLiteral("Free Agent") : f.team + QStringLiteral(" · ") + f.role)},
       KV{QStringLiteral("EXPIRES IN"), value(f.contract)}},
      {KV{QStringLiteral("DIVISION"), value(f.division)},
       KV{QStringLiteral("TRANSFER WINDOW"), window}},
      {money, KV{QStringLiteral("RACES ATTENDED"), value(QString::number(f.races))}},
      {KV{QStringLiteral("CAREER WINS"), value(QString::number(f.wins))}, KV{QString(), QString()}},
  };
}

}  // namespace qor
