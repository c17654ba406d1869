/*
 * Builds two admin panels, one that scores seasons again or awards their trophies again, and one
 * that takes trophies back and gives out special kits. A loader awaits the data and hands it to a
 * plain function that builds the cards. Each button starts a detached coroutine that holds only a
 * weak pointer to its row or card body, because a reload can delete that widget during an await.
 * Season actions pass through a dry run whose answer becomes preview lines; trophy and kit actions
 * go through the logged-action dialog and then reload the list. Viewers who are not league admins
 * get a notice and no loader.
 */
#include "app/features/admin_console/ops/admin_honours_tools.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/moderation/admin_console_flows.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/features/admin_console/assist/admin_pickers.h"
#include "app/features/admin_console/assist/admin_rider_ops.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kBuild = 0xef48;
constexpr char16_t kEvent = 0xe878;
constexpr char16_t kTrophy = 0xea23;
constexpr char16_t kKit = 0xf19e;
// Upper limit on the trophy rows built by honours(); trophies past the sixtieth in the answer get
// no row.
constexpr int kTrophiesShown = 60;

// Turns a JSON value into preview text. A missing key and an explicit null both give the dash, so
// a team without an earlier place reads "— → 3" instead of leaving a gap. Numbers go through
// adminInt before printing, and other values use their string form.
QString valueText(const QJsonValue& v) {
  if (v.isUndefined() || v.isNull()) return QStringLiteral("—");
  if (v.isDouble()) return QString::number(adminInt(v));
  return v.toVariant().toString();
}

QLabel* caption(const QString& text, const QString& key = {}) {
  return qorFlowLabel(text, QorType::captionStyle(QorColors::textMuted()), key);
}

// The layout takes each widget as a child of the box, so the rows must be fresh widgets without
// another owner, and they are deleted together with the box.
QWidget* column(const QList<QWidget*>& rows) {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(QorSpace::s8);
  for (QWidget* w : rows) layout->addWidget(w);
  return box;
}

QWidget* buttonRow(const QList<QWidget*>& buttons) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(QorSpace::s8);
  for (QWidget* b : buttons) layout->addWidget(b);
  layout->addStretch(1);
  return row;
}

// Newest start date first, cut at twelve, so an older season drops out of the tools once twelve
// later ones exist. The four selected columns must include each field seasonTools() reads, namely
// id, name and status.
QCoro::Task<QList<QJsonObject>> readSeasons() {
  const backend::RestResult read = co_await SupabaseService::client()
                                       .from(QStringLiteral("seasons"))
                                       .select(QStringLiteral("id, name, status, start_date"))
                                       .order(QStringLiteral("start_date"), backend::Order::Desc)
                                       .limit(12)
                                       .execute();
  co_return adminList(read.rows());
}

// The real runs, as coroutines of their own: a lambda that captures must not
// be the coroutine (its captures may be gone before it ends).
QCoro::Task<> awardForReal(QString seasonId, QString reason) {
  // The last argument is the dry-run switch: false here writes, while the preview in awardAgain()
  // makes the same call with true. Keep the two calls otherwise alike, or the preview describes
  // something else than the run does.
  co_await AdminConsoleApi::instance().awardSeasonTrophies(seasonId, reason, false);
}

QCoro::Task<> rescoreForReal(QString seasonId, QString reason) {
  co_await AdminConsoleApi::instance().rescoreSeason(seasonId, reason, false);
}

QCoro::Task<> grantKit(QString kitId, QStringList riderIds) {
  co_await AdminConsoleApi::instance().grantSpecialKit(kitId, riderIds);
}

// Prepares the pieces dryThenDo needs: a dry call, a function that turns its answer into lines,
// the real call, and the texts. The parameters are taken by value because the coroutine outlives
// the click handler that started it.
QCoro::Task<> awardAgain(QPointer<QWidget> context, QString seasonId, QString name) {
  std::function<QCoro::Task<QJsonObject>(QString)> dry = [seasonId](QString reason) {
    return AdminConsoleApi::instance().awardSeasonTrophies(seasonId, reason, true);
  };
  // Not a coroutine itself: it only forwards to awardForReal(), which receives its own copies of
  // the id and the reason and so does not depend on this lambda staying alive.
  std::function<QCoro::Task<>(QString)> real = [seasonId](QString reason) { return awardForReal(seasonId, reason); };
  std::function<QStringList(const QJsonObject&)> lines = &awardPreviewLines;
  const QString done = name + QStringLiteral("'s trophies awarded");
  const QString title = QStringLiteral("Award ") + name + QStringLiteral("'s trophies again");
  co_await dryThenDo(context, done, std::move(dry), std::move(lines), std::move(real), title);
}

