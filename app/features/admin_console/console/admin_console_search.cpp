/*
 * Turns typed text into one pick for the console: a tool, a rider or a team. Three matching
 * functions without state of their own filter a fixed tool catalogue and the rider and team lists
 * handed in; the sheet keeps those lists and rebuilds its result rows on each edit. A tapped row
 * emits its pick, which the opening function stores in a shared slot before it closes the sheet
 * and then returns to its caller. Nothing is read from the server here.
 */
#include "app/features/admin_console/console/admin_console_search.h"

#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_fit_scroll_area.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kSearch = 0xe8b6;
constexpr char16_t kPersonOutline = 0xe7ff;
constexpr char16_t kGroups = 0xf233;

// The label is read as UTF-8, the other texts as Latin-1, so keep section, part and keywords to
// plain ASCII. Write keywords in lower case: the matcher folds the label but takes the keywords as
// they are.
AdminTool tool(const char* label, const char* section, const char* part, const char* keywords, char16_t icon) {
  return {QString::fromUtf8(label), QString::fromLatin1(section), QString::fromLatin1(part),
          QString::fromLatin1(keywords), icon};
}

QLabel* groupCaption(const QString& text) {
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 700));
  QFont f = label->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  label->setFont(f);
  label->setContentsMargins(0, 8, 0, 2);
  return label;
}

// One result row: a flat button (a tap target a test can click) with the
// icon, the title and an optional subtitle.
QPushButton* resultRow(char16_t icon, const QString& title, const std::optional<QString>& subtitle,
                       const QString& key) {
  // Title, subtitle and icon lie on top of the button and let mouse events through, so a press
  // anywhere on the row reaches the button and emits its clicked signal.
  auto* button = new QPushButton;
  button->setObjectName(key);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setAccessibleName(title);
  QLabel* titleLabel = qorPlainLabel(title, QorType::bodyStyle(QorColors::textPrimary()), key + QStringLiteral("-title"));
  titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  // An ignored width hint lets a long title be narrower than its text, so it can't push the row
  // wider than the sheet.
  titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  std::vector<Item> text{gap(0), titleLabel};
  if (subtitle) {
    QLabel* sub = qorPlainLabel(*subtitle, QorType::captionStyle(QorColors::textMuted()), key + QStringLiteral("-subtitle"));
    sub->setAttribute(Qt::WA_TransparentForMouseEvents);
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text.push_back(sub);
  }
  auto* iconView = new MaterialIconView(icon, 20, QorColors::textSecondary());
  iconView->setAttribute(Qt::WA_TransparentForMouseEvents);
  Row{padding(4, 6, 4, 6), gap(12), align(iconView, Qt::AlignVCenter), grow(Column{std::move(text)})}.into(button);
  button->setMinimumHeight(44);
  return button;
}

}  // namespace

// Built on the first call and kept, so the reference stays good for the rest of the run. The order
// here is the order of the hits; section and part travel unchanged into the pick and into the
// row's object name.
const QList<AdminTool>& adminToolCatalogue() {
  static const QList<AdminTool> tools = {
      tool("Pause or resume the seasons", "seasons", "seasons", "hold pause resume stop season", 0xe1a2),
      tool("Set up a season", "seasons", "seasons", "new season setup start divisions archive promotion relegation",
           0xe616),
      tool("Race builder (stages, calendar)", "seasons", "race-builder", "stage calendar race publish route weekday",
           0xe869),
      tool("Sponsor settle", "seasons", "money", "sponsor money settle pay", 0xebcb),
      tool("Results status", "results", "status", "results fetch fetcher upload scored zwiftpower ingest", 0xf20c),
      tool("ZRL rounds of every team", "zrl", "zrl", "zrl wtrl rounds lineup line-up", 0xe153),
      tool("Call keys", "zrl", "keys", "call key stream deck revoke radio", 0xe73c),
      tool("Registration and Zwift ID queues", "people", "queues", "registration zwift id verify check claim queue",
           0xe174),
      tool("Privacy & GDPR (deletion, export, consent)", "people", "privacy",
           "gdpr privacy delete erasure export consent", 0xf0dc),
      tool("League join / leave requests", "teams", "requests", "league join leave request", 0xea65),
      tool("Trophies & special kits", "teams", "honours", "trophy trophies kit special retract", 0xea3f),
      tool("Assist a user", "assist", "assist", "help assist support fix profile on behalf", 0xf0e2),
      tool("Playbooks (guided jobs)", "assist", "playbooks", "playbook guide how steps", 0xea19),
      tool("News", "comms", "news", "news article publish post", 0xeb81),
      tool("Banners (scheduled announcements)", "comms", "announcements", "banner announcement scheduled", 0xef49),
      tool("Discord", "comms", "discord", "discord resync channels bot", 0xe0bf),
      tool("Support tickets and reports", "moderation", "tickets", "ticket support report bug", 0xe638),
      tool("Bans & blocks", "moderation", "bans", "ban banned block blocked", 0xe14b),
      tool("App switches (go live without a build)", "system", "switches", "flag switch feature live toggle", 0xe9f6),
      tool("Scheduled jobs", "system", "jobs", "cron job tick schedule failing", 0xe8b5),
      tool("Admin log", "system", "audit", "log audit history who did", 0xe889),
      tool("Admin settings (maintenance, prize pool)", "system", "settings", "settings maintenance prize", 0xe429),
      tool("Test tools", "system", "economy", "test credits seed", 0xea4b),
  };
  return tools;
}

