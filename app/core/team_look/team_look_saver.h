#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

class TeamIdentityService;
class TeamLogoUploader;

struct TeamLookSaveResult {
  bool saved = false;       // the identity itself was saved
  bool logoSaved = false;   // the new logo was uploaded and saved, or none was given
  std::exception_ptr error;      // what stopped the identity save
  std::exception_ptr logoError;  // what kept the new logo from being saved
  bool kitPicturesSaved = true;  // not needed, or rendered and uploaded
  // The identity as it now stands on the server; none unless saved.
  std::optional<TeamIdentity> identity;
};

// Saves a whole team look: pending sponsor logos are uploaded, the kit
// pictures rendered and uploaded when they changed, the identity saved, and
// a new logo uploaded and saved last. Files this save uploaded are removed
// again when the save fails. Never throws for a failed backend call.
QCoro::Task<TeamLookSaveResult> saveTeamLook(std::optional<QString> fontFamily, TeamIdentity identity,
                                             std::optional<QByteArray> newLogo, TeamIdentityService* service,
                                             QString teamId, TeamLogoUploader* uploader,
                                             std::optional<TeamIdentity> loaded = std::nullopt);

// Whether a failed call may still have reached the server (a time-out, a
// connection lost after sending): its outcome is unknown.
bool saveOutcomeUnknown(const std::exception_ptr& error);

}  // namespace qor
