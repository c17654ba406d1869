#pragma once

// What other areas open of the ZRL area: the team result form of a raced
// round and the WTRL hand-off sheet (the home's ZRL card reloads when the
// hand-off answers that the round was marked as registered).
#include "app/features/zrl/season/schedule_paste_sheet.h"
#include "app/features/zrl/views/wtrl_handoff_sheet.h"
#include "app/features/zrl/views/zrl_result_form.h"
