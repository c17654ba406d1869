// The shared building blocks of every screen: chips and cards, state views,
// the loading riders, people, explanations and the emoji picker.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/shell/beta_pill.h"
#include "app/core/widgets/disclosure/qor_glance.h"
#include "app/core/widgets/disclosure/qor_learn_more.h"
#include "app/core/widgets/disclosure/qor_summary_card.h"
#include "app/core/widgets/disclosure/qor_tabbed_card.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/offline_aware.h"
#include "app/core/widgets/paceline_painter.h"
#include "app/core/widgets/people/person_menu.h"
#include "app/core/widgets/people/presence_dot.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/messaging/views/qor_emoji_picker.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_stat_tile.h"
#include "app/core/widgets/refresh_button.h"
#include "app/core/widgets/season_rider.h"
#include "lib/base/error.h"
#include "lib/ui/reduce_motion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor::gallery {
namespace {

// A page that reduces motion while it lives, so entrances and counts are
// pictured at rest.
class StillPage : public QWidget {
 public:
  // The override is not held in this object but behind a free function, so it reaches widgets
  // outside this page too for as long as it is set.
  StillPage() { setPlatformReduceMotionForTesting(std::optional<bool>(true)); }
  // nullopt removes the override and does not put back an earlier one. Without this, pages opened
  // later would go on with motion reduced.
  ~StillPage() override { setPlatformReduceMotionForTesting(std::nullopt); }
};

// The parts are arguments, so they are constructed before the StillPage; the override covers what
// they do from then on, not what their constructors read. addWidget makes the page their parent,
// so they are deleted with it. The closing stretch takes the spare height and keeps the parts
// together at the top.
QWidget* page(std::initializer_list<QWidget*> parts) {
  auto* w = new StillPage();
  auto* column = new QVBoxLayout(w);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  for (QWidget* part : parts) column->addWidget(part);
  column->addStretch(1);
  return w;
}

// Margins are zero because page() already adds 16 around everything; a second margin would indent
// rows against parts that stand alone. The result has no parent until page() takes it in.
QWidget* row(std::initializer_list<QWidget*> parts) {
  auto* w = new QWidget();
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(12);
  // The alignment lets each part keep its preferred height, centred on the row. Without it, a
  // small dot or chip beside a taller part would be given the full height.
  for (QWidget* part : parts) h->addWidget(part, 0, Qt::AlignVCenter);
  h->addStretch(1);
  return w;
}

QLabel* text(const QString& t) {
  auto* l = new QLabel(t);
  // palette() is copied, changed and set back, as the label's own palette cannot be edited in
  // place. WindowText is the role QLabel draws its text with. The colour is read once here, so a
  // label already made keeps it.
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, QorColors::textPrimary());
  l->setPalette(pal);
  l->setWordWrap(true);
  return l;
}

// The paceline frozen in the middle of a cycle, so the picture shows riders.
class PacelineStill : public QWidget {
 public:
  // The fixed size gives the layout something to work with, since the widget has no content to
  // measure. The phase never changes after construction, so each repaint gives the same picture.
  explicit PacelineStill(double phase) : phase_(phase) { setFixedSize(160, 48); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PacelinePainter(phase_, QorColors::jerseyYellow(), QorColors::border()).paint(p, width(), height());
  }

 private:
  double phase_;
};

// The fields are filled by position, so their order must follow the struct. Each call returns a
// new value, so the link, the info dot and the body that use it share nothing.
QorExplainer explainer() {
  return {QStringLiteral("Qualification points"),
          QStringLiteral("Points your club earns in weekday opens."),
          {QStringLiteral("They decide which races above your tier you may enter.")},
          {QStringLiteral("A win is worth 10 points."), QStringLiteral("A podium is worth 5 points.")},
          QStringLiteral("Open the rules"),
          QStringLiteral("/rules?topic=qualification")};
}

