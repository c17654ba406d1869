#pragma once

#include "app/features/mail_compose/models/composer_powers.h"

#include <qcoro/qcorotask.h>

namespace qor {

// The signed-in user's powers from the published team context, the owned
// club and the teams' names. A failed lookup marks them incomplete; no
// context gives the empty powers.
QCoro::Task<ComposerPowers> loadComposerPowers();

}  // namespace qor
