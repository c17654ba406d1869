/*
 * Holds the fixed table of guided jobs and draws it as a scrolling column of folding sections, one
 * for each job. A table row carries only texts and keys; what a step's button does is decided when
 * it is clicked, either by pushing an app path or by calling the opener the view was given. The
 * section and part keys must therefore match those the console knows. The view reaches the console
 * by being registered under "assist" and "playbooks", and its opener is the one in the console's
 * part context.
 */
#include "app/features/admin_console/playbooks/admin_playbooks.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// A step done in a console part. The values fill PlaybookStep by position (text, section, part,
// route, label), so a reordered struct would mix them up without a compile error. Text and label
// are read as UTF-8 because they hold characters such as "›" and "→"; the keys are plain ASCII.
PlaybookStep part(const char* text, const char* section, const char* partKey, const char* label) {
  return {QString::fromUtf8(text), QString::fromLatin1(section), QString::fromLatin1(partKey), std::nullopt,
          QString::fromUtf8(label)};
}

// A step done on a page outside the console's parts: section and part stay empty, and the path
// alone decides where the button leads.
PlaybookStep route(const char* text, const char* path, const char* label) {
  return {QString::fromUtf8(text), std::nullopt, std::nullopt, QString::fromLatin1(path), QString::fromUtf8(label)};
}

// A step that only tells something. Without a label, AdminPlaybooksView::step adds no button, so
// the row is just the badge and the text.
PlaybookStep note(const char* text) {
  return {QString::fromUtf8(text), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// The step's number in a small round badge.
class StepBadge : public QWidget {
 public:
  // The fixed square keeps the badge round, because the ellipse is drawn to fill the whole widget
  // and would stretch with it.
  explicit StepBadge(int number) : number_(number) { setFixedSize(24, 24); }

 protected:
  // Draws the disc in the faint secondary colour and the number over it in the full one. Both
  // colours are asked for on each paint, not kept from construction.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // No pen while the disc is drawn, so it gets no outline; the pen is set again below because
    // the text needs it.
    p.setPen(Qt::NoPen);
    p.setBrush(qorWithOpacity(QorColors::secondary(), 0.16));
    p.drawEllipse(rect());
    p.setPen(QorColors::secondary());
    p.setFont(QorType::captionStyle(std::nullopt, 700).font);
    p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
  }

 private:
  // Counted from 1, as the reader sees it.
  int number_;
};

}  // namespace

