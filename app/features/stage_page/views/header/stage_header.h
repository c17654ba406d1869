#pragma once

#include "app/core/lineups/lineup_records.h"
#include "app/core/stages/stage_page_data.h"
#include "lib/base/clock.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

class QorPop;
class ZwiftReadinessLine;

// The top of the stage page: a dark glass panel with the kicker (league,
// stage n of m, the user's division), the name, the start, world, distance
// and elevation and the user's own part with "I can" / "I can't"; below it
// the status card with the type and state chips, the league-time start, the
// five-step timeline and its countdown (or the cancelled note or the paused
// notice), the user's details and line-up, and the Zwift and ZwiftPower
// links. It keeps its own copy of the user's status, so that an answer shows
// at once, and rebuilds every minute so that clock texts move on by
// themselves (nothing is reloaded). View key "stage-header".
class StageHeader : public QWidget {
  Q_OBJECT
 public:
  using LinkOpener = std::function<bool(const QUrl&)>;
  StageHeader(std::shared_ptr<const StagePageData> data, LinkOpener opener, std::function<void()> openLineup,
              QWidget* parent = nullptr);

  // A reload's page data: a different value takes the user's status afresh.
  void setData(std::shared_ptr<const StagePageData> data);
  const std::optional<MyStageStatus>& my() const { return my_; }
  bool busy() const { return busy_; }
  // The pop around "I can" (yes) or "I can't" (no); none when they are not shown.
  QorPop* popOf(StageAvailability answer) const;

 Q_SIGNALS:
  // An answer ran to its end (whatever the outcome); tests wait on it.
  void answered();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  static QCoro::Task<> answer(QPointer<StageHeader> self, StageAvailability picked);
  static QCoro::Task<> more(QPointer<StageHeader> self);
  void open(const QUrl& url);
  void rebuild();
  QWidget* glass(const QDateTime& now);
  QWidget* statusCard(const QDateTime& now);
  QWidget* myDetails(const QDateTime& now);

  std::shared_ptr<const StagePageData> data_;
  LinkOpener opener_;
  std::function<void()> openLineup_;
  std::optional<MyStageStatus> my_;
  bool busy_ = false;
  TimerHandle tick_;
  QVBoxLayout* column_ = nullptr;
  QPointer<QWidget> body_;
  // The Zwift line lives across the minute's rebuilds; it waits in the park when not placed.
  QWidget* park_ = nullptr;
  ZwiftReadinessLine* zwift_ = nullptr;
  // The answer the quick buttons showed at the last build (none before the first).
  std::optional<std::optional<StageAvailability>> shownAnswer_;
  QPointer<QorPop> yesPop_;
  QPointer<QorPop> noPop_;
};

}  // namespace qor
