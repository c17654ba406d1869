/*
 * Shows a rider's wardrobe in short on one card that is thrown away and made anew from the strip's
 * state, not patched. A load runs as a detached coroutine with a ticket; when it lands it writes
 * wardrobe_ or failed_, calls rebuild() and then signals. The coroutines are static and hold the
 * strip through a QPointer, since the strip may be destroyed while they wait. A change of those
 * fields shows only after the next rebuild().
 */
#include "app/features/wardrobe/views/wardrobe_strip.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/wardrobe/screens/wardrobe_screen.h"
#include "app/features/wardrobe/services/wardrobe_service.h"
#include "app/features/wardrobe/views/wardrobe_parts.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

WardrobeStrip::WardrobeStrip(QString riderId, Options options, QWidget* parent)
    : QWidget(parent), riderId_(std::move(riderId)), options_(std::move(options)) {
  setObjectName(QStringLiteral("wardrobe-strip-host"));
  // A card of its own height wherever it is placed: a page's column never stretches it.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(options_.padding);
  // Draws the card before load() starts, so the strip shows its loading line and not an empty
  // frame while it waits.
  rebuild();
  load();
}

void WardrobeStrip::setRiderId(QString riderId) {
  if (riderId == riderId_) return;
  riderId_ = std::move(riderId);
  // Cleared before rebuild(), or the card would show the former rider's jerseys until the new
  // answer came.
  wardrobe_.reset();
  failed_ = false;
  rebuild();
  load();
}

// A team given in the options wins, even on the rider's own strip; wardrobeOwnTeamId() is asked
// only without one. With neither, rebuild() draws no team kit.
std::optional<QString> WardrobeStrip::teamId() const {
  if (options_.teamId) return options_.teamId;
  if (options_.own) return wardrobeOwnTeamId();
  return std::nullopt;
}

// Does not rebuild, so a reload leaves the present card in place until the answer comes. Each call
// takes a new ticket, which is how loadTask() tells an outrun load from the newest.
void WardrobeStrip::load() {
  loading_ = true;
  startDetached(loadTask(QPointer<WardrobeStrip>(this), riderId_, loads_.take()));
}

QCoro::Task<> WardrobeStrip::loadTask(QPointer<WardrobeStrip> self, QString riderId, LoadTicket ticket) {
  std::optional<Wardrobe> loaded;
  try {
    loaded = co_await WardrobeApi::instance().forRider(riderId);
  } catch (...) {
    // The exception ends here and leaves loaded empty, which is what marks the failure further
    // down.
    log(u"Wardrobe", u"the strip could not load the jerseys");
  }
  // A strip that went, or that started a newer load (another rider), keeps nothing of this one.
  if (!self || !ticket.isNewest()) co_return;
  // Cleared only past the ticket check: an outrun load leaves loading_ true for the newer one
  // still under way.
  self->loading_ = false;
  if (loaded) {
    self->wardrobe_ = std::move(loaded);
    self->failed_ = false;
  } else {
    self->failed_ = true;  // the wardrobe it had stays
  }
  // Comes before the signal, so that a directly connected listener finds the new card and state.
  self->rebuild();
  Q_EMIT self->settled();
}

void WardrobeStrip::open() { startDetached(openTask(QPointer<WardrobeStrip>(this), riderId_, options_)); }

// The reload after the page is skipped if the strip has moved to another rider meanwhile, because
// setRiderId() has already started that rider's load.
QCoro::Task<> WardrobeStrip::openTask(QPointer<WardrobeStrip> self, QString riderId, Options options) {
  WardrobeScreenExtra extra{options.riderName, options.teamId, options.teamName};
  co_await WardrobeScreen::open(self, riderId, std::move(extra));
  // A new profile kit shows at once on the rider's own strip.
  if (self && self->options_.own && self->riderId_ == riderId) self->load();
}