// The list is built on the first call and then shared, so the returned reference stays valid
// between calls. Each section and part pair has to exist in the console: "seasons" with
// "race-builder", for example, must be a section in adminSections() and a part key of that
// section. A section the console doesn't list moves no tab.
const QList<Playbook>& adminPlaybooks() {
  static const QList<Playbook> books = {
      {QStringLiteral("start-season"),
       QStringLiteral("Start a new season"),
       QStringLiteral("Before a season: divisions, teams, calendar, then go."),
       0xe037,
       {part("Check the last season is finished (archived or completed) and nothing waits for results.", "results",
             "status", "Results"),
        part("Set the new season up: name, dates, divisions copied from the last one, teams placed. The builder "
             "checks every step and says what is missing.",
             "seasons", "seasons", "Seasons"),
        part("Build the calendar: generate the stages from a template, adjust dates and routes, publish.", "seasons",
             "race-builder", "Race builder"),
        part("Remind riders without a Zwift ID (their results cannot count otherwise).", "people", "queues",
             "People › Queues"),
        part("If seasons are paused, resume them on the Seasons card (it says how many stages are overdue first).",
             "seasons", "seasons", "Seasons"),
        part("Post the news and a banner so everyone knows.", "comms", "news", "News")}},
      {QStringLiteral("end-season"),
       QStringLiteral("End a season: promotions and money"),
       QStringLiteral("After the last stage is scored."),
       0xe153,
       {part("Every stage has its results (or is marked \"no results\").", "results", "status", "Results"),
        part("Promotion and relegation: open the season, review the proposed moves, apply them (or skip with a "
             "reason).",
             "seasons", "seasons", "Seasons"),
        part("Pay the sponsors for the season (once).", "seasons", "money", "Season money"),
        part("Move the season on (transfer window / complete / archive). Trophies are awarded by the server; check "
             "them and take back any that are wrong.",
             "teams", "honours", "Trophies")}},
      {QStringLiteral("onboard-team"),
       QStringLiteral("Onboard a new team"),
       QStringLiteral("A team asked to join the League, or an owner needs help setting up."),
       0xf233,
       {route("Approve the League request and place the team in a division.", "/admin/league-requests",
              "League requests"),
        part("Check the owner's Zwift ID (Assist → pick the owner).", "assist", "assist", "Assist"),
        part("With the owner's OK, set the team up for them in Assist → the team: details, invite code, riders they "
             "expect, staff roles, ZRL schedule, the kit.",
             "assist", "assist", "Assist"),
        note("Riders join by accepting on their Home: nobody is added without saying yes.")}},
      {QStringLiteral("report"),
       QStringLiteral("Handle a report"),
       QStringLiteral("Someone tapped Report on a rider, team or message."),
       0xe16e,
       {part("Open the report ticket and read what was reported.", "moderation", "tickets", "Support tickets"),
        part("A bad team name / crest / kit: open the team and \"Reset look\" (logged).", "teams", "teams", "Teams"),
        part("A bad rider name or bio: Assist → Fix their profile (they get a Mail saying so).", "assist", "assist",
             "Assist"),
        part("Serious or repeated: ban the rider from their page (reason required), check Bans & blocks.",
             "moderation", "bans", "Bans & blocks"),
        part("Answer on the ticket and close it.", "moderation", "tickets", "Tickets")}},
      {QStringLiteral("zwift-ids"),
       QStringLiteral("Verify Zwift IDs"),
       QStringLiteral("Weekly, or when the Zwift ID checks count is not 0."),
       0xef76,
       {route("Open the checks: confirm each claimed ID, decide disputed ones (the evidence is on each card).",
              "/admin/zwift-checks", "Zwift ID checks"),
        part("Remind riders who have no Zwift ID yet.", "people", "queues", "Queues"),
        part("A rider who cannot do it: Assist → Link their Zwift ID.", "assist", "assist", "Assist")}},
      {QStringLiteral("results"),
       QStringLiteral("Enter or correct results"),
       QStringLiteral("A stage shows \"waiting\", \"failing\" or \"no event id\"."),
       0xeaa2,
       {part("See which stages and divisions need a look.", "results", "status", "Results"),
        part("Open the stage in the race builder → Results: set the ZwiftPower event id, \"Fetch now\", upload a "
             "results file, or mark \"no results\".",
             "seasons", "race-builder", "Race builder"),
        part("Run the stage tick so the new results are scored now (it also runs every 10 minutes).", "results",
             "status", "Run the tick"),
        note("A wrong result already scored: upload the corrected file for that division; the stage is scored "
             "again.")}},
      {QStringLiteral("zrl"),
       QStringLiteral("Run a ZRL season"),
       QStringLiteral("Teams plan ZRL themselves; you keep an eye and help."),
       0xe52f,
       {part("See every team's next rounds and who is behind (line-up, WTRL link, results).", "zrl", "zrl",
             "ZRL rounds"),
        part("A team that asked for help with its schedule: Assist → the team → ZRL schedule (paste).", "assist",
             "assist", "Assist"),
        part("Results and season tables arrive from the fetcher once it runs (System › Switches says if it is on); "
             "until then the team enters its result on the round page.",
             "results", "status", "Results")}},
      {QStringLiteral("assist"),
       QStringLiteral("Help a user"),
       QStringLiteral("Someone could not figure something out."),
       0xf0e2,
       {part("Open Assist, pick the rider or the team, and write why (link the ticket).", "assist", "assist",
             "Assist"),
        note("Open the action, \"Check first\" to see what would happen, then \"Do it\". They get a Mail."),
        note("Joining a team, offers, contracts, consents and deleting the account stay theirs: Assist prepares, "
             "they tap once.")}},
  };
  return books;
}

