/*
 * Builds the cards of a stage's briefing: the team's plan, the start, the route, the team's
 * line-up, the jerseys and the route's history. Each maker function gathers its rows in a vector,
 * wraps them in a column and passes that to BriefingCard, which adds the title row and paints the
 * background. Much of the wording and the choice of what to show comes from helpers such as
 * dsBriefingLook and routeFactItems, so the makers mostly decide layout. Missing optional values
 * leave out their rows. The cards keep no link to the data they were made from, so new data needs
 * new cards; actions go out through the callbacks passed in.
 */
#include "app/features/stage_page/views/briefing/briefing_cards.h"

#include "app/core/lineups/lineup_records.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/zrl/availability_color.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/stage_page/views/briefing/briefing_texts.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kEditIcon = 0xe3c9;      // edit
constexpr char16_t kSendIcon = 0xe163;      // send
constexpr char16_t kBikeIcon = 0xe52f;      // directions_bike
constexpr char16_t kOpenIcon = 0xe89e;      // open_in_new
constexpr char16_t kFlagIcon = 0xe153;      // flag
constexpr char16_t kJerseyIcon = 0xf19e;    // apparel (a shirt)

// A wrapping text in a style whose colour is read when it is built; the tab
// rebuilds on a palette change.
QLabel* para(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  return qorFlowLabel(text, style, key);
}

// Takes the body style in the given colour and weight and changes only the pixel size, for rows
// that need a size the named styles do not give.
QorTextStyle sized(int size, int weight, const QColor& color) {
  QorTextStyle s = QorType::bodyStyle(color, weight);
  s.font.setPixelSize(size);
  return s;
}

// A one-line text, where para wraps. The Ignored width lets it shrink inside a row instead of
// widening the card; callers that want a fixed column set the width and the policy again
// afterwards. An empty key leaves the object name unset.
QorTextLine* line(const QString& text, int size, int weight, std::function<QColor()> color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(QorType::font(size, weight));
  l->setColor(std::move(color));
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (!key.isEmpty()) l->setObjectName(key);
  return l;
}

// The icon colour follows the kind: a filled button has the primary colour behind it and needs
// onPrimary, the other kinds draw the icon in primary itself. The minimum size keeps even a short
// label large enough to tap.
QPushButton* button(const QString& label, const QString& key, QorButtonKind kind, char16_t icon) {
  auto* b = new QPushButton(label);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  setMaterialButtonIcon(b, icon, 18, kind == QorButtonKind::filled ? QorColors::onPrimary() : QorColors::primary());
  return b;
}

// Matches the lower-case keys exactly. "red" stands for the polka-dot jersey's colour, and an
// unknown key falls back to the muted text colour rather than failing.
QColor jerseyColour(const QString& jersey) {
  if (jersey == u"yellow") return QorColors::jerseyYellow();
  if (jersey == u"green") return QorColors::jerseyGreen();
  if (jersey == u"red") return QorColors::jerseyPolkaDot();
  return QorColors::textMuted();
}

// Passes the title through unchanged, so capitals are up to the caller: the fixed titles are
// written in capitals and the team card upper-cases its name.
QString headerText(const QString& title) {
  return title;
}

}  // namespace

// Lays out the title row, a gap and the body inside 16 of padding. The title grows to fill the
// row, which pushes a trailing chip to the far edge; trailing may be null, and the title then has
// the row to itself.
BriefingCard::BriefingCard(const QString& title, QWidget* body, QWidget* trailing, QWidget* parent) : QWidget(parent) {
  auto* titleLine = new QorTextLine(headerText(title));
  QFont font = QorType::captionStyle().font;
  font.setWeight(QFont::ExtraBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  titleLine->setTextFont(font);
  titleLine->setColor(&QorColors::textSecondary);
  titleLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  titleLine->setObjectName(QStringLiteral("briefing-card-title"));
  std::vector<Item> head;
  if (trailing) head.push_back(Row{gap(8), grow(titleLine), trailing});
  else head.push_back(Row{grow(titleLine)});
  Column{padding(16), head, Space{8}, body}.into(this);
}

// The card fills the widget's whole rect and Qt clips painting to the widget, so a shadow would
// have no room around it; its colour is made transparent before painting.
void BriefingCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  CardDecoration d = qorCardDecoration();
  d.shadowColor = Qt::transparent;
  paintCard(painter, QRectF(rect()), d);
}

