#pragma once

// What other areas use of the team views: the views API and the default
// tactics editor.
#include "app/features/team_views/services/team_views_api.h"
#include "app/features/team_views/views/team_tactics_view.h"
