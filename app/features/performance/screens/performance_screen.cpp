/*
 * Shows a rider's own performance and, for staff who may view training, a team board with the
 * team's profile. Two paths meet in the screen: rebuildFrame decides from the team context which
 * of the two views is visible, and load reads the rider's rows and passes them to rebuildMe. A
 * load runs detached from the screen, so its answer is dropped when the screen is gone or a newer
 * load has started. The Me view is rebuilt whole from the stored fields, which lets a palette
 * change redraw it without reading again. The team board comes from a maker that another part
 * installs.
 */
#include "app/features/performance/screens/performance_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/rider_blocks/rider_activity_feed.h"
#include "app/core/widgets/rider_blocks/rider_age_block_loader.h"
#include "app/core/widgets/rider_blocks/rider_attribute_dossier_loader.h"
#include "app/core/widgets/rider_blocks/rider_health_status.h"
#include "app/core/widgets/rider_blocks/team_attribute_radar_loader.h"
#include "app/features/performance/performance_api.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kInsights = 0xf092;
constexpr char16_t kErrorIcon = 0xe000;
constexpr char16_t kRadar = 0xf04e;
constexpr char16_t kHeartMonitor = 0xeaa2;
constexpr char16_t kFlag = 0xe153;
constexpr char16_t kRefresh = 0xe5d5;

// A static inside a function is created on first use, so installing the maker works whatever the
// start-up order. Until then it is an empty function, which makePerformanceTeamBoard tests for.
PerformanceTeamBoardMaker& teamBoardMaker() {
  static PerformanceTeamBoardMaker maker;
  return maker;
}

// A card of the page: the card background and border, rounded.
class PerfCard : public QWidget {
 public:
  // The layout makes the card the child's parent, so the child is deleted with it.
  PerfCard(QWidget* child, const QString& key, bool gradient = false) : gradient_(gradient) {
    setObjectName(key);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(child);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (gradient_) {
      // Runs from corner to corner of the inset box, from a faint primary to the plain surface, so
      // the tint is strongest at the top left.
      QLinearGradient g(box.topLeft(), box.bottomRight());
      g.setColorAt(0, qorWithOpacity(QorColors::primary(), 0.12));
      g.setColorAt(1, QorColors::surface());
      p.setBrush(g);
      p.setPen(QPen(qorWithOpacity(QorColors::primary(), 0.35), 1));
    } else {
      p.setBrush(QorColors::cardBg());
      p.setPen(QPen(QorColors::cardBorder(), 1));
    }
    p.drawRoundedRect(box, 16, 16);
  }

 private:
  bool gradient_;
};

// The round letter avatar: the name's first character in the primary colour.
class LetterAvatar : public QWidget {
 public:
  // The same 56 px as the AvatarCircle in headerCard, so the header keeps its shape with or
  // without a picture.
  explicit LetterAvatar(QString letter) : letter_(std::move(letter)) { setFixedSize(56, 56); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qorWithOpacity(QorColors::primary(), 0.18));
    // The disc is drawn without a pen to have no outline; the pen set afterwards is for the
    // letter.
    p.drawEllipse(rect());
    p.setPen(QorColors::primary());
    p.setFont(QorType::font(22, 800));
    p.drawText(rect(), Qt::AlignCenter, letter_);
  }

 private:
  QString letter_;
};

// Cuts at a grapheme boundary and not after one QChar, so an emoji or a letter followed by a
// combining accent stays whole. For "e" plus an accent mark the boundary is at 2 and both units
// are kept.
QString firstLetter(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("?");
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
  const qsizetype end = finder.toNextBoundary();
  // The finder answers -1 when it has no boundary to give; one unit is taken then.
  return name.left(end > 0 ? end : 1).toUpper();
}

