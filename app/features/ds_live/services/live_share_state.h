#pragma once

#include "app/features/ds_live/services/ds_live_api.h"
#include "lib/base/load_ticket.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What a card holding the rider's live-sharing switch shows: the choice the
// backend holds once it was read, the reason it could not be read, and
// whether a change is being saved. A failed read leaves the choice unknown,
// never "off", so the card offers Retry instead of a switch that would send
// a change over a value nobody read. Does nothing while the live views are off.
class LiveShareState : public Notifier {
 public:
  // `api` (not owned): the app's when none.
  explicit LiveShareState(DsLiveApi* api = nullptr) : api_(api) {}

  // None until a read succeeded.
  const std::optional<bool>& share() const { return share_; }
  // The text of the last failed read, cleared by the next success.
  const std::optional<QString>& loadError() const { return loadError_; }
  bool busy() const { return busy_; }
  // Whether a flip of the switch may start a save now.
  bool canSave() const { return share_.has_value() && !busy_; }

  // Reads the choice; the card's Retry calls it again.
  QCoro::Task<> load();
  // Saves `wanted` and keeps the value the backend now holds. Gives the
  // message to show when the save failed, none when it saved. Refused (with
  // nothing sent) while no read succeeded or a save runs.
  QCoro::Task<std::optional<QString>> set(bool wanted);

  static QString saveFailedText();

 private:
  DsLiveApi& api() const { return api_ ? *api_ : DsLiveApi::instance(); }

  DsLiveApi* api_;
  std::optional<bool> share_;
  std::optional<QString> loadError_;
  bool busy_ = false;
  LoadTickets loads_;
  LoadTickets saves_;
};

// What a card of a race's live summaries shows: the user's own summary
// (`mine`) or the team's. A failed read keeps no summaries and its error
// (the card then takes no room); summaries already shown stay while a
// reload fails.
class LiveSummariesState : public Notifier {
 public:
  LiveSummariesState(bool mine, QString raceKind, QString raceId, LiveSummaryApi* api = nullptr)
      : mine_(mine), raceKind_(std::move(raceKind)), raceId_(std::move(raceId)), api_(api) {}

  // None until a read succeeded; an empty list is a race without summaries.
  const std::optional<QList<LiveRaceSummary>>& summaries() const { return summaries_; }
  const std::optional<QString>& loadError() const { return loadError_; }
  bool loading() const { return loading_; }

  QCoro::Task<> load();

 private:
  LiveSummaryApi& api() const { return api_ ? *api_ : LiveSummaryApi::instance(); }

  bool mine_;
  QString raceKind_, raceId_;
  LiveSummaryApi* api_;
  std::optional<QList<LiveRaceSummary>> summaries_;
  std::optional<QString> loadError_;
  bool loading_ = false;
  LoadTickets loads_;
};

}  // namespace qor
