/*
 * Gives every file that names a moment the same constant, so a kind's tier, haptic and cue are
 * decided in one place. The values are defined in qor_moment_spec.cpp. A new kind takes three
 * steps: a declaration here, a definition there, and an entry in the list that
 * QorMomentSpec::all() returns; without the last it can still be fired, but byKey does not find
 * it. The nested namespace keeps short names such as saved and welcome out of qor.
 */
#pragma once

#include "app/core/moments/qor_moment_spec.h"

// The catalogue of moment kinds, one constant a kind. They are ordinary
// namespace-scope objects: read them from running code, not from another
// file's static initialiser.
namespace qor::moment {

// A const object at namespace scope has internal linkage by default; extern, seen before the
// definition, makes it one shared object instead.
extern const QorMomentSpec onboardingStep;
extern const QorMomentSpec specialtyPicked;
extern const QorMomentSpec onboardingComplete;
extern const QorMomentSpec zwiftLinked;
extern const QorMomentSpec zwiftVerified;
extern const QorMomentSpec getStartedStep;
extern const QorMomentSpec getStartedDone;
extern const QorMomentSpec journeyStep;
extern const QorMomentSpec discordLinked;
extern const QorMomentSpec discordTestSent;
extern const QorMomentSpec applicationSent;
extern const QorMomentSpec applicationWithdrawn;
extern const QorMomentSpec applicationArrives;
extern const QorMomentSpec applicationAccepted;
// Lighter than applicationAccepted: micro without a cue, where the other is small and plays
// accepted.
extern const QorMomentSpec applicationAcceptedStaff;
extern const QorMomentSpec applicationDeclined;
extern const QorMomentSpec applicationDeclinedStaff;
extern const QorMomentSpec leagueRequestSent;
extern const QorMomentSpec leagueEntryApproved;
extern const QorMomentSpec leagueEntryHandled;
extern const QorMomentSpec offerReceived;
extern const QorMomentSpec offerSent;
extern const QorMomentSpec counterSent;
extern const QorMomentSpec counterReceived;
extern const QorMomentSpec contractSigned;
extern const QorMomentSpec riderJoined;
extern const QorMomentSpec welcome;
extern const QorMomentSpec foundingRider;
extern const QorMomentSpec offerEnded;
extern const QorMomentSpec renewalOffered;
extern const QorMomentSpec renewalSigned;
extern const QorMomentSpec contractEndingSoon;
extern const QorMomentSpec farewell;
extern const QorMomentSpec roleGiven;
extern const QorMomentSpec roleGivenStaff;
extern const QorMomentSpec roleRemoved;
extern const QorMomentSpec zrlAsk;
extern const QorMomentSpec availabilityAnswered;
extern const QorMomentSpec lineupPublished;
extern const QorMomentSpec youreStarting;
extern const QorMomentSpec youreReserve;
extern const QorMomentSpec startLights;
extern const QorMomentSpec raceLive;
extern const QorMomentSpec resultYourPlace;
extern const QorMomentSpec resultTeam;
extern const QorMomentSpec podium;
extern const QorMomentSpec debriefSent;
extern const QorMomentSpec objectiveMet;
extern const QorMomentSpec seasonReport;
extern const QorMomentSpec trophyWon;
extern const QorMomentSpec cvFirstRace;
extern const QorMomentSpec cvFirstPodium;
extern const QorMomentSpec cvRaceCount;
extern const QorMomentSpec firstContract;
extern const QorMomentSpec teamFounded;
extern const QorMomentSpec teamLookSaved;
extern const QorMomentSpec newTeamKit;
extern const QorMomentSpec mailArrives;
extern const QorMomentSpec mailArchived;
extern const QorMomentSpec saved;
extern const QorMomentSpec settingToggled;
extern const QorMomentSpec passwordChanged;
// Differs from offerReceived by key as well as tier, so for subject 7 the once-keys are
// offer_received:7 and offer_received_big:7 and never match.
extern const QorMomentSpec offerReceivedBig;
extern const QorMomentSpec resultReveal;
extern const QorMomentSpec resultIn;
extern const QorMomentSpec debriefIn;

}  // namespace qor::moment
