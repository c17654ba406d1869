#pragma once

#include "app/features/briefing_room/models/briefing_data.h"
#include "app/features/briefing_room/models/briefing_extras.h"
#include "app/core/calendar/calendar_stage.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_day/race_day_api.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// How a checked save of the line-up ended.
struct BriefingSaveResult {
  enum class Kind {
    saved,      // the backend stored the line-up
    conflict,   // somebody else changed the stored line-up: nothing sent
  };
  Kind kind = Kind::saved;
  // The fingerprint of the line-up that was sent: the screen's saved and
  // base fingerprints both become this one, never that of edits made while
  // the save ran.
  QString fingerprint;
};

// The briefing room's backend access: loading a briefing, saving its
// line-up, its extras and the stored line-up's fingerprint.
class BriefingRoomApi {
 public:
  virtual ~BriefingRoomApi();
  static BriefingRoomApi& instance();
  // Installs `api` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(BriefingRoomApi* api);

  // The briefing of a stage or ZRL round; none when the race day finds no
  // such race. The race day and stage reads pass their errors on; every
  // other read only makes the briefing read-only, route-less or smaller.
  virtual QCoro::Task<std::optional<BriefingData>> load(RaceDayKind kind, QString id) = 0;
  // Stores the draft's line-up; backend errors reach the caller, and a stage
  // race day without a team fails with "no team" before anything is sent.
  virtual QCoro::Task<> save(BriefingData data, LineupDraft draft) = 0;
  // The plan, facts, start list, Zwift data, ZRL lines and outcomes; never fails.
  virtual QCoro::Task<BriefingExtras> extras(BriefingData data) = 0;

  // The fingerprint of the line-up as stored now, read by loading the
  // briefing again; none when that gives none or fails.
  QCoro::Task<std::optional<QString>> fingerprint(BriefingData data);

  // The save with the check against edits by somebody else. `draft` is the
  // copy that is sent (taken when the user pressed Save); `baseFingerprint`
  // what the screen last knew was stored (empty: nothing known, no check).
  // A stored line-up that differs from the base is a conflict; one that
  // cannot be read allows no comparison and is saved over. Errors of the
  // save itself reach the caller.
  QCoro::Task<BriefingSaveResult> saveChecked(BriefingData data, LineupDraft draft, QString baseFingerprint);
};

// The backend one: race day, calendar, stage pages, line-ups, race plan
// and the briefing's own reads (briefing_reads.h).
class SupabaseBriefingRoomApi : public BriefingRoomApi {
 public:
  QCoro::Task<std::optional<BriefingData>> load(RaceDayKind kind, QString id) override;
  QCoro::Task<> save(BriefingData data, LineupDraft draft) override;
  QCoro::Task<BriefingExtras> extras(BriefingData data) override;

 private:
  static QCoro::Task<BriefingData> loadStage(RaceDayData day, std::optional<QDateTime> startsAt);
  // The stage's route and line-up board, for a stage read already.
  static QCoro::Task<BriefingData> loadStageBoard(RaceDayData day, std::optional<QDateTime> startsAt,
                                                  std::optional<Stage> stage);
  static QCoro::Task<BriefingData> loadZrl(RaceDayData day);
  static QCoro::Task<BriefingExtras> stageExtras(BriefingData data, QString teamId, bool started);
  static QCoro::Task<BriefingExtras> zrlExtras(BriefingData data, QString teamId, bool started);
};

// The briefing room's texts of a load or a save.
QString briefingBoardLoadFailedText();     // "Could not load the line-up board."
QString briefingLockedText();              // "The line-up is locked."
QString briefingRaceStartedText();         // "The race has started — the line-up is final."
// "Could not save the line-up. " and "A rider needs an override reason."
// for a refusal carrying "QORAV", else "Try again.".
QString briefingSaveFailedText(const std::exception_ptr& error);

}  // namespace qor
