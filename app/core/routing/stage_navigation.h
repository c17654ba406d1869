#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// The location of a stage page: "/stage/<id>", with the query "tab" then
// "team" for those given; no query without them.
QString stageRoute(const QString& stageId, const std::optional<QString>& tab = std::nullopt,
                   const std::optional<QString>& team = std::nullopt);

// Pushes the stage page on the router that shows `context` (the app's router
// when it shows none); completes when the stage page is closed again.
QCoro::Task<> navigateToStage(QWidget* context, QString stageId, std::optional<QString> tab = std::nullopt,
                              std::optional<QString> team = std::nullopt);

}  // namespace qor
