/*
 * Decides what a pressed mail action means and then carries it out. The static plan function maps
 * the mail's facts and the action to one MailActionPlan alternative without touching a widget or
 * service, and run dispatches on that alternative. The work itself goes through the functions in
 * Parts, which by default forward to the release, application, renewal, offer, season and stage
 * components. A runner copies the shared Parts when it is constructed, so replacements have to be
 * in place before that. Much of run's order comes from its waits, during which the view can be
 * destroyed.
 */
#include "app/features/mail/controllers/mail_action_runner.h"

#include "app/core/errors/error_texts.h"
#include "app/core/lineups/lineup_records.h"
#include "app/core/lineups/stage_lineup_api.h"
#include "app/core/standings/season_report_sheet.h"
#include "app/core/utils/permission_errors.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/economy/economy_api.h"
#include "app/features/mail/views/counter_offer_sheet.h"
#include "app/features/recruitment/recruitment_api.h"
#include "app/features/renewals/renewals_api.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/backend/backend_errors.h"
#include "lib/ui/url_launcher.h"

#include <QPointer>
#include <QWidget>

namespace qor {

namespace {

// A key that is absent and a value of another JSON type both give none, so an id stored as a
// number counts as missing.
std::optional<QString> text(const QJsonObject& facts, const char* key) {
  const QJsonValue v = facts.value(QLatin1String(key));
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// Any value in its plain text form (a stage number may be a number or a text).
std::optional<QString> anyText(const QJsonObject& facts, const char* key) {
  const QJsonValue v = facts.value(QLatin1String(key));
  if (v.isString()) return v.toString();
  // JSON numbers are read as doubles; the 'g' format prints a whole one without a decimal part, so
  // 7 becomes "7".
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // Null, arrays, objects and an absent key have no plain text form here.
  return std::nullopt;
}

// Backend ids become one path segment of a route: percent-encoded.
QString stageRoute(const QString& stageId, const char* tab) {
  // An id of "a/b" with the tab "results" gives "/stage/a%2Fb?tab=results"; unencoded, the slash
  // would start another path segment.
  return QStringLiteral("/stage/") + QString::fromLatin1(QUrl::toPercentEncoding(stageId)) + QStringLiteral("?tab=") +
         QLatin1String(tab);
}

// Each gateway is looked up inside its lambda, at the moment of the call, so building the parts
// does not reach for any of them.
MailActionRunner::Parts appParts() {
  MailActionRunner::Parts p;
  p.releaseCancel = [](QWidget* c, QString id) {
    return ReleaseRequestActions(ReleaseRequestGateway::instance()).cancel(c, std::move(id));
  };
  p.releaseDecide = [](QWidget* c, bool release, QString id, QString name) {
    return ReleaseRequestActions(ReleaseRequestGateway::instance()).decide(c, release, std::move(id), std::move(name));
  };
  p.applicationWithdraw = [](QWidget* c, QString id) {
    return ApplicationActions(applicationGatewayProvider()).withdraw(c, std::move(id));
  };
  p.applicationDecide = [](QWidget* c, bool accept, QString id, QString name) {
    return ApplicationActions(applicationGatewayProvider()).decide(c, accept, std::move(id), std::move(name));
  };
  p.renewalRespond = [](QWidget* c, QString verb, QString id) {
    return RenewalActions(renewalServiceProvider()).respond(c, std::move(verb), std::move(id));
  };
  p.offerRespond = [](QWidget* c, QString id, QString verb) {
    return OfferActions().respond(c, std::move(id), std::move(verb));
  };
  p.offerFetch = [](QString id) { return offerGatewayProvider().getOffer(std::move(id)); };
  p.offerAccept = [](QWidget* c, TransferOffer offer) { return OfferActions().accept(c, std::move(offer)); };
  p.offerCounter = [](QWidget* c, MailItem mail) {
    return showMailCounterSheet(c, std::move(mail), termsCounterSender(offerGatewayProvider()));
  };
  p.seasonReport = [](QWidget* c, QString seasonId, QString seasonName, QString teamId) -> QCoro::Task<> {
    // The sheet is itself a replaceable function that may be unset; the action then ends quietly.
    if (!seasonReportSheet()) co_return;
    QCoro::Task<> shown = seasonReportSheet()(c, std::move(seasonId), std::move(seasonName), std::move(teamId));
    co_await std::move(shown);
  };
  p.stageStatus = [](QString stageId) { return StageLineupApi::instance().myStatus(std::move(stageId)); };
  p.availabilitySheet = [](QWidget* c, std::optional<QString> label, MyStageStatus status) {
    return showAvailabilitySheet(c, std::move(label), std::move(status));
  };
  p.openExternally = [](const QUrl& url) { return launchUrl(url); };
  return p;
}

}  // namespace

// Built on first use and handed out by reference, so assigning to a member changes what later
// runners copy. Runners that already exist keep the parts they took.
MailActionRunner::Parts& MailActionRunner::parts() {
  static Parts parts = appParts();
  return parts;
}

void MailActionRunner::resetPartsForTesting() {
  parts() = appParts();
}

// Turns an exception into text for the user, from the most specific cause to the general one:
// connection, permission, a known backend code, then a plain retry message.
QString mailActionErrorText(const std::exception_ptr& error) {
  if (isConnectionError(error)) return QStringLiteral("Connection lost. Check your connection and try again.");
  if (isPermissionDenied(error)) return QStringLiteral("You can't do this any more. The mail may be out of date.");
  try {
    // Rethrowing is how the stored exception's type is found out. A null pointer must not be
    // rethrown, so it skips this and gets the general text.
    if (error) std::rethrow_exception(error);
  } catch (const backend::RestError& e) {
    // Any other code leaves the try block normally and falls through to the last return.
    if (e.code() == u"P0002") return QStringLiteral("This is no longer available.");
  } catch (...) {
  }
  return QStringLiteral("That didn't work. Try again in a moment.");
}

MailActionRunner::MailActionRunner(std::function<void(QString route)> navigate)
    : parts_(parts()), navigate_(std::move(navigate)) {}

// Works in two stages. The first switch takes the actions that lead to one kind of plan whatever
// the mail; the shared ones, such as accept or withdraw, fall out of it and are read according to
// the mail's kind. A missing required fact or an action that does not fit the kind gives none, and
// run then does nothing.
std::optional<MailActionPlan> MailActionRunner::plan(const MailItem& mail, MailAction action) {
  const QJsonObject facts = mail.facts.value_or(QJsonObject());
  const std::optional<QString> kind = text(facts, "kind");
  const std::optional<QString> stage = text(facts, "stage_id");
  // Comparing an empty optional with a text is false, so a mail without a kind passes none of the
  // kind checks below.
  const bool stageMail = kind == u"stage";
  switch (action) {
    case MailAction::readBriefing:
      // The briefing asks only for a stage id, whatever the mail's kind; lineup, availability and
      // results also need a stage mail.
      if (stage) return MailRoutePlan{stageRoute(*stage, "briefing")};
      return std::nullopt;
    case MailAction::setLineup:
      if (stage && stageMail) return MailRoutePlan{stageRoute(*stage, "tactics")};
      return std::nullopt;
    case MailAction::setAvailability: {
      if (!stage || !stageMail) return std::nullopt;
      // The stage number only serves the label. Both 4 and "4" give "Stage 4", and without a
      // number the plan is still made, with no label.
      const std::optional<QString> number = anyText(facts, "stage_number");
      return MailAvailabilityPlan{*stage, number ? std::optional<QString>(QStringLiteral("Stage ") + *number)
                                                 : std::nullopt};
    }
    case MailAction::openResults:
      if (stage && stageMail) return MailRoutePlan{stageRoute(*stage, "results")};
      return std::nullopt;
    case MailAction::joinZwift: {
      if (!stageMail) return std::nullopt;
      // The raw JSON value is passed on, and a link that zwiftEventUri does not accept leaves the
      // action without a plan.
      if (const std::optional<QUrl> url = zwiftEventUri(facts.value(QStringLiteral("zwift_event_url"))))
        return MailExternalUrlPlan{*url};
      return std::nullopt;
    }
    case MailAction::readReport: {
      const std::optional<QString> season = text(facts, "season_id");
      const std::optional<QString> team = text(facts, "team_id");
      // Season and team ids are required, while the season's name falls back to a general word and
      // the team's name may stay empty.
      if (kind != u"season" || !season || !team) return std::nullopt;
      return MailSeasonReportPlan{*team, *season, text(facts, "season_name").value_or(QStringLiteral("Season")),
                                  text(facts, "team_name")};
    }
    // These routes are fixed and need no facts from the mail.
    case MailAction::openFinances: return MailRoutePlan{QStringLiteral("/finances")};
    case MailAction::openPrivacy: return MailRoutePlan{QStringLiteral("/settings/privacy")};
    case MailAction::connectDiscord: return MailRoutePlan{QStringLiteral("/settings")};
    case MailAction::raceReview:
      // Leads to the same results tab as openResults, but for debrief mails rather than stage
      // mails.
      if (stage && kind == u"debrief") return MailRoutePlan{stageRoute(*stage, "results")};
      return std::nullopt;
    default: break;
  }
  if (kind == u"transfer_offer") {
    const std::optional<QString> id = text(facts, "offer_id");
    if (!id) return std::nullopt;
    switch (action) {
      case MailAction::accept:
      // Accepting an offer and accepting a counter share one verb, as do counter and counterBack
      // below.
      case MailAction::acceptCounter: return MailOfferPlan{*id, QStringLiteral("accept")};
      case MailAction::reject: return MailOfferPlan{*id, QStringLiteral("reject")};
      case MailAction::withdraw: return MailOfferPlan{*id, QStringLiteral("withdraw")};
      case MailAction::counter:
      case MailAction::counterBack: return MailOfferPlan{*id, QStringLiteral("counter")};
      default: return std::nullopt;
    }
  }
  // Renewals use the same "offer_id" key as transfer offers, but get their own plan type so that
  // run sends accept and withdraw to the renewal component.
  if (kind == u"renewal") {
    const std::optional<QString> id = text(facts, "offer_id");
    if (!id) return std::nullopt;
    switch (action) {
      case MailAction::accept: return MailRenewalPlan{*id, QStringLiteral("accept")};
      case MailAction::decline: return MailRenewalPlan{*id, QStringLiteral("decline")};
      case MailAction::withdraw: return MailRenewalPlan{*id, QStringLiteral("withdraw")};
      default: return std::nullopt;
    }
  }
  if (kind == u"application") {
    const std::optional<QString> id = text(facts, "application_id");
    if (!id) return std::nullopt;
    // The name is only for display, so it has a fallback; the id has none.
    const QString name = text(facts, "rider_name").value_or(QStringLiteral("The rider"));
    switch (action) {
      case MailAction::acceptApplication: return MailApplicationPlan{*id, QStringLiteral("accept"), name};
      case MailAction::declineApplication: return MailApplicationPlan{*id, QStringLiteral("decline"), name};
      case MailAction::withdrawApplication: return MailApplicationPlan{*id, QStringLiteral("withdraw"), name};
      default: return std::nullopt;
    }
  }
  if (kind == u"release_request") {
    const std::optional<QString> id = text(facts, "request_id");
    if (!id) return std::nullopt;
    const QString name = text(facts, "rider_name").value_or(QStringLiteral("The rider"));
    switch (action) {
      case MailAction::releaseRider: return MailReleasePlan{*id, QStringLiteral("release"), name};
      case MailAction::declineRelease: return MailReleasePlan{*id, QStringLiteral("decline"), name};
      case MailAction::cancelReleaseRequest: return MailReleasePlan{*id, QStringLiteral("cancel"), name};
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

QList<MailAction> MailActionRunner::offeredActions(const MailItem& mail) {
  // Nothing is filtered out, so an offered action can still have no plan; pressing it makes run
  // answer false.
  return mail.actions;
}

// The mail is taken by value and the plan is kept in a local, so both live in the coroutine's
// frame and the pointers into the plan stay valid across every wait.
QCoro::Task<bool> MailActionRunner::run(QWidget* context, MailItem mail, MailAction action) {
  const std::optional<MailActionPlan> planned = plan(mail, action);
  if (!planned) co_return false;
  // Messages go to the window taken before any wait, so they show even when the view has gone.
  QPointer<QWidget> host = context ? context->window() : nullptr;
  // Turns null when the widget is destroyed. The raw context is used only before the first wait;
  // whatever comes after a wait has to check and use this instead.
  QPointer<QWidget> view = context;
  // A copy in the coroutine's frame keeps these functions alive while a step is waiting, even if
  // the runner itself has gone. The steps after a wait read nothing from the runner.
  const Parts parts = parts_;
  if (const auto* p = std::get_if<MailSeasonReportPlan>(&*planned)) {
    if (parts.seasonReport) {
      QCoro::Task<> shown = parts.seasonReport(context, p->seasonId, p->seasonName, p->teamId);
      co_await std::move(shown);
    }
    // Opening a report, an outside link or a route does not answer the mail, so these three
    // branches end with false.
    co_return false;
  }
  if (const auto* p = std::get_if<MailExternalUrlPlan>(&*planned)) {
    openOutsideLink(host, p->url, QStringLiteral("the Zwift event"), parts.openExternally);
    co_return false;
  }
  if (const auto* p = std::get_if<MailRoutePlan>(&*planned)) {
    if (navigate_) navigate_(p->route);
    co_return false;
  }
  if (const auto* p = std::get_if<MailReleasePlan>(&*planned)) {
    if (p->verb == u"cancel") {
      QCoro::Task<bool> step = parts.releaseCancel(context, p->requestId);
      co_return co_await std::move(step);
    }
    {
      // With cancel handled above, the verb is "release" or "decline", and the flag is true only
      // for "release".
      QCoro::Task<bool> step = parts.releaseDecide(context, p->verb == u"release", p->requestId, p->riderName);
      co_return co_await std::move(step);
    }
  }
  if (const auto* p = std::get_if<MailApplicationPlan>(&*planned)) {
    if (p->verb == u"withdraw") {
      QCoro::Task<bool> step = parts.applicationWithdraw(context, p->applicationId);
      co_return co_await std::move(step);
    }
    {
      QCoro::Task<bool> step = parts.applicationDecide(context, p->verb == u"accept", p->applicationId, p->riderName);
      co_return co_await std::move(step);
    }
  }
  if (const auto* p = std::get_if<MailRenewalPlan>(&*planned))
    {
      // The verb comes before the id here, while offerRespond takes the id first. Both are
      // strings, so swapping them would still compile.
      QCoro::Task<bool> step = parts.renewalRespond(context, p->verb, p->offerId);
      co_return co_await std::move(step);
    }
  if (const auto* p = std::get_if<MailAvailabilityPlan>(&*planned)) {
    const QString stageId = p->stageId;
    const std::optional<QString> label = p->stageLabel;
    std::optional<MyStageStatus> status;
    try {
      QCoro::Task<std::optional<MyStageStatus>> asked = parts.stageStatus(stageId);
      status = co_await std::move(asked);
    } catch (...) {
      // This goes to the window, so a failed status request is reported even when the view has
      // closed meanwhile. A failed offer request further down stays silent in that case.
      showSnackBar(host, mailActionErrorText(std::current_exception()));
      co_return false;
    }
    // The sheet opens over the view, which may have been destroyed during the wait.
    if (!view) co_return false;
    // A missing status and one that no longer allows an answer get the same message below.
    if (status && status->canAnswer) {
      QCoro::Task<std::optional<MyStageStatus>> sheet = parts.availabilitySheet(view, label, *status);
      const std::optional<MyStageStatus> answered = co_await std::move(sheet);
      // Closing the sheet without an answer yields none, which counts as no change.
      co_return answered.has_value();
    }
    showSnackBar(host, QStringLiteral("Answers for this stage are closed."));
    co_return false;
  }
  // The other seven alternatives have all returned by now, so this get succeeds. A new alternative
  // in MailActionPlan needs its own branch above, or it would throw here.
  const auto& offer = std::get<MailOfferPlan>(*planned);
  const QString offerId = offer.offerId;
  // Reject and withdraw need only the id. Accept and counter read the offer first, to learn
  // whether it still exists.
  if (offer.verb == u"reject" || offer.verb == u"withdraw")
    {
      QCoro::Task<bool> step = parts.offerRespond(context, offerId, offer.verb);
      co_return co_await std::move(step);
    }
  std::optional<TransferOffer> fetched;
  try {
    QCoro::Task<std::optional<TransferOffer>> asked = parts.offerFetch(offerId);
    fetched = co_await std::move(asked);
  } catch (...) {
    if (!view) co_return false;
    showSnackBar(host, mailActionErrorText(std::current_exception()));
    co_return false;
  }
  if (!view) co_return false;
  if (!fetched) {
    showSnackBar(host, QStringLiteral("This offer is no longer available"));
    // An offer that has gone means the mail is out of date, so the answer is true and the caller
    // reloads; a failed request above answers false.
    co_return true;
  }
  if (offer.verb == u"counter") {
      // The sheet works from the mail; the fetched offer served only to confirm that there is
      // something to counter.
      QCoro::Task<bool> step = parts.offerCounter(view, mail);
      co_return co_await std::move(step);
    }
  {
    // Acceptance uses the offer as just fetched, not the facts stored in the mail.
    QCoro::Task<bool> step = parts.offerAccept(view, *fetched);
    co_return co_await std::move(step);
  }
}

}  // namespace qor
