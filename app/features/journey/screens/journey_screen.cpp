/*
 * Shows the journey page and carries out what its steps offer. The journey itself stays in
 * JourneyStore: a change there goes through onChange() to rebuild(), which replaces the whole
 * scroll content. What must outlast a rebuild is kept in members, such as the selected track, the
 * chapters folded by hand and the busy mark. Taps start coroutines that watch the screen through a
 * QPointer, because it can be destroyed while a sheet, dialog or request is awaited. Store changes
 * are acted on after start() has run on a visible page.
 */
#include "app/features/journey/screens/journey_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/navigation/deep_links.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/scroll_mover.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "app/features/journey/models/journey_content.h"
#include "app/features/journey/services/journey_store.h"
#include "app/features/journey/views/journey_icons.h"
#include "app/features/journey/views/journey_sheets.h"
#include "app/features/journey/views/journey_step_row.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {

namespace {

// The app bar's title outlives every rebuild: it reads the palette as it paints.
QWidget* appBarTitle(const QString& text, const QString& key) {
  QorStateText* title = qorParagraph(text, QorType::headingStyle().font, &QorColors::textPrimary);
  title->setObjectName(key);
  return title;
}

// A card in the app's standard decoration; `accent` gives the accent border.
class JourneyCard : public QWidget {
 public:
  explicit JourneyCard(bool accent) : accent_(accent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration look = qorCardDecoration(accent_);
    // The card fills the widget and painting is clipped to it, so a shadow around the card would
    // be cut off at the edges.
    look.shadowColor = Qt::transparent;
    // The half-pixel inset puts the edge on pixel centres, so a line one pixel wide covers whole
    // pixels and stays inside the widget.
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
  }

 private:
  bool accent_;
};

// A thin bar whose share is fixed at construction; new progress arrives with the new bar that a
// rebuild makes. The colours are read while painting.
class ProgressBar : public QWidget {
 public:
  // The share is held within 0 to 1, so 7 steps done of 5, a share of 1.4, fills the bar and does
  // not run past its end.
  explicit ProgressBar(double share) : share_(std::clamp(share, 0.0, 1.0)) {
    setFixedHeight(6);
    setObjectName(QStringLiteral("journey-progress"));
  }
  double share() const { return share_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(rect()), 3, 3);
    if (share_ > 0) {
      p.setBrush(QorColors::primary());
      p.drawRoundedRect(QRectF(0, 0, width() * share_, height()), 3, 3);
    }
  }

 private:
  double share_;
};

QorTextStyle capsCaption(QColor color) {
  QorTextStyle style = QorType::captionStyle(color, 800);
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return style;
}

QVBoxLayout* cardColumn(QWidget* card, int spacing = 12) {
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(spacing);
  return column;
}

}  // namespace

// A track other than "rider" or "team" is ignored and leaves the selection open, so the journey's
// primary track decides later. The step from the route is only stored here, since its sheet needs
// a loaded journey; onChange() picks it up.
JourneyScreen::JourneyScreen(std::optional<QString> track, std::optional<QString> step, QWidget* parent)
    : QWidget(parent), routeStep_(std::move(step)) {
  setObjectName(QStringLiteral("journey-screen"));
  if (track && (*track == u"rider" || *track == u"team")) selected_ = *track;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QWidget();
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(0, 0, 0, 0);
  barRow->addWidget(appBarTitle(QStringLiteral("My Journey"), QStringLiteral("journey-title")), 1);
  // The desktop's Refresh stands where a phone pulls down.
  barRow->addWidget(addRefreshAction(
      this, QorRefreshButton::AsyncRefresh([] { return JourneyStore::instance().load(true); }),
      QStringLiteral("journey-refresh")));
  layout->addWidget(new QorAppBar(bar));
  scroll_ = new QorKeptScrollArea();
  scroll_->setObjectName(QStringLiteral("journey-scroll"));
  scroller_ = new ScrollMover(scroll_);
  layout->addWidget(scroll_, 1);
  // Notifications are ignored until the page has started.
  connect(&JourneyStore::instance(), &Notifier::changed, this, [this] { onChange(); });
  // A palette or accent change draws the page anew in the new colours.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  // The loaded view chooses between a grid and a single column by window class, so a change of
  // class needs a new page. Before the start this can wait, because start() rebuilds through
  // onChange().
  followWindowClass(this, [this] {
    if (started_) rebuild();
  });
  // Draws what the store holds right now, so the first frame already shows the journey or the
  // loading message.
  rebuild();
}

