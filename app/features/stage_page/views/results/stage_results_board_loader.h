#pragma once

#include "app/features/stage_page/views/results/stage_results_board.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace qor {

// The results board of one stage that reads its own rows: the whole stage by
// finish position, or one division by division position. A small ring while
// the read runs; a failed read is its error line with Retry; then the board
// (by division when a division is given; no counted marks, no highlighted
// rider). A new stage or division starts a new read and an older answer is
// dropped. View key "stage-results-board-loader".
class StageResultsBoardLoader : public QWidget {
  Q_OBJECT
 public:
  StageResultsBoardLoader(QString stageId, std::optional<QString> divisionId, QWidget* parent = nullptr);

  void setStage(QString stageId, std::optional<QString> divisionId);
  void reload();
  bool isLoading() const { return loading_; }
  StageResultsBoard* board() const { return board_; }

 Q_SIGNALS:
  void loaded();

 private:
  static QCoro::Task<> read(QPointer<StageResultsBoardLoader> self, LoadTicket ticket, QString stageId,
                            std::optional<QString> divisionId);
  void clear();

  QString stageId_;
  std::optional<QString> divisionId_;
  LoadTickets tickets_;
  bool loading_ = false;
  QVBoxLayout* column_ = nullptr;
  QPointer<StageResultsBoard> board_;
};

}  // namespace qor
