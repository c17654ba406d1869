/*
 * Builds three admin pages from server data: bans and blocks, privacy requests, and race call
 * keys. Rows stay JSON objects, and small readers turn their values into text with a fallback, so
 * a missing field shows as a placeholder and not as an error. On each page an AdminLoader runs the
 * load and passes the answer to a builder that makes the cards anew. The bans page just reads; the
 * other two start logged actions from a row's button and load again when the outcome is done or
 * unknown. Their rechecks look for the row's id in a fresh list and take its absence as success.
 */
#include "app/features/admin_console/parts/moderation_views.h"

#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kBlock = 0xe14b;
constexpr char16_t kPersonOff = 0xe510;
constexpr char16_t kOutlinedFlag = 0xe16e;
constexpr char16_t kPersonRemove = 0xef66;
constexpr char16_t kFileDownload = 0xe2c4;
constexpr char16_t kFactCheck = 0xf0c5;
constexpr char16_t kKey = 0xe73c;
constexpr char16_t kVpnKey = 0xe0da;

// A value shown as text: the text itself, a number or truth as written, none as the fallback.
QString shownText(const QJsonValue& v, const QString& fallback) {
  // An empty string counts as text and is returned as it is; the fallback is for null and missing
  // values. Callers that want blanks replaced must test for them, as the ban reasons do.
  if (v.isString()) return v.toString();
  if (v.isNull() || v.isUndefined()) return fallback;
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // Fifteen significant digits keep whole numbers of up to 15 digits free of an exponent: 1234567
  // gives "1234567", where Qt's default of six would give "1.23457e+06". Ids that arrive as
  // numbers depend on this, since they are compared and sent as text.
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
  // Arrays and objects come out as one line of JSON, so an unexpected shape is visible to the
  // admin and not lost.
  return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// QJsonObject gives undefined for a key it does not hold, so both tests are needed to cover
// missing and null. False, 0 and an empty string count as present.
bool present(const QJsonValue& v) {
  return !v.isNull() && !v.isUndefined();
}

// The day is taken in local time, so an instant late in the evening UTC can show the next day's
// date further east. A missing or unreadable time gives a dash.
QString dateOf(const QJsonValue& v) {
  const std::optional<QDateTime> at = readLocalDateTime(v);
  return at ? formatDate(at->date()) : QStringLiteral("\u2014");
}

// A missing time goes on to agoText as none, so the wording for it is decided there.
QString agoOf(const QJsonValue& v) {
  return agoText(readLocalDateTime(v));
}

// The Ignored policy makes the layout disregard the text's own width: a long ban reason has to fit
// the card and cannot widen the page.
QLabel* line(const QString& text, const QString& key = {}) {
  QLabel* l = qorFlowLabel(text, QorType::captionStyle(QorColors::textSecondary(), 600), key);
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

// For the short notes that stand in for an empty list; the texts are fixed, so they go without the
// width policy of line().
QLabel* muted(const QString& text, const QString& key = {}) {
  return qorFlowLabel(text, QorType::captionStyle(QorColors::textMuted()), key);
}

// The widget starts without a parent and takes ownership of its children through the layout. The
// caller has to place it in a card, or nobody deletes it.
QWidget* column(const QList<QWidget*>& children) {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(6);
  for (QWidget* c : children) l->addWidget(c);
  return w;
}

// A title over a caption detail, with an optional action at the end.
QWidget* privacyRow(const QString& title, const QString& detail, std::optional<QColor> tone, QWidget* action,
                    const QString& key = {}) {
  // Title and detail both ignore their own text width, so a long name or error text leaves room
  // for the action at the end of the row.
  QLabel* t = qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary()));
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The tone colours the detail alone. A key of "admin-erasure-7" names this label
  // "admin-erasure-7-detail"; an empty key leaves both the label and the row unnamed.
  QLabel* d = qorFlowLabel(detail, QorType::captionStyle(tone.value_or(QorColors::textMuted())),
                           key.isEmpty() ? QString() : key + QStringLiteral("-detail"));
  d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A null action drops its place from the row, so callers can pass nullptr without a check of
  // their own.
  QWidget* row = Row{gap(8), grow(Column{gap(2), t, d}), when(action != nullptr, align(action, Qt::AlignVCenter))}.widget();
  if (!key.isEmpty()) row->setObjectName(key);
  return row;
}