// Same shape as awardAgain(), but with the rescore call on both sides and rescorePreviewLines for
// the answer. The lines function must match the call, since the two answers hold their changes
// under different keys.
QCoro::Task<> scoreAgain(QPointer<QWidget> context, QString seasonId, QString name) {
  std::function<QCoro::Task<QJsonObject>(QString)> dry = [seasonId](QString reason) {
    return AdminConsoleApi::instance().rescoreSeason(seasonId, reason, true);
  };
  std::function<QCoro::Task<>(QString)> real = [seasonId](QString reason) { return rescoreForReal(seasonId, reason); };
  std::function<QStringList(const QJsonObject&)> lines = &rescorePreviewLines;
  const QString done = name + QStringLiteral(" scored again");
  const QString title = QStringLiteral("Score ") + name + QStringLiteral(" again");
  co_await dryThenDo(context, done, std::move(dry), std::move(lines), std::move(real), title);
}

// One introductory card, then one card per season in the order received. With no seasons only the
// introduction is shown.
QWidget* seasonTools(const QList<QJsonObject>& seasons) {
  QList<QWidget*> cards;
  cards.append(new AdminCard({.title = QStringLiteral("Season tools"),
                              .icon = kBuild,
                              .detail = QStringLiteral("After a fix to results or rules: score a season again, or award "
                                                       "a finished season's trophies again. Each shows what would "
                                                       "change before you confirm."),
                              .key = QStringLiteral("admin-season-tools")}));
  for (const QJsonObject& s : seasons) {
    // Going through QVariant accepts an id sent as a string or as a number; a plain toString() on
    // a JSON number would give an empty string, and the object keys and calls below would lose the
    // id.
    const QString id = s.value(u"id").toVariant().toString();
    const QString name = s.value(u"name").toVariant().toString();
    const QString status = s.value(u"status").toVariant().toString();
    QPushButton* rescore = qorButton(QStringLiteral("Score again"), QStringLiteral("admin-rescore-") + id,
                                     QorButtonKind::outlined);
    QList<QWidget*> buttons{rescore};
    // The host is both the card's body and the receiver of the click connections, so these end
    // with the card. The weak pointer to it then lets the detached coroutine find out whether the
    // card still exists after an await.
    auto* host = new QWidget;
    QPointer<QWidget> context(host);
    QObject::connect(rescore, &QPushButton::clicked, host, [context, id, name] {
      if (context) startDetached(scoreAgain(context, id, name));
    });
    // Awarding again is offered only for a season with status "completed" or "archived". A season
    // in another state gets just the "Score again" button.
    if (status == u"completed" || status == u"archived") {
      QPushButton* award = qorButton(QStringLiteral("Award trophies again"), QStringLiteral("admin-award-") + id,
                                     QorButtonKind::outlined);
      QObject::connect(award, &QPushButton::clicked, host, [context, id, name] {
        if (context) startDetached(awardAgain(context, id, name));
      });
      buttons.append(award);
    }
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buttonRow(buttons));
    cards.append(new AdminCard({.title = name,
                                .icon = kEvent,
                                .trailing = new AdminPill(status, std::nullopt, QStringLiteral("admin-season-status-") + id),
                                .body = host,
                                .key = QStringLiteral("admin-season-tools-") + id}));
  }
  return adminScrollView(cards);
}

// A trophy counts as taken back when retracted_at holds a value. A missing key and a null both
// mean that it still stands, so rows without the column read as standing trophies.
bool takenBack(const QJsonObject& trophy) {
  const QJsonValue at = trophy.value(u"retracted_at");
  return !at.isUndefined() && !at.isNull();
}

