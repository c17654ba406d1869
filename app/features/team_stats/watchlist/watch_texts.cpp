/*
 * Turns a watched rider's data, or the outcome of a toggle, into texts, chips and a route; nothing
 * is stored between calls. Colours are handed out as functions, so the caller picks the moment the
 * palette is read. The contract chip and the route both rank free agency above the seasons left,
 * so a change to that rule in one place has to be matched in the other.
 */
#include "app/features/team_stats/watchlist/watch_texts.h"

#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/permission_errors.h"

#include <QUrl>

namespace qor {

QString watchToggleMessage(const QString& riderName, bool nowWatched) {
  QString name = riderName.trimmed();
  if (name.isEmpty()) name = QStringLiteral("This rider");
  return name + (nowWatched ? QStringLiteral(" is on your watchlist.") : QStringLiteral(" is off your watchlist."));
}

QString watchlistRefusalText() {
  return QStringLiteral("The watchlist is for the team's owner, managers, DS and coach.");
}

QString watchToggleErrorMessage(const std::exception_ptr& error) {
  // A null error is tested first and gets the general text below.
  if (error && isPermissionDenied(error)) return watchlistRefusalText();
  return QStringLiteral("Couldn't update your watchlist. Try again.");
}

std::function<QColor()> watchFormColor(int form) {
  // Both bounds are exclusive: 30 and -30 are still warning, 31 is success, -31 is error.
  if (form > 30) return &QorColors::success;
  if (form < -30) return &QorColors::error;
  return &QorColors::warning;
}

QList<WatchChip> watchChips(const WatchEntry& e) {
  QList<WatchChip> chips;
  // Missing and spaces-only specialties both count as unclassified.
  const bool classified = e.specialty && !e.specialty->trimmed().isEmpty();
  chips << WatchChip{QStringLiteral("specialty"), classified ? *e.specialty : QStringLiteral("unclassified"),
                     classified ? std::function<QColor()>(&QorColors::secondary) : &QorColors::textMuted, {}};
  chips << WatchChip{QStringLiteral("form"), QStringLiteral("Form ") + QString::number(e.currentForm),
                     watchFormColor(e.currentForm), {}};
  chips << WatchChip{QStringLiteral("estimate"), QStringLiteral("Estimated"), &QorColors::textMuted,
                     QStringLiteral("Estimated: form is not measured from races yet.")};
  // Any status other than these two, an empty one included, reads as SETTLED.
  if (e.transferStatus == u"wants_out")
    chips << WatchChip{QStringLiteral("status"), QStringLiteral("WANTS OUT"), &QorColors::error, {}};
  else if (e.transferStatus == u"open")
    chips << WatchChip{QStringLiteral("status"), QStringLiteral("OPEN"), &QorColors::warning, {}};
  else
    chips << WatchChip{QStringLiteral("status"), QStringLiteral("SETTLED"), &QorColors::textMuted, {}};
  QString contract;
  // Free agency wins over the count. For the others, 0 gives "No active contract", 1 gives "1
  // season left" and 2 gives "2 seasons left".
  if (e.isFreeAgent)
    contract = QStringLiteral("FREE AGENT");
  else if (e.contractSeasonsRemaining < 1)
    contract = QStringLiteral("No active contract");
  else
    contract = QString::number(e.contractSeasonsRemaining) +
               (e.contractSeasonsRemaining > 1 ? QStringLiteral(" seasons left") : QStringLiteral(" season left"));
  chips << WatchChip{QStringLiteral("contract"), contract,
                     e.isFreeAgent ? std::function<QColor()>(&QorColors::success) : &QorColors::textSecondary, {}};
  chips << WatchChip{QStringLiteral("value"), QStringLiteral("V=") + formatWholeNumber(double(e.riderV)), &QorColors::accent, {}};
  return chips;
}

QString watchEntryRoute(const WatchEntry& e) {
  // Encoding keeps an id such as "a/b" in one path segment, as "a%2Fb".
  const QString id = QString::fromUtf8(QUrl::toPercentEncoding(e.riderId));
  if (!e.isFreeAgent && e.contractSeasonsRemaining >= 1)
    return QStringLiteral("/rider/") + id + QStringLiteral("/contract?name=") +
           QString::fromUtf8(QUrl::toPercentEncoding(e.displayName));
  return QStringLiteral("/peloton?rider=") + id;
}

}  // namespace qor