// The opener used when nothing else is wanted. Since makeStartCard takes the opener as a
// parameter, another one can be passed in without changing the card.
BriefingLinkOpener defaultBriefingLinkOpener() {
  return [](const QUrl& url) { return launchUrl(url); };
}

// Asks dsBriefingLook once and then only lays out its answer: an optional line or label that is
// set gets its row or button, an unset one gets nothing. busy disables the buttons but keeps them
// in place, so the card does not change shape while a write runs.
QWidget* makeDsBriefingCard(const StagePlanView& view, bool busy, const std::optional<QString>& message,
                            std::function<void()> edit, std::function<void()> publish) {
  const DsBriefingLook look = dsBriefingLook(view);
  std::vector<Item> body;
  if (look.hasBriefing) {
    // shownPlan is dereferenced without a test, so dsBriefingLook must set it whenever it sets
    // hasBriefing.
    const RacePlan& plan = *look.shownPlan;
    const QString strategy = plan.strategy.value_or(QString()).trimmed();
    const QString notes = plan.notes.value_or(QString()).trimmed();
    if (!strategy.isEmpty())
      body.push_back(para(strategy, QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("ds-briefing-headline")));
    // Trimming only decides whether there is anything to show: notes of blanks or line breaks
    // alone add no row, while PlanNotesView gets the text as stored.
    if (!notes.isEmpty()) {
      body.push_back(Space{8});
      body.push_back(new PlanNotesView(plan.notes.value_or(QString())));
    }
  } else {
    body.push_back(para(look.emptyText, QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("ds-briefing-empty")));
  }
  // Adds the gap together with the text, so an unset line leaves no empty space. With a plan line
  // and a published line but no draft line, the card gets two gaps and two texts.
  const auto caption = [&body](const std::optional<QString>& text, const QString& key) {
    if (!text) return;
    body.push_back(Space{8});
    body.push_back(para(*text, QorType::captionStyle(QorColors::textSecondary()), key));
  };
  caption(look.planLine, QStringLiteral("ds-briefing-plan"));
  caption(look.draftLine, QStringLiteral("ds-briefing-draft"));
  caption(look.publishedLine, QStringLiteral("ds-briefing-published"));
  if (message) {
    body.push_back(Space{8});
    body.push_back(para(*message, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("ds-briefing-message")));
  }
  // A null result means there is no notice to show for this view.
  if (QWidget* notice = planPublishNotice(view)) {
    body.push_back(Space{8});
    body.push_back(notice);
  }
  std::vector<Item> buttons;
  if (look.editLabel) {
    auto* b = button(*look.editLabel, QStringLiteral("ds-briefing-edit"), QorButtonKind::outlined, kEditIcon);
    b->setEnabled(!busy);
    // The callback is copied into the connection, so it does not depend on this function's
    // arguments. An empty one is tested first, because calling an empty std::function throws.
    QObject::connect(b, &QPushButton::clicked, b, [edit] {
      if (edit) edit();
    });
    buttons.push_back(b);
  }
  if (look.publishLabel) {
    auto* b = button(*look.publishLabel, QStringLiteral("ds-briefing-publish"), QorButtonKind::filled, kSendIcon);
    b->setEnabled(!busy);
    QObject::connect(b, &QPushButton::clicked, b, [publish] {
      if (publish) publish();
    });
    buttons.push_back(b);
  }
  // The stretch pushes the buttons to the right, and the wrap moves the second below the first
  // when the card is narrow. Without buttons the whole row and its gap are left out.
  if (!buttons.empty()) {
    body.push_back(Space{8});
    body.push_back(Row{Stretch{}, Wrap{gap(8, 8), buttons}});
  }
  QWidget* content = Column{body}.widget();
  // Without a status the chip is null, which BriefingCard takes as a title row with no trailing
  // widget.
  QWidget* chip = look.chipStatus ? new PlanStatusChip(*look.chipStatus, false) : nullptr;
  auto* card = new BriefingCard(QStringLiteral("DS BRIEFING"), content, chip);
  card->setObjectName(QStringLiteral("ds-briefing"));
  return card;
}

