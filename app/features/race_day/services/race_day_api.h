#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/race_day/models/race_day_data.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The team's Discord panel as the radio card reads it (the Discord area's
// own record once it is built): whether the user is linked, the voice and
// one-to-one links and who is on the radio.
struct RaceDayRadioPanel {
  bool linked = false;
  std::optional<QString> voiceUrl;
  std::optional<QString> oneToOneUrl;
  QList<RadioMember> onRadio;
};

// Race day's backend reads.
class RaceDayApi {
 public:
  virtual ~RaceDayApi();
  static RaceDayApi& instance();
  static void setInstanceForTesting(RaceDayApi* api);

  // The race, or none when it is not there. A failed first read (the stage,
  // the ZRL board) fails the load; the rider's status, the season and the
  // line-up board are read quietly: a failure only leaves out what they give.
  virtual QCoro::Task<std::optional<RaceDayData>> load(RaceDayKind kind, QString id);
  // The team's Discord panel; none until the Discord area installs its
  // reader (`radioPanelReader`). Failures reach the caller.
  virtual QCoro::Task<std::optional<RaceDayRadioPanel>> radio(QString teamId);

 private:
  static QCoro::Task<std::optional<RaceDayData>> loadStage(QString id);
  static QCoro::Task<std::optional<RaceDayData>> loadZrl(QString id);
};

using RadioPanelReader = std::function<QCoro::Task<std::optional<RaceDayRadioPanel>>(QString teamId)>;
RadioPanelReader& radioPanelReader();
// The reader the race day feature installs: the team's panel as the Discord
// service reads it.
QCoro::Task<std::optional<RaceDayRadioPanel>> discordRadioPanel(QString teamId);

}  // namespace qor
