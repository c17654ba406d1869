/*
 * Builds the cards of the race day page from one RaceDayData: header, own race, line-up, plan,
 * quick calls and team radio. The card builders collect layout items in the order they stand on
 * the page, leave out those the data has nothing for, and wrap the column in a card;
 * teamRadioContent gives the bare column and quickCallsCard a collapsible section. The click
 * handlers carry copies of what they need and have their own button as context object, so Qt drops
 * them when the button goes.
 */
#include "app/features/race_day/views/race_day_cards.h"

#include "app/core/discord/radio_line.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/race_day/views/race_start_views.h"
#include "app/features/zrl/zrl_api.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace qor {

namespace {

constexpr char16_t kMegaphone = 0xef49;
constexpr char16_t kOpenInNew = 0xe89e;  // open_in_new

// A widget with no router to be found makes this do nothing. The push runs detached because a
// click handler has nobody to wait for it.
void push(QWidget* from, const QString& route) {
  if (routing::Router* router = routing::Router::of(from)) startDetached(router->push(route));
}

// Gives an empty string for a rider without a role; myRaceCard relies on that to leave out its
// second line.
QString roleText(const RaceDayRider& r) {
  return r.role ? raceRoleLabel(*r.role) : QString();
}

// The round badge of a rider row: the slot, or "R" and the reserve rank.
class SlotBadge : public QWidget {
 public:
  SlotBadge(QString text, bool mine) : text_(std::move(text)), mine_(mine) { setFixedSize(28, 28); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The own row is filled with the solid accent, the others with a faint trace of the text
    // colour: 8 % in the dark theme, 6 % in the light one. The colours are asked for at each
    // paint, not kept, so a repaint after a theme change shows the new ones.
    QColor fill = mine_ ? QorColors::primary() : QorColors::textPrimary();
    if (!mine_) fill.setAlphaF(QorColors::isDark() ? 0.08 : 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(rect()));
    p.setPen(mine_ ? QorColors::onPrimary() : QorColors::textPrimary());
    p.setFont(QorType::font(11, 700));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
  bool mine_;
};

// A rounded pill with a thin border holding a role's label.
class RolePill : public QWidget {
 public:
  explicit RolePill(QString text) : text_(std::move(text)) {
    // The fixed size is measured once with the font paintEvent draws in, 11 at weight 600; change
    // one and the other must follow, or the label no longer fits. The added 16 px and 6 px leave 8
    // px at each side of the text and 3 px above and below it.
    const QFontMetrics m(QorType::font(11, 600));
    setFixedSize(m.horizontalAdvance(text_) + 16, m.height() + 6);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    // A 1 px pen is centred on its path, so the path is moved in by half a pixel; on the widget's
    // edge the outer half of the line would be cut off. A radius of half the height makes the ends
    // round.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    p.setPen(QorColors::textPrimary());
    p.setFont(QorType::font(11, 600));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

// The own instruction: tinted with the accent, a 3 px bar on its left.
class InstructionBox : public QWidget {
 public:
  explicit InstructionBox(const QString& note) {
    setObjectName(QStringLiteral("race-day-my-instruction"));
    using namespace ui;
    // The extra 3 px on the left is the width of the bar that paintEvent draws, so the text keeps
    // the same distance from the bar as from the right edge.
    Column{padding(QorSpace::s12 + 3, QorSpace::s8, QorSpace::s12, QorSpace::s8), gap(QorSpace::s4),
           raceDayLine(QStringLiteral("YOUR INSTRUCTION"), QorType::font(11, 700), &QorColors::textSecondary),
           raceDayText(note, QorType::font(14, 600), &QorColors::textPrimary, QStringLiteral("race-day-my-note"))}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = QorColors::primary();
    tint.setAlphaF(0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setBrush(QorColors::primary());
    // Drawn after the tint so the bar lies on top of it in the full accent. The radius of 1.5 is
    // half the bar's width and rounds both of its ends.
    p.drawRoundedRect(QRectF(0, 0, 3, height()), 1.5, 1.5);
  }
};

// One line-up row: the badge, then the name with the role pill, and below them the note, which is
// shown to staff only.
QWidget* riderRow(const RaceDayRider& r, bool staff) {
  using namespace ui;
  // The slot wins over the reserve rank. Slot 3 gives "3", no slot with rank 2 gives "R2", and a
  // reserve without a rank gives a plain "R".
  const QString badge = r.slot ? QString::number(*r.slot)
                               : QStringLiteral("R") + (r.reserveRank ? QString::number(*r.reserveRank) : QString());
  auto* name = raceDayLine(r.name, QorType::font(14, 700), &QorColors::textPrimary);
  name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* top =
      Row{gap(QorSpace::s8), name, when(r.role.has_value(), Item(new RolePill(roleText(r)))), Stretch{}}.widget();
  // With Ignored the row's own width hint does not count in the layout, so a long name beside a
  // role cannot make the card ask for more width; the row takes what the body has to give.
  top->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // C++ evaluates the arguments before when() can look at its condition, so the text is made even
  // for a rider without a note. That is why value_or is used: reading an empty optional through *
  // is undefined.
  auto* body = Column{gap(2), top,
                      when(staff && r.note.has_value(),
                           Item(raceDayText(r.note.value_or(QString()), QorType::font(12), &QorColors::textSecondary)))}
                   .widget();
  auto* row =
      Row{padding(0, QorSpace::s4), gap(QorSpace::s12), align(new SlotBadge(badge, r.isMe), Qt::AlignTop), grow(body)}
          .widget();
  row->setObjectName(QStringLiteral("race-day-row-") + r.name);
  return row;
}

// The staffOnly flag is looked at for kAnswers alone. The rows of kCalls are listed without a
// test, so setting the flag there hides nothing.
struct QuickCall {
  const char* word;
  const char* meaning;
  bool staffOnly;
};

const QuickCall kCalls[] = {{"ATTACK", "go now, or someone just went", false},
                            {"COVER", "follow that move", false},
                            {"BOTTLE", "drink / fuel now", false},
                            {"CRASH", "danger: everyone listen", false},
                            {"REGROUP", "ease up and come back together", false},
                            {"SPRINT", "sprint or lead-out coming", false},
                            {"HOLD", "hold your position, do not chase", false},
                            {"EASY", "ease off, save your legs", false}};
const QuickCall kAnswers[] = {{"ROGER", "understood", false},
                              {"NEGATIVE", "no, or I cannot", false},
                              {"SAY AGAIN", "repeat that, I missed it", false},
                              {"EMPTY", "I am cooked, nothing left", false},
                              {"STATUS", "staff: everyone check in", true}};

// The word is read as Latin-1 and the meaning as UTF-8, so a new word in the tables has to stay
// within ASCII to show as written. The word also ends the object name, space included:
// "race-day-call-SAY AGAIN".
QWidget* callLine(const QuickCall& c) {
  using namespace ui;
  auto* word = raceDayLine(QString::fromLatin1(c.word), QorType::font(14, 800), &QorColors::textPrimary);
  word->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = Row{padding(0, 2), gap(QorSpace::s8), word,
                  grow(raceDayLine(QString::fromUtf8(c.meaning), QorType::bodyStyle().font, &QorColors::textSecondary))}
                  .widget();
  row->setObjectName(QStringLiteral("race-day-call-") + QString::fromLatin1(c.word));
  return row;
}

}  // namespace

// The opener's result tells whether the address could be opened; the buttons that call it show a
// failure message on false. Passing another function to the cards replaces the real launch.
RaceDayLinkOpener defaultRaceDayLinkOpener() {
  return [](const QString& uri) { return launchUrl(QUrl(uri)); };
}

// Kicker, title, countdown row, start lights and start label are in each header. The team line
// needs a team name, and the detail and place lines are left out when their text is empty, so no
// blank line takes up room.
QWidget* raceDayHeader(const RaceDayData& data) {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(Item(raceDayLine(data.kicker.toUpper(), QorType::font(12, 700), &QorColors::primary,
                                   QStringLiteral("race-day-kicker"))));
  items.push_back(Item(raceDayText(data.title, QorType::headingStyle().font, &QorColors::textPrimary,
                                   QStringLiteral("race-day-title"))));
  if (data.teamName)
    items.push_back(Item(raceDayLine(*data.teamName, QorType::bodyStyle().font, &QorColors::textSecondary,
                                     QStringLiteral("race-day-team"))));
  // The countdown, the live chip and the start lights are given the same startsAt, so they work
  // towards one moment. The start label further down is finished text from the data and must agree
  // with it.
  items.push_back(Item(Wrap{gap(QorSpace::s8, QorSpace::s4), new RaceDayCountdown(data.startsAt),
                            new RaceLiveChip(data.startsAt, data.subject())}));
  items.push_back(Item(align(new StartLights(data.startsAt, data.subject()), Qt::AlignLeft)));
  items.push_back(Item(
      raceDayLine(data.startLabel, QorType::font(14, 600), &QorColors::textPrimary, QStringLiteral("race-day-start"))));
  if (!data.detailLine.isEmpty())
    items.push_back(Item(raceDayLine(data.detailLine, QorType::bodyStyle().font, &QorColors::textSecondary,
                                     QStringLiteral("race-day-detail"))));
  if (!data.placeLine.isEmpty())
    items.push_back(Item(
        raceDayLine(data.placeLine, QorType::font(12), &QorColors::textSecondary, QStringLiteral("race-day-place"))));
  return new RaceDayCard(Column{gap(QorSpace::s4), std::move(items)}.widget(), QStringLiteral("race-day-header"), true);
}

// Tells the user where they stand, in three cases tested in this order: no entry, a slot, and
// otherwise a reserve. The first test has to stay first, since the other two read through me. A
// user in slot 2 with a role gets "Slot 2 · " and the role in the heading and no second line; a
// reserve of rank 1 gets "Reserve 1", with the role, if there is one, on the line below.
QWidget* myRaceCard(const RaceDayData& data) {
  using namespace ui;
  QString heading;
  QString line;
  const std::optional<RaceDayRider>& me = data.myEntry;
  // Having no entry means two different things: once the line-up is published the user was left
  // out of it, and before that nothing can be said yet, so the text points to Refresh.
  if (!me) {
    heading = data.lineupPublished ? QStringLiteral("Not in the line-up for this race")
                                   : QStringLiteral("Line-up not published yet");
    line = data.lineupPublished
               ? QStringLiteral("Stay ready: a reserve can be called up.")
               : QStringLiteral("Your staff publish it before the race. Press Refresh to check again.");
  } else if (me->slot) {
    heading = QStringLiteral("Slot ") + QString::number(*me->slot);
    if (me->role) heading += QStringLiteral(" · ") + raceRoleLabel(*me->role);
  } else {
    heading =
        me->reserveRank ? QStringLiteral("Reserve ") + QString::number(*me->reserveRank) : QStringLiteral("Reserve");
    line = roleText(*me);
  }
  std::vector<Item> items;
  items.push_back(Item(raceDayCardTitle(QStringLiteral("YOUR RACE"))));
  items.push_back(Item(
      raceDayText(heading, QorType::headingStyle().font, &QorColors::textPrimary, QStringLiteral("race-day-my-slot"))));
  if (!line.isEmpty())
    items.push_back(Item(
        raceDayText(line, QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("race-day-my-line"))));
  if (me && me->note) {
    items.push_back(Item(Space{QorSpace::s8 - QorSpace::s4}));
    items.push_back(Item(new InstructionBox(*me->note)));
  }
  return new RaceDayCard(Column{gap(QorSpace::s4), std::move(items)}.widget(), QStringLiteral("race-day-my-race"));
}

QWidget* raceDayLineupCard(const RaceDayData& data) {
  using namespace ui;
  // Stays null when there is no text to copy, and the title is then made without a button.
  QPushButton* copy = nullptr;
  if (data.copyText) {
    copy = raceDayButton(QStringLiteral("Copy as text"), QStringLiteral("race-day-copy"), QorButtonKind::text);
    // The click comes after this function has returned, so the handler owns a copy of the text and
    // keeps no reference into data.
    const QString text = *data.copyText;
    QObject::connect(copy, &QPushButton::clicked, copy, [copy, text] {
      clipboard().setText(text);
      showSnackBar(copy, QStringLiteral("Line-up copied"));
    });
  }
  // Only the staff view says in the title that the line-up is unpublished; for others the title
  // stays "LINE-UP".
  const bool notPublished = data.staffView && !data.lineupPublished;
  std::vector<Item> items;
  items.push_back(Item(
      raceDayCardTitle(notPublished ? QStringLiteral("LINE-UP · NOT PUBLISHED") : QStringLiteral("LINE-UP"), copy)));
  items.push_back(Item(Space{QorSpace::s4}));
  // The rows follow from what data holds. lineupPublished changes just the title here and hides no
  // rider, so which riders a user may see has to be settled before the data gets to this card.
  if (data.hasLineup()) {
    for (const RaceDayRider& r : data.starters) items.push_back(Item(riderRow(r, data.staffView)));
    if (!data.reserves.isEmpty()) {
      items.push_back(Item(Space{QorSpace::s8}));
      items.push_back(Item(raceDayLine(QStringLiteral("RESERVES"), QorType::font(11, 700), &QorColors::textSecondary)));
      for (const RaceDayRider& r : data.reserves) items.push_back(Item(riderRow(r, data.staffView)));
    }
  } else {
    items.push_back(Item(raceDayText(
        data.staffView ? QStringLiteral("No line-up saved yet.") : QStringLiteral("Line-up not published yet"),
        QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("race-day-no-lineup"))));
  }
  return new RaceDayCard(Column{std::move(items)}.widget(), QStringLiteral("race-day-lineup"));
}

namespace {

// Round and board are taken by value because the coroutine's frame then owns them until the sheet
// is done. References would point at the click handler's captures, which go with the button if the
// card is rebuilt while the sheet is open. The QPointer turns null when its widget is destroyed.
QCoro::Task<> finishOnWtrl(QPointer<QWidget> context, ZrlRound round, ZrlBoard board) {
  if (!context) co_return;
  auto sheet = showWtrlHandoffSheet(context, round, board);
  co_await std::move(sheet);
}

}  // namespace

QWidget* planCard(const RaceDayData& data, RaceDayLinkOpener open) {
  using namespace ui;
  std::vector<Item> buttons;
  // Staff of a ZRL round finish it on WTRL through the hand-off sheet, not the outside link.
  std::optional<ZrlRound> round;
  // Looks for the board's round that belongs to this race. Should several carry the same event id,
  // the last one is taken; if none does, round stays empty and the outside links are kept, for
  // staff too.
  if (data.kind == RaceDayKind::zrl && data.zrlBoard)
    for (const ZrlRound& r : data.zrlBoard->rounds)
      if (r.eventId == data.id) round = r;
  const bool handOff = data.staffView && round;
  for (const RaceDayPlanLink& link : data.links) {
    // Beside the hand-off, links that have only an outside address are left out. A link with a
    // route stays, even if it has an address as well.
    if (handOff && !link.route && link.uri) continue;
    // A button reads "&" as the mark of a shortcut letter: "Briefing & plan" keeps its "&".
    const QString label = qorButtonLabel(link.label);
    // The object name is made from the label as the data gives it, while the button shows the
    // converted one, so a lookup for "Briefing & plan" uses the single "&".
    auto* b = raceDayButton(label, QStringLiteral("race-day-plan-") + link.label, QorButtonKind::outlined);
    // An outside address says so with the open-in-new icon before its label.
    if (!link.route && link.uri) setMaterialButtonIcon(b, kOpenInNew, 18, QorColors::textPrimary());
    // A route wins over an address when a link has both: the page opens inside the app and the
    // button gets no open-in-new icon.
    if (link.route) {
      const QString route = *link.route;
      QObject::connect(b, &QPushButton::clicked, b, [b, route] { push(b, route); });
    } else if (link.uri) {
      const QString uri = *link.uri;
      // The message appears only when an opener ran and returned false; with an empty opener the
      // click does nothing.
      QObject::connect(b, &QPushButton::clicked, b, [b, open, uri] {
        if (open && !open(uri)) showOutsideLinkFailure(b, QUrl(uri), QStringLiteral("the page"));
      });
    }
    buttons.push_back(Item(b));
  }
  if (handOff) {
    auto* wtrl = raceDayButton(QStringLiteral("Finish on WTRL →"), QStringLiteral("race-day-wtrl"),
                               QorButtonKind::filled);
    // Both reads through * hold because handOff needs a round, and the loop above finds one only
    // when data.zrlBoard is there. The copies let the button work after data is gone.
    const ZrlRound shown = *round;
    const ZrlBoard board = *data.zrlBoard;
    QObject::connect(wtrl, &QPushButton::clicked, wtrl,
                     [wtrl, shown, board] { startDetached(finishOnWtrl(wtrl, shown, board)); });
    buttons.push_back(Item(wtrl));
  }
  return new RaceDayCard(
      Column{gap(QorSpace::s8), raceDayCardTitle(QStringLiteral("THE PLAN")),
             Wrap{gap(QorSpace::s8), std::move(buttons)},
             raceDayText(QStringLiteral("No live gaps here: follow the race in Zwift and on Team Radio."),
                         QorType::font(12), &QorColors::textSecondary)}
          .widget(),
      QStringLiteral("race-day-plan"));
}

QWidget* quickCallsCard(bool staff) {
  QorCollapsibleOptions options;
  options.title = QStringLiteral("Quick calls");
  options.subtitle = QStringLiteral("Name first, then the call: \"Tove, COVER\". Answer with ROGER.");
  options.subtitleWhenOpen = true;
  options.leadingIcon = kMegaphone;
  options.card = true;
  options.memoryId = QStringLiteral("race_day.quick_calls");
  // The section gets a function, not a finished widget, and may call it after quickCallsCard has
  // returned, so staff is captured by value.
  options.body = [staff] {
    using namespace ui;
    std::vector<Item> items;
    for (const QuickCall& c : kCalls) items.push_back(Item(callLine(c)));
    items.push_back(Item(Space{QorSpace::s8}));
    items.push_back(Item(raceDayLine(QStringLiteral("ANSWERS"), QorType::font(11, 700), &QorColors::textSecondary)));
    // Staff see all five answers, other users four: STATUS, the one marked staffOnly, is left out.
    for (const QuickCall& c : kAnswers)
      if (!c.staffOnly || staff) items.push_back(Item(callLine(c)));
    return Column{std::move(items)}.widget();
  };
  auto* section = new QorCollapsibleSection(options);
  section->setObjectName(QStringLiteral("race-day-calls"));
  return section;
}

// Chooses between four states. Before Discord is live there is one notice and an early return,
// with panel and presence left unread. After that, no panel gives a general sentence, a panel
// without a link adds the hint to link Discord and a button for it, and a linked one gives the
// join buttons and who is on the radio. The guide button closes each of the last three.
QWidget* teamRadioContent(const RaceDayData& data, const std::optional<RaceDayRadioPanel>& panel, bool discordLive,
                          RaceDayLinkOpener open, const std::optional<RadioPresenceState>& presence) {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(Item(raceDayCardTitle(QStringLiteral("Team Radio"))));
  // True when there is a presence and it says it counts. It then brings the line of who is talking
  // and the live badge; otherwise the card ends its linked part with the two-minute note.
  const bool counts = presence && presence->counts();
  if (!discordLive) {
    items.push_back(Item(raceDayText(
        QStringLiteral(
            "Coming soon: Team Radio, the team's race-day voice channel, opens with the Qorvane Dizuro Discord."),
        QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("race-day-radio-soon"))));
    return Column{gap(QorSpace::s8), std::move(items)}.widget();
  }
  const bool linked = panel && panel->linked;
  if (!linked) {
    items.push_back(Item(raceDayText(
        panel ? QStringLiteral("Team Radio runs on the Qorvane Dizuro Discord — link Discord in Settings to join.")
              : QStringLiteral("Team Radio runs on the Qorvane Dizuro Discord."),
        QorType::bodyStyle().font, &QorColors::textSecondary, QStringLiteral("race-day-radio-unlinked"))));
  }
  if (linked) {
    std::vector<Item> joins;
    const auto opener = [open](QPushButton* b, const QString& uri) {
      // Here an empty opener is treated like a failed one and shows the message, unlike in
      // planCard.
      QObject::connect(b, &QPushButton::clicked, b, [b, open, uri] {
        if (!open || !open(uri)) showOutsideLinkFailure(b, QUrl(uri), QStringLiteral("the Discord channel"));
      });
    };
    if (panel->voiceUrl) {
      auto* join = raceDayButton(QStringLiteral("Join Team Radio"), QStringLiteral("race-day-join-radio"),
                                 QorButtonKind::filled);
      opener(join, *panel->voiceUrl);
      joins.push_back(Item(join));
    }
    if (panel->oneToOneUrl) {
      auto* one =
          raceDayButton(QStringLiteral("Radio 1:1"), QStringLiteral("race-day-one-to-one"), QorButtonKind::outlined);
      opener(one, *panel->oneToOneUrl);
      joins.push_back(Item(one));
    }
    items.push_back(Item(Wrap{gap(QorSpace::s8), std::move(joins)}));
  }
  if (linked) {
    // The same reader as the team's Discord panel on My Team: one answer to "who is on".
    const QList<RadioMember> members = radioMembersNow(presence, panel ? panel->onRadio : QList<RadioMember>{});
    // Without a count the card names who is on, or says that nobody is. With one it shows the
    // share of the line-up: 4 of 6 reads "On radio: 4 of 6 in the line-up", followed by the
    // missing names.
    const std::optional<RadioCount> count = radioCount(data.lineup(), members);
    if (!count) {
      items.push_back(Item(raceDayText(onRadioLine(members).value_or(QStringLiteral("Nobody on team radio right now")),
                                       QorType::bodyStyle().font, &QorColors::textSecondary,
                                       QStringLiteral("race-day-on-radio"))));
    } else {
      // The line turns to the success colour only when the whole line-up is on, such as 6 of 6.
      const bool all = count->onRadio == count->total;
      items.push_back(Item(raceDayText(
          QStringLiteral("On radio: ") + QString::number(count->onRadio) + QStringLiteral(" of ") +
              QString::number(count->total) + QStringLiteral(" in the line-up"),
          QorType::font(14, 700), all ? std::function<QColor()>(&QorColors::success) : &QorColors::textPrimary,
          QStringLiteral("race-day-on-radio"))));
      if (!count->missing.isEmpty())
        items.push_back(Item(raceDayText(
            QStringLiteral("Not on radio yet: ") + count->missing.join(QStringLiteral(", ")), QorType::bodyStyle().font,
            &QorColors::textSecondary, QStringLiteral("race-day-radio-missing"))));
    }
    QStringList talking;
    if (counts)
      for (const RadioPresenceMember& m : presence->speaking()) talking << (m.me ? QStringLiteral("you") : m.name);
    if (counts) {
      // Its room is kept while nobody speaks: voices come and go every few
      // seconds, and the card keeps its height under the pointer.
      QWidget* line = raceDayText(QStringLiteral("Talking: ") + talking.join(QStringLiteral(", ")),
                                  QorType::font(14, 700), &QorColors::primary, QStringLiteral("race-day-radio-talking"));
      // sizePolicy() returns a copy, so the changed policy has to be set back on the line. Without
      // the flag a Qt layout gives a hidden widget no room.
      QSizePolicy kept = line->sizePolicy();
      kept.setRetainSizeWhenHidden(true);
      line->setSizePolicy(kept);
      line->setVisible(!talking.isEmpty());
      items.push_back(Item(line));
    }
    if (counts)
      items.push_back(Item(new RadioLiveBadge(*presence)));
    else
      items.push_back(Item(raceDayLine(QStringLiteral("Updated every 2 minutes from Discord"), QorType::font(12),
                                       &QorColors::textMuted)));
  }
  // Both links lead into Settings.
  std::vector<Item> links;
  // The button needs a panel that says the user is not linked. With no panel at all that is
  // unknown, so nobody is asked to link an account that may be linked already.
  if (panel && !linked) {
    auto* link =
        raceDayButton(QStringLiteral("Link Discord"), QStringLiteral("race-day-link-discord"), QorButtonKind::text);
    QObject::connect(link, &QPushButton::clicked, link, [link] { push(link, QStringLiteral("/settings")); });
    links.push_back(Item(link));
  }
  auto* guide =
      raceDayButton(QStringLiteral("Team Radio guide"), QStringLiteral("race-day-radio-guide"), QorButtonKind::text);
  QObject::connect(guide, &QPushButton::clicked, guide,
                   [guide] { push(guide, QStringLiteral("/settings/race-radio")); });
  links.push_back(Item(guide));
  if (!links.empty()) items.push_back(Item(Wrap{gap(QorSpace::s8), std::move(links)}));
  return Column{gap(QorSpace::s8), std::move(items)}.widget();
}

// Adds only the card's frame and object name. The handlers inside copy the opener and the
// addresses, so panel and presence need to live no longer than this call.
QWidget* teamRadioCard(const RaceDayData& data, const std::optional<RaceDayRadioPanel>& panel, bool discordLive,
                       RaceDayLinkOpener open, const std::optional<RadioPresenceState>& presence) {
  return new RaceDayCard(teamRadioContent(data, panel, discordLive, std::move(open), presence),
                         QStringLiteral("race-day-radio"));
}

}  // namespace qor
