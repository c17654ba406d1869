#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// What other features use of League entry. The service, its records and
// leagueEntryErrorText live in app/core/league (league_entry_service.h,
// league_readiness_api.h).
namespace qor {

// The entry section (the owner's request card, the rider's question), for a
// home screen: `onOutside` hears whether the user's team is outside the
// League after every reload; `spacing` goes below the section.
QWidget* makeLeagueEntrySection(std::function<void(bool outside)> onOutside = {}, int spacing = 16,
                                QWidget* parent = nullptr);

// The panel with which a rider leaves a team outside the League, for the
// roster tab (view key "leave-panel-" and the team id); `afterLeaving` runs
// once the rider has left.
QWidget* makeLeaveManagerTeamPanel(QString teamId, std::optional<QString> ownerId, std::function<void()> afterLeaving,
                                   int spaceAbove = 12, QWidget* parent = nullptr);

// Asks the owner to confirm and removes a rider from a team outside the
// League; true only when the backend removed the rider.
QCoro::Task<bool> confirmRemoveMember(QWidget* context, QString riderId, QString riderName, QString teamId);

}  // namespace qor
