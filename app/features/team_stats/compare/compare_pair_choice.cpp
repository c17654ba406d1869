/*
 * Supplies the segmented control with the fixed texts of the pair choice and hands on the labels,
 * selected index and callback.
 */
#include "app/features/team_stats/compare/compare_pair_choice.h"

namespace qor {

ComparePairChoice::ComparePairChoice(const QStringList& labels, int selected, std::function<void(int)> chosen,
                                     QWidget* parent)
    : TaSegmented(QStringLiteral("compare-pairs"), QStringLiteral("Squads compared"), labels, {}, selected,
                  std::move(chosen), false, parent) {}

}  // namespace qor
