/*
 * Loads and shows the scouting desk: the squad's gaps and the riders recommended to fill them.
 * loadDesk gathers the data into one ScoutingDesk, fetch hands it over to desk_, and showContent
 * draws the matching view from it. Choosing a preset reorders the loaded list without a new read,
 * while a changed focus or a finished sheet starts a reload. The list's widgets are rebuilt by
 * each showContent, so whatever must last belongs in desk_, focus_ or preset_. Work that may
 * finish after the screen is gone holds a QPointer to it and tests that first.
 */
#include "app/features/scouting/screens/scouting_screen.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_queries.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team/watchlist_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_entrance_host.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/economy/economy_api.h"
#include "app/features/scouting/services/scouting_service.h"
#include "app/features/scouting/widgets/ai_scout_sheet.h"
#include "app/features/scouting/widgets/recommendation_card.h"
#include "app/features/scouting/widgets/squad_needs_panel.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr char16_t kErrorIcon = 0xe000;
constexpr char16_t kRefreshIcon = 0xe5d5;
constexpr char16_t kGroupsIcon = 0xf233;
constexpr char16_t kInsightsIcon = 0xf092;
constexpr char16_t kSearchOffIcon = 0xea76;
constexpr char16_t kSparkleIcon = 0xe65f;

QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* l = new QorTextLine(text);
  l->setTextFont(font);
  l->setColor(std::move(color));
  if (!key.isEmpty()) l->setObjectName(key);
  // With its width ignored, the line can be made narrower than its text, so a long text doesn't
  // force the row wider.
  l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return l;
}

// The screen's message: icon, title, text and an optional action, centred.
QWidget* centered(const QString& key, char16_t icon, const QColor& color, const QString& title, const QString& text,
                  QWidget* action = nullptr) {
  using namespace ui;
  QorTextStyle titleStyle = QorType::bodyStyle(QorColors::textPrimary(), 700);
  titleStyle.font = QorType::font(17, 700);
  auto* heading = qorPlainLabel(title, titleStyle, key + QStringLiteral("-title"));
  heading->setAlignment(Qt::AlignHCenter);
  heading->setWordWrap(true);
  auto* body = qorPlainLabel(text, QorType::bodyStyle(QorColors::textSecondary()), key + QStringLiteral("-text"));
  body->setAlignment(Qt::AlignHCenter);
  body->setWordWrap(true);
  // Centred both ways where it fills the screen (the error view), compact in a list.
  QWidget* out = Column{padding(24),
                        Stretch{},
                        align(new QorIconGlyph(icon, 40, color), Qt::AlignHCenter),
                        Space{10},
                        heading,
                        Space{4},
                        body,
                        action ? Item(Column{Space{16}, align(action, Qt::AlignHCenter)}) : Item(),
                        Stretch{}}
                     .widget();
  out->setObjectName(key);
  return out;
}

// The entrance of one card: fades in while it comes up 12 px.
class ScoutReveal : public QorEntranceHost {
 public:
  ScoutReveal(int index, QWidget* child)
      : QorEntranceHost(child), index_(index), animation_(this, [this] {
          // At a progress of 0.25 the card is a quarter opaque and sits 9 px below its place; the
          // clamp keeps both values in range.
          const double t = std::clamp(animation_.progress(), 0.0, 1.0);
          setFrame(t, 1, (1 - t) * 12);
        }) {
    setObjectName(QStringLiteral("scout-reveal"));
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    // A widget gets a show event each time it becomes visible again, and the entrance should play
    // once. The flag is set before motion is checked, so a card first shown without motion doesn't
    // animate later either.
    if (started_) return;
    started_ = true;
    if (qorAnimate(this)) animation_.start(scoutRevealDuration(index_), CubicBezier::easeOut());
  }

 private:
  int index_;
  Animation animation_;
  bool started_ = false;
};

