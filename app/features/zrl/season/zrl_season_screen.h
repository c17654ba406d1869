#pragma once

#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_season_board.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QVBoxLayout;

namespace qor {

class QorKeptScrollArea;
class SeasonGrid;

// Where the schedule paste sheet starts from for a board: its team and
// zone and, when it has races, the last race's season, squad, WTRL link
// and league.
ZrlSeasonPasteStart zrlSeasonPasteStart(const ZrlSeasonBoard& board);

// The team's whole ZRL season: the team and its league lines, the season
// chips, the season grid and the rider's own answers card. A rider answers
// a race from the own row, staff who see the team's availability set a
// rider's answer with a reason, managers paste a season, and a column
// header opens the round.
//
// Loads are numbered: only the newest one's answer is stored, so a quick
// change of season never shows an older season's board. A reload keeps the
// last good board on screen (also when it fails); only a first load that
// fails shows the error with "Retry".
class ZrlSeasonBody : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlSeasonBody(QWidget* parent = nullptr);
  ~ZrlSeasonBody() override;

  const std::optional<ZrlSeasonBoard>& board() const { return board_; }
  const ZrlSeasonRiderResults& places() const { return places_; }
  std::exception_ptr error() const { return error_; }
  const std::optional<QString>& label() const { return label_; }
  int loadGeneration() const { return generation_; }
  bool isLoading() const { return inFlight_ > 0; }
  SeasonGrid* grid() const;

  // Reads board and places again; completes when this load has ended.
  QCoro::Task<> load();
  void reload();
  // The actions of the page's controls (public for the grid and tests).
  void setLabel(std::optional<QString> label);
  void openRound(QString eventId);
  void paste();
  void onCell(const ZrlSeasonRace& race, const std::optional<QString>& riderId);
  void answerMine(const ZrlSeasonRace& race);

 Q_SIGNALS:
  // A load ended and was kept (or dropped as overtaken).
  void loadEnded();

 private:
  static QCoro::Task<> runLoad(QPointer<ZrlSeasonBody> self);
  static QCoro::Task<> runOpenRound(QPointer<ZrlSeasonBody> self, QString eventId);
  static QCoro::Task<> runPaste(QPointer<ZrlSeasonBody> self);
  static QCoro::Task<> runStaffSet(QPointer<ZrlSeasonBody> self, ZrlSeasonRace race, ZrlSeasonRider rider);
  static QCoro::Task<> runAnswerMine(QPointer<ZrlSeasonBody> self, ZrlSeasonRace race);
  void rebuild();
  QWidget* buildContent();
  QWidget* buildHeader(const ZrlSeasonBoard& board);
  bool manager() const;

  std::optional<ZrlSeasonBoard> board_;
  std::exception_ptr error_;
  std::optional<QString> label_;
  int generation_ = 0;
  int inFlight_ = 0;
  ZrlSeasonRiderResults places_;

  QVBoxLayout* root_ = nullptr;
  QPointer<QWidget> shown_;
  QorKeptScrollArea* scroll_ = nullptr;
  QPointer<SeasonGrid> grid_;
};

// The page at "/zrl/season": the app bar with "Back" and "ZRL season" over
// the season body.
class ZrlSeasonScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlSeasonScreen(QWidget* parent = nullptr);
  ZrlSeasonBody* body() const { return body_; }

 private:
  void leave();
  ZrlSeasonBody* body_ = nullptr;
};

}  // namespace qor
