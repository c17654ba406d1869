#pragma once

#include "app/core/calendar/zwift_route.h"
#include "app/core/zrl/schedule_paste_parser.h"
#include "app/core/zrl/zrl_league.h"
#include "app/features/zrl/season/schedule_paste_sheet.h"
#include "lib/base/clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// "R1·2" for round 1 race 2, "R3" without a race number.
QString pastedRaceColumnText(const ParsedRace& race);
// "Tue 22/9 19:00" from the race's local start.
QString pastedRaceWhen(const ParsedRace& race);
// "Race of Truth", "Scratch", "Points", "TTT", "Other"; any other key as written.
QString pastedFormatLabel(const QString& key);

// The schedule paste sheet apart from its layout: the shared details, the
// race rules, the pasted text and its parse, the route picks, and the one
// create call. While the create runs the sheet is held; after a create whose
// answer was lost it reads the season board before it sends another, so a
// season is never created (and mailed) twice.
class PasteSheetState : public QObject {
  Q_OBJECT
 public:
  PasteSheetState(QString teamId, SchedulePasteSheetArgs args, QObject* parent = nullptr);

  static constexpr int kSteps = 3;
  int step = 0;
  QString season;
  QString squad;
  QString wtrl;
  ZrlLeagueValue league;
  std::optional<QString> format;  // for lines that name none
  int startersWanted = 5;         // 1-8
  int reservesMax = 2;            // 0-6
  int answerDays = 2;             // 1-14: answers are due before the race
  int wtrlWeekday = 1;            // 1 Monday ... 7 Sunday
  int wtrlHour = 18;              // 0-23

  const QString& timezone() const { return timezone_; }
  const QString& pasteText() const { return paste_; }
  // Takes the pasted text (cut to the field's limit) and parses it once
  // typing has paused; route picks are forgotten with the next parse.
  void setPasteText(const QString& text);
  // Parses a text still waiting for its pause now.
  void flushParse();
  const SchedulePasteResult& parseResult() const { return result_; }

  // A route for the race at `index`, or none to keep the race as typed.
  void pickRoute(int index, std::optional<ZwiftRoute> route);
  bool hasPick(int index) const { return picks_.contains(index); }
  // Moves with every parse and pick: the preview rebuilds only then.
  int revision() const { return revision_; }
  // The parsed races with the picked routes in place.
  QList<ParsedRace> races() const;

  QJsonObject sharedObject() const;
  QJsonObject raceObject(const ParsedRace& race) const;

  bool busy() const { return busy_; }
  const std::optional<QString>& error() const { return error_; }

  // The number of rounds created; nothing when refused, failed (the error
  // line says why) or a create already runs.
  QCoro::Task<std::optional<int>> create();

 Q_SIGNALS:
  void changed();

 private:
  void reparse();
  static QCoro::Task<std::optional<int>> runCreate(QPointer<PasteSheetState> self, QJsonObject shared,
                                                   QJsonArray races, QList<ParsedRace> sent);
  // How many of the sent races the season board now holds.
  static QCoro::Task<std::optional<int>> madeAlready(QPointer<PasteSheetState> self, QList<ParsedRace> sent);

  QString teamId_;
  ZrlSeasonApi* api_;
  QString timezone_;
  QString paste_;
  SchedulePasteResult result_;
  QMap<int, ZwiftRoute> picks_;
  TimerHandle settle_;
  bool parsePending_ = false;
  int revision_ = 0;
  bool busy_ = false;
  bool recheck_ = false;
  std::optional<QString> error_;
};

}  // namespace qor