// The banner of the AI scout's focus with its "Clear".
class FocusBanner : public QWidget {
 public:
  FocusBanner(RiderSpecialty focus, std::function<void()> onClear) {
    using namespace ui;
    setObjectName(QStringLiteral("scouting-focus-banner"));
    auto* clear = qorButton(QStringLiteral("Clear"), QStringLiteral("scouting-focus-clear"), QorButtonKind::text);
    connect(clear, &QPushButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
    Row{padding(12, 6),
        gap(8),
        new QorIconGlyph(specialtyIcon(focus).codePoint, 16, specialtyColor(focus)),
        grow(textLine(QStringLiteral("AI Scout focus: ") + specialtyLabel(focus), QorType::font(13, 600),
                      &QorColors::textPrimary, QStringLiteral("scouting-focus-text"))),
        clear}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(QorColors::surfaceLight());
    // The half-pixel inset puts the centre of the 1 px pen inside the widget, so the border isn't
    // cut off at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }
};

// The title bar: the title, the AI scout (with a team) and Refresh.
class ScoutingTitleBar : public QWidget {
 public:
  ScoutingTitleBar(QWidget* aiScout, QWidget* refresh) {
    using namespace ui;
    setObjectName(QStringLiteral("scouting-title-bar"));
    Row{padding(QorSpace::s16, QorSpace::s12, QorSpace::s8, QorSpace::s12),
        gap(4),
        grow(textLine(QStringLiteral("Recommended riders"), QorType::headingStyle(QorColors::textPrimary()).font,
                      &QorColors::textPrimary, QStringLiteral("scouting-title"))),
        aiScout,
        refresh}
        .into(this);
  }
};

}  // namespace

std::chrono::milliseconds scoutRevealDuration(int index) {
  // Card 0 takes 260 ms, card 3 takes 500 ms, and from card 8 on the limit of 900 ms holds, so
  // lower cards settle later but a long list doesn't drag on. The product is taken in 64 bits so
  // that a large index can't overflow before the clamp.
  return std::chrono::milliseconds(std::clamp<qint64>(qint64(index) * 80 + 260, 260, 900));
}

ScoutingScreen::ScoutingScreen(QWidget* parent) : QorScreen(parent) {
  setObjectName(QStringLiteral("scouting-screen"));
  aiScout_ = TapTarget::icon(kSparkleIcon, [this] { openAiScout(); }, QStringLiteral("AI Scout — analyse my squad"),
                             QorColors::accent(), QStringLiteral("scouting-ai-scout"));
  // Hidden until a load has shown that there is a team; showContent decides from then on.
  aiScout_->hide();
  auto* bar = new ScoutingTitleBar(aiScout_, addRefreshAction(this, QorRefreshButton::SyncRefresh([this] { reload({.force = true}); })));
  bar->setParent(this);
  // Puts the bar above what the base screen laid out. The cast is unchecked and relies on the
  // base's layout being a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

// The watchlist only marks cards, so a failed read is logged and gives an empty set instead of
// failing the whole desk. The id is taken by value because the coroutine still needs it after it
// suspends.
QCoro::Task<QSet<QString>> ScoutingScreen::watchedIds(QString teamId) {
  try {
    QSet<QString> ids;
    for (const WatchEntry& entry : co_await watchlistServiceProvider().listFor(teamId)) ids.insert(entry.riderId);
    co_return ids;
  } catch (const std::exception& e) {
    qor::log(QStringLiteral("Scouting"), QStringLiteral("watchlist read failed: ") + qor::errorText(e));
  }
  co_return QSet<QString>();
}

namespace {

// The user's team context for the desk. The context service carries on
// without a read that failed (no team, no capabilities), which here would
// read as "No team to scout for."; a context that is not whole fails the load
// instead, so the desk offers Retry, and the retry reads it again.
bool wholeTeamContext(const std::optional<TeamContext>& context) {
  // A context without a team id passes only while the service asks for no reload, which separates
  // a user who has no team from a team read that failed.
  return context && context->capabilitiesLoaded && (context->teamId || !TeamContextService::instance().needsReload());
}

QCoro::Task<std::optional<TeamContext>> readWholeTeamContext() {
  TeamContextService& service = TeamContextService::instance();
  std::optional<TeamContext> context = co_await service.load();
  // A held context that came without a part is read again (the retry too).
  if (!wholeTeamContext(context)) context = co_await service.load({.forceRefresh = true});
  // One forced read is the limit; if that is incomplete as well, the exception ends the load and
  // the failure view offers Retry.
  if (!wholeTeamContext(context)) {
    log(QStringLiteral("Scouting"), QStringLiteral("the team context could not be read"));
    throw Error(QStringLiteral("TeamContextException"), QStringLiteral("Could not read your team."));
  }
  co_return context;
}

}  // namespace

// Builds the desk in stages and returns early once the view is settled: no team, an unclassified
// squad or a balanced one. Only the full path fills scored and teamContext. A focus skips the last
// two early returns, because the user has already said what to look for.
QCoro::Task<ScoutingDesk> ScoutingScreen::loadDesk(std::optional<RiderSpecialty> focus) {
  ScoutingService& service = scoutingServiceProvider();
  ScoutingDesk desk;
  const std::optional<QString> userId = currentUserIdProvider();
  std::optional<QString> owned;
  if (userId) owned = co_await service.ownedTeamId(*userId);
  std::optional<TeamContext> context;
  // The team context matters only to a user who owns no team, so an owner's desk doesn't depend on
  // that read. Anyone else needs the "squad.plan" capability on the team.
  if (userId && !owned) context = co_await readWholeTeamContext();
  if (owned)
    desk.teamId = owned;
  else if (context && teamCan(context, context->ownTeamId(), QStringLiteral("squad.plan")))
    desk.teamId = context->ownTeamId();
  desk.isOwner = owned.has_value();
  if (!desk.teamId) co_return desk;
  const QString teamId = *desk.teamId;

  const QList<ScoutRosterEntry> roster = co_await service.teamRoster(teamId);
  const ScoutTeamContext team = co_await service.teamContext(teamId);
  desk.watched = co_await watchedIds(teamId);
  desk.needs = analyzeSquadNeeds(roster);
  qint64 classified = 0;
  for (const SquadNeed& n : desk.needs) classified += n.count;
  // A balance that isn't visible is passed on as no value, so the default of 0 isn't taken for an
  // empty account.
  const std::optional<qint64> balance = team.balanceVisible ? std::optional<qint64>(team.clubBalance) : std::nullopt;

  QStringList specialties;
  if (focus) {
    specialties << specialtySqlValue(*focus);
  } else if (!roster.isEmpty() && classified == 0) {
    // There are riders, but none has a specialty that serves a terrain, so the zero gaps say
    // nothing about balance.
    desk.unclassified = true;
    co_return desk;
  } else if (desk.needs.front().gap == 0) {
    // The needs come sorted by largest gap, so a first gap of 0 means that all three terrains have
    // equal counts.
    desk.balanced = true;
    desk.balance = balance;
    co_return desk;
  } else {
    specialties = terrainSpecialties(desk.needs.front().terrain);
  }

  QList<ScoutCandidate> candidates;
  // The service is asked once per specialty, three times for "hilly", and a rider who turns up
  // again is dropped. Rider ids are therefore unique in the list, which orderedScored relies on
  // when it maps ids to positions.
  QSet<QString> seen;
  for (const QString& specialty : specialties) {
    for (const ScoutCandidate& c : co_await service.scoutCandidates(specialty, teamId)) {
      if (seen.contains(c.riderId)) continue;
      seen.insert(c.riderId);
      candidates.push_back(c);
    }
  }
  for (const ScoutCandidate& c : candidates)
    desk.scored.push_back({c, scoreFeasibility(c, balance, team.commitment, team.language,
                                               team.tier.value_or(kUnknownTeamTier))});
  // The sort is stable, so riders with equal feasibility stay in the order of the specialties
  // searched and, within one, in the order the service gave.
  std::stable_sort(desk.scored.begin(), desk.scored.end(),
                   [](const ScoredCandidate& a, const ScoredCandidate& b) { return a.second.score > b.second.score; });
  desk.balance = balance;
  desk.teamContext = team;
  co_return desk;
}

QCoro::Task<QorScreen::Keep> ScoutingScreen::fetch(LoadOptions) {
  auto loaded = std::make_shared<ScoutingDesk>(co_await loadDesk(focus_));
  // The new desk replaces the old one in a single step after everything has been read; if loadDesk
  // throws, desk_ stays as it was.
  co_return [self = this, loaded] { self->desk_ = std::move(*loaded); };
}

QList<ScoredCandidate> ScoutingScreen::orderedScored() const {
  // "balanced" means the feasibility order that loadDesk made, not a ranking with equal weights.
  // The other presets need the team context.
  if (preset_->key == u"balanced" || !desk_.teamContext) return desk_.scored;
  QList<ScoutCandidate> candidates;
  for (const ScoredCandidate& pair : desk_.scored) candidates.push_back(pair.first);
  QHash<QString, int> position;
  const QList<ScoutScore> ranked = rankCandidates(candidates, preset_->weights, *desk_.teamContext);
  for (int i = 0; i < ranked.size(); ++i) position.insert(ranked[i].candidate.riderId, i);
  // Only the order comes from the ranking; each rider keeps the feasibility result for the card.
  // If the ranking puts B, C, A first to last, their positions are 0, 1 and 2, and the pairs are
  // sorted by those.
  QList<ScoredCandidate> out = desk_.scored;
  std::stable_sort(out.begin(), out.end(), [&](const ScoredCandidate& a, const ScoredCandidate& b) {
    return position.value(a.first.riderId, INT_MAX) < position.value(b.first.riderId, INT_MAX);
  });
  return out;
}

void ScoutingScreen::choosePreset(const QString& key) {
  // The pointer stays valid because the presets live in a static list. While no content is
  // showing, the choice is just kept, and the next showContent uses it.
  preset_ = &scoutPreset(key);
  if (state() == State::content) showContent();
}

void ScoutingScreen::setFocus(std::optional<RiderSpecialty> focus) {
  // Must be set before the reload, since fetch reads focus_ to decide what to search for. No focus
  // returns the desk to the squad's weakest terrain.
  focus_ = focus;
  reload();
}

void ScoutingScreen::act(const ScoutCandidate& candidate) {
  // A team manager who isn't the owner can open the desk through "squad.plan", but is stopped here
  // with a message.
  if (!desk_.isOwner) {
    showSnackBar(this, QStringLiteral("Offers are made by the club's owner."));
    return;
  }
  if (candidate.isFreeAgent && !desk_.teamId) return;
  startDetached(runSheet(QPointer<ScoutingScreen>(this), candidate));
}

// Both arguments are taken by value: the coroutine waits while a sheet is open, and by then the
// card that held the candidate, or the screen itself, may be gone.
QCoro::Task<> ScoutingScreen::runSheet(QPointer<ScoutingScreen> self, ScoutCandidate candidate) {
  QWidget* context = self.data();
  if (candidate.isFreeAgent) {
    co_await settle(SignRiderModal::show(context, candidate.riderId, candidate.displayName));
  } else {
    MakeOfferSheet::Rider rider{candidate.riderId, candidate.displayName,
                                candidate.specialty ? std::optional<QString>(specialtyText(*candidate.specialty))
                                                    : std::nullopt,
                                std::nullopt, std::nullopt, candidate.zrs};
    co_await settle(MakeOfferSheet::show(context, std::move(rider)));
  }
  // The screen may have been closed while the sheet was open. Otherwise the desk is read again,
  // since a signing or an offer can change the balance and the candidates.
  if (!self) co_return;
  // A full load: the loading view shows until it answers.
  self->reload();
}

void ScoutingScreen::openAiScout() {
  if (!desk_.teamId) return;
  // The sheet keeps this callback while it is open, so it must not hold a bare pointer to the
  // screen.
  QPointer<ScoutingScreen> self(this);
  startDetached(AiScoutSheet::show(this, *desk_.teamId, [self](RiderSpecialty specialty) {
    if (self) self->setFocus(specialty);
  }));
}

QWidget* ScoutingScreen::failureView(const std::exception_ptr& error, bool, std::function<void()> retry) {
  auto* button = qorButton(QStringLiteral("Retry"), QStringLiteral("scouting-retry"), QorButtonKind::outlined,
                           QorButtonTone::accent, kRefreshIcon, 16);
  // With the button as context object, the connection ends together with the button.
  connect(button, &QPushButton::clicked, button, [retry = std::move(retry)] { retry(); });
  // The button was shown by an earlier successful load and would otherwise stay in the title bar
  // above the error.
  aiScout_->hide();
  return centered(QStringLiteral("scouting-error"), kErrorIcon, QorColors::error(),
                  QStringLiteral("Could not load scouting."),
                  failureText(error, QStringLiteral("Check your connection, then retry.")),
                  button);
}

QWidget* ScoutingScreen::buildList() {
  using namespace ui;
  QPointer<ScoutingScreen> self(this);
  std::vector<Item> items;
  if (focus_) items.push_back(new FocusBanner(*focus_, [self] {
    if (self) self->setFocus(std::nullopt);
  }));
  items.push_back(new SquadNeedsPanel(desk_.needs));
  QFont header = QorType::font(12, 800);
  header.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  items.push_back(textLine(QStringLiteral("RECOMMENDED TARGETS"), header, &QorColors::textMuted,
                           QStringLiteral("scouting-targets-header")));
  // With no targets there is nothing to order, so the preset chips are left out as well.
  if (desk_.scored.isEmpty()) {
    items.push_back(centered(QStringLiteral("scouting-no-targets"), kSearchOffIcon, QorColors::textMuted(),
                             QStringLiteral("No realistic targets right now."),
                             QStringLiteral("Widen your budget or revisit as riders list themselves.")));
    return Column{gap(12), std::move(items)}.widget();
  }
  std::vector<Item> chips;
  for (const ScoutPreset& preset : scoutPresets()) {
    auto* chip = new QorPill(preset.label, QStringLiteral("preset-") + preset.key);
    // Comparing addresses works because preset_ points into the same static list that this loop
    // walks.
    chip->setSelected(&preset == preset_);
    const QString key = preset.key;
    connect(chip, &QAbstractButton::clicked, this, [self, key] {
      if (self) self->choosePreset(key);
    });
    chips.push_back(chip);
  }
  // The stretch takes up the spare width, so the chips stay together at the left.
  chips.push_back(Stretch{});
  auto* presetRow = new QScrollArea;
  presetRow->setObjectName(QStringLiteral("scouting-presets"));
  presetRow->setFrameShape(QFrame::NoFrame);
  presetRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  presetRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  presetRow->setWidgetResizable(true);
  presetRow->viewport()->setAutoFillBackground(false);
  QWidget* chipRow = Row{gap(8), std::move(chips)}.widget();
  chipRow->setAutoFillBackground(false);
  presetRow->setWidget(chipRow);
  // Vertical scrolling is switched off, so the area's height is tied to the chips; the hint is
  // read after the row has been built with all of them.
  presetRow->setFixedHeight(chipRow->sizeHint().height() + 4);
  items.push_back(presetRow);

  const QList<ScoredCandidate> ordered = orderedScored();
  for (int i = 0; i < ordered.size(); ++i) {
    const ScoutCandidate& c = ordered[i].first;
    const QString id = c.riderId;
    // The callbacks below copy the candidate and its id, because the ordered list they come from
    // ends with this function while the cards live on.
    auto* card = new RecommendationCard(
        c, ordered[i].second, desk_.balance,
        [self, c] {
          if (self) self->act(c);
        },
        desk_.teamId, desk_.watched.contains(id), [self, id](bool watched) {
          // Keeps the loaded set in step with the card's toggle, so that a rebuild after a preset
          // change shows the right mark without a new read.
          if (!self) return;
          if (watched)
            self->desk_.watched.insert(id);
          else
            self->desk_.watched.remove(id);
        });
    items.push_back(new ScoutReveal(i, card));
  }
  return Column{gap(12), std::move(items)}.widget();
}

void ScoutingScreen::showContent() {
  using namespace ui;
  // Follows the team alone, so the AI scout is also offered for an unclassified or balanced squad,
  // where a focus can still bring up targets.
  aiScout_->setVisible(desk_.teamId.has_value());
  QWidget* body = nullptr;
  // Has to be tested first: a desk without a team has neither flag set and would otherwise end up
  // in buildList.
  if (!desk_.teamId) {
    body = centered(QStringLiteral("scouting-no-team"), kGroupsIcon, QorColors::textMuted(),
                    QStringLiteral("No team to scout for."),
                    QStringLiteral("Create or manage a team, then scout the transfer market for it."));
  } else if (desk_.unclassified) {
    body = Column{gap(12), new SquadNeedsPanel(desk_.needs),
                  centered(QStringLiteral("scouting-unclassified"), kInsightsIcon, QorColors::textMuted(),
                           QStringLiteral("Your squad isn't classified yet."),
                           QStringLiteral("Rider specialties power scouting. Once your riders are classified, gaps "
                                          "and recommendations appear here."))}
               .widget();
  } else if (desk_.balanced) {
    body = Column{gap(12), new SquadNeedsPanel(desk_.needs),
                  centered(QStringLiteral("scouting-balanced"), materialicon::checkCircle, QorColors::success(),
                           QStringLiteral("Your squad looks balanced."),
                           QStringLiteral("No clear specialty gap to target right now. Revisit as your roster or the "
                                          "market changes."))}
               .widget();
  } else {
    body = buildList();
  }
  setScrolledContent(new QorPage(Column{padding(0, 8, 0, 24), body, Stretch{}}.widget(), 1200));
}

}  // namespace qor
