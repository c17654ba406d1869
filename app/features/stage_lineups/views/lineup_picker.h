#pragma once

#include "app/core/lineups/stage_lineup_api.h"
#include "app/features/lineup_board/lineup_board_api.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class CountChip;
class QorStateText;
class UnsavedChangesGuard;

// "in 2 d 3 h", "in 45 min", "now" from now to `target`.
QString countdownLabel(const QDateTime& target, const QDateTime& now);

// The staff's editor of one team's line-up for one stage: a working draft
// seeded from the backend's board, edited on the board view, with the counts,
// the deadline, what the deadline does, and save, submit and withdraw.
class LineupPicker : public QWidget {
  Q_OBJECT

 public:
  LineupPicker(LineupBoard board, QHash<QString, RaceRole> defaultRoles, QString stageLabel, StageLineupApi& api,
               std::function<void()> onReload, QWidget* parent = nullptr);

  // New default roles keep the draft and the held rider: only new picks take them.
  void setDefaultRoles(QHash<QString, RaceRole> roles);

  QCoro::Task<> save(bool thenSubmit = false);
  QCoro::Task<> withdraw();
  // The reason for picking a rider who cannot race, or nothing (the board asks).
  QCoro::Task<std::optional<QString>> needsOverride(LineupRider rider);
  static QString deadlineText(const LineupBoard& board, const QDateTime& now);

  bool editable() const;
  bool dirty() const;
  bool busy() const { return busy_; }
  const std::optional<QString>& error() const { return error_; }
  LineupBoardModel& model() { return *model_; }
  LineupBoardView* boardView() const { return boardView_; }
  // Tests answer the submit confirmation themselves.
  using Confirm = std::function<QCoro::Task<bool>(QStringList texts)>;
  void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
  using OverrideAsk = std::function<QCoro::Task<std::optional<QString>>(LineupRider, std::optional<QString>)>;
  void setOverrideAsk(OverrideAsk ask) { askOverride_ = std::move(ask); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void build();
  void sync();
  static QCoro::Task<> run(QPointer<LineupPicker> self, bool thenSubmit);
  static QCoro::Task<> runWithdraw(QPointer<LineupPicker> self);
  QCoro::Task<bool> confirmWarnings(QStringList texts);

  LineupBoard board_;
  QString stageLabel_;
  StageLineupApi& api_;
  std::function<void()> onReload_;
  std::shared_ptr<LineupDraft> draft_;
  std::unique_ptr<LineupBoardModel> model_;
  QString saved_;
  bool busy_ = false;
  std::optional<QString> error_;
  int savedTicks_ = 0;
  Confirm confirm_;
  OverrideAsk askOverride_;

  QPointer<LineupBoardView> boardView_;
  CountChip* starters_ = nullptr;
  CountChip* reserves_ = nullptr;
  QorStateText* deadline_ = nullptr;
  QorStateText* error_line_ = nullptr;
  QorStateText* dirtyMark_ = nullptr;
  QPushButton* withdraw_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* submit_ = nullptr;
  UnsavedChangesGuard* guard_ = nullptr;
};

}  // namespace qor