JourneyScreen::~JourneyScreen() = default;

void JourneyScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A page can be shown several times before the queued start runs; the two flags keep it from
  // being queued twice or started again.
  if (started_ || startQueued_) return;
  startQueued_ = true;
  // After the first frame: a queued call, once the page has been laid out.
  QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
}

void JourneyScreen::start() {
  // The page may have been hidden again while the call was queued. Clearing the mark lets the next
  // show event queue a new start.
  if (started_ || !isVisible()) {
    startQueued_ = false;
    return;
  }
  // Must be set before onChange(), which returns at once on a page that has not started.
  started_ = true;
  onChange();
  // A journey held from an earlier visit shows at once; it reloads when older than 30 s.
  JourneyStore::instance().load(false);
}

void JourneyScreen::selectTrack(const QString& track) {
  if (track != u"rider" && track != u"team") return;
  selected_ = track;
  rebuild();
}

// Redraws the page and then does what is due once a journey is there: fix the track, announce
// finished steps, and open either the linked step or the intro. While the page is hidden it
// returns early, so newly done steps are not taken from the store then.
void JourneyScreen::onChange() {
  if (!started_ || !isVisible()) return;
  rebuild();
  JourneyStore& store = JourneyStore::instance();
  if (!store.journey()) return;
  const Journey& journey = *store.journey();
  // Fixes the track the first time a journey is present. A later answer with another primary track
  // then no longer switches the tab under the user.
  if (!selected_) selected_ = journey.primaryTrack;
  for (const QString& done : store.takeNewlyDone()) {
    // Takes the part after the last colon: "rider:first_race" gives "first_race", which titleFor()
    // turns into the step's title.
    const QString key = done.section(QLatin1Char(':'), -1);
    QorMomentLine::show(this, moment::journeyStep, QStringLiteral("Done: ") + JourneyContent::titleFor(key));
  }
  QPointer<JourneyScreen> self(this);
  if (!deepLinkHandled_ && routeStep_) {
    // Both marks are set before the call is queued, so another store change in between cannot open
    // the sheet twice. A linked step also takes the place of the automatic intro for the life of
    // this screen.
    deepLinkHandled_ = true;
    introHandled_ = true;
    const QString key = *routeStep_;
    QMetaObject::invokeMethod(
        this, [self, key] { if (self) self->openDeepLink(key); }, Qt::QueuedConnection);
    return;
  }
  if (introHandled_) return;
  // Set even when the intro was already seen, so the automatic intro is considered once per
  // screen. The replay button calls showIntro() directly and is not bound by this.
  introHandled_ = true;
  if (!journey.introSeen)
    QMetaObject::invokeMethod(
        this, [self] { if (self) self->showIntro(true); }, Qt::QueuedConnection);
}

// The seen mark is sent after the intro has closed, and a replay passes false so that it is not
// sent again. After the first wait no member is used, so the screen may be gone by then. A failed
// send is only logged, as the user can do nothing about it here.
QCoro::Task<> JourneyScreen::showIntro(bool sendSeen) {
  QPointer<JourneyScreen> self(this);
  co_await showJourneyIntro(this);
  if (!sendSeen) co_return;
  try {
    co_await JourneyStore::instance().set(QStringLiteral("intro_seen"));
  } catch (...) {
    log(u"Journey", u"intro_seen failed: " + errorText(std::current_exception()));
  }
}

void JourneyScreen::rebuild() {
  JourneyStore& store = JourneyStore::instance();
  // The anchors point at rows of the page about to be replaced, so they go first; the new cards
  // fill the map again.
  anchors_.clear();
  QWidget* body = nullptr;
  // The order of the cases matters. A held journey comes before errors and loading, so a failed or
  // running reload does not take it off the page. An error gives way to the spinner while a new
  // load runs, and Retry shows once that has ended with an error.
  if (store.journey() && !store.journey()->tracks.isEmpty()) {
    body = loadedView(*store.journey());
  } else if (store.journey()) {
    body = message(QStringLiteral("Your journey starts once the league has steps for you."), journey_icon::kRoute,
                   false, nullptr);
  } else if (store.isUnavailable()) {
    body = message(QStringLiteral("Your journey is not available yet."), journey_icon::kRoute, false, nullptr);
  } else if (!store.lastError() || store.isLoading()) {
    body = message(QStringLiteral("Loading your journey…"), 0, true, nullptr);
  } else {
    QPushButton* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("journey-retry"), QorButtonKind::outlined);
    connect(retry, &QPushButton::clicked, this, [] { JourneyStore::instance().load(true); });
    body = message(QStringLiteral("Couldn't load your journey"), journey_icon::kCloudOff, false, retry);
  }
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 16, 0, 16);
  column->addWidget(body);
  column->addStretch();
  scroll_->replaceContent(new QorPage(page, 1200));
}

