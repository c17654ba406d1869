#pragma once

#include "app/core/calendar/calendar_event.h"
#include "app/core/calendar/calendar_service.h"
#include "app/core/calendar/calendar_sheets.h"
#include "app/core/lineups/lineup_records.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace qor {

class QorModal;
class QorStateText;
class QorTextLine;

// The sheet of one calendar item: what it is and when, the team's answers,
// the rider's own answer (a team event) or ZRL answer (a round), the way to
// the linked stage, race or round, "Edit" for the team's staff and "Share
// Event". The answer is saved before the sheet shows it (no optimistic
// change); one save at a time, its buttons disabled while it runs.
class EventSheetContent : public QWidget {
  Q_OBJECT
 public:
  // What the sheet closes with (none: dismissed or gone elsewhere).
  static constexpr const char* kEdit = "edit";
  static constexpr const char* kShare = "share";
  static constexpr const char* kStage = "go-stage";
  static constexpr const char* kRace = "go-race";
  static constexpr const char* kRound = "go-round";

  EventSheetContent(CalendarEvent event, CalendarService& service, QorModal& modal, QWidget* parent = nullptr);

  const std::optional<QString>& answer() const { return answer_; }
  const RsvpCounts& counts() const { return counts_; }
  bool busy() const { return busy_; }

  void doRsvp(const QString& status);

 private:
  static QCoro::Task<> saveAnswer(QPointer<EventSheetContent> self, QString status);
  static QCoro::Task<> loadZrl(QPointer<EventSheetContent> self, QString eventId);
  void refresh();
  void placeZrlButtons();

  CalendarEvent event_;
  CalendarService& service_;
  QPointer<QorModal> modal_;
  std::optional<QString> answer_;
  RsvpCounts counts_;
  bool busy_ = false;
  std::optional<QString> error_;
  bool zrlLoaded_ = false;
  std::optional<StageAvailability> zrlAnswer_;
  bool zrlCanAnswer_ = false;

  QorTextLine* countsLine_ = nullptr;
  QList<std::pair<QString, QAbstractButton*>> rsvpButtons_;
  QorStateText* errorLine_ = nullptr;
  QWidget* zrlSlot_ = nullptr;
};

// Opens the sheet; after "Edit" the event form (its answer is the result),
// after "Share Event" the share picker; the result is none otherwise.
QCoro::Task<std::optional<bool>> runEventSheet(QWidget* context, CalendarEvent event, EventSheetOptions options);

}  // namespace qor
