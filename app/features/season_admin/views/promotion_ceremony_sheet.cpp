#include "app/features/season_admin/views/promotion_ceremony_sheet.h"

namespace qor {

QCoro::Task<std::optional<bool>> PromotionCeremonySheet::show(QWidget*, QString, QString) { co_return std::nullopt; }

}  // namespace qor
