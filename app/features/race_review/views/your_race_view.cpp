/*
 * Builds the page about one stage for one rider as a widget tree, in a single pass over a
 * YourRaceData. createYourRaceView() picks one of two empty cards or the full page, which stacks a
 * heading, the rider's own result, the debrief and team sections where there is data for them, and
 * a button to the full results. The section bodies come from callbacks that hold their own copies
 * of the data, so they do not need the caller's object later. Navigation goes out through the
 * caller's open function as a route string.
 */
#include "app/features/race_review/views/your_race_view.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/broadcast/lower_third.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_drawn_move.h"
#include "app/core/widgets/motion/qor_pop_in.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_surface.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/home/home_api.h"
#include "app/features/race_review/views/review_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kFlag = 0xe153;
constexpr char16_t kFinishFlag = 0xf06e;  // sports_score
constexpr char16_t kLeaderboard = 0xf20c;
constexpr char16_t kGroup = 0xe7ef;
constexpr char16_t kReview = 0xe560;  // rate_review
constexpr char16_t kCheckOutline = 0xe92d;
constexpr char16_t kTrophy = 0xea23;  // emoji_events
// A fixed colour rather than one from QorColors, so the panel stays dark whatever the palette is.
const QColor kHeroPanel(0x0B, 0x0E, 0x11);

QString stageRoute(const QString& stageId) { return QStringLiteral("/stage/") + stageId; }
// Stage "s7" gives "/stage/s7?tab=results".
QString resultsRoute(const QString& stageId) { return stageRoute(stageId) + QStringLiteral("?tab=results"); }

QPushButton* outlinedButton(const QString& text, char16_t icon, const QString& key) {
  auto* button = new QPushButton(text);
  button->setObjectName(key);
  qorSetButtonKind(button, QorButtonKind::outlined);
  button->setMinimumSize(44, 44);
  setMaterialButtonIcon(button, icon, 18, QorColors::primary());
  return button;
}

QorTextLine* oneLine(const QString& text, const QFont& font, std::function<QColor()> color) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  return line;
}

// A dark panel behind the broadcast caption, as on the race broadcast.
class HeroPanel : public QWidget {
 public:
  explicit HeroPanel(QWidget* caption) {
    setObjectName(QStringLiteral("your-race-hero"));
    ui::Column{ui::padding(QorSpace::s12), caption}.into(this);
  }

 protected:
  // Qt paints a parent before its children, so this fill lies under the caption and must cover the
  // whole rect.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
    p.fillPath(path, kHeroPanel);
  }
};

// A rider line; the user's own on a light wash of the primary colour.
class RiderRow : public QWidget {
 public:
  RiderRow(const YourRaceRiderLine& line) : me_(line.me) {
    // Rows share this object name, so a lookup by name has to expect several matches.
    setObjectName(QStringLiteral("your-race-rider"));
    setMinimumHeight(44);
    // The tests here and for the points ask whether a value is present, not whether it is zero: 0
    // points reads "0 pts", while no points at all reads "no result".
    auto* place = oneLine(line.place ? QString::number(*line.place) : QStringLiteral("—"), QorType::bodyStyle().font,
                          &QorColors::textSecondary);
    place->setTabular(true);
    // The fixed width makes the names start at the same x in each row, whether the place is "3",
    // "112" or a dash.
    place->setFixedWidth(48);
    auto* name = oneLine(line.name + (line.me ? QStringLiteral(" (you)") : QString()),
                         QorType::bodyStyle(std::nullopt, line.me ? 700 : 500).font, &QorColors::textPrimary);
    // Role and reserve are independent: both give "role · reserve", one stands alone, and with
    // neither the second line is left out.
    QStringList under;
    if (line.role) under << *line.role;
    if (line.reserve) under << QStringLiteral("reserve");
    auto* points = oneLine(line.points ? QString::number(*line.points) + QStringLiteral(" pts") : QStringLiteral("no result"),
                           QorType::bodyStyle().font, &QorColors::textSecondary);
    points->setTabular(true);
    // A missing value is shown just like an explicit false, as the muted outline icon.
    const bool counted = line.counted.value_or(false);
    auto* mark = new QorIconGlyph(counted ? materialicon::checkCircle : kCheckOutline, 20,
                                  counted ? QorColors::success() : QorColors::textMuted());
    mark->setObjectName(QStringLiteral("your-race-counted"));
    // The icon is the only sign of this state in the row, so it needs a name for screen readers.
    mark->setAccessibleName(counted ? QStringLiteral("counted") : QStringLiteral("not counted"));
    using namespace ui;
    Row{padding(QorSpace::s8, QorSpace::s4), gap(QorSpace::s8), place,
        grow(Column{gap(2), name,
                    when(!under.isEmpty(), Item(reviewText(under.join(QStringLiteral(" · ")),
                                                           QorType::captionStyle().font, &QorColors::textMuted)))}),
        points, mark}
        .into(this);
  }
  bool isMe() const { return me_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!me_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The alpha is set on a local copy, which leaves the palette's primary colour as it is.
    QColor wash = QorColors::primary();
    wash.setAlphaF(0.10);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), QorRadius::sm, QorRadius::sm);
    p.fillPath(path, wash);
  }

 private:
  bool me_;
};

