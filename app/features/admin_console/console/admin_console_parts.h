#pragma once

#include "lib/base/notifier.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

// What a console part is handed when its body is built.
struct AdminPartContext {
  ValueNotifier<int>* refresh = nullptr;  // rises on every load of everything
  std::function<void(QString section, std::optional<QString> part)> open;
  bool leagueAdmin = false;                // the team context's league-admin flag
  bool staffNotOnlySupport = true;         // not a support-only admin
};

using AdminPartBuilder = std::function<QWidget*(const AdminPartContext&)>;

// One install point per console part: the area that builds a part installs
// its body here (at module start). A part nobody installed (tests only) shows
// an empty page ["admin-part-empty-<part>"].
void installAdminConsolePart(const QString& section, const QString& part, AdminPartBuilder builder);
// The installed body of a part, or none.
const AdminPartBuilder* adminConsolePart(const QString& section, const QString& part);
// Forgets every installed part (tests).
void clearAdminConsoleParts();

QWidget* adminPartEmpty(const QString& part);

}  // namespace qor
