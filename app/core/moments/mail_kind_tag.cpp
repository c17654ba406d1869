/*
 * Describes the kinds of mail through one table and chooses a kind for mail that has no stored
 * tag. The accessors index the table by enum value, while all() and fromId() walk it in order.
 * derive() does not use the table: it is a chain of tests in which the first match wins, going
 * from chat to the metadata, then the source table, then the category column.
 */
#include "app/core/moments/mail_kind_tag.h"

#include <QStringList>

namespace qor {

namespace {

// The member is repeated in its row so that code walking the table can return it; the indexed
// lookup does not compare it.
struct MemberRow {
  MailKindTag::Member member;
  QString id;
  QString label;
  QString icon;
  std::optional<MailCategory> category;
};

// Built on the first call and kept for the whole run, so references to its rows stay valid.
const QList<MemberRow>& rows() {
  static const QList<MemberRow> table{
      {MailKindTag::offer, QStringLiteral("offer"), QStringLiteral("Offer"), QStringLiteral("local_offer"),
       MailCategory::contracts},
      {MailKindTag::counter, QStringLiteral("counter"), QStringLiteral("Counter-offer"), QStringLiteral("swap_horiz"),
       MailCategory::contracts},
      {MailKindTag::renewal, QStringLiteral("renewal"), QStringLiteral("Renewal"), QStringLiteral("autorenew"),
       MailCategory::contracts},
      {MailKindTag::application, QStringLiteral("application"), QStringLiteral("Application"),
       QStringLiteral("assignment_ind"), MailCategory::contracts},
      {MailKindTag::release, QStringLiteral("release"), QStringLiteral("Release"), QStringLiteral("logout"),
       MailCategory::contracts},
      {MailKindTag::result, QStringLiteral("result"), QStringLiteral("Result"), QStringLiteral("emoji_events"),
       MailCategory::results},
      {MailKindTag::race, QStringLiteral("race"), QStringLiteral("Race"), QStringLiteral("flag"),
       MailCategory::results},
      {MailKindTag::briefing, QStringLiteral("briefing"), QStringLiteral("Briefing"), QStringLiteral("assignment"),
       MailCategory::results},
      {MailKindTag::debrief, QStringLiteral("debrief"), QStringLiteral("Debrief"), QStringLiteral("rate_review"),
       MailCategory::team},
      {MailKindTag::training, QStringLiteral("training"), QStringLiteral("Training"), QStringLiteral("fitness_center"),
       MailCategory::team},
      {MailKindTag::callup, QStringLiteral("callup"), QStringLiteral("Call-up"), QStringLiteral("campaign"),
       MailCategory::team},
      {MailKindTag::teamMessage, QStringLiteral("team_message"), QStringLiteral("Team"), QStringLiteral("groups"),
       MailCategory::team},
      {MailKindTag::forward, QStringLiteral("forward"), QStringLiteral("Forwarded"), QStringLiteral("forward_to_inbox"),
       MailCategory::team},
      {MailKindTag::finance, QStringLiteral("finance"), QStringLiteral("Finance"),
       QStringLiteral("account_balance_wallet"), MailCategory::team},
      {MailKindTag::league, QStringLiteral("league"), QStringLiteral("League Office"),
       QStringLiteral("account_balance"), MailCategory::league},
      {MailKindTag::season, QStringLiteral("season"), QStringLiteral("Season"), QStringLiteral("event"),
       MailCategory::league},
      {MailKindTag::account, QStringLiteral("account"), QStringLiteral("Account"), QStringLiteral("manage_accounts"),
       MailCategory::system},
      {MailKindTag::chat, QStringLiteral("chat"), QStringLiteral("Message"), QStringLiteral("chat_bubble_outline"),
       std::nullopt},
  };
  return table;
}

const MemberRow& rowOf(MailKindTag::Member member) {
  // The row's position must equal the enum value: race is 6 and sits in the seventh row. Adding or
  // moving an enumerator without doing the same to its row would give the later kinds another
  // kind's texts, icon and category.
  return rows()[static_cast<int>(member)];
}

}  // namespace

QString MailKindTag::id() const {
  return rowOf(member_).id;
}

QString MailKindTag::label() const {
  return rowOf(member_).label;
}

QString MailKindTag::icon() const {
  return rowOf(member_).icon;
}

std::optional<MailCategory> MailKindTag::category() const {
  return rowOf(member_).category;
}

QList<MailKindTag> MailKindTag::all() {
  QList<MailKindTag> members;
  for (const MemberRow& row : rows()) members.append(row.member);
  return members;
}

// Accepts an absent id and answers none, the same as for an unknown one, so both cases can be
// handled together.
std::optional<MailKindTag> MailKindTag::fromId(const std::optional<QString>& id) {
  if (!id) return std::nullopt;
  for (const MemberRow& row : rows())
    if (*id == row.id) return MailKindTag(row.member);
  return std::nullopt;
}

MailKindTag MailKindTag::derive(const QString& caseKey, const QString& category,
                                const std::optional<QString>& metadataKind) {
  // The part before the first colon: "stages:42" gives "stages", and a key without a colon is used
  // whole. An empty key matches none of the source tests.
  const QString source = caseKey.section(QStringLiteral(":"), 0, 0);
  const QString kind = metadataKind.value_or(QString());
  // Both helpers compare whole strings, case included; they do not look for a part of the name.
  auto sourceIs = [&source](const QStringList& names) { return names.contains(source); };
  auto categoryIs = [&category](const QStringList& names) { return names.contains(category); };

  // Chat is settled before the metadata is looked at, so a conversation whose metadata says
  // "training" is still chat.
  if (sourceIs({QStringLiteral("conversation")})) return chat;
  if (categoryIs({QStringLiteral("dm")})) return chat;
  // The metadata outranks the source table: "mail_forwards:7" with the kind "callup" is a call-up.
  // Any kind other than these four falls through to the tests below.
  if (metadataKind) {
    if (kind == QStringLiteral("debrief")) return debrief;
    if (kind == QStringLiteral("training")) return training;
    if (kind == QStringLiteral("callup")) return callup;
    if (kind == QStringLiteral("forward")) return forward;
  }
  // From here the source table decides, ahead of the category column: "races:3" with the category
  // "league_office" is race, not league.
  if (sourceIs({QStringLiteral("transfer_offers")})) return offer;
  if (sourceIs({QStringLiteral("renewal_offers")})) return renewal;
  if (sourceIs({QStringLiteral("team_applications")})) return application;
  if (sourceIs({QStringLiteral("release_requests")})) return release;
  if (sourceIs({QStringLiteral("stages"), QStringLiteral("races")})) return race;
  if (sourceIs({QStringLiteral("race_briefings")})) return briefing;
  if (sourceIs({QStringLiteral("stage_team_debriefs")})) return debrief;
  if (sourceIs({QStringLiteral("data_export_jobs"), QStringLiteral("discord_link_nudges")})) return account;
  if (sourceIs({QStringLiteral("seasons")})) return season;
  if (sourceIs({QStringLiteral("mail_forwards")})) return forward;
  if (sourceIs({QStringLiteral("league_office_posts")})) return league;
  // Reached only when the source table was not recognised, for example when the case key is empty.
  if (categoryIs({QStringLiteral("transfer_offer_received"), QStringLiteral("transfer_offer_decision")})) return offer;
  if (categoryIs({QStringLiteral("renewal_offer")})) return renewal;
  if (categoryIs({QStringLiteral("application_received"), QStringLiteral("application_decision")})) return application;
  if (categoryIs({QStringLiteral("race_lifecycle")})) return race;
  // The one test here that yields finance; no source table or metadata kind leads to it.
  if (categoryIs({QStringLiteral("budget_alert")})) return finance;
  if (categoryIs({QStringLiteral("league_office")})) return league;
  if (categoryIs({QStringLiteral("season")})) return season;
  if (categoryIs({QStringLiteral("data_export"), QStringLiteral("support_ticket")})) return account;
  // Whatever matched nothing above counts as a team message, so callers get a kind for any input.
  return teamMessage;
}

}  // namespace qor