// Builds a section for each playbook, in table order. The steps are not built here; each section
// gets a function that makes its rows.
AdminPlaybooksView::AdminPlaybooksView(PartOpener open, QWidget* parent) : QWidget(parent), open_(std::move(open)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("admin-playbooks"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the width of the view, and with the horizontal bar off the long step texts
  // have to wrap instead of running sideways.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 8, 24, 32);
  column->setSpacing(QorSpace::s12);
  // The section bodies and the buttons call back into this view after the constructor has
  // returned, so they hold a guarded pointer and test it first.
  QPointer<AdminPlaybooksView> self(this);
  for (const Playbook& book : adminPlaybooks()) {
    QorCollapsibleOptions options;
    options.title = book.title;
    options.subtitle = book.subtitle;
    options.leadingIcon = book.icon;
    options.card = true;
    options.subtitleWhenOpen = true;
    // The key under which the open state is remembered, "admin.playbook.start-season" for the
    // first book. Renaming a book's id makes its section start without the remembered state.
    options.memoryId = QStringLiteral("admin.playbook.") + book.id;
    // The steps are captured by value, which is cheap because QList shares its data, so the
    // function doesn't lean on the loop variable. If the view is gone it returns an empty body,
    // not null.
    options.body = [self, steps = book.steps]() -> QWidget* {
      auto* body = new QWidget;
      auto* rows = new QVBoxLayout(body);
      rows->setContentsMargins(0, 0, 0, 0);
      rows->setSpacing(QorSpace::s8);
      // The index counts from 0 and the badge from 1, so steps[0] is shown as 1.
      for (int i = 0; self && i < steps.size(); ++i) rows->addWidget(self->step(i + 1, steps[i]));
      return body;
    };
    auto* section = new QorCollapsibleSection(std::move(options));
    section->setObjectName(QStringLiteral("playbook-") + book.id);
    column->addWidget(section);
  }
  // Takes up the spare height, so folded sections stay together at the top.
  column->addStretch(1);
  // The scroll area owns the content from here on.
  scroll->setWidget(content);
  layout->addWidget(scroll);
}

// Makes one row: badge, text that takes the free width, and a button when the step has a label.
// The body function of each section calls it.
QWidget* AdminPlaybooksView::step(int number, const PlaybookStep& s) {
  using namespace ui;
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("playbook-step"));
  QLabel* text = qorFlowLabel(s.text, QorType::bodyStyle(QorColors::textPrimary()));
  std::vector<Item> items{align(new StepBadge(number), Qt::AlignVCenter), grow(text)};
  if (s.label) {
    QPushButton* go = qorTextButton(*s.label + QStringLiteral(" →"), QStringLiteral("playbook-go"));
    QPointer<AdminPlaybooksView> self(this);
    // The click comes long after this call, when the reference `s` may no longer be valid, so the
    // handler keeps its own copy.
    const PlaybookStep target = s;
    // The button is also the context of the connection, which ends with it; that is why the
    // handler can use `go` without a guard.
    connect(go, &QPushButton::clicked, go, [self, go, target] {
      if (!self) return;
      // A route wins over a section. The push returns a task, which is started without waiting for
      // it; with no router found, the click does nothing.
      if (target.route) {
        if (routing::Router* router = routing::Router::of(go)) startDetached(router->push(*target.route));
        return;
      }
      // An empty std::function would throw when called, hence the test. The part may be missing:
      // the console then opens the section on the part chosen there before.
      if (self->open_ && target.section) self->open_(*target.section, target.part);
    });
    items.push_back(align(go, Qt::AlignVCenter));
  }
  Row{gap(QorSpace::s12), std::move(items)}.into(row);
  return row;
}

// Has to run before the console builds this part: AdminScreen::buildPart looks for an installed
// builder and otherwise shows an empty part. The two keys match the "playbooks" view listed for
// the "assist" section.
void installAdminPlaybooks() {
  installAdminConsolePart(QStringLiteral("assist"), QStringLiteral("playbooks"),
                          [](const AdminPartContext& context) { return new AdminPlaybooksView(context.open); });
}

}  // namespace qor