// The key goes to the value label, and the chip around it gets the same key with "-chip":
// "performance-zrs" is the number, "performance-zrs-chip" the pair.
QWidget* statChip(const QString& label, const QString& value, const QString& key) {
  using namespace ui;
  QWidget* chip = Row{gap(QorSpace::s4), qorPlainLabel(label, QorType::captionStyle(QorColors::textMuted(), 700)),
                      qorPlainLabel(value, QorType::bodyStyle(QorColors::textPrimary(), 700), key)}
                      .widget(nullptr);
  chip->setObjectName(key + QStringLiteral("-chip"));
  return chip;
}

// The shared layout for the error and the no-rider views. The action may be null; align is then
// not called and the row is left out.
QWidget* centred(char16_t icon, const QString& title, const QString& text, QWidget* action, const QString& key) {
  using namespace ui;
  QLabel* titleLabel = qorPlainLabel(title, QorType::headingStyle(QorColors::textPrimary()), key + QStringLiteral("-title"));
  titleLabel->setAlignment(Qt::AlignHCenter);
  QLabel* textLabel = qorFlowLabel(text, QorType::bodyStyle(QorColors::textSecondary()), key + QStringLiteral("-text"));
  textLabel->setAlignment(Qt::AlignHCenter);
  QWidget* block = Column{padding(QorSpace::s24), gap(QorSpace::s12), Space{48},
                          align(new QorIconGlyph(icon, 40, QorColors::textMuted()), Qt::AlignHCenter), titleLabel, textLabel,
                          when(action != nullptr, action ? align(action, Qt::AlignHCenter) : ui::Item()), Stretch{}}
                      .widget(nullptr);
  block->setObjectName(key);
  return block;
}

// The bar is always there, so the content's width never switches with its height.
void keepBarReserved(QScrollArea* scroll) {
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The content is resized to the viewport's width, so its text wraps and needs no horizontal bar.
// The scroll area takes ownership of the content.
QScrollArea* scrolling(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  keepBarReserved(scroll);
  scroll->setWidget(content);
  return scroll;
}

}  // namespace

// Replaces an earlier maker. It is asked when a team view is built, so a view that already stands
// keeps the board it has, or its lack of one.
void installPerformanceTeamBoard(PerformanceTeamBoardMaker maker) {
  teamBoardMaker() = std::move(maker);
}

// Null means that no board is shown, and teamView leaves its place out.
QWidget* makePerformanceTeamBoard(const QString& teamId, QWidget* parent) {
  return teamBoardMaker() ? teamBoardMaker()(teamId, parent) : nullptr;
}

PerformanceScreen::PerformanceScreen(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("performance-screen"));
  QLabel* title = qorPlainLabel(QStringLiteral("Performance"), QorType::titleStyle(QorColors::textPrimary(), 700),
                                QStringLiteral("performance-title"));
  auto* body = new QWidget;
  // This column holds the mode switch first, then the team view and the Me view. rebuildFrame
  // inserts and removes the first two, while the Me holder stays for the life of the page.
  frame_ = new QVBoxLayout(body);
  frame_->setContentsMargins(0, 0, 0, 0);
  frame_->setSpacing(0);
  auto* me = new QWidget;
  auto* meLayout = new QVBoxLayout(me);
  meLayout->setContentsMargins(0, 0, 0, 0);
  meHolder_ = me;
  // One scroll area for the page's life: a reload replaces what is in it and
  // the reader stays where they were.
  meScroll_ = new QorKeptScrollArea(me);
  keepBarReserved(meScroll_);
  meLayout->addWidget(meScroll_);
  Column{new QorAppBar(title), grow(body)}.into(this);
  // The platform's own refresh key runs the same load as the Refresh button.
  auto* f5 = new QShortcut(QKeySequence::Refresh, this);
  connect(f5, &QShortcut::activated, this, [this] { load(); });
  // Recorded before the subscription below, so that followContext compares with the rider the page
  // started with and does not take the first notice for a change of rider.
  contextRider_ = contextRider();
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { followContext(); });
  // Another palette: the texts take its colours (the loaded data stays).
  connect(&qorThemeChanges(), &Notifier::changed, this, [this, title] {
    // The app bar is not rebuilt, so its title is restyled in place.
    QorType::titleStyle(QorColors::textPrimary(), 700).applyTo(title);
    // rebuildFrame keeps a team view that still belongs to the same team, with its old colours.
    // Dropping it here makes rebuildFrame build a new one.
    if (team_) {
      team_->hide();
      team_->deleteLater();
      team_ = nullptr;
    }
    rebuildFrame();
    rebuildMe();
  });
  // The frame and the Me view exist before the first load starts, so the answer has a place to
  // land.
  rebuildFrame();
  rebuildMe();
  load();
}