// Shows the rider's own result as a broadcast caption with pills under it. Without an own result
// it returns a short notice instead; createYourRaceView() gets here in that case only when the
// team has a review.
QWidget* hero(const YourRaceData& d) {
  using namespace ui;
  const auto mine = d.mine();
  if (!mine) {
    auto* line = Row{gap(QorSpace::s8), new QorIconGlyph(materialicon::infoOutline, 18, QorColors::textMuted()),
                     grow(reviewText(QStringLiteral("You have no result on this stage. Your team result is below."),
                                     QorType::bodyStyle().font, &QorColors::textSecondary))}
                     .widget();
    auto* card = new QorSurface(line);
    card->setObjectName(QStringLiteral("your-race-no-own-result"));
    return card;
  }
  // The team on the result row goes before the page's team. If the row says B and the page says A,
  // the caption's id, name, colour and tag are all taken for B.
  const std::optional<QString> teamId = mine->teamId ? mine->teamId : d.teamId;
  // The row's own team; its name from the review when the row has none.
  std::optional<QString> teamName = mine->teamId ? mine->teamName : d.teamName;
  // The page's name may fill in only when both ids are the same. For a row of team B without a
  // name, teamName stays empty rather than showing the name of A.
  if (!teamName && teamId == d.teamId) teamName = d.teamName;
  LowerThird::Fields fields;
  fields.caption = QStringLiteral("Your result") + (d.divisionName ? QStringLiteral(" · ") + *d.divisionName : QString());
  fields.name = d.heroName();
  fields.subline = d.heroLine();
  fields.compact = true;
  fields.progress = 1;
  // Stays in use only when neither the row nor the page has a team id; otherwise the identity's
  // colour replaces it below.
  fields.teamColor = QorColors::jerseyYellow();
  fields.teamId = teamId;
  fields.teamName = teamName;
  if (teamId) {
    const TeamIdentity identity = TeamBadgeCache::instance().identityOf(*teamId, teamName);
    fields.teamColor = broadcastTeamColor(identity);
    fields.teamTag = identity.tag();
  }
  std::vector<Item> pills;
  // Pills take rising indexes in the order they are added: the first gets 2, the next 3. A skipped
  // "Counted" pill leaves no gap, since index++ runs only when a pill is made.
  int index = 2;
  const auto pill = [&](const QString& text, const QColor& color, char16_t icon, const QString& key) {
    auto* chip = new RlPill(text, color, icon);
    chip->setObjectName(key);
    pills.push_back(Item(new QorPopIn(index++, std::chrono::milliseconds(150), chip)));
  };
  if (mine->teamCounted.value_or(false))
    pill(QStringLiteral("Counted for ") + teamName.value_or(QStringLiteral("your team")), QorColors::success(),
         materialicon::checkCircle, QStringLiteral("your-race-counted-pill"));
  // A rider who holds two jerseys gets two pills. Only "yellow" and "green" are matched by name;
  // any other value takes the last branch, so a new kind of jersey needs its own case here.
  for (const JerseyHolder& j : d.myJerseys()) {
    const bool yellow = j.jersey == u"yellow", green = j.jersey == u"green";
    pill((yellow ? QStringLiteral("Yellow · GC") : green ? QStringLiteral("Green · points") : QStringLiteral("Red · KOM")) +
             QStringLiteral(" jersey after this stage"),
         yellow ? QorColors::jerseyYellow() : green ? QorColors::jerseyGreen() : QorColors::jerseyPolkaDot(), kTrophy,
         QStringLiteral("your-race-jersey-pill"));
  }
  auto* panel = new HeroPanel(new LowerThird(fields));
  // With no pills the panel is returned without the gap and the empty wrap row beneath it.
  if (pills.empty()) return Column{panel}.widget();
  return Column{gap(QorSpace::s8), panel, Wrap{gap(QorSpace::s8), std::move(pills)}.widget()}.widget();
}

