#pragma once

#include "app/features/home/models/get_started_status.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

class GetStartedDiscordPrefs;
class GetStartedSource;
class IntervalsNudgePrefs;
class PageRevisit;

// The checklist for a rider who is not yet set up: Zwift ID, a team (or an
// invite code), creating a team, and the optional Discord and Intervals
// rows. Hidden while nothing is open; a step done while it shows fires a
// small moment, the last one the "All set" card. While its first status
// loads it holds last visit's height with a placeholder when it was shown
// then. Only the latest started load applies its answer; a failed load
// keeps the status it showed.
class GetStartedCard : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    GetStartedSource* source = nullptr;           // the backend by default
    IntervalsNudgePrefs* intervals = nullptr;     // the preferences store by default
    GetStartedDiscordPrefs* discord = nullptr;    // the preferences store by default
    bool shownLastVisit = false;
    bool intervalsShownLastVisit = false;
    std::function<std::optional<double>(double width, double textKey)> heightFor;
    std::function<void(bool shown, bool intervalsVisible)> onShown;
    std::function<void(QSize size, double textKey)> onSize;
    std::function<void(QString route)> open;  // the router's go by default
  };

  explicit GetStartedCard(Options options, QWidget* parent = nullptr);
  ~GetStartedCard() override;

  QCoro::Task<> load();
  const std::optional<GetStartedStatus>& status() const { return status_; }
  bool isAllSet() const { return allSet_; }
  bool shownFor(const GetStartedStatus& status) const;

 private:
  void rebuild();
  QWidget* cardView(const GetStartedStatus& status);
  QWidget* placeholder();
  void report(const GetStartedStatus& status);
  void open(const QString& route);
  QCoro::Task<> linkZwift();
  QCoro::Task<> askCode();
  QCoro::Task<> hideDiscord();
  QCoro::Task<> hideIntervals();
  bool discordAvailable(const GetStartedStatus& status) const;
  void revisited();

  Options options_;
  PageRevisit* revisit_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  QPointer<QWidget> content_;
  std::optional<GetStartedStatus> status_;
  bool intervalsHidden_ = false;
  bool discordHidden_ = false;
  bool loadFailed_ = false;
  bool allSet_ = false;
  LoadTickets loads_;
};

}  // namespace qor
