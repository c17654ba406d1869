/*
 * Leads the user from finding a Stream Deck to installing the QOR plugin, pairing and testing. On
 * a computer the constructor starts two independent lookups, one for the deck, its app and the
 * plugin, one for the latest plugin release; on any other host the card holds just a note and the
 * pairing button. Answers land in detection_, latest_, releaseStatus_ and install_, and rebuild()
 * draws the card from them. The steps stay hidden while a detection runs or the release status is
 * still checking. Work runs detached with a guarded pointer to the card; a run number keeps out
 * stale detections and a shared flag stale installations.
 */
#include "app/features/race_radio/views/streamdeck_setup_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/race_radio/models/stream_deck_layout.h"
#include "app/features/race_radio/views/race_radio_parts.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/motion.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

constexpr char16_t kTick = 0xe86c;  // check_circle
constexpr char16_t kUsb = 0xe1e0;   // usb
const QString kPairRoute = QStringLiteral("/settings/race-radio/pair-deck");
const QString kTestRoute = QStringLiteral("/settings/race-radio/deck-test");

// Not owned. Null means that cards use the app's own means.
const StreamDeckSetupMeans* testMeans = nullptr;

// The marketplace handle of API Monkey's maker, as its plugin id names it.
QString apiMonkeyAuthor() {
  return QStringLiteral("apimonkey");
}

// The detector is held in this coroutine's frame, so it lives until the awaited detection ends.
// latestRelease() and installPlugin() hold their installer the same way.
QCoro::Task<StreamDeckDetection> detectOn(DeckHost host) {
  const StreamDeckDetector detector = platformDeckDetector(host);
  StreamDeckDetection found = co_await detector.detect();
  co_return found;
}

QCoro::Task<std::optional<StreamDeckPluginRelease>> latestRelease() {
  const PluginInstaller installer = PluginInstaller::forApp();
  std::optional<StreamDeckPluginRelease> release = co_await installer.latest();
  co_return release;
}

QCoro::Task<> installPlugin(PluginInstaller::Listener listener, std::function<bool()> cancelled) {
  const PluginInstaller installer = PluginInstaller::forApp();
  co_await installer.install(std::move(listener), std::move(cancelled));
}

QorStateText* text(const QString& t, std::function<QColor()> color, const QString& key = {}, int weight = 400) {
  QorStateText* line = raceDayText(t, QorType::bodyStyle(std::nullopt, weight).font, std::move(color), key);
  line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return line;
}

// Does nothing when no router is found for the widget.
void push(QWidget* from, const QString& route) {
  if (routing::Router* router = routing::Router::of(from)) startDetached(router->push(route));
}

// The thin bar under an installation step: full, at a share, or moving
// back and forth while the share is unknown (empty when motion is reduced).
class PluginProgressBar : public QWidget {
 public:
  // No `value` means the share is unknown. The sweep's callback starts it again whenever it finds
  // it stopped, which turns the single 1200 ms run into a loop. There is no setter: a new share is
  // shown by building a new bar.
  explicit PluginProgressBar(std::optional<double> value, QWidget* parent = nullptr)
      : QWidget(parent), value_(value), sweep_(this, [this] {
          if (!sweep_.isRunning()) sweep_.start(std::chrono::milliseconds(1200));
        }) {
    setObjectName(QStringLiteral("streamdeck-setup-bar"));
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  std::optional<double> value() const { return value_; }

 protected:
  void showEvent(QShowEvent*) override {
    // A known share needs no animation, and with motion reduced the sweep is never started.
    if (!value_ && qorAnimate(this)) sweep_.start(std::chrono::milliseconds(1200));
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const qreal radius = r.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::borderSubtle());
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(QorColors::primary());
    if (value_) {
      // Clamped so that a share outside 0 to 1 cannot paint past the track. On a bar 200 px wide,
      // 0.25 fills 50 px; 0 leaves only the track.
      const qreal w = r.width() * std::clamp(*value_, 0.0, 1.0);
      if (w > 0) p.drawRoundedRect(QRectF(r.left(), r.top(), w, r.height()), radius, radius);
    } else if (qorAnimate(this)) {
      // The moving piece is 30 % of the width and goes right in the first half of the run, back in
      // the second. At 200 px it is 60 px wide with 140 px to travel: t = 0.25 puts it at 70, 0.5
      // at 140, 0.75 at 70 again. It ends where it began, so the next run joins without a jump.
      const qreal w = r.width() * 0.3;
      const qreal t = sweep_.isRunning() ? sweep_.progress() : 0;
      p.drawRoundedRect(QRectF(r.left() + (r.width() - w) * (t < 0.5 ? t * 2 : 2 - t * 2), r.top(), w, r.height()),
                        radius, radius);
    }
  }