// Builds the debrief from optional parts. The verdict and the note line are present in each case,
// the note falling back to a placeholder, while the objective and the author appear only when set.
QWidget* debriefBody(const RaceReview& review) {
  using namespace ui;
  std::vector<Item> items;
  if (review.objective) {
    QString text = QStringLiteral("Team objective: ") + review.objective->objective;
    if (review.objective->target) text += QStringLiteral(" · ") + *review.objective->target;
    items.push_back(Item(reviewText(text, QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary)));
  }
  items.push_back(Item(reviewText(QStringLiteral("Verdict: ") + review.objectiveVerdict(), QorType::bodyStyle().font,
                                  &QorColors::textPrimary)));
  const std::optional<Debrief>& debrief = review.debrief;
  // Trimming serves the test only: a note of nothing but spaces counts as missing, but a real note
  // is shown with its own whitespace. Both branches use the same object name, so the line is found
  // either way.
  if (debrief && debrief->note && !debrief->note->trimmed().isEmpty())
    items.push_back(Item(reviewText(*debrief->note, QorType::bodyStyle().font, &QorColors::textPrimary,
                                    QStringLiteral("your-race-debrief-note"))));
  else
    items.push_back(Item(reviewText(QStringLiteral("The staff have not written a debrief for this stage yet."),
                                    QorType::bodyStyle().font, &QorColors::textMuted,
                                    QStringLiteral("your-race-debrief-note"))));
  if (debrief && debrief->writtenByName) {
    QString by = *debrief->writtenByName;
    // The date is shown only behind a name. It is converted to local time first, so 23:30 UTC on
    // Friday reads as Saturday at UTC+2. The English locale keeps day and month names in the
    // language of the page, as in "Sat 4 Jul".
    if (debrief->updatedAt)
      by += QStringLiteral(" · ") +
            QLocale(QLocale::English).toString(debrief->updatedAt->toLocalTime(), QStringLiteral("ddd d MMM"));
    items.push_back(Item(reviewText(by, QorType::captionStyle().font, &QorColors::textMuted)));
  }
  auto* body = Column{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s8), std::move(items)}.widget();
  body->setObjectName(QStringLiteral("your-race-debrief-body"));
  return body;
}