// The page may be closed while the admin is still confirming, so the loader is held weakly and
// tested after the wait. Unknown reloads as well: the change may have reached the server though
// its answer did not come back.
QCoro::Task<> reloadAfterOutcome(QPointer<AdminLoader> loader, QCoro::Task<AdminActionOutcome> change) {
  const AdminActionOutcome outcome = co_await std::move(change);
  if (loader && (outcome == AdminActionOutcome::done || outcome == AdminActionOutcome::unknown))
    co_await loader->reload();
}

}  // namespace

// True for league admins as well as for the "support" role, and false while there is no team
// context. It reads the context at the moment of the call, so a kept result does not follow a
// later change of role.
bool adminIsSupportAdmin() {
  const std::optional<TeamContext>& c = TeamContextService::instance().contextNotifier().value();
  return c && (c->isLeagueAdmin || c->leagueRoles.contains(QStringLiteral("support")));
}

// filled turns true only when the answer was an object. It lets a caller tell a queue with nothing
// in it from an answer that held no queue, which the empty lists alone cannot show.
PrivacyQueue PrivacyQueue::fromJson(const QJsonValue& answer) {
  PrivacyQueue q;
  const std::optional<QJsonObject> o = adminMap(answer);
  if (!o) return q;
  q.erasures = adminList(o->value(u"erasures"));
  q.exports = adminList(o->value(u"exports"));
  q.consents = adminList(o->value(u"consents"));
  q.filled = true;
  return q;
}

// The withdrawal is tested first because a consent can carry both marks: granted true with a
// revoked_at reads "withdrew", not "gave". A missing granted, or one that is not a bool, reads
// "refused".
QString adminConsentVerb(const QJsonObject& c) {
  if (present(c.value(u"revoked_at"))) return QStringLiteral("withdrew");
  const QJsonValue g = c.value(u"granted");
  return g.isBool() && g.toBool() ? QStringLiteral("gave") : QStringLiteral("refused");
}

// --- bans -------------------------------------------------------------------------