// Builds the centred card for the states without steps. The spinner takes precedence over the
// icon, an icon of 0 draws none, and the button may be null. The stretches above and below keep
// the content in the middle of the minimum height.
QWidget* JourneyScreen::message(const QString& text, char16_t icon, bool spinner, QPushButton* button) {
  auto* card = new JourneyCard(false);
  card->setObjectName(QStringLiteral("journey-message"));
  card->setMinimumHeight(160);
  auto* column = cardColumn(card, 16);
  column->addStretch();
  if (spinner)
    column->addWidget(new QorSpinner(24), 0, Qt::AlignHCenter);
  else if (icon)
    column->addWidget(new QorIconGlyph(icon, 32, QorColors::textMuted()), 0, Qt::AlignHCenter);
  QLabel* line = qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("journey-message-text"));
  line->setAlignment(Qt::AlignHCenter);
  column->addWidget(line);
  if (button) column->addWidget(button, 0, Qt::AlignHCenter);
  column->addStretch();
  return card;
}

QWidget* JourneyScreen::loadedView(const Journey& journey) {
  // Before a track is selected the primary one is shown. If the journey lacks the wanted track,
  // the first one stands in; first() needs a non-empty list, which rebuild() checks before it
  // calls this.
  const JourneyTrack* shown = journey.track(selected_.value_or(journey.primaryTrack));
  if (!shown) shown = &journey.tracks.first();
  const JourneyTrack& track = *shown;
  auto* view = new QWidget();
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addWidget(trackTabs(journey, track), 0, Qt::AlignLeft);
  column->addWidget(summary(journey, track));
  // A team track without a team id has nothing to work on yet, so a hint is shown and the card of
  // later chapters is left out. Chapters the backend did send still get their cards.
  const bool noTeam = track.key == u"team" && !track.teamId;
  if (noTeam)
    column->addWidget(qorFlowLabel(
        QStringLiteral("The Team track is for team owners and managers. Create a team to start it."),
        QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("journey-no-team")));
  QList<QWidget*> cards;
  for (const JourneyChapter& c : track.chapters) cards << chapterCard(journey, track, c);
  if (!cards.isEmpty()) {
    if (!isCompact(this)) {
      using namespace ui;
      // The cards share up to two columns of at least 400 each. They are aligned at the top, so a
      // folded card beside an open one starts level with it.
      std::vector<Item> items{minColumnWidth(400), maxColumns(2), gap(16)};
      for (QWidget* c : cards) items.push_back(align(Item(c), Qt::AlignTop));
      column->addWidget(Grid{Item(std::move(items))}.widget());
    } else {
      for (QWidget* c : cards) column->addWidget(c);
    }
  }
  // The chapters are sorted by index, so the last one is the highest. With chapters 1 and 2
  // present this starts at 3 and lists 3 and 4; with none it lists 1 to 4, and with 4 present the
  // list stays empty.
  const int first = track.chapters.isEmpty() ? 1 : track.chapters.last().index + 1;
  QList<int> later;
  for (int n = first; n <= JourneyContent::kChapterCount; ++n) later << n;
  if (!later.isEmpty() && !noTeam) column->addWidget(laterChapters(track, later));
  QPushButton* replay = qorButton(QStringLiteral("Replay the intro"), QStringLiteral("journey-replay-intro"),
                                  QorButtonKind::text, QorButtonTone::accent, journey_icon::kReplay);
  connect(replay, &QPushButton::clicked, this, [this] { showIntro(false); });
  column->addWidget(replay, 0, Qt::AlignHCenter);
  return view;
}

