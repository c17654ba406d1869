#pragma once

#include "app/core/zrl/zrl_board.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/zrl/zrl_result.h"
#include "app/core/zrl/zrl_round_seams.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/zrl/views/zrl_rider_results_section.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace qor {

class LineupBoardView;
class QorKeptScrollArea;
class QorStateText;
class UnsavedChangesGuard;

// "In", "Maybe", "Out", "Injured", "Unavailable", "No answer".
QString zrlAvailabilityLabel(std::optional<StageAvailability> answer);
// "Line-up published · 5 riders + 1 reserve".
QString zrlPublishedLine(qint64 starters, qint64 reserves);

// The page of one ZRL round at "/zrl/<event id>": riders answer and read
// their slot; line-up staff build, save and publish the line-up on the
// shared board, tick the WTRL registration, hand off to WTRL, duplicate or
// edit the round and note the result.
//
// Only save and publish count the line-up as saved: every other action
// reloads around the unsaved edits, which stay on the board.
class ZrlRoundScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlRoundScreen(QString eventId, QWidget* parent = nullptr);
  ~ZrlRoundScreen() override;

  const QString& eventId() const { return eventId_; }
  const std::optional<ZrlBoard>& board() const { return board_; }
  std::optional<ZrlRound> round() const;
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool dirty() const;
  bool started() const;
  const std::optional<QString>& actionError() const { return actionError_; }
  const std::optional<ZrlResult>& result() const { return result_; }
  LineupBoardModel* model() const { return model_.get(); }
  LineupBoardView* boardView() const { return boardView_; }
  const QString& savedFingerprint() const { return savedFingerprint_; }
  const QHash<QString, QString>& zwiftCategories() const { return zwiftCats_; }
  ZrlRiderResultsSection* resultsSection() const { return results_; }
  // The squad part below the results, for staff and those who see the team's answers.
  ZrlRoundSquadView* squadView() const { return squadView_; }

  // Reloads everything; unsaved line-up edits stay.
  QCoro::Task<> load();
  void reload();
  void save();
  void publish();
  void tick(bool registered);
  void editRound();
  void duplicate();
  void noteResult();
  void finishOnWtrl();
  void copyLineup();
  void leave();

 Q_SIGNALS:
  // A load finished (kept or failed).
  void settled();
  // An action finished (with its reload).
  void actionSettled();

 private:
  using Action = std::function<QCoro::Task<>()>;
  static QCoro::Task<> runLoad(QPointer<ZrlRoundScreen> self);
  static QCoro::Task<> readZwiftCats(QPointer<ZrlRoundScreen> self, QStringList riderIds, int generation);
  // What an action wrote: only the line-up's own writes make the shown
  // draft the saved one.
  enum class Writes { lineup, publish, other };
  static QCoro::Task<> run(QPointer<ZrlRoundScreen> self, Action action, std::optional<QString> done, Writes writes);
  static QCoro::Task<> reloadPage(QPointer<ZrlRoundScreen> self);
  static QCoro::Task<> runPublish(QPointer<ZrlRoundScreen> self);
  static QCoro::Task<> runEdit(QPointer<ZrlRoundScreen> self);
  static QCoro::Task<> runDuplicate(QPointer<ZrlRoundScreen> self);
  static QCoro::Task<> runNoteResult(QPointer<ZrlRoundScreen> self);
  static QCoro::Task<> runHandoff(QPointer<ZrlRoundScreen> self);
  static QCoro::Task<> runLeave(QPointer<ZrlRoundScreen> self);

  bool lineupStaff() const;
  bool canEdit() const;
  void rebuildModel();
  void rebuild();
  void applyDirty();
  // Busy changed: the gated buttons and the board follow without a rebuild.
  void applyBusy();
  // Keeps a long-lived child (the board, the results, the save button) on the
  // screen while the page around it is replaced.
  void park(QWidget* kept);
  LineupBoardView* makeBoardView(const ZrlRound& round);
  QWidget* header(const ZrlRound& round);
  QWidget* answerCard(const ZrlRound& round);
  QWidget* lineupCard(const ZrlRound& round);
  QWidget* resultCard();
  // The installed squad view, kept across rebuilds; null when it does not apply.
  QWidget* squadSection(const ZrlRound& round);
  QWidget* availabilityCard(const ZrlRound& round);
  QWidget* slotRow(const ZrlPick& pick, const QString& label);

  QString eventId_;
  std::optional<ZrlBoard> board_;
  bool loading_ = true;
  std::exception_ptr loadError_;
  std::optional<LineupBoardContext> context_;
  std::exception_ptr contextError_;
  std::shared_ptr<LineupDraft> draft_;
  std::unique_ptr<LineupBoardModel> model_;
  QString savedFingerprint_;
  bool busy_ = false;
  std::optional<QString> actionError_;
  std::optional<ZrlResult> result_;
  std::exception_ptr resultError_;
  QHash<QString, QString> zwiftCats_;
  int generation_ = 0;
  int saveCount_ = 0;
  std::optional<QString> justPublished_;

  UnsavedChangesGuard* guard_ = nullptr;
  QorKeptScrollArea* scroll_ = nullptr;
  QPointer<LineupBoardView> boardView_;
  QPointer<ZrlRiderResultsSection> results_;
  QPointer<ZrlRoundSquadView> squadView_;
  // The squad view's team and squad tag: another one builds a new view.
  QString squadViewKey_;
  // What follows the line-up's dirty state without a rebuild.
  QPointer<QWidget> unsavedNote_;
  QPointer<QWidget> saveHint_;
  QPointer<QWidget> publishedRow_;
  QPointer<QorStateText> stateCaption_;
  QPointer<QPushButton> saveButton_;
  QPointer<QorSaved> saveWrap_;
  QPointer<QWidget> actionErrorLine_;
  QList<QPointer<QWidget>> busyGated_;
  QPointer<QPushButton> publishButton_;
  QPointer<QPushButton> handoffButton_;
};

}  // namespace qor