// As with the other entries here, the widgets are made inside the lambda because this object is
// constructed before a QApplication exists. The lambda captures nothing and can be run again for a
// fresh page.
const GalleryRegistration chips{
    QStringLiteral("common-chips-and-tiles"), [] {
      // The samples pair the variants: a tag chip with and without an explanation, and a stat tile
      // with and without a formatter. The formatter turns 7 into "7×".
      return page(
          {row({new QorChip(QStringLiteral("Sprinter"), QorColors::success()),
                new QorTagChip(QStringLiteral("Climber"), QorColors::warning(), QStringLiteral("Goes uphill")),
                new QorTagChip(QStringLiteral("DNF"), QorColors::error()), new BetaPill()}),
           row({[] {
                  // Selecting a pill takes a statement, but an initializer list accepts only
                  // expressions, so a lambda called on the spot makes the pill, selects it and
                  // returns it. The pills receive the address of a colour function, whereas the
                  // chips above receive a colour already read.
                  auto* all = new QorPill(QStringLiteral("ALL"), QStringLiteral("gallery-pill-all"),
                                          &QorColors::textPrimary);
                  all->setSelected(true);
                  return all;
                }(),
                new QorPill(QStringLiteral("CLM"), QStringLiteral("gallery-pill-clm"), &QorColors::warning),
                new QorPill(QStringLiteral("FOLLOWING"), QStringLiteral("gallery-pill-following"),
                            &QorColors::success)}),
           new EstimatedNote(QStringLiteral("TT and END have no race data behind them yet."),
                             QStringLiteral("Estimated: no race data behind this value yet.")),
           row({new QorStatTile(QStringLiteral("Points"), 1240, {}, true),
                new QorStatTile(QStringLiteral("Wins"), 7, [](int v) { return QStringLiteral("%1×").arg(v); })})});
    }};

const GalleryRegistration cards{
    QStringLiteral("common-cards"), [] {
      // Built anew on each run and then moved into the card. The vector must not be read after
      // that move, and the text labels in it belong to this one page.
      std::vector<QorCardTab> tabs = {
          {QStringLiteral("Form"), text(QStringLiteral("Form is rising: three good races.")),
           QStringLiteral("tab-form")},
          {QStringLiteral("Races"), text(QStringLiteral("Two races this week.")), QStringLiteral("tab-races")},
          {QStringLiteral("Power"), text(QStringLiteral("No power data yet.")), QStringLiteral("tab-power")}};
      // One item for each tone shown, and only the first has a tap handler, so both kinds of item
      // can be compared. The figures agree with each other: 6 fit, 1 tired and 1 injured make the
      // 8 riders. Change them together.
      std::vector<QorGlanceItem> items = {
          {0xE7FD, QStringLiteral("Riders"), QStringLiteral("8"), QorGlanceTone::neutral, [] {}, {}},
          {0xE86C, QStringLiteral("Fit"), QStringLiteral("6"), QorGlanceTone::good, {}, {}},
          {0xE002, QStringLiteral("Tired"), QStringLiteral("1"), QorGlanceTone::attention, {}, {}},
          {0xE000, QStringLiteral("Injured"), QStringLiteral("1"), QorGlanceTone::problem, {}, {}}};
      // Designated initializers must follow the order in which the struct declares its members, so
      // these lines cannot be sorted freely. The braces of the summary card below name no fields
      // and depend on position alone.
      return page({new QorTabbedCard({.statusInline = std::nullopt,
                                      .title = QStringLiteral("Team form"),
                                      .icon = 0xE6E1,
                                      .status = QStringLiteral("Updated today"),
                                      .statusColor = QorColors::success(),
                                      .height = std::nullopt,
                                      .initialIndex = 0},
                                     std::move(tabs)),
                   new QorSummaryCard({QStringLiteral("Season"),
                                       0xE916,
                                       {{QStringLiteral("Points"), QStringLiteral("1240")},
                                        {QStringLiteral("Wins"), QStringLiteral("7")},
                                        {QStringLiteral("Podiums"), QStringLiteral("12")},
                                        {QStringLiteral("Rank"), QStringLiteral("3")}},
                                       QStringLiteral("Third in the division, 80 points behind the lead."),
                                       [] {},
                                       QStringLiteral("Open")}),
                   new QorGlanceStrip(std::move(items), QStringLiteral("At a glance"))});
    }};