// Builds the team section: a head line with badge, standing and movement, then the riders, then
// the counting rule. Each part copes with missing data by itself, so a team without a stage row
// can still list its riders.
QWidget* teamBody(const YourRaceData& d) {
  using namespace ui;
  const auto row = d.teamRow();
  // A team row in place 3 with 45 stage points gives both numbers in the head; without a row the
  // head is just the team's name, or "Your team".
  const QString head = row ? ordinal(row->place) + QStringLiteral(" on the stage · ") +
                                 QString::number(row->row.stagePoints) + QStringLiteral(" pts")
                           : d.teamName.value_or(QStringLiteral("Your team"));
  QStringList standing;
  if (const auto position = d.standingsPosition())
    standing << d.divisionName.value_or(QStringLiteral("Standings")) + QStringLiteral(": ") + ordinal(*position);
  // These points come from a different field than the stage points in the head, so the two numbers
  // may differ.
  if (row && row->row.points) standing << QString::number(*row->row.points) + QStringLiteral(" pts");
  // This local hides ui::gap only within the statement; the builder calls below use the function
  // again.
  if (const auto gap = d.gapToNextLabel()) standing << *gap;
  const auto change = d.standingsChange();
  std::vector<Item> items;
  // Arguments of when() are evaluated before it decides, so the condition alone would not stop an
  // empty optional from being dereferenced. The inner ternaries do that and pass nullptr instead.
  items.push_back(Item(
      Row{gap(QorSpace::s12), when(d.teamId.has_value(), Item(d.teamId ? new TeamBadge(*d.teamId, TeamBadgeSize::m, d.teamName) : nullptr)),
          grow(Column{gap(2), reviewText(head, QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary,
                                         QStringLiteral("your-race-team-head")),
                      when(!standing.isEmpty(),
                           Item(reviewText(standing.join(QStringLiteral(" · ")), QorType::captionStyle().font,
                                           &QorColors::textSecondary, QStringLiteral("your-race-standing"))))}),
          when(change.has_value(), Item(change ? new QorDrawnMove(int(*change)) : nullptr))}
          .widget()));
  const QList<YourRaceRiderLine> riders = d.riders();
  // The divider belongs to the rider list, so an empty list leaves out both.
  if (!riders.isEmpty()) {
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain QWidget paints no background of its own. Auto-fill makes it paint the Window colour
    // of its palette, which is why that role is the one replaced below.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, QorColors::borderSubtle());
    divider->setPalette(pal);
    items.push_back(Item(divider));
    for (const YourRaceRiderLine& line : riders) items.push_back(Item(new RiderRow(line)));
  }
  if (const auto rule = d.countRule())
    items.push_back(Item(reviewText(*rule, QorType::captionStyle().font, &QorColors::textMuted,
                                    QStringLiteral("your-race-count-rule"))));
  auto* body = Column{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s8), std::move(items)}.widget();
  body->setObjectName(QStringLiteral("your-race-team-body"));
  return body;
}

}  // namespace