QWidget* JourneyScreen::trackTabs(const Journey& journey, const JourneyTrack& shown) {
  auto* tabs = new QWidget();
  auto* row = new QHBoxLayout(tabs);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const JourneyTrack* team = journey.track(QStringLiteral("team"));
  QString teamLabel = team && team->teamName && !team->teamName->isEmpty() ? *team->teamName : QStringLiteral("Team");
  // A long team name is cut to 200 pixels with an ellipsis, measured in the body font, so that it
  // cannot stretch the row of tabs.
  teamLabel = QFontMetrics(QorType::bodyStyle().font).elidedText(teamLabel, Qt::ElideRight, 200);
  for (const auto& [value, label] : {std::pair{QStringLiteral("rider"), QStringLiteral("Rider")},
                                     std::pair{QStringLiteral("team"), teamLabel}}) {
    auto* chip = new QorChoiceChip(label, QStringLiteral("journey-tab-") + value);
    // Marks the track that is really on show, which differs from the selected one when
    // loadedView() had to fall back to the first track.
    chip->setSelected(shown.key == value);
    // The loop's names refer into a temporary list that is gone after the loop, so the click
    // handler keeps its own copy.
    const QString v = value;
    connect(chip, &QAbstractButton::clicked, this, [this, v] { selectTrack(v); });
    row->addWidget(chip);
  }
  return tabs;
}

QWidget* JourneyScreen::summary(const Journey& journey, const JourneyTrack& track) {
  auto* card = new JourneyCard(false);
  card->setObjectName(QStringLiteral("journey-summary"));
  auto* column = cardColumn(card, 10);
  column->addWidget(qorPlainLabel(track.key == u"team" ? QStringLiteral("TEAM TRACK") : QStringLiteral("RIDER TRACK"),
                                  capsCaption(QorColors::textMuted()), QStringLiteral("journey-summary-caption")));
  QString headline;
  // No current chapter means that none is in progress, and the number of chapters tells why: none
  // listed gives the neutral headline, two give "All chapters so far complete", and four give the
  // final one.
  if (track.currentChapter)
    headline = QStringLiteral("Chapter %1 · ").arg(*track.currentChapter) +
               JourneyContent::chapterName(track.key, *track.currentChapter);
  else if (track.chapters.isEmpty())
    headline = QStringLiteral("Your journey");
  else if (track.chapters.size() < 4)
    headline = QStringLiteral("All chapters so far complete");
  else
    headline = QStringLiteral("Journey complete · Veteran");
  column->addWidget(qorFlowLabel(headline, QorType::headingStyle(), QStringLiteral("journey-headline")));
  // The cast comes before the division, so 3 of 8 gives 0.375 where int division would give 0. A
  // total of 0 is caught first and shows an empty bar.
  column->addWidget(new ProgressBar(track.stepsTotal > 0 ? double(track.stepsDone) / track.stepsTotal : 0.0));
  // The last argument is the plural ending: one chapter reads "1 chapter complete", while none
  // reads "0 chapters complete".
  column->addWidget(qorFlowLabel(QStringLiteral("%1 of %2 steps done · %3 chapter%4 complete")
                                     .arg(track.stepsDone)
                                     .arg(track.stepsTotal)
                                     .arg(track.chaptersDone)
                                     .arg(track.chaptersDone == 1 ? QString() : QStringLiteral("s")),
                                 QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("journey-counts")));
  if (track.attention == u"not_on_team_now") {
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(new QorIconGlyph(journey_icon::kInfo, 20, QorColors::warning()));
    row->addWidget(qorFlowLabel(QStringLiteral("You're not on a team this season"), QorType::bodyStyle({}, 600),
                                QStringLiteral("journey-attention")),
                   1);
    QPushButton* find = qorTextButton(QStringLiteral("Find a team"), QStringLiteral("journey-find-team"));
    // A suspended user still sees the hint but cannot follow it.
    find->setEnabled(!journey.banned);
    QPointer<JourneyScreen> self(this);
    connect(find, &QPushButton::clicked, this, [self] {
      if (auto* router = self ? routing::Router::of(self) : nullptr) router->push(QStringLiteral("/join"));
    });
    row->addWidget(find);
    column->addLayout(row);
  }
  if (journey.banned)
    column->addWidget(qorFlowLabel(QStringLiteral("Your account is suspended"), QorType::bodyStyle(QorColors::error()),
                                   QStringLiteral("journey-suspended")));
  return card;
}

