#pragma once

namespace qor {

// Installs the console parts of people and the system: riders, queues and
// privacy (People), League requests (Teams), call keys (ZRL), bans
// (Moderation), switches, scheduled jobs and the admin log (System).
void installAdminPeopleSystemParts();

}  // namespace qor