// One coroutine serves both directions. The trophy object is the copy captured when the row was
// drawn, so the direction follows what the admin saw on the button, and the reload afterwards
// replaces the row with one that offers the opposite action.
QCoro::Task<> toggleTrophy(QPointer<QWidget> context, QJsonObject trophy, AdminLoader::Reload reload) {
  const bool back = takenBack(trophy);
  const QString id = trophy.value(u"id").toVariant().toString();
  const QString title = trophy.value(u"title").toVariant().toString();
  const QString team = trophy.value(u"team_name").toVariant().toString();
  // The flag sent is the wanted new state, not the current one: a trophy with retracted_at set
  // gives back = true, so retract = false goes out and restores it.
  const bool retract = !back;
  std::function<QCoro::Task<>(QString)> action = [id, retract](QString reason) {
    return AdminConsoleApi::instance().setTrophyRetracted(id, retract, reason);
  };
  const QString confirm = back ? QStringLiteral("Give back") : QStringLiteral("Take back");
  const QString done = back ? QStringLiteral("Trophy given back") : QStringLiteral("Trophy taken back");
  const QString body = back ? u'"' + title + QStringLiteral("\" shows in ") + team + QStringLiteral("'s cabinet again.")
                            : u'"' + title + QStringLiteral("\" leaves ") + team +
                                  QStringLiteral("'s cabinet and public page. You can give it back later.");
  const QString heading = back ? QStringLiteral("Give the trophy back?") : QStringLiteral("Take the trophy back?");
  // Only taking a trophy back is marked destructive; giving it back is not.
  AdminActionOptions options{.destructive = !back};
  const bool ok = co_await runLoggedAdminAction(context, std::move(action), confirm, done, body, heading,
                                                std::move(options));
  // The reload runs only when the action reports success, so a cancelled or failed action leaves
  // the list as it was. The callback may be empty and is tested before the call.
  if (ok && reload) co_await reload();
}

// Two steps in a fixed order: pick the riders, then confirm with a reason. The confirmation text
// names the picked riders, so it cannot be built before the picker has answered.
QCoro::Task<> giveKit(QPointer<QWidget> context, QString kitId, QString kitName, AdminLoader::Reload reload) {
  const QString pickTitle = QStringLiteral("Give \"") + kitName + QStringLiteral("\" to …");
  const QList<PickedRider> riders = co_await pickRiders(context, pickTitle, false);
  // An empty list means there is nobody to give the kit to. The context is tested again because
  // the row may have been deleted while the picker was open, and the next dialog needs it.
  if (riders.isEmpty() || !context) co_return;
  // Two lists filled side by side: the ids go into the call, and the names only into the sentence
  // the admin confirms.
  QStringList ids;
  QStringList names;
  for (const PickedRider& r : riders) {
    ids.append(r.riderId);
    names.append(r.displayName);
  }
  // The reason is asked as for every logged action; the grant procedure takes none.
  std::function<QCoro::Task<>(QString)> action = [kitId, ids](QString) { return grantKit(kitId, ids); };
  const QString confirm = QStringLiteral("Give");
  const QString done = QStringLiteral("Kit given");
  const QString body = QStringLiteral("To ") + names.join(QStringLiteral(", ")) +
                       QStringLiteral(". It appears in their wardrobe.");
  const QString heading = QStringLiteral("Give \"") + kitName + u'"';
  AdminActionOptions options;
  const bool ok = co_await runLoggedAdminAction(context, std::move(action), confirm, done, body, heading,
                                                std::move(options));
  if (ok && reload) co_await reload();
}

