#pragma once

#include "app/core/moments/qor_moment_spec.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// One first step of a rider's career that the career page names and
// celebrates once per device.
struct CareerMilestone {
  QString key;  // "first_race", "first_podium", "ten_races", "first_contract"
  QString label;
  char16_t icon = 0;
  QorMomentSpec moment;
  std::optional<int> position;  // the first podium's place

  bool operator==(const CareerMilestone&) const = default;
};

// The milestones that follow from the loaded contract and race-result rows
// (newest first, as loaded) and the server's milestone flags
// ("first_race_completed", "ten_races_completed", "first_contract_signed"),
// in the card's order: first race, first podium, ten races, first contract.
// A name is left out where a full page of rows (the load limit) may not reach
// back to the first one.
QList<CareerMilestone> careerMilestones(const QList<QJsonObject>& contracts, const QSet<QString>& flags,
                                        const QList<QJsonObject>& results);

// The trimmed name of a race-result row's embedded "races" object; none when
// it is not an object, the name is no text or blank.
std::optional<QString> careerRaceName(const QJsonObject& row);

}  // namespace qor