// Everyone who reaches the part reads: the server refuses whom it must, and
// its refusal shows as the loader's error line.
AdminBansView::AdminBansView(ValueNotifier<int>* refresh, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("admin-bans-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // No coroutine of its own: it hands on the task the API returns, and as the answer needs no
  // parsing there is nothing to await here.
  std::function<QCoro::Task<QJsonObject>()> load = [] { return AdminConsoleApi::instance().moderation(); };
  // The builder captures nothing, as this page has no buttons that would have to reach back into
  // the view.
  loader_ = AdminLoader::make<QJsonObject>(
      std::move(load),
      [](const QJsonObject& o, AdminLoader::Reload) -> QWidget* {
        const QList<QJsonObject> banned = adminList(o.value(u"banned"));
        const QList<QJsonObject> blocked = adminList(o.value(u"most_blocked"));
        QList<QWidget*> bannedLines;
        for (const QJsonObject& b : banned) {
          // Fetched by itself because shownText would pass a blank reason through; an empty text
          // or one of blanks has to read "no reason".
          const QJsonValue reason = b.value(u"reason");
          bannedLines << line(shownText(b.value(u"name"), QStringLiteral("Rider")) + QStringLiteral(" \u00b7 ") +
                                  (reason.isString() && !reason.toString().trimmed().isEmpty() ? reason.toString()
                                                                                                : QStringLiteral("no reason")) +
                                  QStringLiteral(" \u00b7 ") + agoOf(b.value(u"banned_at")),
                              QStringLiteral("admin-ban-line"));
        }
        QList<QWidget*> blockedLines;
        // The count may come as a number or as text and shows the same either way: 3 gives
        // "blocked by 3", and a missing count gives "blocked by 0".
        for (const QJsonObject& b : blocked)
          blockedLines << line(shownText(b.value(u"name"), QStringLiteral("Rider")) + QStringLiteral(" \u00b7 blocked by ") +
                                   shownText(b.value(u"blocked_by"), QStringLiteral("0")),
                               QStringLiteral("admin-block-line"));
        // The two lists treat empty differently: this one gets a "Nobody." line, while the banned
        // card loses its body and its pill shows 0.
        if (blockedLines.isEmpty()) blockedLines << muted(QStringLiteral("Nobody."), QStringLiteral("admin-blocks-none"));
        QList<QWidget*> cards;
        cards << new AdminCard({.title = QStringLiteral("Banned riders"),
                                .icon = kBlock,
                                .detail = QStringLiteral("To ban or lift a ban: open the rider under People \u203a Riders "
                                                         "(Ban user / Unban, with a reason)."),
                                .trailing = new AdminPill(QString::number(banned.size()), std::nullopt,
                                                          QStringLiteral("admin-bans-pill")),
                                .body = bannedLines.isEmpty() ? nullptr : column(bannedLines),
                                .key = QStringLiteral("admin-bans")});
        cards << new AdminCard({.title = QStringLiteral("Blocked by several riders"),
                                .icon = kPersonOff,
                                .detail = QStringLiteral("Riders that two or more others blocked: worth a look. Who "
                                                         "blocked them stays private."),
                                .body = column(blockedLines),
                                .key = QStringLiteral("admin-blocks")});
        cards << new AdminCard({.title = QStringLiteral("Reports"),
                                .icon = kOutlinedFlag,
                                .detail = QStringLiteral("The Report button files a support ticket titled \"Report "
                                                         "\u2026\": find them under Support tickets."),
                                .key = QStringLiteral("admin-reports")});
        return adminScrollView(cards);
      },
      refresh);
  layout->addWidget(loader_);
}

// --- privacy ----------------------------------------------------------------------

AdminPrivacyView::AdminPrivacyView(ValueNotifier<int>* refresh, bool supportAdmin, bool leagueAdmin, QWidget* parent)
    : QWidget(parent), leagueAdmin_(leagueAdmin) {
  setObjectName(QStringLiteral("admin-privacy-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The two rights act at different depths. Without supportAdmin no loader is made, so no personal
  // data is asked for and loader() stays null; leagueAdmin_ later decides whether the rows can be
  // acted on.
  if (!supportAdmin) {
    layout->addWidget(
        adminOnlyNotice(QStringLiteral("Privacy requests hold personal data: league and support admins only.")));
    return;
  }
  // A coroutine lambda must not rely on captures, which live in the lambda object and can be gone
  // after the wait; this one has none.
  std::function<QCoro::Task<PrivacyQueue>()> load = []() -> QCoro::Task<PrivacyQueue> {
    co_return PrivacyQueue::fromJson(co_await AdminConsoleApi::instance().privacy());
  };
  loader_ = AdminLoader::make<PrivacyQueue>(
      std::move(load), [this](const PrivacyQueue& q, AdminLoader::Reload) { return build(q); }, refresh);
  layout->addWidget(loader_);
}

// Makes three cards from one answer. An empty list gets a muted line in place of rows, so no card
// is left with a blank body.
QWidget* AdminPrivacyView::build(const PrivacyQueue& q) {
  QList<QWidget*> erasureRows;
  for (const QJsonObject& e : q.erasures) {
    // The id is turned into text once and then serves the object names of both the row and its
    // button. takeBack() derives it the same way, so the names and the request agree on its form.
    const QString riderId = shownText(e.value(u"rider_id"), QString());
    QPushButton* button = nullptr;
    // A support admin who is no league admin sees the same requests without the button; privacyRow
    // leaves its place out when the pointer is null.
    if (leagueAdmin_) {
      button = qorTextButton(QStringLiteral("Take back"), QStringLiteral("admin-erasure-cancel-") + riderId);
      // The handler keeps its own copy of the request, since e refers into a queue that need not
      // exist any more when the click comes.
      connect(button, &QPushButton::clicked, this, [this, e] { takeBack(e); });
    }
    // Both dates are the server's own. The 30 days named in the card's text are not worked out
    // here, so changing that text does not move a due date.
    erasureRows << privacyRow(shownText(e.value(u"name"), QStringLiteral("Rider")),
                              QStringLiteral("Asked ") + dateOf(e.value(u"requested_at")) +
                                  QStringLiteral(" \u00b7 erased on ") + dateOf(e.value(u"due_at")),
                              std::nullopt, button, QStringLiteral("admin-erasure-") + riderId);
  }
  if (erasureRows.isEmpty()) erasureRows << muted(QStringLiteral("No open request."), QStringLiteral("admin-erasures-none"));
  QList<QWidget*> exportRows;
  // Shows at most the first 12, and mid() simply gives fewer when the list is shorter. Nothing is
  // sorted here: that these are the latest rests on the order the server sends.
  for (const QJsonObject& x : q.exports.mid(0, 12)) {
    const QString status = shownText(x.value(u"status"), QString());
    QString detail = status + QStringLiteral(" \u00b7 ") + dateOf(x.value(u"requested_at"));
    // An error text is added whatever the status, but only the exact status "failed" colours the
    // row.
    if (present(x.value(u"error"))) detail += QStringLiteral(" \u00b7 ") + shownText(x.value(u"error"), QString());
    exportRows << privacyRow(shownText(x.value(u"name"), QStringLiteral("Rider")), detail,
                             status == u"failed" ? std::optional(QorColors::error()) : std::nullopt, nullptr,
                             QStringLiteral("admin-export-row"));
  }
  if (exportRows.isEmpty()) exportRows << muted(QStringLiteral("No export yet."), QStringLiteral("admin-exports-none"));
  QList<QWidget*> consentRows;
  // Cut to 20 in the server's order, like the exports above.
  for (const QJsonObject& c : q.consents.mid(0, 20)) {
    QString type = shownText(c.value(u"type"), QString());
    // For reading only: a type of "race_data" shows as "race data".
    type.replace(u'_', u' ');
    // Put together piece by piece: a granted consent with version 3 starts "gave (v3)" and the
    // date follows; without a version the brackets are left out as well.
    QString detail = adminConsentVerb(c);
    if (present(c.value(u"version"))) detail += QStringLiteral(" (v") + shownText(c.value(u"version"), QString()) + u')';
    detail += QStringLiteral(" \u00b7 ") + dateOf(c.value(u"at"));
    consentRows << privacyRow(shownText(c.value(u"name"), QStringLiteral("Rider")) + QStringLiteral(" \u00b7 ") + type,
                              detail, std::nullopt, nullptr, QStringLiteral("admin-consent-row"));
  }
  if (consentRows.isEmpty())
    consentRows << muted(QStringLiteral("Nothing recorded yet."), QStringLiteral("admin-consents-none"));

  QList<QWidget*> cards;
  // The pill counts open requests: 0 is in the success colour, and from 1 on it takes the warning
  // colour.
  cards << new AdminCard(
      {.title = QStringLiteral("Account deletion requests"),
       .icon = kPersonRemove,
       .detail = QStringLiteral("A rider who asks to delete their account is erased 30 days later by the nightly "
                                "sweep. Until then the request can be taken back (the rider can do it too, under "
                                "Settings \u2192 Privacy)."),
       .trailing = new AdminPill(QString::number(q.erasures.size()),
                                 q.erasures.isEmpty() ? QorColors::success() : QorColors::warning(),
                                 QStringLiteral("admin-privacy-erasures-pill")),
       .body = column(erasureRows),
       .key = QStringLiteral("admin-privacy-erasures")});
  cards << new AdminCard({.title = QStringLiteral("Data exports"),
                          .icon = kFileDownload,
                          .detail = QStringLiteral("The latest copies riders asked for (Settings \u2192 Privacy \u2192 "
                                                   "Download my data). A failed one: ask the rider to ask for it again."),
                          .body = column(exportRows),
                          .key = QStringLiteral("admin-privacy-exports")});
  cards << new AdminCard({.title = QStringLiteral("Consent changes"),
                          .icon = kFactCheck,
                          .detail = QStringLiteral("The latest consents given or withdrawn (terms, privacy, Zwift data, "
                                                   "live race data, public page \u2026). Read only: a consent is always "
                                                   "the rider's own act."),
                          .body = column(consentRows),
                          .key = QStringLiteral("admin-privacy-consents")});
  return adminScrollView(cards);
}

namespace {

// Takes its texts by value so that the coroutine's frame owns them while the request is under way;
// revokeWith does the same.
QCoro::Task<> cancelErasureWith(QString riderId, QString reason) {
  co_await AdminConsoleApi::instance().cancelErasure(riderId, reason);
}

// Compares the id in the text form shownText gives, the form takeBack() passes in. An id sent as
// the number 42 therefore matches "42", which a comparison of the raw JSON values would miss.
QCoro::Task<bool> erasureGone(QString riderId) {
  const PrivacyQueue q = PrivacyQueue::fromJson(co_await AdminConsoleApi::instance().privacy());
  for (const QJsonObject& e : q.erasures)
    if (shownText(e.value(u"rider_id"), QString()) == riderId) co_return false;
  co_return true;
}

QCoro::Task<> revokeWith(QString keyId, QString reason) {
  co_await AdminConsoleApi::instance().revokeCallKey(keyId, reason);
}

// Asks with the same argument as the page's own load, so it searches the list the admin was
// looking at. A list that kept revoked keys would still hold the id, and the recheck would answer
// false after a successful switch-off.
QCoro::Task<bool> keyGone(QString keyId) {
  for (const QJsonObject& k : co_await AdminConsoleApi::instance().callKeys(false))
    if (shownText(k.value(u"id"), QString()) == keyId) co_return false;
  co_return true;
}

}  // namespace

void AdminPrivacyView::takeBack(const QJsonObject& e) {
  // Everything needed from e is copied out here, because the button that holds it can be deleted
  // by a redraw before the action ends.
  const QString riderId = shownText(e.value(u"rider_id"), QString());
  // The fallback differs from the "Rider" of the rows since the name opens a sentence: it gives
  // "The rider's account stays."
  const QString name = shownText(e.value(u"name"), QStringLiteral("The rider"));
  // An ordinary lambda that calls a coroutine: the id is copied into that coroutine's frame, so
  // the task does not depend on the lambda living on.
  std::function<QCoro::Task<>(QString)> action = [riderId](QString reason) { return cancelErasureWith(riderId, reason); };
  AdminActionOptions options;
  // Success here means that the request has left the queue, whoever took it out: the rider doing
  // so at the same time counts as well.
  options.recheck = [riderId] { return erasureGone(riderId); };
  // Runs detached, so the click returns at once. options.destructive keeps its default, in
  // contrast to switchOff(), which sets it.
  startDetached(reloadAfterOutcome(
      loader_, runLoggedAdminActionOutcome(
                   this, std::move(action), QStringLiteral("Take back"), QStringLiteral("Deletion request taken back"),
                   name + QStringLiteral("'s account stays. They get a Mail saying so. Only do this when the rider "
                                         "asked (say where in the reason)."),
                   QStringLiteral("Take back the deletion request?"), std::move(options))));
}

// --- call keys ----------------------------------------------------------------------

// As the bans: the server's refusal shows through the loader's error line.
AdminCallKeysView::AdminCallKeysView(ValueNotifier<int>* refresh, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("admin-keys-view"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The API's task already has the type the loader needs, so it is passed on without a coroutine
  // in between.
  std::function<QCoro::Task<QList<QJsonObject>>()> load = [] { return AdminConsoleApi::instance().callKeys(false); };
  loader_ = AdminLoader::make<QList<QJsonObject>>(
      std::move(load), [this](const QList<QJsonObject>& keys, AdminLoader::Reload) { return build(keys); }, refresh);
  layout->addWidget(loader_);
}

QWidget* AdminCallKeysView::build(const QList<QJsonObject>& keys) {
  QList<QWidget*> cards;
  // The head card is there even without keys; its pill then reads "0 live" and no key cards
  // follow.
  cards << new AdminCard({.title = QStringLiteral("Race call keys"),
                          .icon = kKey,
                          .detail = QStringLiteral(
                              "Keys riders made for a Stream Deck, Steam Deck or the overlay (only the start of each "
                              "key is shown). Switch one off when a rider lost a device or the key leaked: it stops at "
                              "once and the rider gets a Mail."),
                          .trailing = new AdminPill(QString::number(keys.size()) + QStringLiteral(" live"), std::nullopt,
                                                    QStringLiteral("admin-keys-pill")),
                          .key = QStringLiteral("admin-keys-head")});
  for (const QJsonObject& k : keys) {
    const QString id = shownText(k.value(u"id"), QString());
    QPushButton* off = qorTextButton(QStringLiteral("Switch off"), QStringLiteral("admin-key-revoke-") + id);
    // Captures the row by value, as the list that k refers into may have been replaced by the time
    // of the click.
    connect(off, &QPushButton::clicked, this, [this, k] { switchOff(k); });
    cards << new AdminCard(
        {.title = shownText(k.value(u"label"), QString()) + QStringLiteral(" \u00b7 ") +
                  shownText(k.value(u"prefix"), QString()) + QStringLiteral("\u2026"),
         .icon = kVpnKey,
         .detail = shownText(k.value(u"rider_name"), QStringLiteral("Rider")) + QStringLiteral(" \u00b7 ") +
                   shownText(k.value(u"team_name"), QStringLiteral("team")) + QStringLiteral(" \u00b7 ") +
                   shownText(k.value(u"kind"), QString()) + QStringLiteral(" \u00b7 used ") +
                   agoOf(k.value(u"last_used_at")),
         .trailing = off,
         .key = QStringLiteral("admin-key-") + id});
  }
  return adminScrollView(cards);
}

void AdminCallKeysView::switchOff(const QJsonObject& k) {
  // The same text conversion as in build() and keyGone(), so the id that is sent is also the one
  // the recheck looks for.
  const QString id = shownText(k.value(u"id"), QString());
  std::function<QCoro::Task<>(QString)> action = [id](QString reason) { return revokeWith(id, reason); };
  AdminActionOptions options;
  // Marked destructive because a revoked key cannot be switched on again from this page: the rider
  // has to make a new one.
  options.destructive = true;
  options.recheck = [id] { return keyGone(id); };
  // Names the label, the prefix and the rider, so the admin can check the right key was picked
  // before confirming. The text is complete before the task starts and does not refer back to k.
  const QString message = u'"' + shownText(k.value(u"label"), QString()) + QStringLiteral("\" (") +
                          shownText(k.value(u"prefix"), QString()) + QStringLiteral("\u2026) of ") +
                          shownText(k.value(u"rider_name"), QStringLiteral("Rider")) +
                          QStringLiteral(" stops working now. They can make a new one.");
  // After done or unknown the list is loaded again, and that is what takes the key's card off the
  // page; nothing here removes it by hand.
  startDetached(reloadAfterOutcome(
      loader_, runLoggedAdminActionOutcome(this, std::move(action), QStringLiteral("Switch off"),
                                           QStringLiteral("Key switched off"), message,
                                           QStringLiteral("Switch this key off?"), std::move(options))));
}

}  // namespace qor