PerformanceScreen::~PerformanceScreen() = default;

// An empty rider id counts as no rider, so callers get either a real id or nullopt and need not
// test for an empty string.
std::optional<QString> PerformanceScreen::contextRider() {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  if (context && !context->riderId.isEmpty()) return context->riderId;
  return std::nullopt;
}

// The gate for the whole Team side: without a context, a team, or the right to view that team's
// training there is no switch and no team view.
std::optional<QString> PerformanceScreen::staffTeam() const {
  const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
  if (!context || !context->teamId) return std::nullopt;
  if (!context->viewCapabilitiesFor(context->teamId).contains(QStringLiteral("training.view"))) return std::nullopt;
  return context->teamId;
}

// Runs on each change of the context. The frame is rebuilt first because the team or the rights
// may have changed even when the rider is the same.
void PerformanceScreen::followContext() {
  rebuildFrame();
  // Another rider in the context (another sign-in, a view-as): the Me view is theirs now.
  const std::optional<QString> rider = contextRider();
  // The new rider is noted before the load, so a second notice with the same rider starts nothing.
  if (rider != contextRider_) {
    contextRider_ = rider;
    // If the page loaded the signed-in user "a" before the context was known, a context that then
    // names "a" reads nothing again, while "b" does. A context that loses its rider leaves the
    // shown data in place.
    if (rider && rider != riderId_) load();
  }
}

void PerformanceScreen::setTeamMode(bool team) {
  // A tap on the chip of the current mode stops here and costs no rebuild.
  if (team == teamMode_) return;
  teamMode_ = team;
  rebuildFrame();
}

void PerformanceScreen::load() {
  // With nothing shown the failure gives way to the spinner; shown data stays until the answer.
  if (error_ && !shown_) {
    error_ = nullptr;
    loading_ = true;
    rebuildMe();
  }
  // The context's rider goes first, so a view-as shows that rider; the signed-in user is the
  // fallback. When both are absent the load still runs and ends in the no-rider view.
  std::optional<QString> rider = contextRider();
  if (!rider) rider = SupabaseService::currentUserId();
  // Taking a ticket makes this the newest load, and an older one still running will find its own
  // out of date. The screen is passed as a QPointer because the task can outlive it.
  startDetached(fetch(QPointer<PerformanceScreen>(this), rider, loads_.take()));
}

// Takes the id by value, since a coroutine needs its own copy after the first suspension. It
// touches none of the screen's fields; fetch stores the answer.
QCoro::Task<PerformanceScreen::Answer> PerformanceScreen::read(std::optional<QString> riderId) {
  Answer answer;
  answer.riderId = riderId;
  // No rider is an answer and not a failure: nothing is requested, and meBody shows the sign-in
  // hint.
  if (!riderId) co_return answer;
  const backend::RestResult profile = co_await SupabaseService::client()
                                          .from(QStringLiteral("riders"))
                                          .select(QStringLiteral("display_name, avatar_url, zrs, birth_year"))
                                          .eq(QStringLiteral("id"), *riderId)
                                          .maybeSingle();
  // A rider without a row leaves the profile unset, and headerCard falls back to its placeholders.
  if (profile.data.isObject()) answer.profile = profile.data.toObject();
  const backend::RestResult rating = co_await SupabaseService::client()
                                         .from(QStringLiteral("rider_attributes"))
                                         .select(QStringLiteral("rider_id"))
                                         .eq(QStringLiteral("rider_id"), *riderId)
                                         .maybeSingle();
  // What counts is whether a rating row exists. It decides between the dossier and the "No rating
  // yet" card; the dossier loader fetches its own figures.
  answer.hasRating = rating.data.isObject();
  co_return answer;
}