// Draws one trophy with its toggle button. A trophy taken back stays in the list, muted and struck
// through, because this row is the place from which it can be given back.
QWidget* trophyRow(const QJsonObject& trophy, const AdminLoader::Reload& reload) {
  using namespace ui;
  const bool back = takenBack(trophy);
  const QString id = trophy.value(u"id").toVariant().toString();
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("admin-trophy-row-") + id);
  QLabel* title = qorFlowLabel(trophy.value(u"title").toVariant().toString(),
                               QorType::bodyStyle(back ? QorColors::textMuted() : QorColors::textPrimary()),
                               QStringLiteral("admin-trophy-title-") + id);
  if (back) {
    // Changes a copy of the label's present font, so that the size and weight set by the body
    // style are kept and only the strike-out is added.
    QFont f = title->font();
    f.setStrikeOut(true);
    title->setFont(f);
  }
  QStringList parts;
  // Only real strings are joined, so a null team or season leaves no empty part: a team "Reds"
  // without a season gives "Reds", not "Reds · ".
  if (trophy.value(u"team_name").isString()) parts.append(trophy.value(u"team_name").toString());
  if (trophy.value(u"season").isString()) parts.append(trophy.value(u"season").toString());
  QString captionText = parts.join(QStringLiteral(" · "));
  if (back) captionText += QStringLiteral(" · taken back");
  auto* text = new QWidget;
  Column{gap(QorSpace::s2), title, caption(captionText, QStringLiteral("admin-trophy-caption-") + id)}.into(text);
  QPushButton* toggle =
      qorTextButton(back ? QStringLiteral("Give back") : QStringLiteral("Take back"), QStringLiteral("admin-trophy-") + id);
  QPointer<QWidget> context(row);
  // The trophy and the reload callback are captured by value, since the references passed to
  // trophyRow() end long before a click. With the row as receiver, the connection ends when the
  // row is deleted.
  QObject::connect(toggle, &QPushButton::clicked, row, [context, trophy, reload] {
    if (context) startDetached(toggleTrophy(context, trophy, reload));
  });
  Row{gap(QorSpace::s8), grow(text), align(toggle, Qt::AlignVCenter)}.into(row);
  return row;
}

// Turns one answer into both cards, so a single reload after either kind of action refreshes
// trophies and kit holder counts together.
QWidget* honours(const QJsonObject& answer, const AdminLoader::Reload& reload) {
  using namespace ui;
  QList<QWidget*> trophyRows;
  const QList<QJsonObject> trophies = adminList(answer.value(u"trophies"));
  // Stops at whichever comes first, the end of the list or the limit: 75 trophies give 60 rows, 8
  // give 8. The note for an empty list tests the full list, not the rows.
  for (int i = 0; i < trophies.size() && i < kTrophiesShown; ++i) trophyRows.append(trophyRow(trophies[i], reload));
  if (trophies.isEmpty()) trophyRows.append(caption(QStringLiteral("No trophies yet."), QStringLiteral("admin-trophies-none")));
  QList<QWidget*> kitRows;
  const QList<QJsonObject> kits = adminList(answer.value(u"special_kits"));
  for (const QJsonObject& kit : kits) {
    const QString id = kit.value(u"id").toVariant().toString();
    const QString name = kit.value(u"name").toVariant().toString();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("admin-kit-") + id);
    QLabel* line = qorFlowLabel(name + QStringLiteral(" · ") + formatCount(adminInt(kit.value(u"holders")), QStringLiteral("rider"), QStringLiteral("riders")),
                                QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("admin-kit-line-") + id);
    QPushButton* give = qorTextButton(QStringLiteral("Give"), QStringLiteral("admin-kit-grant-") + id);
    // The row serves as the guard for giveKit(), which outlives the click: it waits for the rider
    // picker and then for the confirmation, and the row may be gone by then.
    QPointer<QWidget> context(row);
    QObject::connect(give, &QPushButton::clicked, row, [context, id, name, reload] {
      if (context) startDetached(giveKit(context, id, name, reload));
    });
    Row{gap(QorSpace::s8), grow(line), align(give, Qt::AlignVCenter)}.into(row);
    kitRows.append(row);
  }
  if (kits.isEmpty())
    kitRows.append(caption(QStringLiteral("No special kits yet. A kit is designed with the kit designer and saved by a "
                                          "league admin."),
                           QStringLiteral("admin-kits-none")));
  return adminScrollView(
      {new AdminCard({.title = QStringLiteral("Trophies"),
                      .icon = kTrophy,
                      .detail = QStringLiteral("Awarded by the server when a season or a ZRL season ends. Take one back "
                                               "when it was wrong (it disappears from the cabinet and the public page); "
                                               "give it back the same way. Nothing is deleted."),
                      .body = column(trophyRows),
                      .key = QStringLiteral("admin-honours-trophies")}),
       new AdminCard({.title = QStringLiteral("Special kits"),
                      .icon = kKit,
                      .detail = QStringLiteral("Event kits riders keep in their wardrobe. Give one to riders by name."),
                      .body = column(kitRows),
                      .key = QStringLiteral("admin-honours-kits")})});
}

// Gives the widget its layout and hands it the content as a child. Call it once per widget,
// because a QWidget that already has a layout does not accept a second one.
void fill(QWidget* self, QWidget* content) {
  auto* layout = new QVBoxLayout(self);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
}

}  // namespace

