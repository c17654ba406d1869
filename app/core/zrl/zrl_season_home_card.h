#pragma once

#include "app/core/zrl/zrl_board.h"
#include "lib/base/notifier.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace qor {

// How many of the board's races after `now` wait for the rider's answer, of how many.
struct ZrlSeasonAsk {
  int unanswered = 0;
  int ahead = 0;
};
// Something only for a board with a team and at least two unanswered races ahead.
std::optional<ZrlSeasonAsk> zrlSeasonAsk(const std::optional<ZrlBoard>& board, const QDateTime& now);

// "ZRL season · 3 of 5 races unanswered" and "Answer the season" (to the
// ZRL season page), following the ZRL board notifier; hidden otherwise.
class ZrlSeasonHomeCard : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlSeasonHomeCard(ValueNotifier<std::optional<ZrlBoard>>* board, QWidget* parent = nullptr);
  // Whether the card shows anything now.
  bool shows() const { return shows_; }

 private:
  void rebuild();

  ValueNotifier<std::optional<ZrlBoard>>* board_;
  QWidget* content_ = nullptr;
  bool shows_ = false;
};

}  // namespace qor
