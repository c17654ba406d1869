/*
 * Defines the catalogue constants and answers questions about them: the whole list, a lookup by
 * key, and the names of the sound assets. QorMoments::fire reads a constant's tier, haptic, sound
 * and subdued flag to decide what is played and whether the sound invite is offered. The list
 * copies the constants on its first call and the lookup walks that list, so the constants must be
 * initialised before either is used. Keys begin the once-keys, so renaming a key changes the
 * once-key of every occurrence of its kind.
 */
#include "app/core/moments/qor_moment_kinds.h"

namespace qor {

namespace moment {

// The values are positional: number, key, tier, haptic, sound, subdued. A field added in the
// middle of the struct would shift all of them. Here nullopt leaves the cue out and micro rules
// out the sound invite, so an allowed step gives its selection haptic alone.
const QorMomentSpec onboardingStep{
    1, QStringLiteral("onboarding_step"), QorMomentTier::micro, QorHaptic::selection, std::nullopt, false};
const QorMomentSpec specialtyPicked{
    2, QStringLiteral("specialty_picked"), QorMomentTier::micro, QorHaptic::selection, std::nullopt, false};
// Small tier, a cue and no subdued flag: together these let fire offer the sound invite when the
// pop-up kind is allowed.
const QorMomentSpec onboardingComplete{
    3, QStringLiteral("onboarding_complete"), QorMomentTier::small, QorHaptic::light, QorSoundId::accepted, false};
const QorMomentSpec zwiftLinked{
    4, QStringLiteral("zwift_linked"), QorMomentTier::small, QorHaptic::light, QorSoundId::accepted, false};
// With no haptic and no cue, the only thing fire can add is the announcement, when the caller
// passes a text.
const QorMomentSpec zwiftVerified{
    5, QStringLiteral("zwift_verified"), QorMomentTier::micro, QorHaptic::none, std::nullopt, false};
const QorMomentSpec getStartedStep{
    6, QStringLiteral("get_started_step"), QorMomentTier::micro, QorHaptic::light, std::nullopt, false};
const QorMomentSpec getStartedDone{
    7, QStringLiteral("get_started_done"), QorMomentTier::small, QorHaptic::light, QorSoundId::objective, false};
const QorMomentSpec journeyStep{
    8, QStringLiteral("journey_step"), QorMomentTier::micro, QorHaptic::light, std::nullopt, false};
const QorMomentSpec discordLinked{
    9, QStringLiteral("discord_linked"), QorMomentTier::small, QorHaptic::light, QorSoundId::accepted, false};
const QorMomentSpec discordTestSent{
    10, QStringLiteral("discord_test_sent"), QorMomentTier::micro, QorHaptic::none, std::nullopt, false};
const QorMomentSpec applicationSent{
    11, QStringLiteral("application_sent"), QorMomentTier::micro, QorHaptic::light, std::nullopt, false};
// The true changes nothing in fire, because the micro tier and the absent cue each rule out the
// invite already. It carries the rest of the subdued rule: no ribbon, and an information icon.
const QorMomentSpec applicationWithdrawn{
    12, QStringLiteral("application_withdrawn"), QorMomentTier::micro, QorHaptic::selection, std::nullopt, true};
const QorMomentSpec applicationArrives{
    13, QStringLiteral("application_arrives"), QorMomentTier::small, QorHaptic::light, QorSoundId::notify, false};
const QorMomentSpec applicationAccepted{
    14, QStringLiteral("application_accepted"), QorMomentTier::small, QorHaptic::medium, QorSoundId::accepted, false};
const QorMomentSpec applicationAcceptedStaff{
    15, QStringLiteral("application_accepted_staff"), QorMomentTier::micro, QorHaptic::light, std::nullopt, false};
// Quiet makes fire skip play altogether, so a haptic or cue written here would have no effect. A
// text passed to fire is still announced.
const QorMomentSpec applicationDeclined{
    16, QStringLiteral("application_declined"), QorMomentTier::quiet, QorHaptic::none, std::nullopt, false};
// Unlike applicationDeclined this one gives a selection haptic, so it needs the subdued flag to
// stay free of celebration. It and applicationWithdrawn are the only specs that set the flag.
const QorMomentSpec applicationDeclinedStaff{
    17, QStringLiteral("application_declined_staff"), QorMomentTier::micro, QorHaptic::selection, std::nullopt, true};
const QorMomentSpec leagueRequestSent{
    18, QStringLiteral("league_request_sent"), QorMomentTier::micro, QorHaptic::light, std::nullopt, false};
// fire treats big and small alike, so the tier does not make this one louder there; the medium
// haptic and the welcome cue do the work.
const QorMomentSpec leagueEntryApproved{
    19, QStringLiteral("league_entry_approved"), QorMomentTier::big, QorHaptic::medium, QorSoundId::welcome, false};
const QorMomentSpec leagueEntryHandled{
    20, QStringLiteral("league_entry_handled"), QorMomentTier::micro, QorHaptic::light, std::nullopt, false};
const QorMomentSpec offerReceived{
    21, QStringLiteral("offer_received"), QorMomentTier::small, QorHaptic::light, QorSoundId::notify, false};
const QorMomentSpec offerSent{22,   QStringLiteral("offer_sent"), QorMomentTier::micro, QorHaptic::light, std::nullopt,
                              false};
const QorMomentSpec counterSent{
    23, QStringLiteral("counter_sent"), QorMomentTier::micro, QorHaptic::selection, std::nullopt, false};
const QorMomentSpec counterReceived{
    24, QStringLiteral("counter_received"), QorMomentTier::small, QorHaptic::light, QorSoundId::notify, false};
const QorMomentSpec contractSigned{
    25, QStringLiteral("contract_signed"), QorMomentTier::small, QorHaptic::medium, QorSoundId::signed_, false};
// Small but without a cue: the light haptic is played, yet no invite is offered, since fire asks
// for a cue first. youreReserve, firstContract and teamLookSaved behave the same way.
const QorMomentSpec riderJoined{
    26, QStringLiteral("rider_joined"), QorMomentTier::small, QorHaptic::light, std::nullopt, false};
// The name is also that of a cue, QorSoundId::welcome. The two do not clash because the enum is
// scoped.
const QorMomentSpec welcome{27,   QStringLiteral("welcome"), QorMomentTier::big, QorHaptic::medium, QorSoundId::welcome,
                            false};
const QorMomentSpec foundingRider{
    28, QStringLiteral("founding_rider"), QorMomentTier::big, QorHaptic::medium, QorSoundId::welcome, false};
const QorMomentSpec offerEnded{29,   QStringLiteral("offer_ended"), QorMomentTier::quiet, QorHaptic::none, std::nullopt,
                               false};
const QorMomentSpec renewalOffered{
    30, QStringLiteral("renewal_offered"), QorMomentTier::small, QorHaptic::light, QorSoundId::notify, false};
const QorMomentSpec renewalSigned{
    31, QStringLiteral("renewal_signed"), QorMomentTier::small, QorHaptic::medium, QorSoundId::signed_, false};
const QorMomentSpec contractEndingSoon{
    32, QStringLiteral("contract_ending_soon"), QorMomentTier::micro, QorHaptic::none, std::nullopt, false};
const QorMomentSpec farewell{33,   QStringLiteral("farewell"), QorMomentTier::quiet, QorHaptic::none, std::nullopt,
                             false};
const QorMomentSpec roleGiven{
    34, QStringLiteral("role_given"), QorMomentTier::small, QorHaptic::medium, QorSoundId::accepted, false};
const QorMomentSpec roleGivenStaff{
    35, QStringLiteral("role_given_staff"), QorMomentTier::micro, QorHaptic::selection, std::nullopt, false};
const QorMomentSpec roleRemoved{
    36, QStringLiteral("role_removed"), QorMomentTier::quiet, QorHaptic::none, std::nullopt, false};
// A micro spec may still have a cue: notify is played here without a haptic, while the tier keeps
// the invite away. mailArrives is built the same way.
const QorMomentSpec zrlAsk{37,   QStringLiteral("zrl_ask"), QorMomentTier::micro, QorHaptic::none, QorSoundId::notify,
                           false};
const QorMomentSpec availabilityAnswered{
    38, QStringLiteral("availability_answered"), QorMomentTier::micro, QorHaptic::selection, std::nullopt, false};
// The numbers jump from 38 to 41 here and have more gaps further on, so they cannot serve as
// positions: this spec has number 41 but index 38 in all().
const QorMomentSpec lineupPublished{
    41, QStringLiteral("lineup_published"), QorMomentTier::small, QorHaptic::medium, QorSoundId::callup, false};
const QorMomentSpec youreStarting{
    42, QStringLiteral("youre_starting"), QorMomentTier::small, QorHaptic::medium, QorSoundId::callup, false};
const QorMomentSpec youreReserve{
    43, QStringLiteral("youre_reserve"), QorMomentTier::small, QorHaptic::light, std::nullopt, false};
const QorMomentSpec startLights{
    45, QStringLiteral("start_lights"), QorMomentTier::small, QorHaptic::light, QorSoundId::whistle, false};
const QorMomentSpec raceLive{46,   QStringLiteral("race_live"), QorMomentTier::micro, QorHaptic::none, std::nullopt,
                             false};
const QorMomentSpec resultYourPlace{
    47, QStringLiteral("result_your_place"), QorMomentTier::small, QorHaptic::light, QorSoundId::result, false};
const QorMomentSpec resultTeam{
    48, QStringLiteral("result_team"), QorMomentTier::small, QorHaptic::light, QorSoundId::result, false};
// The heavy haptic is kept for three specs: podium, trophyWon and cvFirstPodium.
const QorMomentSpec podium{49, QStringLiteral("podium"), QorMomentTier::big, QorHaptic::heavy, QorSoundId::win, false};
const QorMomentSpec debriefSent{
    51, QStringLiteral("debrief_sent"), QorMomentTier::micro, QorHaptic::light, std::nullopt, false};
const QorMomentSpec objectiveMet{
    52, QStringLiteral("objective_met"), QorMomentTier::small, QorHaptic::light, QorSoundId::objective, false};
const QorMomentSpec seasonReport{
    54, QStringLiteral("season_report"), QorMomentTier::big, QorHaptic::medium, QorSoundId::objective, false};
const QorMomentSpec trophyWon{
    55, QStringLiteral("trophy_won"), QorMomentTier::big, QorHaptic::heavy, QorSoundId::trophy, false};
const QorMomentSpec cvFirstRace{
    56, QStringLiteral("cv_first_race"), QorMomentTier::small, QorHaptic::light, QorSoundId::objective, false};
const QorMomentSpec cvFirstPodium{
    57, QStringLiteral("cv_first_podium"), QorMomentTier::big, QorHaptic::heavy, QorSoundId::win, false};
const QorMomentSpec cvRaceCount{
    58, QStringLiteral("cv_race_count"), QorMomentTier::small, QorHaptic::light, QorSoundId::objective, false};
const QorMomentSpec firstContract{
    60, QStringLiteral("first_contract"), QorMomentTier::small, QorHaptic::light, std::nullopt, false};
const QorMomentSpec teamFounded{
    61, QStringLiteral("team_founded"), QorMomentTier::big, QorHaptic::medium, QorSoundId::welcome, false};
const QorMomentSpec teamLookSaved{
    62, QStringLiteral("team_look_saved"), QorMomentTier::small, QorHaptic::light, std::nullopt, false};
// Small tier with neither haptic nor cue: fire plays nothing for it and offers no invite, so only
// an announcement can come from there.
const QorMomentSpec newTeamKit{
    63, QStringLiteral("new_team_kit"), QorMomentTier::small, QorHaptic::none, std::nullopt, false};
const QorMomentSpec mailArrives{
    64, QStringLiteral("mail_arrives"), QorMomentTier::micro, QorHaptic::none, QorSoundId::notify, false};
const QorMomentSpec mailArchived{
    65, QStringLiteral("mail_archived"), QorMomentTier::micro, QorHaptic::none, std::nullopt, false};
const QorMomentSpec saved{66, QStringLiteral("saved"), QorMomentTier::micro, QorHaptic::none, std::nullopt, false};
// Has a cue of its own, toggle. The micro tier matters here: with small, flipping a setting could
// bring up the sound invite.
const QorMomentSpec settingToggled{
    67, QStringLiteral("setting_toggled"), QorMomentTier::micro, QorHaptic::selection, QorSoundId::toggle, false};
const QorMomentSpec passwordChanged{
    69, QStringLiteral("password_changed"), QorMomentTier::micro, QorHaptic::none, std::nullopt, false};
// The heavier form of offerReceived, with the same notify cue but a medium haptic and the big
// tier.
const QorMomentSpec offerReceivedBig{
    70, QStringLiteral("offer_received_big"), QorMomentTier::big, QorHaptic::medium, QorSoundId::notify, false};
// Equality compares every field, so this spec and offerReceivedBig stay unequal by key, tier and
// cue although their numbers match.
const QorMomentSpec resultReveal{
    70, QStringLiteral("result_reveal"), QorMomentTier::small, QorHaptic::medium, QorSoundId::result, false};
const QorMomentSpec resultIn{
    71, QStringLiteral("result_in"), QorMomentTier::small, QorHaptic::light, QorSoundId::notify, false};
const QorMomentSpec debriefIn{72,   QStringLiteral("debrief_in"), QorMomentTier::micro, QorHaptic::none, std::nullopt,
                              false};

}  // namespace moment

// Relies on the enumerators running from 0 without gaps and on kQorSoundCount matching them: 0
// gives tapSoft and 11 gives whistle. A cue appended to the enum without raising the count would
// be left out of this list.
QList<QorSoundId> allQorSounds() {
  QList<QorSoundId> ids;
  for (int i = 0; i < kQorSoundCount; ++i) ids.append(static_cast<QorSoundId>(i));
  return ids;
}

// Spelled out by hand because the names follow the asset files, not the enumerators: tapSoft
// becomes "tap_soft". Renaming an enumerator leaves the file name alone; renaming an asset needs a
// change here.
QString qorSoundFileName(QorSoundId id) {
  // There is no default branch, so a compiler that warns about unhandled enumerators can point at
  // a cue added without a name.
  switch (id) {
    case QorSoundId::tapSoft:
      return QStringLiteral("tap_soft");
    case QorSoundId::toggle:
      return QStringLiteral("toggle");
    case QorSoundId::accepted:
      return QStringLiteral("accepted");
    // The underscore belongs to the enumerator only; the file is plain "signed".
    case QorSoundId::signed_:
      return QStringLiteral("signed");
    case QorSoundId::welcome:
      return QStringLiteral("welcome");
    case QorSoundId::callup:
      return QStringLiteral("callup");
    case QorSoundId::result:
      return QStringLiteral("result");
    case QorSoundId::win:
      return QStringLiteral("win");
    case QorSoundId::trophy:
      return QStringLiteral("trophy");
    case QorSoundId::objective:
      return QStringLiteral("objective");
    case QorSoundId::notify:
      return QStringLiteral("notify");
    case QorSoundId::whistle:
      return QStringLiteral("whistle");
  }
  // Reached only by a value outside the enumerators, such as a cast from a number of 12 or more.
  // The name is then empty, and qorSoundAsset gives "assets/sounds/.wav".
  return {};
}

// The path is relative, with the folder and extension fixed here: whistle gives
// "assets/sounds/whistle.wav".
QString qorSoundAsset(QorSoundId id) {
  return QStringLiteral("assets/sounds/") + qorSoundFileName(id) + QStringLiteral(".wav");
}

// Shows the number beside the key, which tells apart specs that share a number: "QorMomentSpec(#70
// result_reveal)" and "QorMomentSpec(#70 offer_received_big)".
QString QorMomentSpec::toString() const {
  return QStringLiteral("QorMomentSpec(#") + QString::number(number) + QStringLiteral(" ") + key + QStringLiteral(")");
}

// Returns a reference to one list that lives until the program ends, so callers may keep it and
// need not copy it.
const QList<QorMomentSpec>& QorMomentSpec::all() {
  using namespace moment;
  // Filled once, on the first call, with copies of the constants. A call from another file's
  // static initialiser could come before the constants are built and would then keep the unbuilt
  // values for the rest of the run. The order is written by hand and must follow the numbers, and
  // a constant left out here is unknown to byKey.
  static const QList<QorMomentSpec> catalogue{onboardingStep,
                                              specialtyPicked,
                                              onboardingComplete,
                                              zwiftLinked,
                                              zwiftVerified,
                                              getStartedStep,
                                              getStartedDone,
                                              journeyStep,
                                              discordLinked,
                                              discordTestSent,
                                              applicationSent,
                                              applicationWithdrawn,
                                              applicationArrives,
                                              applicationAccepted,
                                              applicationAcceptedStaff,
                                              applicationDeclined,
                                              applicationDeclinedStaff,
                                              leagueRequestSent,
                                              leagueEntryApproved,
                                              leagueEntryHandled,
                                              offerReceived,
                                              offerSent,
                                              counterSent,
                                              counterReceived,
                                              contractSigned,
                                              riderJoined,
                                              welcome,
                                              foundingRider,
                                              offerEnded,
                                              renewalOffered,
                                              renewalSigned,
                                              contractEndingSoon,
                                              farewell,
                                              roleGiven,
                                              roleGivenStaff,
                                              roleRemoved,
                                              zrlAsk,
                                              availabilityAnswered,
                                              lineupPublished,
                                              youreStarting,
                                              youreReserve,
                                              startLights,
                                              raceLive,
                                              resultYourPlace,
                                              resultTeam,
                                              podium,
                                              debriefSent,
                                              objectiveMet,
                                              seasonReport,
                                              trophyWon,
                                              cvFirstRace,
                                              cvFirstPodium,
                                              cvRaceCount,
                                              firstContract,
                                              teamFounded,
                                              teamLookSaved,
                                              newTeamKit,
                                              mailArrives,
                                              mailArchived,
                                              saved,
                                              settingToggled,
                                              passwordChanged,
                                              offerReceivedBig,
                                              resultReveal,
                                              resultIn,
                                              debriefIn};
  return catalogue;
}

// Walks the list from the front and compares whole keys, case included: "offer_received" finds
// offerReceived and never offerReceivedBig. The result is a copy, so it does not depend on the
// list.
std::optional<QorMomentSpec> QorMomentSpec::byKey(const QString& key) {
  for (const QorMomentSpec& spec : all())
    if (spec.key == key) return spec;
  // An unknown key is an ordinary answer, not an error, so callers must test the result before
  // reading it. A once-key such as "welcome:7" also ends here, because its subject is part of the
  // text.
  return std::nullopt;
}

}  // namespace qor
