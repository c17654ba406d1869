/*
 * Resolves the admin console's tab names to sections and holds two app-wide notifiers. A name is
 * looked up among the sections first, then among the older names, and home takes the rest. The
 * list, the table and the notifiers are function-local statics, made at first use and shared by
 * all callers.
 */
#include "app/core/shell/admin_tabs.h"

#include <QHash>

namespace qor {

const QStringList& adminSections() {
  static const QStringList sections = {
      QStringLiteral("home"),       QStringLiteral("people"),  QStringLiteral("teams"), QStringLiteral("assist"),
      QStringLiteral("seasons"),    QStringLiteral("results"), QStringLiteral("zrl"),   QStringLiteral("comms"),
      QStringLiteral("moderation"), QStringLiteral("system")};
  return sections;
}

AdminTab resolveAdminTab(const std::optional<QString>& tab) {
  // The sections on the right must be in adminSections(), as the result is not checked again.
  static const QHash<QString, AdminTab> older = {
      {QStringLiteral("users"), {QStringLiteral("people"), QStringLiteral("riders")}},
      {QStringLiteral("race-builder"), {QStringLiteral("seasons"), QStringLiteral("race-builder")}},
      {QStringLiteral("settings"), {QStringLiteral("system"), QStringLiteral("settings")}},
      {QStringLiteral("economy"), {QStringLiteral("system"), QStringLiteral("economy")}},
      {QStringLiteral("tickets"), {QStringLiteral("moderation"), QStringLiteral("tickets")}},
      {QStringLiteral("news"), {QStringLiteral("comms"), QStringLiteral("news")}},
      {QStringLiteral("analytics"), {QStringLiteral("system"), QStringLiteral("analytics")}},
      {QStringLiteral("tasks"), {QStringLiteral("system"), QStringLiteral("tasks")}},
  };
  const AdminTab home{QStringLiteral("home"), std::nullopt};
  if (!tab) return home;
  // Matches exactly: "seasons" gives that section without a part, "users" falls through to people
  // and riders, and "riders", only a part, gives home.
  if (adminSections().contains(*tab)) return {*tab, std::nullopt};
  return older.value(*tab, home);
}

QString canonicalAdminSection(const std::optional<QString>& tab) {
  // Drops the part: "tickets" gives "moderation".
  return resolveAdminTab(tab).section;
}

ValueNotifier<QString>& adminShownTab() {
  static ValueNotifier<QString> shown(QStringLiteral("home"));
  return shown;
}

ValueNotifier<bool>& viewAsRider() {
  static ValueNotifier<bool> on(false);
  return on;
}

}  // namespace qor
