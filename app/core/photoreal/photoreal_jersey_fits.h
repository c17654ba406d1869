#pragma once

#include "app/core/team_identity/team_identity.h"

namespace qor {

// False when the team's crest is an uploaded logo that its kit carries (the
// chest mark of a generated design, else any logo place): such a jersey is
// drawn flat. True otherwise.
bool photorealJerseyFits(const TeamIdentity& identity);

// photorealJerseyFits, recording a fallback for the team's jersey when it is false.
bool photorealJerseyFitsRecorded(const TeamIdentity& identity);

}  // namespace qor