// Decides whether a step row gets its button. A suspended account, a running Zwift link or a step
// that is done, locked or coming soon rules it out; a skipped step keeps its action. The route
// test matches the one in act(), so a button is not offered for a route that act() would refuse.
bool JourneyScreen::actionOffered(const Journey& journey, const JourneyStep& step) const {
  if (journey.banned || busy_ || !step.action) return false;
  if (step.status != JourneyStatus::next && step.status != JourneyStatus::open && step.status != JourneyStatus::skipped)
    return false;
  if (step.action->isZwiftDialog()) return static_cast<bool>(zwiftIdDialog());
  // A route from the backend is offered only when a link may open it and the app has its page.
  if (!step.action->route) return false;
  const QString route = allowedRoute(step.action->route);
  // A refused route comes back as "/", so "/" counts as a refusal unless the backend itself asked
  // for "/". Without the second half a genuine link to the start page would be hidden.
  return !(route == u"/" && *step.action->route != u"/");
}

QWidget* JourneyScreen::chapterCard(const Journey& journey, const JourneyTrack& track, const JourneyChapter& chapter) {
  const int n = chapter.index;
  const bool current = track.currentChapter && *track.currentChapter == n;
  const bool ahead = track.currentChapter && *track.currentChapter < n;
  const QString overrideKey = track.key + QLatin1Char(':') + QString::number(n);
  // A finished chapter starts folded unless it is the current one. With chapter 1 complete and
  // chapter 2 current, 1 is folded while 2 and the chapters ahead are open.
  const bool defaultExpanded = !(chapter.complete && !current);
  // A choice made by hand beats the default and is stored per track and chapter, as in "rider:2",
  // so it survives rebuilds and a switch of tabs. The iterator is used again below, so overrides_
  // must not change while the card is being built.
  const auto userChoice = overrides_.constFind(overrideKey);
  const bool expanded = userChoice != overrides_.constEnd() ? *userChoice : defaultExpanded;

  auto* card = new JourneyCard(current);
  card->setObjectName(QStringLiteral("journey-chapter-") + overrideKey);
  auto* column = cardColumn(card, 4);

  auto* header = new QWidget();
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(4, 4, 4, 4);
  headerRow->setSpacing(8);
  headerRow->addWidget(qorPlainLabel(QStringLiteral("CHAPTER %1 · ").arg(n) + JourneyContent::chapterName(track.key, n).toUpper(),
                                     capsCaption(current ? QorColors::primary() : QorColors::textMuted())),
                       1);
  if (chapter.complete) headerRow->addWidget(new QorIconGlyph(journey_icon::kCheck, 18, QorColors::success()));
  headerRow->addWidget(qorPlainLabel(QStringLiteral("%1/%2").arg(chapter.done).arg(chapter.total),
                                     QorType::captionStyle({}, 700), QStringLiteral("journey-chapter-count")));
  headerRow->addWidget(new QorIconGlyph(expanded ? journey_icon::kExpandLess : journey_icon::kExpandMore, 20,
                                        QorColors::textMuted()));
  auto* toggle = new TapTarget(
      header,
      [this, overrideKey, expanded] {
        // Stores the opposite of the state that was drawn, so the first tap already counts as a
        // choice by hand. The rebuild then draws the card from it.
        overrides_.insert(overrideKey, !expanded);
        rebuild();
      },
      {}, (expanded ? QStringLiteral("Collapse chapter %1") : QStringLiteral("Expand chapter %1")).arg(n));
  toggle->setObjectName(QStringLiteral("journey-chapter-toggle-") + overrideKey);
  toggle->setFillsChild(true);
  column->addWidget(toggle);

  QList<JourneyStep> rows;
  const QList<JourneyStep> steps = track.stepsOf(n);
  if (expanded) {
    rows = steps;
  } else if (userChoice == overrides_.constEnd()) {
    // A pending Discord link stays in sight in a finished chapter.
    for (const JourneyStep& s : steps)
      if (s.key == u"discord" && (s.status == JourneyStatus::next || s.status == JourneyStatus::open)) rows << s;
  }
  for (const JourneyStep& s : rows) {
    QPointer<JourneyScreen> self(this);
    // Stays empty when no action is offered. Both handlers copy the step, because the list it
    // comes from ends with this method while the row lives on.
    std::function<void()> onAction;
    if (actionOffered(journey, s))
      onAction = [self, s] {
        if (self) self->act(s);
      };
    auto* row = new JourneyStepRow(
        s,
        [self, s] {
          if (self) self->open(s.key, s);
        },
        onAction, ahead);
    // The first row made for a key stays its anchor, and openDeepLink() scrolls to it.
    if (!anchors_.contains(s.key)) anchors_.insert(s.key, row);
    column->addWidget(row);
  }
  return card;
}

