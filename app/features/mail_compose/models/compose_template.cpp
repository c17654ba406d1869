/*
 * Answers what the compose screen may ask about a template from one constant table, and works out
 * what survives when an open draft changes template. Most functions look up the template's row and
 * return one column; a few rules name templates directly or build on another lookup. The enum's
 * numeric value is the row index, so table and enum must keep the same order. Nothing here holds
 * changing state.
 */
#include "app/features/mail_compose/models/compose_template.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

// Holds only literals, numbers and enum values, so the table can be constexpr; a QString is made
// when an accessor asks for one.
struct TemplateRow {
  const char16_t* name;
  const char16_t* code;
  const char16_t* label;
  const char16_t* railLine;
  const char16_t* icon;
  ComposeGroup group;
  ComposeTo to;
  int recipientLimit;  // 0: an audience, no list
  bool undoable;
  const char16_t* verb;
  const char16_t* letterLabel;
  int letterLimit;
  MailKindTag::Member preview;
};

// One row a template, in declaration order: the one table every rule reads.
constexpr std::array<TemplateRow, 9> kTemplates{{
    {u"message", u"message", u"Message", u"To one person", u"chat_bubble_outline", ComposeGroup::personal,
     ComposeTo::one, 1, true, u"Send", u"Message", 4000, MailKindTag::chat},
    {u"contractOffer", u"offer", u"Contract offer", u"Sign a rider \u00b7 1\u20134 seasons", u"handshake",
     ComposeGroup::contracts, ComposeTo::one, 1, false, u"Send offer", u"Letter", 1000, MailKindTag::offer},
    {u"renewalOffer", u"renewal", u"Renewal offer", u"Keep one of your riders", u"autorenew", ComposeGroup::contracts,
     ComposeTo::oneTeammate, 1, false, u"Send offer", u"Letter", 1000, MailKindTag::renewal},
    {u"inviteToApply", u"invite", u"Invite to apply", u"Ask a rider to join", u"person_add_alt",
     ComposeGroup::contracts, ComposeTo::one, 1, false, u"Send invite", u"Letter", 1000, MailKindTag::application},
    {u"teamMessage", u"team", u"Team message", u"Whole team or staff", u"campaign", ComposeGroup::team,
     ComposeTo::audience, 0, true, u"Send", u"Message", 1000, MailKindTag::teamMessage},
    {u"callUp", u"callup", u"Race call-up", u"Who starts the next race", u"format_list_numbered", ComposeGroup::team,
     ComposeTo::manyTeammates, 30, true, u"Send", u"Message", 1000, MailKindTag::callup},
    {u"trainingNote", u"training", u"Training note", u"A coach's note to riders", u"fitness_center", ComposeGroup::team,
     ComposeTo::manyTeammates, 30, true, u"Send", u"Message", 1000, MailKindTag::training},
    {u"leagueOffice", u"league", u"League Office", u"Everyone, a division or the owners", u"account_balance",
     ComposeGroup::league, ComposeTo::audience, 0, true, u"Send", u"Message", 2000, MailKindTag::league},
    {u"forward", u"forward", u"Forward", u"To your teammates", u"forward", ComposeGroup::personal,
     ComposeTo::manyTeammates, 10, true, u"Forward", u"Note to your teammates (optional)", 500,
     MailKindTag::teamMessage},
}};

// No bounds check and no search: callUp is the sixth member, value 5, and gets the sixth row. A
// template inserted in the enum without a row at the same place would shift the answers of those
// after it, and a value past the last row would read outside the array.
const TemplateRow& row(ComposeTemplate t) {
  return kTemplates[static_cast<size_t>(t)];
}

// Passes no length, so the text must end in a zero character, as the table's literals do.
QString text(const char16_t* t) {
  return QString::fromUtf16(t);
}

}  // namespace

const QList<ComposeTemplate>& composeTemplates() {
  // Built on first use and shared afterwards. The list is separate from the table:
  // composeTemplateFromSql searches only what stands here, so a template left out would have a
  // code that reads back as message.
  static const QList<ComposeTemplate> all{
      ComposeTemplate::message,       ComposeTemplate::contractOffer, ComposeTemplate::renewalOffer,
      ComposeTemplate::inviteToApply, ComposeTemplate::teamMessage,   ComposeTemplate::callUp,
      ComposeTemplate::trainingNote,  ComposeTemplate::leagueOffice,  ComposeTemplate::forward};
  return all;
}

QString composeTemplateCode(ComposeTemplate t) {
  return text(row(t).code);
}

ComposeTemplate composeTemplateFromSql(const std::optional<QString>& code) {
  // The match is exact, including case: "callup" gives callUp, while "callUp", which is the name
  // and not the code, falls through to message.
  if (code)
    for (ComposeTemplate t : composeTemplates())
      if (*code == QStringView(row(t).code)) return t;
  return ComposeTemplate::message;
}

