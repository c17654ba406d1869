#pragma once

#include "app/core/zrl/zrl_board.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// How many of the board's races after `now` wait for the rider's answer, of how many.
struct ZrlSeasonAsk {
  int unanswered = 0;
  int ahead = 0;
};
// Something only for a board with a team and at least two unanswered races
// ahead; the races in `done` count as answered.
std::optional<ZrlSeasonAsk> zrlSeasonAsk(const std::optional<ZrlBoard>& board, const QDateTime& now,
                                         const QSet<QString>& done = {});
// The event ids of those unanswered races, in board order.
QStringList zrlSeasonUnanswered(const std::optional<ZrlBoard>& board, const QDateTime& now,
                                const QSet<QString>& done = {});

// "ZRL season · 3 of 5 races unanswered" with "Answer the season" (to the
// ZRL season page) and "All in" (every unanswered race "yes" at once),
// following the ZRL board notifier; hidden otherwise. The races answered
// from the card count as answered at once, until the board shows them
// answered; once the answers are in, `reload` has the board read again
// (also when the card went while they were on their way). A failed "All in"
// says why under the buttons and can be tried again.
class ZrlSeasonHomeCard : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlSeasonHomeCard(ValueNotifier<std::optional<ZrlBoard>>* board, std::function<void()> reload = {},
                             QWidget* parent = nullptr);
  // Whether the card shows anything now.
  bool shows() const { return shows_; }
  bool isBusy() const { return busy_; }
  void allIn();
  // Shows the board as it is now.
  void refresh();

 private:
  static QCoro::Task<> runAllIn(QPointer<ZrlSeasonHomeCard> self, QStringList eventIds, std::function<void()> reload);

  ValueNotifier<std::optional<ZrlBoard>>* board_;
  std::function<void()> reload_;
  QWidget* content_ = nullptr;
  bool shows_ = false;
  bool busy_ = false;
  QSet<QString> done_;
  std::optional<QString> error_;
};

}  // namespace qor
