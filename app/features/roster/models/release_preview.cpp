/*
 * Reads the backend's release answers from JSON and turns a preview into the sentences the user
 * sees before confirming. A preview is rejected only when it is no object or lacks one of its two
 * ids; other unreadable fields become none or keep their defaults. releaseConsequences() then
 * chooses its lines by which optionals are filled, so a missing number drops or changes a sentence
 * and is not shown as zero.
 */
#include "app/features/roster/models/release_preview.h"

#include "app/core/roles/team_roles.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

std::optional<ReleaseContractTerms> ReleaseContractTerms::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  return ReleaseContractTerms{readIntOrNull(o.value(u"seasons_total")), readIntOrNull(o.value(u"seasons_remaining")),
                              readIntOrNull(o.value(u"release_clause_credits"))};
}

std::optional<ReleasePreview> ReleasePreview::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const auto team = readNonBlankString(o.value(u"team_id"));
  const auto rider = readNonBlankString(o.value(u"rider_id"));
  if (!team || !rider) return std::nullopt;
  ReleasePreview p;
  p.teamId = *team;
  p.riderId = *rider;
  p.teamName = readNonBlankString(o.value(u"team_name"));
  p.riderName = readNonBlankString(o.value(u"rider_name"));
  // A missing key gives an undefined value, which is not an object, so an absent contract reads as
  // none and not as terms with three empty numbers.
  p.contract = ReleaseContractTerms::fromJson(o.value(u"contract"));
  p.refundCredits = readIntOrNull(o.value(u"refund_credits"));
  if (o.value(u"roles").isArray()) {
    for (const QJsonValue& role : o.value(u"roles").toArray())
      if (auto text = readNonBlankString(role)) p.roles.append(*text);
  }
  // Comparing with a JSON true, without converting, leaves the string "true", the number 1 and a
  // missing key all false.
  p.pendingRequest = o.value(u"pending_request") == QJsonValue(true);
  p.canRelease = o.value(u"can_release") == QJsonValue(true);
  p.refusal = readNonBlankString(o.value(u"refusal"));
  return p;
}

ReleaseResult ReleaseResult::fromJson(const QJsonValue& value) {
  ReleaseResult r;
  if (!value.isObject()) return r;
  const QJsonObject o = value.toObject();
  // Without a readable status the struct's default "released" stays, so an empty or malformed
  // answer still counts as a completed release.
  if (auto status = readNonBlankString(o.value(u"status"))) r.status = *status;
  r.refundCredits = readIntOrNull(o.value(u"refund_credits"));
  r.requestId = readNonBlankString(o.value(u"request_id"));
  return r;
}

QStringList releaseConsequences(const ReleasePreview& preview) {
  QStringList lines;
  lines << preview.riderName.value_or(QStringLiteral("The rider")) + QStringLiteral(" leaves ") +
               preview.teamName.value_or(QStringLiteral("the team")) + QStringLiteral(" now and becomes a free agent.");
  const auto& c = preview.contract;
  // Both numbers are needed for the sentence; with either one missing, nothing is said about how
  // much of the contract is left.
  if (c && c->seasonsRemaining && c->seasonsTotal) {
    const qint64 left = *c->seasonsRemaining;
    const qint64 total = *c->seasonsTotal;
    if (left > 0) {
      // The plural follows the total and the verb follows what is left: 1 of 3 gives "1 of 3
      // seasons left is cancelled", 2 of 3 gives "2 of 3 seasons left are cancelled".
      lines << QStringLiteral("Their contract ends: %1 of %2 season%3 left %4 cancelled.")
                   .arg(left)
                   .arg(total)
                   .arg(total == 1 ? QString() : QStringLiteral("s"))
                   .arg(left == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    } else {
      lines << QStringLiteral("Their contract ends now (its last season).");
    }
  }
  if (c && c->releaseClauseCredits) {
    lines << QStringLiteral("No fee is paid. Their release clause (") + formatCredits(double(*c->releaseClauseCredits)) +
                 QStringLiteral(") is what another club pays to buy them out \u2014 it does not apply to a release.");
  } else {
    lines << QStringLiteral("No fee is paid.");
  }
  // None means no readable figure, so the refund goes unmentioned; a figure of 0 or less is told
  // as nothing refunded.
  if (preview.refundCredits) {
    if (*preview.refundCredits > 0) {
      lines << formatCredits(double(*preview.refundCredits)) +
                   QStringLiteral(" \u2014 the unused part of what they paid the club \u2014 goes back to their pouch.");
    } else {
      lines << QStringLiteral("Nothing is refunded: they have paid the club nothing on this contract.");
    }
  }
  if (!preview.roles.isEmpty()) {
    QStringList labels;
    for (const QString& role : preview.roles) labels << teamRoleLabel(role);
    // Both texts go into one arg() call, so a percent sign with a digit inside a role label is not
    // taken for a placeholder. One role gives "role:", two give "roles:" with the labels joined by
    // commas.
    lines << QStringLiteral("They lose their team role%1: %2.")
                 .arg(preview.roles.size() == 1 ? QString() : QStringLiteral("s"), labels.join(QStringLiteral(", ")));
  }
  if (preview.pendingRequest) lines << QStringLiteral("They asked to be released: this answers their request.");
  lines << QStringLiteral("They get a Mail about it. This cannot be undone: to have them back they must accept a new "
                          "contract.");
  return lines;
}

}  // namespace qor
