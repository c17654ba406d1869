#pragma once

#include "app/core/zrl/zrl_season_board.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

class QorStateText;

// The rider's upcoming races that still take answers, each with the answer
// chips, and "All in · <n>" that answers every one of them "yes" at once.
// Shows nothing when no race waits for an answer. After a write it runs the
// change action (the season screen reloads); a failed "All in" says why
// under the header and its button and leaves the rows as they were.
class SeasonAvailabilityCard : public QWidget {
  Q_OBJECT
 public:
  SeasonAvailabilityCard(ZrlSeasonBoard board, QDateTime now, std::function<void()> onChanged,
                         std::optional<QString> seasonFilter, QWidget* parent = nullptr);

  // The races the card lists, in board order.
  static QList<ZrlSeasonRace> rowsOf(const ZrlSeasonBoard& board, const QDateTime& now,
                                     const std::optional<QString>& seasonFilter);
  const QList<ZrlSeasonRace>& rows() const { return rows_; }
  bool isBusy() const { return busy_; }
  void allIn();

 private:
  static QCoro::Task<> runAllIn(QPointer<SeasonAvailabilityCard> self);
  void refresh();

  QList<ZrlSeasonRace> rows_;
  std::function<void()> onChanged_;
  bool busy_ = false;
  std::optional<QString> error_;
  QPushButton* allIn_ = nullptr;
  QorStateText* errorLine_ = nullptr;
};

}  // namespace qor
