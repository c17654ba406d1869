#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The assist procedures: one lookup of a rider or a team, and one run of an
// action as the person's own button does it, logged with the reason. No
// state; failures reach the caller as raised.
class AssistApi {
 public:
  static AssistApi& instance();

  // "fn_admin_assist_lookup" (p_rider, p_team); an empty object for an answer that is none.
  QCoro::Task<QJsonObject> lookup(std::optional<QString> riderId, std::optional<QString> teamId) const;
  // "fn_admin_assist" (p_action, p_rider, p_team, p_args, p_reason, p_ticket, p_dry_run).
  QCoro::Task<QJsonObject> run(QString action, QJsonObject args, QString reason, std::optional<QString> teamId,
                               std::optional<QString> ticket, std::optional<QString> riderId = std::nullopt,
                               bool dryRun = false) const;
};

// A support ticket id: the trimmed text when it has the 8-4-4-4-12 form of
// hexadecimal digits, else nothing.
std::optional<QString> assistTicketId(const QString& text);

}  // namespace qor
