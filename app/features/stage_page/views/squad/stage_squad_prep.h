#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/team/team_context.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The team whose squad the card is about: the given team, else the team the
// user owns, else the context's own team; kept only when the user may plan
// that team's squad (the owner always, anyone else with "squad.plan" for it).
std::optional<QString> resolveSquadTeam(const std::optional<QString>& given, const std::optional<QString>& owned,
                                        const std::optional<TeamContext>& context);

// The "SQUAD FIT" card of a stage's race plan ("stage-squad-prep"): the
// team's squad fit for the stage and "Ask AI for a line-up suggestion"
// ("stage-ai-lineup-btn"), both from the squad advice area. It resolves its
// team once; until then, for a user who may not plan the squad, for a
// signed-out user, and while the squad advice area has nothing installed, it
// takes no room.
class StageSquadPrep : public QWidget {
  Q_OBJECT
 public:
  StageSquadPrep(Stage stage, std::optional<QString> teamId, QWidget* parent = nullptr);

  bool loading() const { return loading_; }
  const std::optional<QString>& resolvedTeam() const { return resolved_; }

 Q_SIGNALS:
  void resolveEnded();

 private:
  static QCoro::Task<> resolveTeam(QPointer<StageSquadPrep> self);
  void render();

  Stage stage_;
  std::optional<QString> teamId_;
  bool loading_ = true;
  std::optional<QString> resolved_;
};

}  // namespace qor
