#pragma once

#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/services/mail_compose_seams.h"

#include <QString>

#include <optional>

namespace qor {

// Who a reply to a mail goes to.
struct ReplyTarget {
  QString riderId;
  QString name;
  bool operator==(const ReplyTarget&) const = default;
};

// The person behind a mail for the viewer `me`: on an offer or renewal the
// rider when someone else reads it, else the one who offered; on an
// application the rider; otherwise a rider who sent it. None for a mail the
// user sent, for the viewer themself and for senders that are not riders.
std::optional<ReplyTarget> replyTarget(const MailItem& mail, const QString& me);
// A direct message to the reply target, carrying the mail's case key.
QString replyRoute(const MailItem& mail, const QString& me);

// A new contract offer after one the viewer made ran out (expired, rejected,
// declined or withdrawn); never for a founding invitation.
bool canResend(const MailItem& mail, const QString& me);
QString resendRoute(const MailItem& mail);

// Every mail but the user's own and contract mails can go to teammates.
bool canForward(const MailItem& mail);
QString forwardRoute(const MailItem& mail);

// The audience of a team-message reply ("team" or "staff"), for a user who
// may send team messages; none for other mails and the user's own.
std::optional<QString> replyTeamAudience(const MailItem& mail, bool canMessageATeam);
QString replyTeamRoute(const QString& audience);

// Every compose link of an opened mail for the viewer `me`.
MailComposeLinks mailComposeLinks(const MailItem& mail, const QString& me, bool mayMessageATeam);

}  // namespace qor