// Lists chapters the backend does not report yet. Titles and icons come from the client's own
// content, filtered by track and chapter, and a tap opens the tutorial without a step because
// there is no state to show.
QWidget* JourneyScreen::laterChapters(const JourneyTrack& track, const QList<int>& chapters) {
  auto* card = new JourneyCard(false);
  card->setObjectName(QStringLiteral("journey-later"));
  auto* column = cardColumn(card, 8);
  column->addWidget(qorPlainLabel(QStringLiteral("MORE CHAPTERS COMING"), capsCaption(QorColors::textMuted())));
  column->addWidget(qorFlowLabel(QStringLiteral("Their steps are not tracked yet. Tap one to read how it works."),
                                 QorType::bodyStyle(QorColors::textSecondary())));
  const QorTextStyle muted{QorType::font(14, 400), QorColors::textMuted(), std::nullopt};
  for (int n : chapters) {
    column->addWidget(qorPlainLabel(QStringLiteral("Chapter %1 · ").arg(n) + JourneyContent::chapterName(track.key, n),
                                    QorTextStyle{QorType::font(14, 700), QorColors::textSecondary(), std::nullopt}));
    for (const JourneyStepContent& c : JourneyContent::steps()) {
      if (c.track != track.key || c.chapter != n) continue;
      auto* inner = new QWidget();
      auto* row = new QHBoxLayout(inner);
      row->setContentsMargins(4, 4, 4, 4);
      row->setSpacing(8);
      row->addWidget(new QorIconGlyph(c.icon, 18, QorColors::textMuted()));
      row->addWidget(qorPlainLabel(c.title, muted), 1);
      row->addWidget(new QorIconGlyph(journey_icon::kHelp, 18, QorColors::textMuted()));
      QPointer<JourneyScreen> self(this);
      const QString key = c.key;
      auto* tap = new TapTarget(
          inner, [self, key] { if (self) self->open(key, std::nullopt); }, {},
          QStringLiteral("How it works: ") + c.title);
      tap->setObjectName(QStringLiteral("journey-later-") + c.key);
      tap->setMinimumHeight(44);
      tap->setFillsChild(true);
      if (!anchors_.contains(c.key)) anchors_.insert(c.key, tap);
      column->addWidget(tap);
    }
  }
  return card;
}

// Shows the tutorial sheet and carries out the choice made in it. Key and step are taken by value,
// since the coroutine outlives the tap handler and a rebuild may delete the row meanwhile. Closing
// the sheet without a choice ends here.
QCoro::Task<> JourneyScreen::open(QString key, std::optional<JourneyStep> step) {
  QPointer<JourneyScreen> self(this);
  const std::optional<Journey>& held = JourneyStore::instance().journey();
  const bool banned = held && held->banned;
  const std::optional<JourneySheetChoice> choice = co_await showJourneyTutorial(this, banned, step, key);
  if (!self || !choice) co_return;
  switch (*choice) {
    case JourneySheetChoice::unskip: co_await self->set(QStringLiteral("unskip"), key); break;
    case JourneySheetChoice::skip: co_await self->set(QStringLiteral("skip"), key); break;
    case JourneySheetChoice::rules: {
      const JourneyStepContent* content = JourneyContent::step(key);
      // The rules page is opened only for a topic the content knows; otherwise the choice has no
      // effect.
      if (!content || !JourneyContent::topic(content->topic)) break;
      const QString route = QStringLiteral("/rules?topic=") + content->topic;
      if (auto* router = routing::Router::of(self)) co_await router->push(route);
      break;
    }
    case JourneySheetChoice::action:
      // Steps from later chapters come without a record, so there is nothing to act on for them.
      if (step) co_await self->act(*step);
      break;
  }
}

