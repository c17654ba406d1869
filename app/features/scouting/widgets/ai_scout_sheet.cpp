#include "app/features/scouting/widgets/ai_scout_sheet.h"

namespace qor {

// Not wired yet: the sheet itself comes with the AI scout.
QCoro::Task<> AiScoutSheet::show(QWidget*, QString, std::function<void(RiderSpecialty)>) { co_return; }

}  // namespace qor