// Shows when and where the stage starts. Without a race date both time lines are left out, while
// the cancelled and on-hold lines are tested separately, so they can appear with or without a date
// and also together.
QWidget* makeStartCard(const Stage& stage, const std::optional<BriefingFacts>& facts,
                       const std::optional<QString>& myDivisionId, BriefingLinkOpener open) {
  std::vector<Item> body;
  body.push_back(para(stage.name, QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("briefing-start-name")));
  body.push_back(Space{4});
  if (stage.raceDate) {
    body.push_back(para(startLocalText(*stage.raceDate), QorType::bodyStyle(QorColors::textPrimary(), 700),
                        QStringLiteral("briefing-start-local")));
    // The league's clock only adds to the local time above it. With a leagueTime of "19:30" and a
    // timezone of "CET" it reads "19:30 league time (CET)".
    if (facts && facts->leagueTime)
      body.push_back(para(*facts->leagueTime + QStringLiteral(" league time (") + facts->timezone + QStringLiteral(")"),
                          QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("briefing-start-league")));
  }
  if (stage.cancelledAt)
    body.push_back(para(QStringLiteral("This stage is cancelled."), QorType::bodyStyle(QorColors::error()),
                        QStringLiteral("briefing-start-cancelled")));
  if (facts && facts->onHold)
    body.push_back(para(QStringLiteral("Dizuro is on hold: the date may move."),
                        QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("briefing-start-on-hold")));
  // The user's own division, copied from the facts; the first match ends the search. With no
  // facts, no division id or no match it stays empty, and the division line and both links are
  // skipped.
  std::optional<FactsDivision> mine;
  if (facts && myDivisionId)
    for (const FactsDivision& d : facts->divisions)
      if (d.divisionId == *myDivisionId) {
        mine = d;
        break;
      }
  if (mine) {
    body.push_back(Space{8});
    body.push_back(para(divisionLine(*mine), QorType::bodyStyle(QorColors::textSecondary()),
                        QStringLiteral("briefing-division")));
    std::vector<Item> links;
    if (const auto zwift = mine->zwiftEventUri()) {
      auto* b = button(QStringLiteral("Join on Zwift"), QStringLiteral("briefing-join-zwift"), QorButtonKind::text, kBikeIcon);
      // The URL and the opener are captured by value because the locals are gone by the time of a
      // click. The button is also the connection's context, so the captured pointer is not used
      // after the button is deleted.
      QObject::connect(b, &QPushButton::clicked, b,
                       [b, open, url = *zwift] { openOutsideLink(b, url, QStringLiteral("the Zwift event"), open); });
      links.push_back(b);
    }
    if (const auto zp = mine->zwiftPowerUri()) {
      auto* b = button(QStringLiteral("ZwiftPower"), QStringLiteral("briefing-zwiftpower"), QorButtonKind::text, kOpenIcon);
      QObject::connect(b, &QPushButton::clicked, b,
                       [b, open, url = *zp] { openOutsideLink(b, url, QStringLiteral("the ZwiftPower page"), open); });
      links.push_back(b);
    }
    // Added only when at least one link exists, so a division without links ends at its text.
    if (!links.empty()) body.push_back(Wrap{gap(8, 8), links});
  }
  auto* card = new BriefingCard(QStringLiteral("AUTO BRIEFING \u00B7 STAGE ") + QString::number(stage.stageNumber),
                                Column{body}.widget());
  card->setObjectName(QStringLiteral("briefing-start"));
  return card;
}

