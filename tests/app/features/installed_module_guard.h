#pragma once

#include "app/core/calendar/calendar_sheets.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/feature/live_card_slots.h"
#include "app/core/feature/screen_registry.h"
#include "app/core/gallery/views/team_gallery_view.h"
#include "app/core/moments/qor_moment_heroes.h"
#include "app/core/rider/views/rider_home_seams.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/shell/season_progress_bar.h"
#include "app/core/shell/shell_services.h"
#include "app/core/standings/season_report_sheet.h"
#include "app/core/team/journey_service.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/core/widgets/rider_blocks/rider_block_hooks.h"
#include "app/core/zrl/zrl_calendar_seams.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/core/zwift/zwift_id_required_sheet.h"
#include "app/features/briefing_room/scene/bus_ambience.h"
#include "app/features/coach/coach_api.h"
#include "app/features/mail/services/mail_compose_seams.h"
#include "app/features/mail_dm/screens/dm_thread_seams.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/v2/peloton_team_sheet.h"
#include "app/features/peloton/v2/rider_detail_sheet.h"
#include "app/features/race_calls/controllers/race_calls_controller.h"
#include "app/features/race_calls/services/stream_deck_profiles.h"
#include "app/features/race_day/services/race_day_api.h"
#include "app/features/race_plan/views/stage_plan_section.h"
#include "app/features/race_review/race_review_api.h"
// The section holds its picker in a QPointer, which needs the whole type.
#include "app/features/stage_lineups/views/lineup_picker.h"
#include "app/features/stage_lineups/views/stage_lineup_section.h"

namespace qor::test {

// What installing features leaves behind beyond the registries: the hooks and
// seams through which the shell, the sheets and the pages reach features they
// do not include. A test program runs many fixtures in one process, and a
// hook one test installed (the shell's update check, the global search, the
// mail badge's source) would change what the next test sees. A fixture that
// installs the module holds one guard from before the install and calls
// restore() in its TearDown: the registries are forgotten, the hooks that can
// be read are put back as they were, and the slots that can only be set are
// emptied, as a test program starts with them.
class InstalledModuleGuard {
 public:
  InstalledModuleGuard()
      : shell_(ShellHooks::instance()),
        riderSheet_(RiderSheetHooks::instance()),
        riderBlocks_(RiderBlockHooks::instance()),
        mailCompose_(MailComposeSeams::instance()),
        dmThread_(DmThreadSeams::instance()),
        liveCards_(LiveCardSlots::instance()),
        coach_(coachAvailabilityHooks()),
        seasonReport_(seasonReportSheet()),
        stageOpener_(SeasonProgressBar::stageOpener()),
        zwiftIdRequired_(zwiftIdRequiredSheet()),
        debriefMail_(debriefMailSheet()),
        radioPanel_(radioPanelReader()) {}
  InstalledModuleGuard(const InstalledModuleGuard&) = delete;
  InstalledModuleGuard& operator=(const InstalledModuleGuard&) = delete;
  ~InstalledModuleGuard() { restore(); }

  // Idempotent; the destructor calls it for a fixture that did not.
  void restore() {
    if (restored_) return;
    restored_ = true;
    FeatureRegistry::instance().clear();
    ScreenRegistry::instance().clear();
    ShellHooks::instance() = shell_;
    // The mail feature's source; a test program starts without one.
    ShellMailBadge::instance().detach();
    ShellMailBadge::instance().setSource({});
    RiderSheetHooks::instance() = riderSheet_;
    RiderBlockHooks::instance() = riderBlocks_;
    MailComposeSeams::instance() = mailCompose_;
    DmThreadSeams::instance() = dmThread_;
    LiveCardSlots::instance() = liveCards_;
    setCoachAvailabilityHooks(coach_);
    seasonReportSheet() = seasonReport_;
    SeasonProgressBar::stageOpener() = stageOpener_;
    zwiftIdRequiredSheet() = zwiftIdRequired_;
    debriefMailSheet() = debriefMail_;
    radioPanelReader() = radioPanel_;
    // Without these a page shows its plain fallback (the wizard no look
    // editor, the calendar no ZRL season, no gallery, no new-signing hero).
    installZrlCalendarPieces({});
    installZrlHomePieces({});
    installRiderTrainingPieces({});
    installRiderHomePieces({});
    installCalendarSheets({});
    TeamIdentityEditor::install({});
    TeamGalleryViews::install({});
    JourneyService::installLoader({});
    QorMomentHeroes::setNewSigningMaker({});
    PelotonScreen::setRiderSheetOpener({});
    PelotonScreen::setTeamSheetOpener({});
    PelotonScreen::setFollowWriter({});
    PelotonTeamSheet::setStartersSource({});
    StreamDeckProfiles::setAppInstance(nullptr);
    RaceCallsController::setCallForMeCue({});
    BusAmbience::setPlayer(nullptr);
    StageLineupSection::installDefaultRolesLoader({});
    StagePlanSection::installDefaultsLoader({});
  }

 private:
  ShellHooks shell_;
  RiderSheetHooks riderSheet_;
  RiderBlockHooks riderBlocks_;
  MailComposeSeams mailCompose_;
  DmThreadSeams dmThread_;
  LiveCardSlots liveCards_;
  CoachAvailabilityHooks coach_;
  SeasonReportSheetShow seasonReport_;
  SeasonProgressBar::StageOpener stageOpener_;
  ZwiftIdRequiredSheet zwiftIdRequired_;
  DebriefMailSheet debriefMail_;
  RadioPanelReader radioPanel_;
  bool restored_ = false;
};

}  // namespace qor::test
