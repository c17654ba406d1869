#pragma once

// The rider CV as other features see it: the page itself ("/rider/:id/cv",
// opened through riderCvRoute or the CV link of app/core/rider/views).
#include "app/features/rider_cv/screens/rider_cv_screen.h"
