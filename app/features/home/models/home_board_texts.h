#pragma once

#include "app/features/home/models/home_board_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qor {

// The one-line texts the home's to-do lists build from the board. Nothing
// means the caller lists no item.
std::optional<QString> treasuryLine(std::optional<qint64> amount);
std::optional<QString> expiringLine(std::optional<qint64> n);
std::optional<QString> offersWaitingLine(std::optional<qint64> n);
std::optional<QString> sponsorsEndingLine(std::optional<qint64> n);
std::optional<QString> unansweredLine(std::optional<qint64> n);
QString lineupLine(const BoardStage& stage, const QDateTime& now);
std::optional<QString> myOffersLine(qint64 n);
std::optional<QString> myRenewalsLine(qint64 n);
QString myAvailabilityLine(const BoardStage& stage);
std::optional<QString> unreadMailLine(qint64 n);

// The short local label of a board item: "today 19:30", "tomorrow 08:05",
// "Fri 19:30" within the week, else "Sat 05/04 19:30". Days are counted
// between the local calendar dates, so a daylight-saving day does not make
// tomorrow read as today.
QString boardWhen(const QDateTime& time, const QDateTime& now);

// A backend id as one path segment of a route.
QString routeId(const QString& id);

}  // namespace qor