const GalleryRegistration status{
    QStringLiteral("common-status-views"), [] {
      // make_exception_ptr wraps the error without a throw and catch here. Both error views below
      // get a pointer to the same exception object, so they picture one failure in two forms.
      const auto timeout = std::make_exception_ptr(TimeoutError());
      // The two error views differ in their subject and in the last argument, which only the
      // second one sets. Retry handlers are empty functions, not missing ones, so the views have
      // something to call while a press changes nothing. The invite button starts without a
      // parent.
      return page({new QorEmptyState({.icon = 0xE7FD,
                                      .title = QStringLiteral("No riders yet"),
                                      .message = QStringLiteral("Invite riders to build your team."),
                                      .messageKey = {},
                                      .actions = {new QPushButton(QStringLiteral("Invite"))},
                                      .onRetry = [] {},
                                      .retryKey = {},
                                      .compact = true,
                                      .scrollable = false}),
                   new LoadErrorView(timeout, QStringLiteral("the divisions"), [] {}),
                   new LoadErrorView(
                       timeout, QStringLiteral("the past winners"), [] {}, true),
                   new WaitingForConnection(true),
                   row({new QorRefreshButton(QorRefreshButton::SyncRefresh([] {})), new QorRefreshButton()}),
                   row({new QorDot(QorColors::success()), new QorDot(QorColors::warning(), 8, 18),
                        new QorDot(QorColors::error(), 10), new QorDot(QorColors::primary(), 7)})});
    }};

const GalleryRegistration loading{
    QStringLiteral("common-paceline-spinner-rider"), [] {
      // The width is fixed at 360, the same figure as the last constructor argument; keep the two
      // equal. It also stops the column from stretching the rider across a wider page.
      auto* rider = new SeasonRider(QStringLiteral("gallery"), 3, 8, 360);
      rider->setFixedWidth(360);
      // The three phases picture an early, a middle and a late point of the cycle. They are drawn
      // by PacelineStill because a running paceline would look different in each picture.
      return page({row({new PacelineStill(0.1), new PacelineStill(0.4), new PacelineStill(0.9)}),
                   row({new QorSpinner(24, std::nullopt, true), new QorSpinner(36)}), rider});
    }};

const GalleryRegistration people{
    QStringLiteral("common-people"), [] {
      // The avatars cover the awkward names: a single word, a lower-case particle, accented
      // letters and three words, and at last an empty name. Two have an id and two have none, and
      // the sizes grow from 32 to 64 so that the lettering can be judged at each.
      return page({row({new AvatarCircle({}, QStringLiteral("Anna"), std::nullopt, 32),
                        new AvatarCircle({}, QStringLiteral("Jan de Vries"), QStringLiteral("rider-1"), 40),
                        new AvatarCircle({}, QStringLiteral("José María López"), QStringLiteral("rider-2"), 48),
                        new AvatarCircle({}, QString(), std::nullopt, 64)}),
                   new PersonHeader({QStringLiteral("r1"),
                                     QStringLiteral("Jan de Vries"),
                                     {},
                                     QStringLiteral("Vortex CC"),
                                     QStringLiteral("Sprinter")}),
                   row({new PresenceDot(QStringLiteral("gallery-a")), text(QStringLiteral("Offline"))})});
    }};

const GalleryRegistration explain{
    QStringLiteral("common-learn-more"), [] {
      // Each explanation appears closed and open: the link and the info dot beside the full body,
      // and the legend button beside the legend body. The page thus shows the content without a
      // click. The legend body takes its title from QorLegendButton, so the wording cannot drift
      // from the button's.
      return page(
          {row({new QorLearnMoreLink(explainer(), QStringLiteral("Qualification")), new QorInfoDot(explainer()),
                new QorLegendButton({{QStringLiteral("Zwift Dizuro Score"), QStringLiteral("ZRS")}})}),
           new QorLearnMoreBody(explainer()),
           new QorLegendBody(QorLegendButton::legendTitle(),
                             {{QStringLiteral("Zwift Dizuro Score: how strong a rider races on Zwift (higher is "
                                              "stronger)."),
                               QStringLiteral("ZRS")},
                              {QStringLiteral("Time trial"), QStringLiteral("TT")}},
                             QStringLiteral("Figures from the last 90 days."))});
    }};

// The callback receives the chosen emoji and drops it, so picking one has no effect outside the
// picker.
const GalleryRegistration picker{QStringLiteral("common-emoji-picker"),
                                 [] { return page({new QorEmojiPicker([](QString) {})}); }};

}  // namespace
}  // namespace qor::gallery