// Sends one change for a step and reports a failure in a snack bar. The error is kept until after
// the handler and shown only if the screen still exists. Success draws nothing here, since the
// page follows the store's change notification.
QCoro::Task<> JourneyScreen::set(QString action, QString key) {
  QPointer<JourneyScreen> self(this);
  std::exception_ptr failure;
  try {
    co_await JourneyStore::instance().set(action, key);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && self) showErrorSnackBar(self, friendlyErrorText(failure));
}

// Runs a step's action, either the Zwift dialog or a route within the app. The action and the busy
// mark are checked again, because this is also reached from the tutorial sheet, which may have
// been open for a while.
QCoro::Task<> JourneyScreen::act(JourneyStep step) {
  QPointer<JourneyScreen> self(this);
  if (!step.action || busy_) co_return;
  if (step.action->isZwiftDialog()) {
    if (!zwiftIdDialog()) co_return;
    const std::optional<qint64> id = co_await zwiftIdDialog()(this);
    // The screen may be gone after the dialog, and no id means that nothing was entered to save.
    // Both end before the busy mark is set.
    if (!self || !id) co_return;
    // The mark is set after the dialog and before the request. The rebuild then removes the action
    // buttons, and a second act() returns at once until the request has ended.
    self->busy_ = true;
    self->rebuild();
    std::exception_ptr failure;
    try {
      co_await JourneyStore::instance().setZwiftId(*id);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure)
      showErrorSnackBar(self, zwiftIdErrorMessage(failure));
    else
      showSnackBar(self, QStringLiteral("Zwift account linked"));
    // Reached after success and failure alike, so the buttons return in both cases. The rebuild
    // has to follow the reset, because actionOffered() reads the mark.
    self->busy_ = false;
    self->rebuild();
    co_return;
  }
  if (!step.action->route) co_return;
  // The backend names the route: only what a link may open is opened.
  const QString route = allowedRoute(step.action->route);
  if (route == u"/" && *step.action->route != u"/") {
    log(u"Journey", u"refused the route of step " + step.key);
    co_return;
  }
  routing::Router* router = routing::Router::of(this);
  if (!router) co_return;
  // After this wait only the store is used and no member of the screen, so it does not matter
  // whether the screen still exists.
  co_await router->push(route);
  // A step finished on that page shows as done.
  JourneyStore::instance().load(true);
}

// Brings the linked step into view and opens its tutorial. It ends quietly when the client has no
// content for the key, no journey is held or no track contains the step.
QCoro::Task<> JourneyScreen::openDeepLink(QString key) {
  QPointer<JourneyScreen> self(this);
  const JourneyStepContent* content = JourneyContent::step(key);
  const std::optional<Journey>& held = JourneyStore::instance().journey();
  if (!content || !held) co_return;
  std::optional<JourneyStep> step;
  for (const JourneyTrack& t : held->tracks) {
    for (const JourneyStep& s : t.steps)
      if (s.key == key) {
        // Copied out of the store's journey, which a reload may replace while the sheet is open.
        // The first match in track order is taken.
        step = s;
        break;
      }
    if (step) break;
  }
  if (!step) co_return;
  // Track and chapter must be set before the rebuild, because it creates rows, and with them
  // anchors, just for the track on show and its open chapters. The override opens the chapter even
  // if it is finished or was folded by hand.
  selected_ = content->track;
  overrides_.insert(content->track + QLatin1Char(':') + QString::number(content->chapter), true);
  rebuild();
  if (QWidget* anchor = anchors_.value(key)) {
    // The row comes into view over 250 ms, a fifth of the way down.
    scroll_->widget()->adjustSize();
    QPointer<QWidget> row(anchor);
    QPointer<QorKeptScrollArea> area(scroll_);
    // The target is a function, so the position can be measured when it is called. A row at 1000
    // in a viewport 600 high gives 1000 - 120 = 880. If another rebuild has removed the row, the
    // guarded pointer is null and the target is the top.
    scroller_->to([row, area]() -> int {
      if (!row || !area || !area->widget()) return 0;
      return row->mapTo(area->widget(), QPoint(0, 0)).y() - int(area->viewport()->height() * 0.2);
    });
  }
  // The sheet is left out if the page is hidden by now, so it does not open over another page.
  if (isVisible()) co_await open(key, step);
}

}  // namespace qor
