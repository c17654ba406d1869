#pragma once

#include "app/core/zrl/zrl_home_seams.h"
#include "lib/base/load_ticket.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class PageRevisit;
class ZrlApi;

// What the ZRL card shows of a board at a moment.
struct ZrlHomeCardChoice {
  // The first round that starts after now, else the race-day round.
  std::optional<ZrlRound> shown;
  // The first round within its race-day window (an hour before its start
  // to three hours after).
  std::optional<ZrlRound> raceDay;
  // A manager of a team without rounds is offered "Plan a ZRL round".
  bool offersPlan = false;
  static ZrlHomeCardChoice of(const ZrlBoard& board, const QDateTime& now);
};

// The dark placeholder while the card's first load runs: bars shaped like
// the card's lines under one shimmer.
class ZrlHomeCardPlaceholder : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlHomeCardPlaceholder(bool wide, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The rider's next ZRL round on the home: the ask, the answers, the slot,
// the WTRL state and the ways to the round and race day; the plan prompt for
// a manager whose team has no round. Loads are numbered: only the newest
// one's answer or failure is applied.
class ZrlHomeCardView : public ZrlHomeCard {
  Q_OBJECT
 public:
  ZrlHomeCardView(ZrlHomeCardOptions options, ZrlApi* api = nullptr, QWidget* parent = nullptr);

  void rebuildHero() override { rebuild(); }
  void setWide(bool wide) override;
  void reload() override { load(); }
  void load();

  const std::optional<ZrlBoard>& board() const { return board_; }
  bool failed() const { return failed_; }
  PageRevisit* revisit() const { return revisit_; }

 private:
  static QCoro::Task<> runLoad(QPointer<ZrlHomeCardView> self, LoadTicket ticket);
  static QCoro::Task<> openRound(QPointer<ZrlHomeCardView> self, QString eventId);
  static QCoro::Task<> openRaceDay(QPointer<ZrlHomeCardView> self, QString eventId);
  static QCoro::Task<> plan(QPointer<ZrlHomeCardView> self);
  static QCoro::Task<> handOff(QPointer<ZrlHomeCardView> self, ZrlRound round);
  void rebuild();
  QWidget* measured(QWidget* view);
  QWidget* planPrompt();
  QWidget* hero(const ZrlRound& round, const std::optional<ZrlRound>& raceDay);

  ZrlHomeCardOptions options_;
  ZrlApi* api_;
  std::optional<ZrlBoard> board_;
  bool failed_ = false;
  LoadTickets loads_;  // only the newest started load applies
  PageRevisit* revisit_ = nullptr;
};

}  // namespace qor