QCoro::Task<> PerformanceScreen::fetch(QPointer<PerformanceScreen> self, std::optional<QString> riderId, LoadTicket ticket) {
  // The screen can be closed during this wait, so self has to be tested before a member is
  // touched. An outdated load returns without clearing loading_ or announcing its end; the newer
  // one does both.
  Settled<Answer> answer = co_await settle(read(riderId));
  // Only the newest load lands: an older answer never replaces a newer one.
  if (!self || !ticket.isNewest()) co_return;
  if (answer.failure) {
    log(u"Performance", QStringLiteral("could not load: ") + errorText(answer.failure));
    // The error view takes the place of the content, also after a refresh.
    self->error_ = answer.failure;
    // With nothing shown, the next load replaces the error by the spinner. After a success the
    // content stays visible while a reload runs.
    self->shown_ = false;
  } else {
    // The rider, the profile and the rating flag change together with no wait in between, so the
    // Me view cannot mix the data of two riders.
    self->riderId_ = answer.value->riderId;
    self->profile_ = answer.value->profile;
    self->hasRating_ = answer.value->hasRating;
    self->error_ = nullptr;
    self->shown_ = true;
  }
  // Cleared before the rebuild, because meBody tests it first and would show the spinner again.
  self->loading_ = false;
  self->rebuildMe();
  // Sent after the rebuild, for a failure as well as a success, so a listener finds the new view
  // in place.
  Q_EMIT self->loadEnded();
}

// Brings the switch, the team view and the visibility in line with the context and the mode. It
// may run at any time after the constructor has made frame_ and meHolder_.
void PerformanceScreen::rebuildFrame() {
  const std::optional<QString> team = staffTeam();
  // The switch is made anew on each run. The old one is deleted later and not at once, because
  // this call can come from a click on one of its own chips.
  if (switch_) {
    switch_->hide();
    switch_->deleteLater();
  }
  // The view goes when the team changed or is no longer permitted. Otherwise it stays, so moving
  // between Team and Me keeps its scroll position and what it has loaded.
  if (team_ && (team != shownTeam_ || !team)) {
    team_->hide();
    team_->deleteLater();
    team_ = nullptr;
  }
  shownTeam_ = team;
  using namespace ui;
  if (team) {
    QPointer<PerformanceScreen> self(this);
    auto* teamChip = new QorChoiceChip(QStringLiteral("Team"), QStringLiteral("performance-mode-team"));
    auto* meChip = new QorChoiceChip(QStringLiteral("Me"), QStringLiteral("performance-mode-me"));
    teamChip->setSelected(teamMode_);
    meChip->setSelected(!teamMode_);
    teamChip->setMinimumSize(44, 44);
    meChip->setMinimumSize(44, 44);
    connect(teamChip, &QAbstractButton::clicked, this, [self] {
      if (self) self->setTeamMode(true);
    });
    connect(meChip, &QAbstractButton::clicked, this, [self] {
      if (self) self->setTeamMode(false);
    });
    QWidget* modes = Row{padding(QorSpace::s16, QorSpace::s12, QorSpace::s16, QorSpace::s4), gap(QorSpace::s8), teamChip,
                         meChip, Stretch{}}
                         .widget(nullptr);
    modes->setObjectName(QStringLiteral("performance-mode"));
    frame_->insertWidget(0, modes);
    switch_ = modes;
    // True the first time a team is permitted, after a change of team, and after a change of
    // palette.
    if (!team_) {
      team_ = teamView(*team);
      frame_->insertWidget(1, team_);
    }
  }
  // Adds the Me holder on the first run alone; later runs find it in the layout.
  if (frame_->indexOf(meHolder_) < 0) frame_->addWidget(meHolder_, 1);
  // Both views get the same stretch. Since a hidden widget takes no room in a layout, the visible
  // one fills the page.
  frame_->setStretchFactor(meHolder_, 1);
  if (team_) frame_->setStretchFactor(team_, 1);
  // The mode is kept while there is no team: the Me view shows, and the Team view comes back if a
  // permitted team returns. Of the two views, exactly one is visible after this.
  const bool showTeam = team && teamMode_;
  if (team_) team_->setVisible(showTeam);
  meHolder_->setVisible(!showTeam);
}

