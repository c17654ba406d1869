#pragma once

#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_page_data.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/stage_page/views/briefing/briefing_cards.h"
#include "lib/base/load_ticket.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The stage page's "Briefing" tab: the DS briefing with its write, edit and
// publish actions, then the automatic cards (start, route, the team's
// standing, the race objective, jerseys, favourites, history). It reads the
// briefing facts and the team's plan view side by side; a refusal that means
// "nothing for you" ("42501", "P0002") leaves its part out quietly, any other
// failure shows "Couldn't load the briefing" with Retry. Loads are numbered:
// only the latest one applies.
//
// A save goes back with the exact "updated_at" text of the plan view the
// sheet was opened from, draft and stamp taken together, so a reload while
// the sheet is open never pairs an old draft with a newer stamp. When the
// backend refuses it as stale, the tab reloads and reopens the sheet once
// with the texts the user typed, so nothing written is lost.
class StageBriefingView : public QWidget {
  Q_OBJECT
 public:
  explicit StageBriefingView(StagePageData data, QWidget* parent = nullptr);

  // The page's newly loaded data: a silent reload unless busy or loading.
  void setData(StagePageData data);

  void load(bool silent = false);
  void publish();
  void editBriefing();

  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool loadFailed() const { return loadFailed_; }
  const std::optional<QString>& message() const { return message_; }
  const std::optional<BriefingFacts>& facts() const { return facts_; }
  const std::optional<StagePlanView>& plan() const { return plan_; }
  // The team whose briefing this is: the user's team of the stage's season.
  std::optional<QString> teamId() const { return data_.myTeamId; }

  static void setLinkOpenerForTesting(BriefingLinkOpener opener);

 Q_SIGNALS:
  void loadEnded();
  void actionEnded();

 private:
  struct Typed {
    QString notes;
    QString strategy;
  };
  static QCoro::Task<> runLoad(QPointer<StageBriefingView> self, LoadTicket ticket, bool silent);
  static QCoro::Task<> runPublish(QPointer<StageBriefingView> self);
  static QCoro::Task<> runEdit(QPointer<StageBriefingView> self, std::optional<Typed> typed);
  void render();

  StagePageData data_;
  std::optional<BriefingFacts> facts_;
  std::optional<StagePlanView> plan_;
  std::optional<RouteFacts> routeFacts_;
  bool loading_ = true;
  bool busy_ = false;
  bool loadFailed_ = false;
  std::optional<QString> message_;
  LoadTickets loads_;
  QWidget* shown_ = nullptr;
  QWidget* keep_ = nullptr;
  QPointer<QWidget> favourites_;
  QPointer<QWidget> objective_;
};

}  // namespace qor
