#pragma once

#include <QString>

namespace qor {

// The podiums this machine has shown ("league_home.podium_seen": at most
// 21 stage ids, the newest last), so that a podium animates only the first
// time. True when the stage's podium was shown before; otherwise records it
// and answers false. A store that fails answers false.
bool leaguePodiumSeen(const QString& stageId);

inline constexpr int kLeaguePodiumSeenKept = 21;

}  // namespace qor
