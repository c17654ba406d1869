#pragma once

namespace qor {

// The viewer's role towards a contract they may read: the rider it binds or
// the owner of its club. Everyone else has no role (an empty optional).
enum class ActorRole { clubOwner, rider };

}  // namespace qor
