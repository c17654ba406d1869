#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The mail categories, in inbox order; each id is its name.
enum class MailCategory { all, contracts, results, team, league, system };

QList<MailCategory> allMailCategories();
QString mailCategoryId(MailCategory category);
// "All", "Contracts", ...
QString mailCategoryLabel(MailCategory category);
std::optional<MailCategory> mailCategoryFromId(const QString& id);

}  // namespace qor
