#pragma once

#include "app/core/moments/mail_kind_tag.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// Everything a user can write from the compose screen, in the order every
// template list shows them (a member's position is its index).
enum class ComposeTemplate {
  message,
  contractOffer,
  renewalOffer,
  inviteToApply,
  teamMessage,
  callUp,
  trainingNote,
  leagueOffice,
  forward,
};

// The rail's sections, in the order the rail shows them.
enum class ComposeGroup { contracts, team, personal, league };

// Who a template addresses.
enum class ComposeTo {
  one,            // exactly one person the recipient directory offers
  oneTeammate,    // exactly one rider of the sender's own club
  manyTeammates,  // a list of teammates (empty: the whole team, for call-ups and training notes)
  audience,       // no list: a named audience chosen with chips
};

// The nine templates in declaration order.
const QList<ComposeTemplate>& composeTemplates();

// The code that names a template in stored drafts and compose links; codes never change.
QString composeTemplateCode(ComposeTemplate t);
// The first template whose code is `code`; message for none or an unknown code.
ComposeTemplate composeTemplateFromSql(const std::optional<QString>& code);

QString composeTemplateLabel(ComposeTemplate t);
// The second line of the template's rail entry.
QString composeTemplateRailLine(ComposeTemplate t);
// A Material icon name.
QString composeTemplateIcon(ComposeTemplate t);

ComposeGroup composeTemplateGroup(ComposeTemplate t);
ComposeTo composeTemplateTo(ComposeTemplate t);
// The contract and renewal offers: sent in the owned club's name.
bool composeTemplateIsOffer(ComposeTemplate t);
// True: sent without a confirmation, after the undo window; false: confirmed first, no undo.
bool composeTemplateUndoable(ComposeTemplate t);
// How many recipients a draft of this template keeps; none for audience templates.
std::optional<int> composeRecipientLimit(ComposeTemplate t);
// The send button's text and the confirmation's verb.
QString composeSendVerb(ComposeTemplate t);
QString composeLetterLabel(ComposeTemplate t);
// The longest trimmed letter the template takes, in characters.
int composeLetterLimit(ComposeTemplate t);
// Whether the template sends without a letter (the contract mails and the forward).
bool composeLetterOptional(ComposeTemplate t);
// Only the league-office mail has a subject.
bool composeHasSubject(ComposeTemplate t);
inline constexpr int kComposeSubjectLimit = 140;
inline constexpr int kComposeMinimumText = 3;
// The kind tag the preview row shows.
MailKindTag composePreviewTag(ComposeTemplate t);

QString composeGroupLabel(ComposeGroup g);
QString composeGroupIcon(ComposeGroup g);

// Log forms: "ComposeTemplate.callUp", "ComposeGroup.team", "ComposeTo.audience".
QString composeTemplateName(ComposeTemplate t);
QString composeGroupName(ComposeGroup g);
QString composeToName(ComposeTo to);

// Switching an open draft from template `from` to `to`: how many of its
// `count` recipients stay (the first ones), and its audience afterwards.
// Picking the template it already has keeps everything.
qsizetype composeRecipientsKept(ComposeTemplate from, ComposeTemplate to, qsizetype count);
QString composeAudienceAfter(ComposeTemplate from, ComposeTemplate to, const QString& audience);

}  // namespace qor