 private:
  std::optional<double> value_;
  Animation sweep_;
};

}  // namespace

StreamDeckSetupMeans StreamDeckSetupMeans::forApp() {
  StreamDeckSetupMeans means;
  means.host = appDeckHost();
  const DeckHost host = means.host;
  // The host is captured by value, since `means` is a local that is returned and the function is
  // called later.
  means.detect = [host] { return detectOn(host); };
  means.latest = [] { return latestRelease(); };
  means.install = [](PluginInstaller::Listener listener, std::function<bool()> cancelled) {
    return installPlugin(std::move(listener), std::move(cancelled));
  };
  return means;
}

// The pointer is read when a card is constructed, and the card copies what it points to. So it
// must be set before the card is made and still be valid then; cards that exist already are not
// affected. Null brings back the app's own means.
void StreamDeckSetupCard::setMeansForTesting(const StreamDeckSetupMeans* means) {
  testMeans = means;
}

QString StreamDeckSetupCard::shownVersion(const QString& version) {
  const QStringList parts = version.split(QLatin1Char('.'));
  if (parts.size() == 4 && parts.last() == u"0") return parts.mid(0, 3).join(QLatin1Char('.'));
  return version;
}

QString StreamDeckSetupCard::stepText(const PluginInstallState& state) {
  using Kind = PluginInstallState::Kind;
  switch (state.kind) {
    case Kind::checking:
      return QStringLiteral("Checking for the latest QOR plugin\u2026");
    case Kind::downloading:
      // Without a known share the text has no percentage. With one it is rounded to a whole
      // number: 0.456 gives "46 %".
      if (!state.progress) return QStringLiteral("Downloading the QOR plugin\u2026");
      return QStringLiteral("Downloading the QOR plugin\u2026 ") + QString::number(std::lround(*state.progress * 100)) +
             QStringLiteral(" %");
    case Kind::verifying:
      return QStringLiteral("Checking that the download is genuine\u2026");
    case Kind::opening:
      return QStringLiteral("Opening it in the Stream Deck app\u2026");
    // These states have no step text; buildProgress() draws their own rows and returns before it
    // would ask for one.
    case Kind::done:
    case Kind::failed:
      return {};
  }
  return {};
}

