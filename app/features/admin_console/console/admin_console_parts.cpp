/*
 * Keeps one process-wide table of the functions that build the console's parts, stored and looked
 * up by section and part; a second install under the same pair replaces the first.
 */
#include "app/features/admin_console/console/admin_console_parts.h"


#include <QHash>
#include <QWidget>

namespace qor {

namespace {

QHash<QString, AdminPartBuilder>& parts() {
  static QHash<QString, AdminPartBuilder> installed;
  return installed;
}

QString keyOf(const QString& section, const QString& part) {
  return section + u'/' + part;
}

}  // namespace

void installAdminConsolePart(const QString& section, const QString& part, AdminPartBuilder builder) {
  parts().insert(keyOf(section, part), std::move(builder));
}

// The pointer returned leads into the table itself, so use it before the next install or clear.
const AdminPartBuilder* adminConsolePart(const QString& section, const QString& part) {
  const auto it = parts().constFind(keyOf(section, part));
  return it == parts().constEnd() ? nullptr : &it.value();
}

void clearAdminConsoleParts() {
  parts().clear();
}

QWidget* adminPartEmpty(const QString& part) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("admin-part-empty-") + part);
  return page;
}

}  // namespace qor