void WardrobeStrip::rebuild() {
  using namespace ui;
  // Hiding takes the old card out of the layout at once; the deletion itself waits for the event
  // loop.
  if (card_) {
    card_->hide();
    card_->deleteLater();
  }
  const std::optional<QString> team = teamId();
  std::optional<WardrobeItem> worn;
  if (wardrobe_) worn = wardrobe_->profileItem();

  QString title = QStringLiteral("Wardrobe");
  QString subtitle;
  bool countLine = false;
  QString subtitleKey = QStringLiteral("wardrobe-strip-line");
  // Failure is tested first because a failed reload keeps the old wardrobe. The card then has the
  // failure text and the title "Wardrobe", while the swatches below still come from the jerseys it
  // kept.
  if (failed_) {
    subtitle = QStringLiteral("Could not load the jerseys. Open to try again.");
  } else if (!wardrobe_) {
    subtitle = QStringLiteral("Loading the jerseys");
  } else if (wardrobe_->items.isEmpty()) {
    if (team)
      title = options_.teamName ? QStringLiteral("Wearing the ") + *options_.teamName + QStringLiteral(" kit")
                                : QStringLiteral("Wearing the team kit");
    subtitle = options_.own ? QStringLiteral(
                                  "No jerseys yet. Every team kit you race in hangs here; leader jerseys you win join "
                                  "them.")
                            : QStringLiteral("No jerseys yet.");
    subtitleKey = QStringLiteral("wardrobe-strip-empty");
  } else {
    // Jerseys without a profile item leave the title at "Wardrobe", and only the count is told.
    if (worn) title = QStringLiteral("Wearing ") + worn->title;
    subtitle = wardrobeJerseyCount(int(wardrobe_->items.size()));
    countLine = true;
  }

  std::vector<Item> row;
  // The worn jersey goes before the team's kit; with neither, the row starts with the texts.
  if (worn) {
    auto* swatch = new KitSwatch(worn->identity, KitSwatchSize::m);
    swatch->setObjectName(QStringLiteral("wardrobe-strip-swatch"));
    row.push_back(align(swatch, Qt::AlignVCenter));
    row.push_back(Item(Space{16}));
  } else if (team) {
    auto* swatch = new KitSwatch(std::nullopt, KitSwatchSize::m, *team, options_.teamName);
    swatch->setObjectName(QStringLiteral("wardrobe-strip-swatch"));
    row.push_back(align(swatch, Qt::AlignVCenter));
    row.push_back(Item(Space{16}));
  }
  auto* titleText = new QorElidedText(title, QorType::bodyStyle(QorColors::textPrimary(), 600), 2);
  titleText->setObjectName(QStringLiteral("wardrobe-strip-worn"));
  // Ignored makes the layout disregard the text's own width, so a long title cannot widen the
  // card.
  titleText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QLabel* line = qorFlowLabel(subtitle,
                              countLine ? QorType::captionStyle(QorColors::textMuted())
                                        : QorType::bodyStyle(QorColors::textSecondary()),
                              subtitleKey);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  std::vector<Item> texts{Item(titleText), Item(line)};
  if (wardrobe_ && !wardrobe_->items.isEmpty()) {
    auto* swatches = new QWidget;
    swatches->setObjectName(QStringLiteral("wardrobe-strip-swatches"));
    auto* swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(4);
    // At most six small swatches: 9 jerseys give 6, 2 give 2. The count line still tells the full
    // number.
    const int n = std::min<int>(6, int(wardrobe_->items.size()));
    for (int i = 0; i < n; ++i) swatchRow->addWidget(new KitSwatch(wardrobe_->items.at(i).identity, KitSwatchSize::s));
    swatchRow->addStretch(1);
    texts.push_back(Item(Space{4}));
    texts.push_back(Item(swatches));
  }
  row.push_back(grow(Column{gap(2), Item(std::move(texts))}));
  QPushButton* openButton = qorButton(QStringLiteral("Open"), QStringLiteral("wardrobe-strip-open"), QorButtonKind::text);
  openButton->setMinimumSize(44, 44);
  connect(openButton, &QPushButton::clicked, this, [this] { open(); });
  row.push_back(align(openButton, Qt::AlignVCenter));
  auto* card = new WardrobeCard(Row{gap(0), Item(std::move(row))}.widget());
  card->setObjectName(QStringLiteral("wardrobe-strip"));
  card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  outer_->addWidget(card);
  card_ = card;
}

void WardrobeStrip::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The colours are read when the widgets are made, so a new palette needs new widgets, but no new
  // load.
  if (event->type() == QEvent::PaletteChange) rebuild();
}

}  // namespace qor