// Joins what is known of the route from several optional sources. routeFactItems and
// keySegmentLines choose the items; this function leaves out whatever comes back empty.
QWidget* makeRouteCard(const Stage& stage, const std::optional<BriefingFacts>& facts,
                       const std::optional<RouteFacts>& routeFacts, const std::optional<StageProfile>& profile) {
  std::vector<Item> body;
  QStringList where;
  // Empty strings are dropped as well as missing ones, so no separator is left dangling: a world
  // "A" and a route "" give "A", not "A · ". A route name also shows without a world.
  if (stage.world && !stage.world->isEmpty()) where << *stage.world;
  if (stage.routeName && !stage.routeName->isEmpty()) where << *stage.routeName;
  if (!where.isEmpty())
    body.push_back(para(where.join(QStringLiteral(" \u00B7 ")), QorType::bodyStyle(QorColors::textPrimary(), 700),
                        QStringLiteral("briefing-route-name")));
  const QStringList items = routeFactItems(stage, facts, routeFacts, profile);
  if (!items.isEmpty())
    body.push_back(para(items.join(QStringLiteral(" \u00B7 ")), QorType::bodyStyle(QorColors::textSecondary()),
                        QStringLiteral("briefing-route-facts")));
  if (profile && profile->approximate)
    body.push_back(para(QStringLiteral("Approximate profile: built from the route's climbs until Qorvane Dizuro records a ride."),
                        QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("briefing-route-approximate")));
  body.push_back(Space{8});
  // Without a profile the stage row names no segments of its own here.
  const QStringList lines = profile ? keySegmentLines(*profile) : QStringList();
  // A missing profile and a profile without key segments both end up with an empty list and share
  // this line.
  if (lines.isEmpty()) {
    body.push_back(para(QStringLiteral("No sprint or KOM on this route."), QorType::bodyStyle(QorColors::textMuted()),
                        QStringLiteral("briefing-route-none")));
  } else {
    // Counts the rows for their object names, which therefore run "briefing-segment-0",
    // "briefing-segment-1" and so on in the order keySegmentLines gives.
    int i = 0;
    for (const QString& text : lines) {
      auto* icon = new QorIconGlyph(kFlagIcon, 16, QorColors::primary());
      auto* label = para(text, sized(14, 400, QorColors::textSecondary()), QStringLiteral("briefing-segment-%1").arg(i++));
      // The icon is aligned to the top, so it stays beside the first line when a long segment text
      // wraps.
      body.push_back(Row{padding(0, 4, 0, 4), gap(8), align(icon, Qt::AlignTop), grow(label)});
    }
  }
  auto* card = new BriefingCard(QStringLiteral("THE ROUTE"), Column{body}.widget());
  card->setObjectName(QStringLiteral("briefing-route"));
  return card;
}

// Shows the team's standing, its objective if there is one, and a row for each rider. The title is
// the upper-cased team name, with the line-up's state as a chip beside it.
QWidget* makeStandingsTeamCard(const TeamFacts& team) {
  std::vector<Item> body;
  body.push_back(para(standingLine(team.standing, team.divisionName), QorType::bodyStyle(QorColors::textSecondary()),
                      QStringLiteral("briefing-standing")));
  if (const auto objective = objectiveLine(team)) {
    body.push_back(Space{4});
    body.push_back(para(*objective, QorType::bodyStyle(QorColors::textPrimary(), 700), QStringLiteral("briefing-objective")));
  }
  body.push_back(Space{8});
  if (team.riders.isEmpty()) {
    // Two reasons for an empty list are told apart: no line-up has been made yet
    // (LineupState::none), or one exists in some other state but holds no riders.
    body.push_back(para(team.lineup.state == LineupState::none ? QStringLiteral("The staff have not picked the line-up yet.")
                                                               : QStringLiteral("Nobody is in the line-up."),
                        QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("briefing-lineup-empty")));
  }
  for (const FactRider& rider : team.riders) {
    // Being a reserve outranks a slot number: a reserve with slot 7 shows "R", a starter with slot
    // 3 shows "3", and a rider with neither gets an empty text.
    const QString slot = rider.reserve ? QStringLiteral("R") : rider.slot ? QString::number(*rider.slot) : QString();
    auto* slotText = line(slot, 12, 800, &QorColors::primary);
    // The fixed width keeps the names in one column even when the slot text is empty. The policy
    // must be set back to Fixed because line() made the width Ignored.
    slotText->setFixedWidth(28);
    slotText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The user's own name stands out by weight: 700 against 400 for the others.
    auto* name = line(factRiderLine(rider), 14, rider.me ? 700 : 400, &QorColors::textPrimary,
                      QStringLiteral("briefing-rider-") + rider.riderId);
    // Without a known availability the row has no icon, and the name simply takes the remaining
    // width.
    if (rider.availability) {
      auto* icon = new QorIconGlyph(availabilityIcon(*rider.availability), 18, availabilityColor(rider.availability));
      icon->setToolTip(stageAvailabilityLabel(*rider.availability));
      body.push_back(Row{padding(0, 4, 0, 4), gap(4), slotText, grow(name), icon});
    } else {
      body.push_back(Row{padding(0, 4, 0, 4), gap(4), slotText, grow(name)});
    }
  }
  auto* card = new BriefingCard(team.teamName.toUpper(), Column{body}.widget(), new LineupStateChip(team.lineup));
  card->setObjectName(QStringLiteral("briefing-team"));
  return card;
}