QString composeTemplateLabel(ComposeTemplate t) {
  return text(row(t).label);
}

QString composeTemplateRailLine(ComposeTemplate t) {
  return text(row(t).railLine);
}

QString composeTemplateIcon(ComposeTemplate t) {
  return text(row(t).icon);
}

ComposeGroup composeTemplateGroup(ComposeTemplate t) {
  return row(t).group;
}

ComposeTo composeTemplateTo(ComposeTemplate t) {
  return row(t).to;
}

// Narrower than the contracts group: inviteToApply belongs to that group but is no offer.
bool composeTemplateIsOffer(ComposeTemplate t) {
  return t == ComposeTemplate::contractOffer || t == ComposeTemplate::renewalOffer;
}

bool composeTemplateUndoable(ComposeTemplate t) {
  return row(t).undoable;
}

std::optional<int> composeRecipientLimit(ComposeTemplate t) {
  // The table's 0 becomes none, so that callers can't take an audience template for one that
  // allows zero recipients.
  if (row(t).recipientLimit == 0) return std::nullopt;
  return row(t).recipientLimit;
}

QString composeSendVerb(ComposeTemplate t) {
  return text(row(t).verb);
}

QString composeLetterLabel(ComposeTemplate t) {
  return text(row(t).letterLabel);
}

int composeLetterLimit(ComposeTemplate t) {
  return row(t).letterLimit;
}

bool composeLetterOptional(ComposeTemplate t) {
  // Goes by group, so a template moved into contracts gets an optional letter without a change
  // here.
  return composeTemplateGroup(t) == ComposeGroup::contracts || t == ComposeTemplate::forward;
}

bool composeHasSubject(ComposeTemplate t) {
  return t == ComposeTemplate::leagueOffice;
}

MailKindTag composePreviewTag(ComposeTemplate t) {
  return row(t).preview;
}

QString composeGroupLabel(ComposeGroup g) {
  switch (g) {
    case ComposeGroup::contracts:
      return QStringLiteral("Contracts");
    case ComposeGroup::team:
      return QStringLiteral("Team");
    case ComposeGroup::personal:
      return QStringLiteral("Personal");
    case ComposeGroup::league:
      return QStringLiteral("League");
  }
  // Reached only by a value outside the enum. The switch has no default, which lets compilers warn
  // when a new group has no case.
  return {};
}

QString composeGroupIcon(ComposeGroup g) {
  switch (g) {
    case ComposeGroup::contracts:
      return QStringLiteral("description");
    case ComposeGroup::team:
      return QStringLiteral("groups");
    case ComposeGroup::personal:
      return QStringLiteral("person_outline");
    case ComposeGroup::league:
      return QStringLiteral("public");
  }
  return {};
}

QString composeTemplateName(ComposeTemplate t) {
  return QStringLiteral("ComposeTemplate.") + text(row(t).name);
}

QString composeGroupName(ComposeGroup g) {
  // Indexed by the enum's value, so the names must stay in declaration order.
  static const std::array<const char16_t*, 4> names{u"contracts", u"team", u"personal", u"league"};
  return QStringLiteral("ComposeGroup.") + text(names[static_cast<size_t>(g)]);
}

QString composeToName(ComposeTo to) {
  static const std::array<const char16_t*, 4> names{u"one", u"oneTeammate", u"manyTeammates", u"audience"};
  return QStringLiteral("ComposeTo.") + text(names[static_cast<size_t>(to)]);
}

// Returns a count, not a list; the caller keeps that many from the front. Going from callUp with
// 14 riders to forward gives 10, since both address teammates and forward's limit is 10. Going
// from callUp to message keeps a single rider but drops three, because nothing says which one was
// meant.
qsizetype composeRecipientsKept(ComposeTemplate from, ComposeTemplate to, qsizetype count) {
  if (from == to) return count;
  const ComposeTo addressed = composeTemplateTo(to);
  if (addressed == ComposeTo::audience) return 0;
  const bool toMany =
      to == ComposeTemplate::callUp || to == ComposeTemplate::trainingNote || to == ComposeTemplate::forward;
  // Recipients stay when both templates address people the same way, or when at most one person
  // moves to a single-recipient template. One person from a message does not carry over to a
  // call-up: there a list of one would narrow the mail from the whole team.
  const bool stay = addressed == composeTemplateTo(from) || (!toMany && count <= 1);
  if (!stay) return 0;
  // Audience templates have returned by now, so the limit is present and the 0 is only a fallback.
  return std::min<qsizetype>(count, composeRecipientLimit(to).value_or(0));
}

QString composeAudienceAfter(ComposeTemplate from, ComposeTemplate to, const QString& audience) {
  // A real switch resets the audience even between templates that show none, so a choice such as a
  // league division can't linger in a team message.
  if (from == to) return audience;
  return to == ComposeTemplate::leagueOffice ? QStringLiteral("all") : QStringLiteral("team");
}

}  // namespace qor
