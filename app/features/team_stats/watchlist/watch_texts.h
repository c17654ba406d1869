#pragma once

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

namespace qor {

struct WatchEntry;

// The confirmation after a watch or an unwatch: "<name> is on your
// watchlist." or "<name> is off your watchlist."; a blank name reads as
// "This rider".
QString watchToggleMessage(const QString& riderName, bool nowWatched);
// The line for a failed watch or unwatch: the backend's refusal names who
// may keep the watchlist; anything else asks to try again.
QString watchToggleErrorMessage(const std::exception_ptr& error);
// Who may read and keep a team's watchlist (the refusal's text).
QString watchlistRefusalText();

// The chips of one watched rider, each a label and a colour read from the
// active palette as it paints.
struct WatchChip {
  QString key;
  QString label;
  std::function<QColor()> color;
  QString tooltip;
};
QList<WatchChip> watchChips(const WatchEntry& entry);
// The colour of a form value: success above 30, error below -30, warning between.
std::function<QColor()> watchFormColor(int form);
// Where a tap on a watched rider leads: his contract page while he is under
// contract for at least one more season, else his card in the peloton. Ids
// and the name are percent-encoded.
QString watchEntryRoute(const WatchEntry& entry);

}  // namespace qor