// Lists the jersey leaders by division. shownJerseys picks the divisions from the full list and
// the user's division id; if it returns none, the card is still made, with its title alone.
QWidget* makeJerseysCard(const QList<DivisionJerseys>& jerseys, const std::optional<QString>& myDivisionId) {
  std::vector<Item> body;
  for (const DivisionJerseys& division : shownJerseys(jerseys, myDivisionId)) {
    body.push_back(line(jerseysHeader(division), 12, 800, &QorColors::textMuted,
                        QStringLiteral("briefing-jerseys-") + division.divisionId));
    for (const JerseyLeader& leader : division.leaders) {
      const QColor colour = jerseyColour(leader.jersey);
      auto* icon = new QorIconGlyph(kJerseyIcon, 18, colour);
      // The jersey's colour is fixed when the card is built, but the text goes through legible
      // each time the function is called, since a pure jersey colour can be hard to read as text.
      // The icon keeps the plain colour.
      auto* title = line(leader.title(), 12, 800, [colour] { return QorColors::legible(colour); });
      // One width for all jersey titles, so the leaders' names start at the same place in each
      // row.
      title->setFixedWidth(88);
      title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      auto* who = line(leaderLine(leader), 14, 400, &QorColors::textPrimary);
      body.push_back(Row{padding(0, 4, 0, 4), gap(8), icon, title, grow(who)});
    }
    body.push_back(Space{8});
  }
  auto* card = new BriefingCard(QStringLiteral("JERSEYS GOING IN"), Column{body}.widget());
  card->setObjectName(QStringLiteral("briefing-jerseys"));
  return card;
}

// Lists the earlier stages on this route in the order given, each as a header with its winners
// below. An empty history still returns a card with only its title.
QWidget* makeHistoryCard(const QList<RouteHistoryStage>& history) {
  std::vector<Item> body;
  for (const RouteHistoryStage& stage : history) {
    body.push_back(line(historyHeader(stage), 12, 800, &QorColors::textMuted, QStringLiteral("briefing-history-") + stage.stageId));
    // Tells a stage without stored results from one whose rows failed to appear; the winners' loop
    // then has nothing to add.
    if (stage.winners.isEmpty())
      body.push_back(para(QStringLiteral("No results recorded."), sized(14, 400, QorColors::textMuted())));
    for (const RouteHistoryWinner& winner : stage.winners)
      body.push_back(Row{padding(0, 4, 0, 4), grow(para(winnerLine(winner), sized(14, 400, QorColors::textSecondary())))});
    body.push_back(Space{8});
  }
  auto* card = new BriefingCard(QStringLiteral("LAST TIME ON THIS ROUTE"), Column{body}.widget());
  card->setObjectName(QStringLiteral("briefing-history"));
  return card;
}

}  // namespace qor