// Each entry of "changes" becomes one line. The closing sentence depends on the lines built, so an
// answer without changes still gives the admin something to read and the list is never empty.
QStringList awardPreviewLines(const QJsonObject& answer) {
  QStringList out;
  for (const QJsonObject& c : adminList(answer.value(u"changes")))
    out.append(valueText(c.value(u"team")) + QStringLiteral(": ") + valueText(c.value(u"award")) + QStringLiteral(" (") +
               valueText(c.value(u"change")) + u')');
  if (out.isEmpty()) out.append(QStringLiteral("Every trophy is already there: nothing changes."));
  return out;
}

// The count of scored stages comes first in each case, even when nothing changes. A change from 40
// points in place 3 to 46 in place 2 reads "Reds: 40 → 46 pts (place 3 → 2)".
QStringList rescorePreviewLines(const QJsonObject& answer) {
  QStringList out{QString::number(adminInt(answer.value(u"stages_scored"))) + QStringLiteral(" stages scored")};
  const QList<QJsonObject> changes = adminList(answer.value(u"changes"));
  for (const QJsonObject& c : changes) {
    // A team without a "before" or "after" object gets an empty one, so its points and place come
    // out as dashes, as in "— → 12 pts (place — → 5)", and the line is still shown.
    const QJsonObject before = adminMap(c.value(u"before")).value_or(QJsonObject{});
    const QJsonObject after = adminMap(c.value(u"after")).value_or(QJsonObject{});
    out.append(valueText(c.value(u"team")) + QStringLiteral(": ") + valueText(before.value(u"points")) +
               QStringLiteral(" → ") + valueText(after.value(u"points")) + QStringLiteral(" pts (place ") +
               valueText(before.value(u"position")) + QStringLiteral(" → ") + valueText(after.value(u"position")) +
               u')');
  }
  if (changes.isEmpty()) out.append(QStringLiteral("No team's total or place changes."));
  return out;
}

// Without league admin rights the constructor returns before a loader exists, so no seasons are
// requested and loader() stays null. Callers of loader() must allow for that.
AdminSeasonToolsView::AdminSeasonToolsView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("admin-season-tools-view"));
  if (!leagueAdmin) {
    fill(this, adminOnlyNotice(QStringLiteral("Season tools are for league admins.")));
    return;
  }
  // The card builder ignores the reload callback, so the season list is not fetched again after a
  // run from these cards; the refresh notifier is handed to the loader for that.
  loader_ = AdminLoader::make<QList<QJsonObject>>(
      std::function<QCoro::Task<QList<QJsonObject>>()>(&readSeasons),
      [](const QList<QJsonObject>& seasons, AdminLoader::Reload) { return seasonTools(seasons); }, refresh);
  fill(this, loader_);
}

// Has the same early return as the season tools, so loader() is null here too for others. Unlike
// there, the reload callback is passed on to the rows, since a toggled trophy or a given kit
// changes what they show.
AdminHonoursView::AdminHonoursView(ValueNotifier<int>* refresh, bool leagueAdmin, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("admin-honours"));
  if (!leagueAdmin) {
    fill(this, adminOnlyNotice(QStringLiteral("Trophies and special kits are for league admins.")));
    return;
  }
  loader_ = AdminLoader::make<QJsonObject>(
      std::function<QCoro::Task<QJsonObject>()>([]() { return AdminConsoleApi::instance().honours(); }),
      [](const QJsonObject& answer, AdminLoader::Reload reload) { return honours(answer, reload); }, refresh);
  fill(this, loader_);
}

// Registers a builder for each panel under its section and part name. No view is created here;
// each builder makes a new one from the refresh notifier and the admin flag in the context it
// receives. The function has to run before the console looks the parts up.
void installAdminHonoursTools() {
  installAdminConsolePart(QStringLiteral("seasons"), QStringLiteral("tools"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminSeasonToolsView(c.refresh, c.leagueAdmin);
  });
  installAdminConsolePart(QStringLiteral("teams"), QStringLiteral("honours"), [](const AdminPartContext& c) -> QWidget* {
    return new AdminHonoursView(c.refresh, c.leagueAdmin);
  });
}

}  // namespace qor
