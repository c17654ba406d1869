#pragma once

#include "app/core/zrl/zrl_home_seams.h"
#include "app/features/home/views/your_week_card.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class FormProgressCard;
class QorStagger;
class StageRaceHero;

// What the home screen hands the rider's block.
struct RiderHomeInputs {
  RiderHomeBoards boards;
  std::function<void(ZrlBoard)> onZrlBoard;  // stores a loaded board into the ZRL notifier
  std::function<std::optional<QString>()> displayName;
  // Forwarded to the ZRL card: its remembered height and its reports.
  bool zrlHint = false;
  std::function<std::optional<double>(double width, double textKey)> zrlHeightFor;
  std::function<void(bool shown)> onZrlShown;
  std::function<void(QSize size, double textKey)> onZrlSize;
};

// The rider's block at the top of the manager home: "Two races this week"
// over the race hero (the next stage, the team's next ZRL round, or an
// empty hero), the your-week card and the form card; side by side from
// 900 px, one column below. It follows the two boards and rebuilds on
// their changes; the hero keeps its state while its stage stays.
class RiderHomeTop : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWideWidth = 900;

  explicit RiderHomeTop(RiderHomeInputs inputs, QWidget* parent = nullptr);
  ~RiderHomeTop() override;

  bool wide() const { return wide_; }
  // Takes the boards and the name again (a notifier changed).
  void refresh();

  YourWeekCard* yourWeek() const { return week_; }
  FormProgressCard* form() const { return form_; }
  ZrlHomeCard* heroSlot() const { return heroSlot_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* heroWith(const std::optional<ZrlBoard>& board, const std::optional<ZrlRound>& round,
                    std::function<void()> reload);
  void arrange();
  void rebuildTitle();

  RiderHomeInputs inputs_;
  bool wide_ = false;
  QWidget* titleHost_ = nullptr;
  QWidget* title_ = nullptr;
  ZrlHomeCard* heroSlot_ = nullptr;
  YourWeekCard* week_ = nullptr;
  FormProgressCard* form_ = nullptr;
  QorStagger* enter_[4] = {};
  QPointer<StageRaceHero> stageHero_;
};

}  // namespace qor
