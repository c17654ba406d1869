#pragma once

// What other areas place of the rules: the rules body, which the peloton's
// Rules tab shows as the "/rules" page does.
#include "app/features/rules/views/rules_body.h"