// Builds the view for one team id; another team needs a new view, which rebuildFrame sees to.
QWidget* PerformanceScreen::teamView(const QString& teamId) {
  using namespace ui;
  QWidget* board = makePerformanceTeamBoard(teamId, nullptr);
  // The team id is part of the name, so boards of different teams can be told apart.
  if (board) board->setObjectName(QStringLiteral("perf-board-") + teamId);
  // The radar loader carries the caption "TEAM PROFILE" itself.
  QWidget* radar = new TeamAttributeRadarLoader(teamId, 180, QColor::fromRgba(0xFFF5D20A));
  QWidget* list = Column{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s16),
                         when(board != nullptr, board ? board : nullptr), new PerfCard(radar, QStringLiteral("performance-team-profile")),
                         Stretch{}}
                      .widget(nullptr);
  // The width given here is the same 1200 as in meBody, and both scroll areas keep their bar, so
  // switching modes leaves the content's edges where they were.
  QScrollArea* scroll = scrolling(new QorPage(list, 1200));
  scroll->setObjectName(QStringLiteral("performance-team"));
  return scroll;
}

// Replaces the whole content and keeps the scroll area. Widgets inside the old body are gone after
// this, so their handlers must not rely on them.
void PerformanceScreen::rebuildMe() { meScroll_->replaceContent(meBody()); }

QWidget* PerformanceScreen::headerCard() {
  using namespace ui;
  // Without a profile this is an empty object, and the lookups below give undefined values that
  // fail their type tests and leave the placeholders.
  const QJsonObject profile = profile_.value_or(QJsonObject());
  const QJsonValue nameValue = profile.value(QStringLiteral("display_name"));
  const QString trimmed = nameValue.isString() ? nameValue.toString().trimmed() : QString();
  const QString name = trimmed.isEmpty() ? QStringLiteral("Your rider") : trimmed;
  const QJsonValue avatarUrl = profile.value(QStringLiteral("avatar_url"));
  // The letter comes from the trimmed name and not from the shown one, so a rider without a name
  // gets "?" and not the "Y" of "Your rider".
  QWidget* avatar = nullptr;
  if (avatarUrl.isString() && !avatarUrl.toString().isEmpty())
    avatar = new AvatarCircle(avatarUrl.toString(), name, std::nullopt, 56);
  else
    avatar = new LetterAvatar(trimmed.isEmpty() ? QStringLiteral("?") : firstLetter(trimmed));
  avatar->setObjectName(QStringLiteral("performance-avatar"));
  const QJsonValue zrs = profile.value(QStringLiteral("zrs"));
  // The dash stays for a score that is absent, null or an empty string; a zero is a real score and
  // shows as "0".
  QString zrsText = QStringLiteral("—");
  // A number is rounded, so 431.6 shows as 432. It is clamped first because rounding a value
  // beyond the range of a long long has no defined result. A score stored as text is shown as it
  // stands.
  if (zrs.isDouble() && std::isfinite(zrs.toDouble()))
    zrsText = QString::number(std::llround(std::clamp(zrs.toDouble(), -1e15, 1e15)));
  else if (zrs.isString() && !zrs.toString().isEmpty())
    zrsText = zrs.toString();
  QWidget* age = nullptr;
  const QJsonValue birth = profile.value(QStringLiteral("birth_year"));
  if (birth.isDouble() && std::isfinite(birth.toDouble())) {
    // Counts calendar years, whether or not the birthday has passed: a birth year of 1990 gives 40
    // throughout 2030. A fraction is cut off, and the clamp keeps the conversion to int within
    // range.
    const int years = clock().nowDateTime().toLocalTime().date().year() - int(std::trunc(std::clamp(birth.toDouble(), -1e6, 1e6)));
    // Both limits are included. Outside them the chip is left out, so a birth year of 0 does not
    // show an age of some two thousand years.
    if (years >= 12 && years <= 80) age = statChip(QStringLiteral("Age"), QString::number(years), QStringLiteral("performance-age"));
  }
  QWidget* chips = Row{gap(QorSpace::s12), statChip(QStringLiteral("ZRS"), zrsText, QStringLiteral("performance-zrs")),
                       when(age != nullptr, age ? age : nullptr), Stretch{}}
                       .widget(nullptr);
  // The text column grows into the width beside the avatar, which gives a long name room to wrap.
  QWidget* content =
      Row{gap(QorSpace::s16), align(avatar, Qt::AlignVCenter),
          grow(Column{gap(QorSpace::s8), qorFlowLabel(name, QorType::titleStyle(QorColors::textPrimary(), 800), QStringLiteral("performance-name")),
                      chips}
                   .widget(nullptr))}
          .widget(nullptr);
  return new PerfCard(content, QStringLiteral("performance-header"), true);
}