// The words may occur in whatever order. "season pause" gives the words "season" and "pause" and
// finds just the tool that pauses or resumes the seasons: the season setup entry holds the first
// word but not the second.
QList<AdminTool> matchAdminTools(const QString& query) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words = query.toLower().split(blanks, Qt::SkipEmptyParts);
  QList<AdminTool> out;
  // With no words the loop below would leave its flag true for each tool and return the whole
  // catalogue, so a blank query ends here.
  if (words.isEmpty()) return out;
  for (const AdminTool& t : adminToolCatalogue()) {
    const QString hay = t.label.toLower() + u' ' + t.keywords;
    bool all = true;
    for (const QString& w : words) all = all && hay.contains(w);
    if (all) out.append(t);
  }
  return out;
}

// The query is compared as given against a lower-cased name, so a capital letter in it would match
// nothing. The list's own order decides which names make it under the cap; there is no ranking by
// how well they match.
QList<AdminSearchRider> matchAdminRiders(const QList<AdminSearchRider>& riders, const QString& query) {
  QList<AdminSearchRider> out;
  if (query.size() < 2) return out;
  for (const AdminSearchRider& r : riders) {
    // Tested before the next name is looked at, so the loop stops once eight hits are held and the
    // rest of the list isn't scanned.
    if (out.size() == 8) break;
    if (r.name.toLower().contains(query)) out.append(r);
  }
  return out;
}

QList<AdminTeamRow> matchAdminTeams(const QList<AdminTeamRow>& teams, const QString& query) {
  QList<AdminTeamRow> out;
  if (query.size() < 2) return out;
  for (const AdminTeamRow& t : teams) {
    if (out.size() == 8) break;
    // A team without a tag is tested by its name alone, and a hit on both name and tag still adds
    // the team once.
    if (t.name.toLower().contains(query) || (t.tag && t.tag->toLower().contains(query))) out.append(t);
  }
  return out;
}

AdminSearchSheet::AdminSearchSheet(QList<AdminSearchRider> riders, QList<AdminTeamRow> teams, QWidget* parent)
    : QWidget(parent), riders_(std::move(riders)), teams_(std::move(teams)) {
  setObjectName(QStringLiteral("admin-search-sheet"));
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("admin-search-field"));
  field_->setPlaceholderText(QStringLiteral("A rider, a team, or what you want to do (\"pause\", \"zwift\", \"results\")"));
  field_->setMinimumHeight(44);
  new SearchTarget(field_);
  auto* icon = new MaterialIconView(kSearch, 20, QorColors::textMuted());
  auto* resultsHost = new QWidget;
  results_ = new QVBoxLayout(resultsHost);
  results_->setContentsMargins(0, 0, 0, 0);
  results_->setSpacing(0);
  // As tall as the results, up to 60 % of the screen: a plain scroll area
  // keeps the height of the empty list it opened with, one row high.
  auto* scroll = new QorFitScrollArea(resultsHost);
  scroll->setObjectName(QStringLiteral("admin-search-results"));
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // A cap, not a fixed height: with 1000 pixels available the list may grow to 600 before it
  // scrolls. Without a primary screen the cap is 480.
  scroll->setMaximumHeight(screen ? int(screen->availableGeometry().height() * 0.6) : 480);
  Column{padding(24), gap(8), Row{gap(8), align(icon, Qt::AlignVCenter), grow(field_)}, grow(scroll)}.into(this);
  // Runs on typing as well as on changes made from code, since textChanged reports both.
  connect(field_, &QLineEdit::textChanged, this, [this] { rebuild(); });
  // The first run has an empty query and leaves just the stretch in the list.
  rebuild();
  // Focus given to the sheet goes on to the field, so whoever opens the sheet can focus it without
  // knowing the field.
  setFocusProxy(field_);
}

