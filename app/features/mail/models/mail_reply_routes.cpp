/*
 * Turns an opened mail and its viewer into links to the compose page. For reply, team reply,
 * forward and resend, one function decides whether the link applies and another fills a
 * ComposeLinkArgs for mailComposeRoute. mailComposeLinks asks the deciding function first and
 * leaves a link unset when it says no; forwardRoute and resendRoute do not repeat the check.
 * Nothing is stored here: the answers come from the mail, its facts and the viewer's id.
 */
#include "app/features/mail/models/mail_reply_routes.h"

#include "app/features/mail_compose/mail_compose_api.h"

#include <QJsonValue>

namespace qor {

namespace {

// A fact that is a non-empty text; anything else is absent.
std::optional<QString> usable(const MailItem& mail, const char* key) {
  if (!mail.facts) return std::nullopt;
  const QJsonValue v = mail.facts->value(QLatin1String(key));
  if (!v.isString() || v.toString().isEmpty()) return std::nullopt;
  return v.toString();
}

// Absent facts, an absent key and a value that is not a text all read as an empty string, so
// callers compare without testing mail.facts.
QString factText(const MailItem& mail, const char* key) {
  return mail.facts ? mail.facts->value(QLatin1String(key)).toString() : QString();
}

ReplyTarget named(const QString& id, const std::optional<QString>& name) {
  return ReplyTarget{id, name.value_or(QStringLiteral("Rider"))};
}

}  // namespace

std::optional<ReplyTarget> replyTarget(const MailItem& mail, const QString& me) {
  if (mail.sent) return std::nullopt;
  const std::optional<QString> kind = mail.factsKind();
  const std::optional<QString> rider = usable(mail, "rider_id");
  // The rider reading their own offer fails the first test and answers offered_by; the one who
  // offered answers the rider. These kinds never fall through to the sender below.
  if (kind == u"transfer_offer" || kind == u"renewal") {
    if (rider && *rider != me) return named(*rider, usable(mail, "rider_name"));
    const std::optional<QString> by = usable(mail, "offered_by");
    if (by && *by != me) return named(*by, usable(mail, "offered_by_name"));
    return std::nullopt;
  }
  if (kind == u"application") {
    if (rider && *rider != me) return named(*rider, usable(mail, "rider_name"));
    return std::nullopt;
  }
  const MailSender& sender = mail.sender;
  if (sender.kind == MailSenderKind::rider && sender.id && !sender.id->isEmpty() && *sender.id != me)
    return ReplyTarget{*sender.id, sender.name};
  return std::nullopt;
}

QString replyRoute(const MailItem& mail, const QString& me) {
  const std::optional<ReplyTarget> target = replyTarget(mail, me);
  // Without a target the link still carries the case key, only no addressee.
  ComposeLinkArgs args;
  if (target) {
    args.to = {target->riderId};
    args.toName = target->name;
  }
  args.caseKey = mail.caseKey;
  return mailComposeRoute(args);
}

bool canResend(const MailItem& mail, const QString& me) {
  if (mail.factsKind() != u"transfer_offer") return false;
  if (factText(mail, "rider_id") == me) return false;
  // Reads facts without a test of its own, relying on the kind check above. Only a JSON true
  // counts as founding; an absent key does not stop a resend.
  if (mail.facts->value(QStringLiteral("is_founding")) == QJsonValue(true)) return false;
  static const QStringList ended{QStringLiteral("expired"), QStringLiteral("rejected"), QStringLiteral("declined"),
                                 QStringLiteral("withdrawn")};
  return ended.contains(factText(mail, "status"));
}

QString resendRoute(const MailItem& mail) {
  ComposeLinkArgs args;
  args.composeTemplate = ComposeTemplate::contractOffer;
  const QJsonValue rider = mail.facts ? mail.facts->value(QStringLiteral("rider_id")) : QJsonValue();
  if (rider.isString()) args.to = {rider.toString()};
  const QJsonValue name = mail.facts ? mail.facts->value(QStringLiteral("rider_name")) : QJsonValue();
  if (name.isString()) args.toName = name.toString();
  args.caseKey = mail.caseKey;
  const QJsonValue offer = mail.facts ? mail.facts->value(QStringLiteral("offer_id")) : QJsonValue();
  // The id may be a text or a number: 42 becomes "42". Another type leaves offerId unset.
  if (offer.isString())
    args.offerId = offer.toString();
  else if (offer.isDouble())
    args.offerId = QString::number(offer.toInteger());
  return mailComposeRoute(args);
}

bool canForward(const MailItem& mail) {
  if (mail.sent) return false;
  const std::optional<MailCategory> category = mail.tag().category();
  // A tag without a category cannot be forwarded either.
  return category && *category != MailCategory::contracts;
}

QString forwardRoute(const MailItem& mail) {
  ComposeLinkArgs args;
  args.composeTemplate = ComposeTemplate::forward;
  args.caseKey = mail.caseKey;
  return mailComposeRoute(args);
}

std::optional<QString> replyTeamAudience(const MailItem& mail, bool canMessageATeam) {
  if (!canMessageATeam || mail.sent || mail.tag() != MailKindTag::teamMessage) return std::nullopt;
  // Either sign is enough, so a mail without the audience fact is still recognised by its subject.
  if (factText(mail, "audience") == u"staff" || mail.subject.startsWith(u"Staff message"))
    return QStringLiteral("staff");
  return QStringLiteral("team");
}

QString replyTeamRoute(const QString& audience) {
  ComposeLinkArgs args;
  args.composeTemplate = ComposeTemplate::teamMessage;
  args.audience = audience;
  return mailComposeRoute(args);
}

MailComposeLinks mailComposeLinks(const MailItem& mail, const QString& me, bool mayMessageATeam) {
  MailComposeLinks links;
  if (const std::optional<ReplyTarget> target = replyTarget(mail, me)) {
    links.replyName = target->name;
    links.reply = replyRoute(mail, me);
  }
  if (const std::optional<QString> audience = replyTeamAudience(mail, mayMessageATeam))
    links.replyTeam = replyTeamRoute(*audience);
  if (canForward(mail)) links.forward = forwardRoute(mail);
  if (canResend(mail, me)) links.resend = resendRoute(mail);
  return links;
}

}  // namespace qor
