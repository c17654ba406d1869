#include "app/core/feature/feature_registry.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/features/zrl/home/zrl_home_install.h"
#include "app/features/zrl/round/zrl_round_install.h"
#include "app/features/zrl/season/zrl_season_install.h"
#include "app/features/zrl/views/zrl_availability_buttons.h"
#include "app/features/zrl/views/zrl_round_form.h"

namespace qor {

namespace {

QCoro::Task<std::optional<ZrlBoard>> readRacingTeamBoard() {
  co_return co_await ZrlApi::instance().board(std::nullopt, 10);
}

}  // namespace

// ZRL rounds and seasons: the round and season pages, the season grid, the
// answer buttons, the round and result forms, the WTRL hand-off sheet, the
// schedule paste sheet, the home card and the desk section (the sheets open
// through zrl_api.h).
void installZrlFeature(FeatureRegistry& registry) {
  installZrlRoundScreen(registry);

  ZrlHomePieces pieces;
  // The home and the calendar's event sheet place the rider's answer
  // buttons; they reload themselves, so no after-save action here.
  pieces.answerButtons = [](const QString& eventId, std::optional<StageAvailability> current, bool oneTap, bool onDark,
                            QWidget* parent) -> QWidget* {
    return new ZrlAvailabilityButtons(eventId, current, oneTap, onDark, {}, parent);
  };
  pieces.roundForm = [](QWidget* context, std::optional<ZrlBoard> board,
                        std::optional<ZrlRound> existing) -> QCoro::Task<std::optional<QString>> {
    return showZrlRoundFormSheet(context, std::move(board), std::move(existing));
  };
  pieces.homeCard = makeZrlHomeCardView;
  installZrlHomePieces(std::move(pieces));

  // One set of calendar pieces: installing replaces what was there.
  ZrlCalendarPieces calendar;
  // The round form opens from the calendar with the racing team's board;
  // the seam turns any failure into no board.
  calendar.teamBoard = [] { return readRacingTeamBoard(); };
  installZrlSeasonPieces(registry, calendar);
  installZrlCalendarPieces(std::move(calendar));

  installZrlDeskSection(registry);
}

}  // namespace qor