// Throws away the rows of the last query and builds the groups anew, so no row needs updating in
// place.
void AdminSearchSheet::rebuild() {
  while (QLayoutItem* item = results_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // deleteLater frees the widget when the event loop gets to it; hidden at once, the old row
      // can't show among the new ones until then.
      w->hide();
      w->deleteLater();
    }
    // takeAt hands the layout item over to the caller, and deleting it leaves its widget alone.
    // The closing stretch is an item without a widget.
    delete item;
  }
  // Trimmed and lower-cased once here, which is the form the rider and team matchers expect: "
  // Pause " becomes "pause".
  const QString query = field_->text().trimmed().toLower();
  const QList<AdminTool> tools = matchAdminTools(query);
  const QList<AdminSearchRider> riders = matchAdminRiders(riders_, query);
  const QList<AdminTeamRow> teams = matchAdminTeams(teams_, query);
  if (!tools.isEmpty()) {
    results_->addWidget(groupCaption(QStringLiteral("TOOLS")));
    for (const AdminTool& t : tools) {
      QPushButton* row =
          resultRow(t.icon, t.label, std::nullopt, QStringLiteral("admin-search-tool-") + t.section + u'-' + t.part);
      AdminSearchPick pick;
      pick.kind = AdminSearchPick::Kind::tool;
      pick.section = t.section;
      pick.part = t.part;
      // The lambda keeps its own copy of the pick, since the loop's variable is gone by the time
      // the row is tapped.
      connect(row, &QPushButton::clicked, this, [this, pick] { Q_EMIT picked(pick); });
      results_->addWidget(row);
    }
  }
  if (!riders.isEmpty()) {
    results_->addWidget(groupCaption(QStringLiteral("RIDERS")));
    for (const AdminSearchRider& r : riders) {
      std::optional<QString> subtitle = r.subtitle;
      // Works on a copy, so the stored rider keeps its raw text; "free_agent" is shown as "free
      // agent".
      if (subtitle) subtitle->replace(u'_', u' ');
      QPushButton* row = resultRow(kPersonOutline, r.name, subtitle, QStringLiteral("admin-search-rider-") + r.riderId);
      AdminSearchPick pick;
      pick.kind = AdminSearchPick::Kind::rider;
      pick.riderId = r.riderId;
      pick.riderName = r.name;
      connect(row, &QPushButton::clicked, this, [this, pick] { Q_EMIT picked(pick); });
      results_->addWidget(row);
    }
  }
  if (!teams.isEmpty()) {
    results_->addWidget(groupCaption(QStringLiteral("TEAMS")));
    for (const AdminTeamRow& t : teams) {
      QPushButton* row = resultRow(kGroups, t.name,
                                   t.inLeague() ? QStringLiteral("League") : QStringLiteral("Outside the League"),
                                   QStringLiteral("admin-search-team-") + t.id);
      AdminSearchPick pick;
      pick.kind = AdminSearchPick::Kind::team;
      // The whole team row goes along, not just its id, so the receiver needs no lookup.
      pick.team = t;
      connect(row, &QPushButton::clicked, this, [this, pick] { Q_EMIT picked(pick); });
      results_->addWidget(row);
    }
  }
  // An empty field shows no groups and not this line either; it appears when something was typed
  // and all three matchers came back empty.
  if (!query.isEmpty() && tools.isEmpty() && riders.isEmpty() && teams.isEmpty()) {
    QLabel* none = qorPlainLabel(QStringLiteral("Nothing found."), QorType::captionStyle(QorColors::textMuted()),
                                 QStringLiteral("admin-search-none"));
    none->setContentsMargins(16, 16, 16, 16);
    results_->addWidget(none);
  }
  // Takes up the spare height so that a few rows stay at the top; the clearing loop above removes
  // it again on the next run.
  results_->addStretch();
}

QCoro::Task<std::optional<AdminSearchPick>> showAdminConsoleSearch(QWidget* context, QList<AdminSearchRider> riders,
                                                                   QList<AdminTeamRow> teams) {
  // Shared between this coroutine and the signal handler, because the value the sheet closes with
  // says just that a pick was made, not which one.
  auto chosen = std::make_shared<std::optional<AdminSearchPick>>();
  QorModal::Builder builder = [riders, teams, chosen](QorModal& modal) -> QWidget* {
    auto* sheet = new AdminSearchSheet(riders, teams);
    // A guarded pointer: it turns null when the modal is destroyed, and the handler then closes
    // nothing.
    QPointer<QorModal> layer(&modal);
    QObject::connect(sheet, &AdminSearchSheet::picked, sheet, [layer, chosen](const AdminSearchPick& pick) {
      *chosen = pick;
      // The pick is stored before the close, so it is in place when the awaiting coroutine goes
      // on.
      if (layer) layer->close(true);
    });
    return sheet;
  };
  const std::optional<QVariant> closed = co_await showQorSheet(context, std::move(builder));
  if (!closed) co_return std::nullopt;
  co_return *chosen;
}

}  // namespace qor
