#pragma once

#include "app/core/zrl/zrl_board.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

class QorCountUp;
class ZrlApi;

// How many members of a round's availability summary have an answer other
// than unknown; 0 without a summary.
int zrlAnswered(const ZrlRound& round);

// "3 / 7 answered": the number counts from `from` (the count shown before
// the view was rebuilt) to the round's count; none shows it still.
class ZrlAnsweredCount : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlAnsweredCount(const ZrlRound& round, std::optional<int> from = std::nullopt, QWidget* parent = nullptr);
  QorCountUp* number() const { return number_; }

 private:
  QorCountUp* number_ = nullptr;
};

// The race desk's "ZRL ROUNDS" of a team: one tile per planned round with
// its publish state and answers, and "Add ZRL round" for managers. Loads
// are numbered (the newest one's answer applies); a failed load keeps what
// the section had.
class ZrlDeskSection : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlDeskSection(QString teamId, ZrlApi* api = nullptr, QWidget* parent = nullptr);

  void load();
  const std::optional<ZrlBoard>& board() const { return board_; }

 private:
  static QCoro::Task<> runLoad(QPointer<ZrlDeskSection> self, quint64 load);
  static QCoro::Task<> openRound(QPointer<ZrlDeskSection> self, QString eventId);
  static QCoro::Task<> add(QPointer<ZrlDeskSection> self);
  void rebuild();
  QWidget* tile(const ZrlRound& round);

  QString teamId_;
  ZrlApi* api_;
  std::optional<ZrlBoard> board_;
  quint64 loads_ = 0;
  QWidget* content_ = nullptr;
  // The answered count each tile showed last, so a rebuilt tile counts on.
  QHash<QString, int> shownAnswered_;
};

}  // namespace qor