StreamDeckSetupCard::StreamDeckSetupCard(QWidget* parent)
    : QWidget(parent), means_(testMeans ? *testMeans : StreamDeckSetupMeans::forApp()) {
  setObjectName(QStringLiteral("streamdeck-setup-frame"));
  auto* card = new RadioTintCard(QStringLiteral("streamdeck-setup"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->addWidget(card);
  // rebuild() casts this back to RadioTintCard without a check, so nothing but such a card may be
  // stored here, and it must be set before the first rebuild().
  content_ = card;
  rebuild();
  // On another host there is nothing to look for, so both lookups are left out and detection_
  // stays empty.
  if (means_.host != DeckHost::other) {
    detect();
    checkRelease();
  }
}

StreamDeckSetupCard::~StreamDeckSetupCard() {
  // Tells a running installation to stop. The flag is shared with it, so it can still be read
  // after the card is gone.
  if (installCancelled_) *installCancelled_ = true;
}

// False until both the detection and a release are known. An installed plugin without a known
// version counts as updatable, as there is nothing to compare.
bool StreamDeckSetupCard::updatable() const {
  if (!detection_ || !detection_->pluginInstalled || !latest_) return false;
  return !detection_->pluginVersion || compareDeckVersions(latest_->version, *detection_->pluginVersion) > 0;
}

void StreamDeckSetupCard::detect() {
  busy_ = true;
  // Raised before the coroutine starts, so the new run takes the new number and an older one no
  // longer matches.
  ++detectRuns_;
  rebuild();
  startDetached(detectOf(QPointer<StreamDeckSetupCard>(this), means_));
}

QCoro::Task<> StreamDeckSetupCard::detectOf(QPointer<StreamDeckSetupCard> self, StreamDeckSetupMeans means) {
  const int run = self->detectRuns_;
  Settled<StreamDeckDetection> found = co_await settle(means.detect());
  // If run 2 starts while run 1 still waits, run 1 finds 1 against 2 and leaves without a trace;
  // busy_ stays set until run 2 answers.
  if (!self || run != self->detectRuns_) co_return;
  if (found.failure) {
    // A failed detection is treated as a supported computer with nothing else filled in. The card
    // thus leaves the spinner and offers "Look again" instead of waiting for ever.
    StreamDeckDetection nothing;
    nothing.supported = true;
    self->detection_ = nothing;
  } else {
    self->detection_ = *found.value;
  }
  self->busy_ = false;
  self->rebuild();
}

// The status is not put back to checking, so the previous answer keeps the steps on screen until
// the new one arrives.
void StreamDeckSetupCard::checkRelease() {
  startDetached(releaseOf(QPointer<StreamDeckSetupCard>(this), means_));
}

QCoro::Task<> StreamDeckSetupCard::releaseOf(QPointer<StreamDeckSetupCard> self, StreamDeckSetupMeans means) {
  Settled<std::optional<StreamDeckPluginRelease>> found = co_await settle(means.latest());
  if (!self) co_return;
  if (found.failure) {
    // Unknown is kept apart from none: after a failed check the setup button is still offered,
    // while none says that the plugin is not available yet. latest_ keeps what an earlier check
    // found.
    self->releaseStatus_ = Release::unknown;
  } else {
    // An answer without a release also clears latest_, which makes updatable() false.
    self->latest_ = *found.value;
    self->releaseStatus_ = *found.value ? Release::available : Release::none;
  }
  self->rebuild();
}

void StreamDeckSetupCard::startInstall() {
  // Stops the run before this one. Each run has a flag of its own, so cancelling the old one does
  // not touch the new one.
  if (installCancelled_) *installCancelled_ = true;
  auto cancelled = std::make_shared<bool>(false);
  installCancelled_ = cancelled;
  PluginInstallState checking;
  checking.kind = PluginInstallState::Kind::checking;
  // Set before the installer reports anything, so the rebuilt card shows the first step and a
  // disabled install button at once.
  install_ = checking;
  rebuild();
  QPointer<StreamDeckSetupCard> self(this);
  PluginInstaller::Listener listener = [self, cancelled](const PluginInstallState& state) {
    // A late report from a cancelled run must not overwrite the state of the run that replaced it,
    // nor reach a card that is gone.
    if (!self || *cancelled) return;
    self->install_ = state;
    self->rebuild();
  };
  startDetached(means_.install(std::move(listener), [cancelled] { return *cancelled; }));
}

void StreamDeckSetupCard::rebuild() {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(radioCaption(QStringLiteral("QORVANE RACING ON YOUR STREAM DECK")));
  if (means_.host == DeckHost::other) {
    items.push_back(text(QStringLiteral("Your Stream Deck plugs into a computer: set it up in the Qorvane Dizuro app "
                                        "there (Windows or Mac). When the deck shows a 6-character code, you can pair "
                                        "it here."),
                         &QorColors::textPrimary, QStringLiteral("streamdeck-setup-phone")));
    QPushButton* pair = raceDayButton(QStringLiteral("Pair a Stream Deck"), QStringLiteral("streamdeck-setup-pair"),
                                      QorButtonKind::outlined);
    connect(pair, &QPushButton::clicked, this, [this] { push(this, kPairRoute); });
    items.push_back(align(pair, Qt::AlignLeft));
  } else {
    items.push_back(buildHeadline());
    // Null while an answer is awaited; the card then holds just the caption and the headline.
    if (QWidget* steps = buildSteps()) items.push_back(steps);
  }
  static_cast<RadioTintCard*>(content_)->setContent(Column{gap(QorSpace::s12), std::move(items)}.widget());
}

QWidget* StreamDeckSetupCard::buildHeadline() {
  using namespace ui;
  // During a rescan detection_ still holds the old answer, so busy_ is what brings back the
  // looking line. That line has no "Look again" button, so a second scan cannot be clicked
  // meanwhile.
  if (busy_ || !detection_) {
    auto* spin = new QorSpinner(16);
    return Row{gap(QorSpace::s8), spin,
               grow(text(QStringLiteral("Looking for a Stream Deck on this computer\u2026"), &QorColors::textSecondary,
                         QStringLiteral("streamdeck-setup-looking")))}
        .widget();
  }
  const bool found = detection_->found();
  auto* icon = new MaterialIconView(found ? kTick : kUsb, 20, found ? QorColors::success() : QorColors::textMuted());
  QPushButton* again =
      raceDayButton(QStringLiteral("Look again"), QStringLiteral("streamdeck-setup-rescan"), QorButtonKind::text);
  // Renews both lookups, since the steps depend on the release as much as on the detection.
  connect(again, &QPushButton::clicked, this, [this] {
    detect();
    checkRelease();
  });
  QWidget* row =
      Row{gap(QorSpace::s8), icon,
          grow(text(detection_->headline(), &QorColors::textPrimary, QStringLiteral("streamdeck-setup-headline"), 600)),
          again}
          .widget();
  // The warning needs a deck and an installed app that is not running; without the app, asking to
  // open it would make no sense.
  if (!(found && detection_->appInstalled && !detection_->appRunning)) return row;
  QorTextLine* warn = raceDayLine(QStringLiteral("Open the Stream Deck app before you set up."), raceDayCaption(600),
                                  &QorColors::warning, QStringLiteral("streamdeck-setup-app-closed"));
  return Column{gap(QorSpace::s4), row, warn}.widget();
}

QWidget* StreamDeckSetupCard::buildSteps() {
  using namespace ui;
  if (busy_ || !detection_ || releaseStatus_ == Release::checking) return nullptr;
  const bool installed = detection_->pluginInstalled;
  std::vector<Item> items;
  // A missing release matters only before the installation: with the plugin in place, pairing and
  // testing are still offered.
  const bool noRelease = !installed && releaseStatus_ == Release::none;
  if (installed) {
    QString t = detection_->pluginVersion ? QStringLiteral("QOR plugin ") + shownVersion(*detection_->pluginVersion)
                                          : QStringLiteral("The QOR plugin");
    t += QStringLiteral(" is installed in the Stream Deck app.");
    // updatable() is true only when latest_ is set, so it can be read here.
    if (updatable()) t += QStringLiteral(" A newer one (") + latest_->version + QStringLiteral(") is out.");
    t += QStringLiteral("  1. Pair \u2014 type the code your deck shows.  2. Test \u2014 press a key and see it here.");
    items.push_back(text(t, &QorColors::textPrimary, QStringLiteral("streamdeck-setup-installed")));
  } else if (noRelease) {
    items.push_back(text(QStringLiteral("The QOR Stream Deck plugin is not available yet. Check again later."),
                         &QorColors::textPrimary, QStringLiteral("streamdeck-setup-norelease")));
  } else {
    items.push_back(text(QStringLiteral("1. Set up QOR \u2014 installs the QOR plugin (the Stream Deck app asks you to "
                                        "confirm).  2. Pair \u2014 type the code your deck shows.  3. Test \u2014 "
                                        "press a key and see it here."),
                         &QorColors::textPrimary, QStringLiteral("streamdeck-setup-guide")));
  }
  if (!noRelease) {
    std::vector<Item> buttons;
    // A finished or failed installation leaves the button enabled for another go. It is disabled
    // during a run because startInstall() would cancel that run and begin again.
    const bool running = install_ && !install_->isTerminal();
    if (!installed || updatable()) {
      QPushButton* b = raceDayButton(
          installed ? QStringLiteral("Update the QOR plugin") : QStringLiteral("Set up QOR on this Stream Deck"),
          QStringLiteral("streamdeck-setup-install"), QorButtonKind::filled);
      b->setEnabled(!running);
      connect(b, &QPushButton::clicked, this, [this] { startInstall(); });
      buttons.push_back(b);
    }
    QPushButton* pair = raceDayButton(QStringLiteral("Pair a Stream Deck"), QStringLiteral("streamdeck-setup-pair"),
                                      QorButtonKind::outlined);
    connect(pair, &QPushButton::clicked, this, [this] { push(this, kPairRoute); });
    QPushButton* test =
        raceDayButton(QStringLiteral("Test my deck"), QStringLiteral("streamdeck-setup-test"), QorButtonKind::outlined);
    connect(test, &QPushButton::clicked, this, [this] { push(this, kTestRoute); });
    buttons.push_back(pair);
    buttons.push_back(test);
    items.push_back(Wrap{gap(QorSpace::s8, QorSpace::s8), std::move(buttons)}.widget());
  }
  // install_ is kept after the end, so the done or error row stays through later rebuilds until
  // another installation replaces it.
  if (install_) items.push_back(buildProgress());
  if (!installed)
    items.push_back(raceDayText(
        QStringLiteral("Prefer not to install the QOR plugin? The free API Monkey plugin works too: in the Stream Deck "
                       "app open Marketplace, search API Monkey (by ") +
            apiMonkeyAuthor() +
            QStringLiteral(") and install it. Then a DS or road captain downloads the race profile on the race-day "
                           "screen (Decks & overlay). One press sends one call, but the keys do not change with the "
                           "race by themselves."),
        QorType::captionStyle().font, &QorColors::textSecondary, QStringLiteral("streamdeck-setup-apimonkey")));
  QWidget* block = Column{gap(QorSpace::s12), std::move(items)}.widget();
  // Also reaches texts nested in rows, and the API Monkey note, which is not made with text() and
  // so has not been aligned yet.
  for (QorStateText* t : block->findChildren<QorStateText*>()) t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return block;
}

QWidget* StreamDeckSetupCard::buildProgress() {
  using namespace ui;
  using Kind = PluginInstallState::Kind;
  // install_ must be set, which buildSteps() checks before calling. The reference is for this call
  // only, so the button handlers below do not capture it.
  const PluginInstallState& s = *install_;
  if (s.kind == Kind::done) {
    auto* icon = new MaterialIconView(kTick, 20, QorColors::success());
    return Row{gap(QorSpace::s8), align(icon, Qt::AlignTop),
               grow(text(QStringLiteral("QOR plugin ") + s.version +
                             QStringLiteral(" is open in the Stream Deck app. Click Install there \u2014 then your "
                                            "Stream Deck shows a 6-character code: tap Pair a Stream Deck."),
                         &QorColors::textPrimary, QStringLiteral("streamdeck-setup-done")))}
        .widget();
  }
  if (s.kind == Kind::failed) {
    QPushButton* retry =
        raceDayButton(QStringLiteral("Try again"), QStringLiteral("streamdeck-setup-retry"), QorButtonKind::text);
    // Trying again is a whole new run with its own flag, starting at the checking step.
    connect(retry, &QPushButton::clicked, this, [this] { startInstall(); });
    QWidget* row = Row{gap(QorSpace::s8),
                       grow(text(s.message, &QorColors::error, QStringLiteral("streamdeck-setup-error-text"))), retry}
                       .widget();
    row->setObjectName(QStringLiteral("streamdeck-setup-error"));
    return row;
  }
  std::optional<double> value;
  // These steps report no share, so the bar stands full behind the finished download. Checking,
  // and a download of unknown size, leave `value` empty, which gives the moving bar.
  if (s.kind == Kind::verifying || s.kind == Kind::opening) value = 1.0;
  if (s.kind == Kind::downloading && s.progress) value = *s.progress;
  // A moving bar is decoration: with motion reduced it stands empty.
  if (!value && !qorAnimate(this)) value = 0.0;
  return Column{gap(QorSpace::s6), text(stepText(s), &QorColors::textPrimary, QStringLiteral("streamdeck-setup-step")),
                new PluginProgressBar(value)}
      .widget();
}

}  // namespace qor
