#include "app/features/season_admin/views/season_builder_screen.h"

namespace qor {

QCoro::Task<> showSeasonBuilder(QWidget*, std::optional<QString>, BuilderStep) { co_return; }

}  // namespace qor
