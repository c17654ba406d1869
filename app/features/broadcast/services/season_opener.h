#pragma once

#include "app/core/feedback/broadcast/broadcast_team.h"
#include "app/features/broadcast/models/opener_stage.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qor::broadcast {

// The season opener: once a season and user, the stinger sweeps in with
// "GRAND DÉPART" and the season's name in the team's colour, and beneath it
// a full page presents the season's stages and ends on the season strip.
class SeasonOpener {
 public:
  SeasonOpener() = delete;

  // The moment ledger's once-key of a season: "broadcast:season-opener:" and its key.
  static QString onceKey(const QString& seasonKey);

  // Marks the season's once-key seen at once, then plays the stinger over
  // the opening of the opener page (key "season-opener"); completes when
  // that page is closed. With no stages nothing is shown or marked.
  static QCoro::Task<> show(QWidget* context, QString dates, QString seasonName, QString seasonKey,
                            QList<OpenerStage> stages, BroadcastTeam team);
};

}  // namespace qor::broadcast
