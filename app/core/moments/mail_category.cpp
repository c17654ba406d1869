/*
 * Maps mail categories to text ids and back, and derives the labels from those ids. The reverse
 * lookup walks allMailCategories(), so a category has to be in that list to be found by its id.
 */
#include "app/core/moments/mail_category.h"

namespace qor {

QList<MailCategory> allMailCategories() {
  return {MailCategory::all,  MailCategory::contracts, MailCategory::results,
          MailCategory::team, MailCategory::league,    MailCategory::system};
}

QString mailCategoryId(MailCategory category) {
  switch (category) {
    case MailCategory::all:
      return QStringLiteral("all");
    case MailCategory::contracts:
      return QStringLiteral("contracts");
    case MailCategory::results:
      return QStringLiteral("results");
    case MailCategory::team:
      return QStringLiteral("team");
    case MailCategory::league:
      return QStringLiteral("league");
    case MailCategory::system:
      return QStringLiteral("system");
  }
  return {};
}

QString mailCategoryLabel(MailCategory category) {
  const QString id = mailCategoryId(category);
  // "contracts" becomes "C" + "ontracts"; an empty id gives an empty label.
  return id.left(1).toUpper() + id.mid(1);
}

// The match is exact and case-sensitive: "results" is found, "Results" gives none.
std::optional<MailCategory> mailCategoryFromId(const QString& id) {
  for (MailCategory c : allMailCategories())
    if (mailCategoryId(c) == id) return c;
  return std::nullopt;
}

}  // namespace qor