// Card with icon, title, message and one button, returned without a parent, so the caller has to
// put it in a layout or delete it. The key names the card, while the button has the same object
// name in each card.
QWidget* createYourRaceEmptyCard(const QString& key, const QString& title, const QString& message,
                                 const QString& button, char16_t icon, std::function<void()> onTap) {
  using namespace ui;
  auto* titleText = reviewText(title, QorType::headingStyle().font, &QorColors::textPrimary);
  titleText->setAlignment(Qt::AlignCenter);
  auto* messageText = reviewText(message, QorType::bodyStyle().font, &QorColors::textSecondary);
  messageText->setAlignment(Qt::AlignCenter);
  auto* action = outlinedButton(button, icon, QStringLiteral("your-race-open-stage"));
  // The button is also the context object, so the connection and the stored callback go away with
  // it. An empty callback is allowed: calling an empty std::function would throw, hence the test.
  QObject::connect(action, &QPushButton::clicked, action, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
  auto* card = new QorSurface(Column{padding(QorSpace::s24), gap(QorSpace::s12),
                                     align(new QorIconGlyph(kFinishFlag, 48, QorColors::textMuted()), Qt::AlignHCenter),
                                     titleText, messageText, align(action, Qt::AlignHCenter)}
                                  .widget());
  card->setObjectName(key);
  return card;
}

QWidget* createYourRaceView(const YourRaceData& d, std::function<void(QString route)> open) {
  using namespace ui;
  // The click handlers run long after this function has returned, when d may be gone, so they
  // capture this copy and a copy of open.
  const QString stageId = d.stageId;
  // Tested before the check for an own result: until the stage has results, a missing own result
  // says nothing about the rider.
  if (!d.resultsIn())
    return createYourRaceEmptyCard(
        QStringLiteral("your-race-not-in"), QStringLiteral("Results are not in yet"),
        QStringLiteral("This page fills in once the stage is scored: your place, your points and the team result."),
        QStringLiteral("Open the stage"), kFlag, [open, stageId] { open(stageRoute(stageId)); });
  // A review alone is enough for the full page; hero() then explains that there is no own result
  // and the team sections follow.
  if (!d.mine() && !d.review)
    return createYourRaceEmptyCard(QStringLiteral("your-race-no-result"), QStringLiteral("No result for you on this stage"),
                                   QStringLiteral("You have no result on this stage, so there is no race page for you. "
                                                  "The full results are one tap away."),
                                   QStringLiteral("Full results"), kLeaderboard,
                                   [open, stageId] { open(resultsRoute(stageId)); });

  // Each block rises in after the one before it, by its place in the page.
  std::vector<Item> blocks;
  // Counts the blocks really added. Heading and hero get 0 and 1; the team section gets 3 after a
  // debrief but 2 without one, so a left-out block causes no pause.
  int order = 0;
  const auto enter = [&blocks, &order](QWidget* block) {
    blocks.push_back(Item(new QorStagger(order++, block)));
  };
  QFont kickerFont = QorType::font(11, 700);
  kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  auto* kicker = oneLine(d.kicker().toUpper(), kickerFont, &QorColors::primary);
  kicker->setObjectName(QStringLiteral("your-race-kicker"));
  enter(Column{gap(QorSpace::s4), kicker,
               reviewText(QStringLiteral("Your race"), QorType::headingStyle().font, &QorColors::textPrimary)}
            .widget());
  // Added directly and not through enter(), so the space uses up no place in the order.
  blocks.push_back(Item(Space{QorSpace::s8}));  // 16 before the hero with the column's 8
  enter(hero(d));
  if (d.review) {
    QorCollapsibleOptions o;
    o.title = QStringLiteral("DS debrief");
    o.subtitle = d.debriefSummary();
    o.leadingIcon = kReview;
    o.initiallyOpen = true;
    o.memoryId = QStringLiteral("your_race.debrief");
    o.card = true;
    o.subtitleWhenOpen = true;
    // The body callback outlives this call inside the section options, so it needs its own review;
    // a reference into d could dangle.
    const RaceReview review = *d.review;
    o.body = [review] { return debriefBody(review); };
    auto* section = new QorCollapsibleSection(o);
    section->setObjectName(QStringLiteral("your-race-debrief"));
    enter(section);
  }
  const auto summary = d.teamSummary();
  const qsizetype riderCount = d.riders().size();
  // Either one is enough. Without a summary the subtitle counts the riders, for example "8 riders
  // in the line-up"; with neither, the section is left out.
  if (summary || riderCount > 0) {
    QorCollapsibleOptions o;
    o.title = QStringLiteral("Team result");
    o.subtitle = summary.value_or(formatCount(riderCount, QStringLiteral("rider"), QStringLiteral("riders")) + QStringLiteral(" in the line-up"));
    o.leadingIcon = kGroup;
    o.initiallyOpen = true;
    o.memoryId = QStringLiteral("your_race.team");
    o.card = true;
    o.subtitleWhenOpen = true;
    // teamBody() reads many parts of the data, so the callback keeps a copy of the whole of it.
    o.body = [d] { return teamBody(d); };
    auto* section = new QorCollapsibleSection(o);
    section->setObjectName(QStringLiteral("your-race-team"));
    enter(section);
  }
  auto* full = outlinedButton(QStringLiteral("Full results"), kLeaderboard, QStringLiteral("your-race-full-results"));
  full->setMinimumHeight(44);
  // Expanding lets the button fill the width of the column, while Fixed keeps its height at the
  // size hint.
  full->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QObject::connect(full, &QPushButton::clicked, full, [open, stageId] { open(resultsRoute(stageId)); });
  enter(full);
  // The closing Stretch takes up spare height, so on a tall page the blocks stay together at the
  // top. blocks is moved from here and must not be used afterwards.
  auto* column = Column{padding(0, QorSpace::s16), gap(QorSpace::s8), std::move(blocks), Stretch{}}.widget();
  column->setObjectName(QStringLiteral("your-race"));
  return column;
}

}  // namespace qor