// The order of the tests sets which state wins: loading, then error, then no rider, then the
// content. The fields of an earlier success may still be set during an error, so the error has to
// be tested before the rider.
QWidget* PerformanceScreen::meBody() {
  using namespace ui;
  QPointer<PerformanceScreen> self(this);
  if (loading_) {
    auto* spinner = new QorSpinner(28, QorColors::primary());
    spinner->setObjectName(QStringLiteral("performance-loading"));
    return Column{Stretch{}, align(spinner, Qt::AlignCenter), Stretch{}}.widget(nullptr);
  }
  if (error_) {
    // Retry goes through load, which swaps this view for the spinner while the button's click is
    // still being handled. The handler therefore holds the screen by a guarded pointer and uses
    // nothing of the button.
    QPushButton* retry = qorButton(QStringLiteral("Retry"), QStringLiteral("performance-retry"), QorButtonKind::outlined);
    retry->setMinimumSize(44, 44);
    connect(retry, &QPushButton::clicked, this, [self] {
      if (self) self->load();
    });
    return centred(kErrorIcon, QStringLiteral("Could not load performance"),
                   loadErrorText(error_, QStringLiteral("Something went wrong. Tap Retry to try again.")), retry,
                   QStringLiteral("performance-error"));
  }
  if (!riderId_)
    return centred(kInsights, QStringLiteral("No rider profile"),
                   QStringLiteral("Sign in with a rider profile to see your performance."), nullptr,
                   QStringLiteral("performance-no-rider"));
  // A copy of the id, because the section bodies below capture it and may be built later. They
  // then show the rider this page was built for, even if riderId_ has changed.
  const QString rider = *riderId_;
  QPushButton* refresh = qorButton(QStringLiteral("Refresh"), QStringLiteral("performance-refresh"), QorButtonKind::text,
                                   QorButtonTone::accent, kRefresh);
  connect(refresh, &QPushButton::clicked, this, [self] {
    if (self) self->load();
  });
  QWidget* rating = nullptr;
  if (hasRating_) {
    RiderAttributeDossierLoader::Options o;
    o.radarSize = 220;
    o.rememberChanges = false;
    rating = new PerfCard(new RiderAttributeDossierLoader(rider, o), QStringLiteral("performance-dossier"));
  } else {
    QWidget* empty = Row{gap(QorSpace::s12), align(new QorIconGlyph(kRadar, 28, QorColors::textMuted()), Qt::AlignTop),
                         grow(Column{gap(QorSpace::s4),
                                     qorPlainLabel(QStringLiteral("No rating yet"), QorType::bodyStyle(QorColors::textPrimary(), 700),
                                                   QStringLiteral("performance-no-rating")),
                                     qorFlowLabel(QStringLiteral("Your attribute radar and capacities appear once your rider has "
                                                                 "been classified."),
                                                  QorType::bodyStyle(QorColors::textMuted()))}
                                  .widget(nullptr))}
                         .widget(nullptr);
    rating = new PerfCard(empty, QStringLiteral("performance-empty-rating"));
  }
  // This can be null, in which case the list below leaves its place out.
  QWidget* training = makeRiderTrainingSection(RiderSectionArgs{rider, true});

  QorCollapsibleOptions health;
  health.title = QStringLiteral("Age and health");
  health.subtitle = QStringLiteral("Potential and availability (also on My Career)");
  health.leadingIcon = kHeartMonitor;
  health.memoryId = QStringLiteral("performance.me.health");
  health.card = true;
  health.subtitleWhenOpen = true;
  // A function and not a widget, so the two loaders are created when the section asks for its body
  // and not while the page is being built.
  health.body = [rider]() -> QWidget* {
    using namespace ui;
    return Column{gap(QorSpace::s16), new RiderAgeBlockLoader(rider), new RiderHealthStatusLoader(rider)}.widget(nullptr);
  };
  auto* healthSection = new QorCollapsibleSection(std::move(health));
  healthSection->setObjectName(QStringLiteral("performance-group-health"));

  QorCollapsibleOptions races;
  races.title = QStringLiteral("Race history");
  races.subtitle = QStringLiteral("Your last 20 races — the full record is in My Career");
  races.leadingIcon = kFlag;
  races.memoryId = QStringLiteral("performance.me.races");
  races.card = true;
  races.subtitleWhenOpen = true;
  races.body = [rider, self]() -> QWidget* {
    using namespace ui;
    RiderActivityFeedOptions o;
    o.title = QStringLiteral("RACE HISTORY");
    o.kinds = QSet<QString>{QStringLiteral("race")};
    // The subtitle above names the same 20 races; change the two together.
    o.limit = 20;
    o.emptyText = QStringLiteral("No races yet. Your league races show here once they are scored.");
    o.key = QStringLiteral("performance-race-history");
    QPushButton* career = qorTextButton(QStringLiteral("Open My Career"), QStringLiteral("performance-open-career"));
    // The button is the context object, so the connection ends with the button. The screen is
    // tested separately because it is reached through a guarded pointer.
    QObject::connect(career, &QPushButton::clicked, career, [self] {
      if (!self) return;
      // Outside a router the tap does nothing. The push is a task that nobody waits for here, so
      // it is started detached.
      if (routing::Router* router = routing::Router::of(self)) startDetached(router->push(QStringLiteral("/career")));
    });
    return Column{gap(QorSpace::s8), new RiderActivityFeed(rider, o), Row{career, Stretch{}}}.widget(nullptr);
  };
  auto* raceSection = new QorCollapsibleSection(std::move(races));
  raceSection->setObjectName(QStringLiteral("performance-group-races"));

  // The stretch at the end takes the spare height, so a short page keeps its cards at the top at
  // their own heights.
  QWidget* list = Column{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s16),
                         Row{Stretch{}, refresh},
                         headerCard(),
                         rating,
                         when(training != nullptr, training),
                         healthSection,
                         raceSection,
                         Stretch{}}
                      .widget(nullptr);
  list->setObjectName(QStringLiteral("performance-me"));
  return new QorPage(list, 1200);
}

}  // namespace qor
