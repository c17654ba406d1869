/*
 * Builds the signed-in rider's career page and keeps it in step with five parts that are read from
 * the backend: profile, contracts, results, ledger and applications. The widgets and the places to
 * be filled are made once. After that start() sends reads, runLoad() awaits them, apply() stores
 * the answers in slots_, and the fill methods redraw from there. Each part counts its requests in
 * a generation, so an answer to an older request is dropped. The wardrobe, trophies, attributes,
 * age and health blocks get only the rider's id and stay outside this flow.
 */
#include "app/features/career/screens/career_screen.h"

#include "app/core/account/milestone_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/honours/views/rider_trophies.h"
#include "app/core/rider/views/rider_home_seams.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/json_readers.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/last_seen_label.h"
#include "app/core/widgets/people/person_menu_routes.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_stat_tile.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/rider_blocks/rider_age_block_loader.h"
#include "app/core/widgets/rider_blocks/rider_attribute_dossier_loader.h"
#include "app/core/widgets/rider_blocks/rider_health_status.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/career/models/career_csv.h"
#include "app/features/career/models/career_milestones.h"
#include "app/features/career/views/career_cards.h"
#include "app/features/career/views/career_frame.h"
#include "app/features/career/views/career_gallery.h"
#include "app/features/career/views/career_milestones_card.h"
#include "app/features/recruitment/recruitment_api.h"
#include "app/features/wardrobe/wardrobe_api.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kShare = 0xe80d;      // share
constexpr char16_t kDocument = 0xe873;   // description
constexpr char16_t kFlag = 0xe153;       // flag
constexpr char16_t kWallet = 0xe850;     // account_balance_wallet
constexpr char16_t kTrophy = 0xea65;     // emoji_events
constexpr char16_t kPhotos = 0xe413;     // photo_library
constexpr char16_t kSwap = 0xe8d4;       // swap_horiz
constexpr char16_t kChevron = 0xe5cc;    // chevron_right
constexpr char16_t kBadge = 0xea67;      // badge

QWidget* sectionLabel(const QString& text) {
  auto* label = qorParagraph(text, QorType::captionStyle(std::nullopt, 800, 1.4).font, &QorColors::textMuted);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// A place in the page whose content is swapped as the state changes.
QWidget* newSlot(const QString& key) {
  auto* slot = new QWidget;
  slot->setObjectName(key);
  auto* layout = new QVBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return slot;
}

// Replaces whatever the place holds. Null content leaves it empty and hidden, so it takes no room
// in the page.
void setSlot(QWidget* slot, QWidget* content) {
  if (!slot) return;
  QLayout* layout = slot->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    // The widget is hidden now but deleted only back in the event loop, because a refill can be
    // started from the very card it replaces: a card's withdraw action ends in fillApplications().
    // Deleting the layout item below does not delete the widget.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  if (content) {
    layout->addWidget(content);
    // A child added to a parent that is already on screen stays hidden until it is shown.
    // addWidget() has given it its parent by now, so this opens no window of its own.
    content->show();
  }
  slot->setVisible(content != nullptr);
  slot->updateGeometry();
}

// The rider's wardrobe strip over their full trophy cabinet. Both load by
// themselves, beside the page's own reads, and keep their state when the
// section folds.
QWidget* wardrobeAndTrophies(const QString& riderId) {
  auto* body = new QWidget;
  auto* box = new QVBoxLayout(body);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  WardrobeStrip::Options wardrobe;
  wardrobe.own = true;
  box->addWidget(new WardrobeStrip(riderId, wardrobe));
  box->addSpacing(16);
  box->addWidget(new RiderTrophiesLoader(riderId, false));
  QorCollapsibleOptions options;
  options.title = QStringLiteral("Wardrobe and trophies");
  options.subtitle = QStringLiteral("The jerseys you raced in and won, and your trophy shelf");
  options.leadingIcon = kTrophy;
  // The callback below lives in the section's options and hands out this one body instead of
  // building a new one, so it holds a weak pointer in case the body is gone.
  QPointer<QWidget> content(body);
  options.body = [content]() -> QWidget* {
    if (content) content->show();
    return content;
  };
  options.initiallyOpen = false;
  options.memoryId = QStringLiteral("career.wardrobe");
  options.card = true;
  options.keepBodyWhenClosed = true;
  options.subtitleWhenOpen = true;
  auto* section = new QorCollapsibleSection(options);
  section->setObjectName(QStringLiteral("career-group-wardrobe"));
  // Gives the body an owner until the section asks for it. Hidden, it does not show up as a loose
  // child on top of the section.
  body->setParent(section);
  body->hide();
  return section;
}

// Lines of the dossier's placeholder, their widths cycling from `from`.
void addLines(std::vector<ui::Item>& items, int count, int from) {
  static const double widths[] = {0.72, 0.55, 0.64, 0.48, 0.6, 0.68};
  // With count 9 and from 3 the indexes run 3, 4, 5, 0, 1, 2, 3, 4, 5, so the widths begin at 0.48
  // and end at 0.68.
  for (int i = 0; i < count; ++i) items.push_back(ui::Item(qorSkeletonBar({.widthFactor = widths[(from + i) % 6], .height = 12})));
}

// The dossier's shape while it loads: a caption, the radar, the groups, a
// caption and the capacities.
QWidget* dossierPlaceholder() {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(Item(qorSkeletonBar({.width = 80, .height = 12})));
  // The same 220 as the radar size set in buildPage(). Change both together, or the page jumps
  // when the radar takes the circle's place.
  items.push_back(Item(align(qorSkeletonCircle(220), Qt::AlignHCenter)));
  addLines(items, 16, 0);
  items.push_back(Item(qorSkeletonBar({.width = 80, .height = 12})));
  addLines(items, 9, 3);
  auto* skeleton = new QorSkeleton(Column{gap(4), std::move(items)}.widget(), QStringLiteral("Loading attributes"));
  skeleton->setObjectName(QStringLiteral("career-skeleton-attributes"));
  return skeleton;
}

QWidget* healthPlaceholder() {
  auto* skeleton = new QorSkeleton(qorSkeletonBar({.height = 45, .radius = 8}), QStringLiteral("Loading health"));
  skeleton->setObjectName(QStringLiteral("career-skeleton-health"));
  return skeleton;
}

// A tappable card that opens another page: icon, title, caption and a
// chevron.
QWidget* routeTile(MaterialIconView* icon, const QString& title, const QString& caption, const QString& location,
                   const QString& key, int minimumHeight) {
  using namespace ui;
  auto* heading = qorParagraph(title, QorType::font(14, 600), &QorColors::textPrimary);
  auto* line = qorParagraph(caption, QorType::font(12), &QorColors::textMuted);
  auto* chevron = new MaterialIconView(kChevron, 20, QorColors::textMuted());
  auto* frame = new CareerFrame(10);
  Row{padding(12, 10), gap(12), align(icon, Qt::AlignVCenter), grow(Item(Column{gap(2), heading, line})),
      align(chevron, Qt::AlignVCenter)}
      .into(frame);
  frame->setMinimumHeight(minimumHeight);
  // Made without an action first, since the action needs a pointer to the tile itself.
  auto* tile = new TapTarget(frame, {}, QString(), title, 10);
  QPointer<TapTarget> self(tile);
  tile->setAction([self, location] {
    if (!self) return;
    // The router is looked up at the tap and not when the tile is made, because the tile has no
    // parent yet at that point. Without a router the tap does nothing.
    if (routing::Router* router = routing::Router::of(self)) startDetached(router->push(location));
  });
  tile->setFillsChild(true);
  tile->setObjectName(key);
  return tile;
}

QWidget* spacer(int height) {
  auto* w = new QWidget;
  w->setFixedHeight(height);
  return w;
}

}  // namespace

// What one runLoad() brings back, handed to apply() in one piece. `generations` is filled only for
// the parts named in `parts` and stays 0 for the others, so apply() checks `parts` first.
struct CareerScreen::Answer {
  QString riderId;
  QList<Part> parts;
  std::array<quint64, kParts> generations{};
  Settled<std::optional<QJsonObject>> profile;
  CareerLists lists;
};

// The word a part goes by in object names: results become "career-stat-races", "career-body-races"
// and "career-error-races". The loading shapes are named apart from this, so the ledger is
// "credits" here but "career-skeleton-ledger" there.
QString CareerScreen::partName(Part part) {
  switch (part) {
    case Part::profile:
      return QStringLiteral("profile");
    case Part::contracts:
      return QStringLiteral("contracts");
    case Part::results:
      return QStringLiteral("races");
    case Part::ledger:
      return QStringLiteral("credits");
    case Part::applications:
      return QStringLiteral("applications");
  }
  return {};
}

// The page must be built before anything is connected or read, since a refresh writes to its
// widgets. For a signed-out user reload() refreshes at once, inside this constructor.
CareerScreen::CareerScreen(QWidget* parent) : QWidget(parent), riderId_(SupabaseService::currentUserId()) {
  setObjectName(QStringLiteral("career-screen"));
  buildPage();
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refreshAll(); });
  // Connected before ensureLoaded() starts, so a change it reports is not missed. Flags that
  // arrive after the rows then still add their milestones.
  connect(&MilestoneService::instance(), &Notifier::changed, this, [this] { fillMilestones(); });
  if (riderId_) startDetached(MilestoneService::instance().ensureLoaded());
  reload();
}

CareerScreen::~CareerScreen() = default;

CareerGallery* CareerScreen::gallery() const {
  return gallery_;
}

CareerMilestonesCard* CareerScreen::milestonesCard() const {
  return milestones_;
}

void CareerScreen::reload() {
  start({Part::profile, Part::contracts, Part::results, Part::ledger, Part::applications});
}

// Raises the generation of this part alone, so a full load that is still running keeps its claim
// on the other four.
void CareerScreen::reread(Part part) {
  start({part});
}

void CareerScreen::start(QList<Part> parts) {
  if (!riderId_) {
    // Signed out: nothing to read, and nothing there.
    for (Slot& slot : slots_) slot.loaded = true;
    // No runLoad() follows here, so no apply() will end the loading state. With every slot marked
    // as loaded and no rows, the sections show their empty cards instead of placeholders.
    loading_ = false;
    refreshAll();
    return;
  }
  std::array<quint64, kParts> generations{};
  // The newest request for a part wins. If a reload takes all parts to 4 and a reread then takes
  // contracts to 5, the reload's answer still fills the other four parts, but its contracts are
  // dropped whichever answer comes first. The loading state is not switched on again, so rows
  // already shown stay up during a later read.
  for (Part p : parts) generations[index(p)] = ++slots_[index(p)].generation;
  ++running_;
  startDetached(runLoad(QPointer<CareerScreen>(this), *riderId_, parts, generations));
}

// The page can be destroyed while the reads run. The coroutine therefore works on its own copies
// and a weak pointer, and touches the page only after the last await, once the pointer has been
// checked. Turning these parameters into references would leave them dangling after the first
// suspension.
QCoro::Task<> CareerScreen::runLoad(QPointer<CareerScreen> self, QString riderId, QList<Part> parts,
                                    std::array<quint64, kParts> generations) {
  auto wanted = [&parts](Part p) { return parts.contains(p); };
  // A part not asked for answers nothing and is not applied.
  auto pick = [&](Part p, QCoro::Task<CareerRows> (*read)(QString)) -> CareerLoader {
    if (!wanted(p)) return []() -> QCoro::Task<CareerRows> { co_return CareerRows{}; };
    return [read, riderId] { return read(riderId); };
  };
  auto noProfile = []() -> QCoro::Task<std::optional<QJsonObject>> { co_return std::nullopt; };
  // A QCoro task starts running when it is called, so the profile read is already under way when
  // the lists are started below, and the two overlap. Awaiting it here would make the lists wait
  // for it. A failed read comes back inside its Settled value, which lets apply() treat each part
  // by itself.
  auto profile = settle(wanted(Part::profile) ? readCareerProfile(riderId) : noProfile());
  auto lists = loadCareerLists(pick(Part::applications, &readCareerApplications),
                               pick(Part::contracts, &readCareerContracts), pick(Part::ledger, &readCareerLedger),
                               pick(Part::results, &readCareerResults));
  Answer answer;
  answer.riderId = riderId;
  answer.parts = parts;
  answer.generations = generations;
  answer.profile = co_await std::move(profile);
  answer.lists = co_await std::move(lists);
  if (!self) co_return;
  --self->running_;
  self->apply(answer);
}

void CareerScreen::apply(const Answer& answer) {
  // A read started for another user never lands.
  if (SupabaseService::currentUserId() != answer.riderId || riderId_ != answer.riderId) return;
  // Stores one list, provided this answer was asked for it and no newer request has gone out
  // since. Returns false when the list was dropped and true when it counted, which includes a
  // failure.
  auto take = [&](Part p, const Settled<CareerRows>& settled) {
    Slot& slot = slots_[index(p)];
    if (!answer.parts.contains(p) || answer.generations[index(p)] != slot.generation) return false;
    if (settled.failure) {
      // Only the failure is set. After a good read of 12 rows and then a failed one, the slot
      // still has its 12 rows and `loaded`, and the section shows them under the error line.
      slot.failure = settled.failure;  // what was shown stays beside the error
    } else {
      // `value` may be read only because `failure` was ruled out. Clearing the failure takes an
      // earlier error line off the page.
      slot.rows = *settled.value;
      slot.failure = nullptr;
      slot.loaded = true;
    }
    return true;
  };
  take(Part::contracts, answer.lists.contracts);
  take(Part::results, answer.lists.results);
  take(Part::ledger, answer.lists.ledger);
  if (take(Part::applications, answer.lists.applications)) {
    // The read after a withdrawal has answered (or failed): its control may come back.
    const quint64 read = answer.generations[index(Part::applications)];
    // Each entry holds the applications generation that must answer before the control returns,
    // and 0 means the withdrawal itself is still running. An entry of 6 is freed by answer 6, or
    // by 7 when a newer read has overtaken it, hence "at most" and not "equal".
    for (auto it = withdrawing_.begin(); it != withdrawing_.end();)
      it = it.value() != 0 && it.value() <= read ? withdrawing_.erase(it) : std::next(it);
  }
  // The same rule as in take(), written out because the profile is one optional object and not a
  // list of rows.
  Slot& profile = slots_[index(Part::profile)];
  if (answer.parts.contains(Part::profile) && answer.generations[index(Part::profile)] == profile.generation) {
    if (answer.profile.failure) {
      profile.failure = answer.profile.failure;
    } else {
      // A read that succeeds can still hold no profile. That counts as loaded, and fillProfile()
      // then shows "Unknown Rider" instead of an error.
      profile_ = *answer.profile.value;
      profile.failure = nullptr;
      profile.loaded = true;
    }
  }
  loading_ = false;
  // Redraws before the signal goes out, so whoever listens to settled() finds the page already
  // showing the answer.
  refreshAll();
  Q_EMIT settled();
}

// Runs once, from the constructor. It makes the widgets that stay for the life of the page and the
// empty places that the fill methods write to later. It ends with a refresh, so the export button
// and the places must exist by then.
void CareerScreen::buildPage() {
  using namespace ui;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* title = qorParagraph(QStringLiteral("Career"), QorType::titleStyle().font, &QorColors::textPrimary,
                             QStringLiteral("career-title"));
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPointer<CareerScreen> self(this);
  auto* exportButton = TapTarget::icon(
      kShare,
      [self] {
        if (self) self->exportCsv();
      },
      QStringLiteral("Export career CSV"), QorColors::textPrimary(), QStringLiteral("career-export"));
  exportButton_ = exportButton;
  root->addWidget(new QorAppBar(Row{gap(8), grow(align(title, Qt::AlignVCenter)), exportButton}.widget()));

  auto* page = new QWidget;
  column_ = new QVBoxLayout(page);
  column_->setContentsMargins(0, 16, 0, 16);
  column_->setSpacing(0);

  // This block and the next one with the same test need a rider's id. Signed out, the page goes
  // without them, while the stat card, the sections and the gallery are still built.
  if (riderId_) {
    if (QWidget* tile = routeTile(new MaterialIconView(kBadge, 28, QorColors::accent()), QStringLiteral("My CV"),
                                  QStringLiteral("Your career page: teams, trophies and results as others see them, "
                                                 "plus what only you and your staff see."),
                                  riderCvRoute(*riderId_), QStringLiteral("career-my-cv"), 64)) {
      column_->addWidget(tile);
      column_->addWidget(spacer(16));
    }
    if (QWidget* squad = makeMySquadHomeCard()) {
      column_->addWidget(squad);
      column_->addWidget(spacer(16));
    }
  }
  profileSlot_ = newSlot(QStringLiteral("career-profile"));
  column_->addWidget(profileSlot_);

  if (riderId_) {
    column_->addWidget(spacer(20));
    column_->addWidget(wardrobeAndTrophies(*riderId_));
    column_->addWidget(spacer(20));
    RiderAttributeDossierOptions dossier;
    // Matches the circle in dossierPlaceholder().
    dossier.radarSize = 220;
    dossier.rememberChanges = true;
    dossier.placeholder = dossierPlaceholder();
    column_->addWidget(new RiderAttributeDossierLoader(*riderId_, dossier));
    column_->addWidget(spacer(20));
    column_->addWidget(sectionLabel(QStringLiteral("CAREER")));
    column_->addWidget(spacer(6));
    // Made only for a signed-in rider. fillMilestones() tests for it before doing anything, as it
    // also runs when nobody is signed in.
    milestonesSlot_ = newSlot(QStringLiteral("career-milestones-place"));
    column_->addWidget(milestonesSlot_);
    column_->addWidget(new RiderAgeBlockLoader(*riderId_));
    column_->addWidget(spacer(20));
    column_->addWidget(new RiderHealthStatusLoader(*riderId_, {}, healthPlaceholder()));
  }

  applicationsSlot_ = newSlot(QStringLiteral("career-applications"));
  column_->addWidget(applicationsSlot_);

  // Builds one of the three foldable lists. Only contracts, results and the ledger pass through
  // here, so the entries of sections_ for the profile and the applications are never set.
  auto section = [this](Part part, QString title, char16_t icon, QString memory, QString key, bool open) {
    QorCollapsibleOptions options;
    options.title = std::move(title);
    options.subtitle = summary(part);
    options.leadingIcon = icon;
    // The body is made when the section asks for it. Until then bodies_ has no entry for this
    // part, and fillSection() updates the subtitle alone.
    options.body = [this, part]() -> QWidget* { return sectionBody(part); };
    options.initiallyOpen = open;
    options.memoryId = std::move(memory);
    options.card = true;
    options.keepBodyWhenClosed = true;
    options.subtitleWhenOpen = true;
    auto* s = new QorCollapsibleSection(options);
    s->setObjectName(key);
    sections_[index(part)] = s;
    return s;
  };

  column_->addWidget(spacer(20));
  column_->addWidget(section(Part::contracts, QStringLiteral("Contract history"), kDocument,
                             QStringLiteral("career.contracts"), QStringLiteral("career-group-contracts"), true));
  column_->addWidget(spacer(2));
  if (QWidget* tile = routeTile(new MaterialIconView(kSwap, 20, QorColors::textSecondary()),
                                QStringLiteral("Transfer status"),
                                QStringLiteral("Tell clubs whether you are open to a move"),
                                QStringLiteral("/transfer-status"), QStringLiteral("career-transfer-status"), 44))
    column_->addWidget(tile);
  column_->addWidget(spacer(20));
  column_->addWidget(section(Part::results, QStringLiteral("Race results"), kFlag, QStringLiteral("career.races"),
                             QStringLiteral("career-group-races"), false));
  column_->addWidget(spacer(8));
  column_->addWidget(section(Part::ledger, QStringLiteral("Credit history"), kWallet, QStringLiteral("career.credits"),
                             QStringLiteral("career-group-credits"), false));
  column_->addWidget(spacer(8));

  // Made at once and kept as a hidden child of the page. The section's callback below shows this
  // same gallery when the body is wanted, instead of creating one.
  gallery_ = new CareerGallery(riderId_, this);
  gallery_->hide();
  QorCollapsibleOptions galleryOptions;
  galleryOptions.title = QStringLiteral("Gallery");
  galleryOptions.subtitle = QStringLiteral("Your photos (up to 20)");
  galleryOptions.leadingIcon = kPhotos;
  QPointer<CareerGallery> gallery(gallery_);
  galleryOptions.body = [gallery]() -> QWidget* {
    if (gallery) gallery->show();
    return gallery;
  };
  galleryOptions.memoryId = QStringLiteral("career.gallery");
  galleryOptions.card = true;
  galleryOptions.keepBodyWhenClosed = true;
  galleryOptions.subtitleWhenOpen = true;
  auto* gallerySection = new QorCollapsibleSection(galleryOptions);
  gallerySection->setObjectName(QStringLiteral("career-group-gallery"));
  // The section is also the context object, so the connection ends with it and the captured
  // pointer is not used after its deletion. A gallery that changes may need another height, which
  // the section has to pass on to the page's layout.
  connect(gallery_, &CareerGallery::changed, gallerySection, [gallerySection] { gallerySection->updateGeometry(); });
  column_->addWidget(gallerySection);
  // Takes up spare height, so that on a tall window the blocks stay together at the top instead of
  // being spread out.
  column_->addStretch(1);

  auto* scroll = new QorKeptScrollArea;
  scroll->setObjectName(QStringLiteral("career-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->replaceContent(new QorPage(page, 1200));
  root->addWidget(scroll, 1);
  // Gives every place its first content before a read has been sent.
  refreshAll();
}

// Redraws from what the page holds and sends no read, which is why a theme change can call it
// directly: the rebuilt widgets pick up the new colours. The blocks that load by themselves are
// left alone.
void CareerScreen::refreshAll() {
  exportButton_->setEnabled(!loading_);
  // The app bar is built once and its icon was given a colour value, so the new theme's colour has
  // to be set by hand.
  if (auto* target = qobject_cast<TapTarget*>(exportButton_))
    if (auto* icon = dynamic_cast<MaterialIconView*>(target->child())) icon->setColor(QorColors::textPrimary());
  fillProfile();
  fillMilestones();
  fillApplications();
  for (Part p : {Part::contracts, Part::results, Part::ledger}) fillSection(p);
}

// The order of the tests matters. Loading comes first, then a part that failed without ever having
// loaded. A part that failed after a good read falls through to the count of the rows it still
// shows.
QString CareerScreen::summary(Part part) const {
  if (loading_) return QStringLiteral("Loading");
  const Slot& slot = slots_[index(part)];
  if (slot.failure && !slot.loaded) return QStringLiteral("Could not load");
  const QString word = part == Part::contracts ? QStringLiteral("contract")
                       : part == Part::results ? QStringLiteral("race")
                                               : QStringLiteral("transaction");
  // Counts the rows held in the slot, the same ones fillSection() turns into cards.
  return careerCountLine(slot.rows.size(), word);
}

// A failed part is told in one line beside what it still shows; the page
// offers no retry of its own (it reads again when it loads again). Each
// part's line goes by the part's name, as several can show at once.
QWidget* CareerScreen::errorLine(Part part, const QString& what) {
  return qorPlainLabel(loadFailedText(slots_[index(part)].failure, what),
                       QorTextStyle{QorType::captionStyle().font, QorColors::textMuted(), {}},
                       QStringLiteral("career-error-") + partName(part));
}

QWidget* CareerScreen::rowsSkeleton(const QString& name, int rows, int lines, const QString& label) {
  using namespace ui;
  std::vector<Item> items;
  for (int i = 0; i < rows; ++i) {
    auto* frame = new CareerFrame(10);
    auto* row = new QorSkeletonRow(i, std::nullopt, lines);
    row->setFixedHeight(56);
    Row{padding(12, 0), gap(12), align(qorSkeletonBar({.width = 20, .height = 20}), Qt::AlignVCenter), grow(row)}
        .into(frame);
    items.push_back(Item(frame));
  }
  auto* skeleton = new QorSkeleton(Column{gap(6), std::move(items)}.widget(), label);
  skeleton->setObjectName(QStringLiteral("career-skeleton-") + name);
  return skeleton;
}

// Called by the section when it needs its body. Hands back an empty place and records it in
// bodies_, from where fillSection() and each later refresh find it.
QWidget* CareerScreen::sectionBody(Part part) {
  QWidget* body = newSlot(QStringLiteral("career-body-") + partName(part));
  // Recorded before the queued fill runs, so an answer that lands in between can fill the body
  // already. The queued call then just fills it again from the same slot.
  bodies_[index(part)] = body;
  QPointer<CareerScreen> self(this);
  // Filled once the section has put the body in place.
  QMetaObject::invokeMethod(
      this, [self, part] { if (self) self->fillSection(part); }, Qt::QueuedConnection);
  return body;
}

// Rebuilds one section from its slot, and can be called at any time: a section or body that does
// not exist yet is passed over.
void CareerScreen::fillSection(Part part) {
  using namespace ui;
  if (QorCollapsibleSection* s = sections_[index(part)]) s->setSubtitle(summary(part));
  QWidget* body = bodies_[index(part)];
  // The subtitle above is all a section without a body can show. sectionBody() does the filling
  // once the body is asked for.
  if (!body) return;
  const Slot& slot = slots_[index(part)];
  QWidget* content = nullptr;
  if (loading_) {
    if (part == Part::contracts)
      content = rowsSkeleton(QStringLiteral("contracts"), 2, 2, QStringLiteral("Loading contracts"));
    else if (part == Part::results)
      content = rowsSkeleton(QStringLiteral("races"), 3, 1, QStringLiteral("Loading race results"));
    else
      content = rowsSkeleton(QStringLiteral("ledger"), 3, 1, QStringLiteral("Loading credit history"));
  } else {
    // An error line and rows can stand together. A part that failed and never loaded gets the
    // error alone, while one that had loaded with no rows gets the error and the empty card.
    std::vector<Item> items;
    if (slot.failure) {
      const QString what = part == Part::contracts ? QStringLiteral("your contracts")
                           : part == Part::results ? QStringLiteral("your race results")
                                                   : QStringLiteral("your credit history");
      items.push_back(Item(errorLine(part, what)));
    }
    // `loaded` keeps "none yet" from being claimed for a list that was never read.
    if (slot.loaded && slot.rows.isEmpty()) {
      const QString none = part == Part::contracts ? QStringLiteral("No contracts yet")
                           : part == Part::results ? QStringLiteral("No race results yet")
                                                   : QStringLiteral("No credit transactions yet");
      items.push_back(Item(careerEmptyCard(none, QStringLiteral("career-empty-") + partName(part))));
    }
    for (const QJsonObject& row : slot.rows) {
      if (part == Part::contracts) items.push_back(Item(careerContractCard(row)));
      if (part == Part::results) items.push_back(Item(careerRaceCard(row)));
      if (part == Part::ledger) items.push_back(Item(careerLedgerCard(row)));
    }
    content = Column{gap(6), std::move(items)}.widget();
  }
  setSlot(body, content);
  // Old and new content can differ in height, so the section is asked to measure itself again.
  if (QorCollapsibleSection* s = sections_[index(part)]) s->updateGeometry();
}

// Rebuilds the whole profile card on each call, with the three counts in it. That is why apply()
// needs no separate step for the stat tiles.
void CareerScreen::fillProfile() {
  using namespace ui;
  if (loading_) {
    auto* frame = new CareerFrame(12);
    auto* bars = Column{gap(8), qorSkeletonBar({.widthFactor = 0.5, .height = 18}),
                        qorSkeletonBar({.widthFactor = 0.3, .height = 12}),
                        qorSkeletonBar({.widthFactor = 0.4, .height = 12})}
                     .widget();
    Column{padding(16),
           gap(16),
           Row{gap(16), align(qorSkeletonCircle(56), Qt::AlignTop), grow(bars)},
           Row{gap(12), qorSkeletonBar({.width = 64, .height = 56, .radius = 10}),
               qorSkeletonBar({.width = 84, .height = 56, .radius = 10}),
               qorSkeletonBar({.width = 104, .height = 56, .radius = 10}), Stretch{}}}
        .into(frame);
    auto* skeleton = new QorSkeleton(frame, QStringLiteral("Loading profile"));
    skeleton->setObjectName(QStringLiteral("career-skeleton-profile"));
    setSlot(profileSlot_, skeleton);
    return;
  }
  const Slot& slot = slots_[index(Part::profile)];
  std::vector<Item> head;
  // A failed read is told; a profile read before stays beside the line.
  if (slot.failure) head.push_back(Item(errorLine(Part::profile, QStringLiteral("your profile"))));
  // If the only read has failed, the rider's block is left out and the error line stands alone
  // above the counts, so that a failure does not look like a rider without a name.
  if (slot.loaded || !slot.failure) {
    const QJsonObject profile = profile_.value_or(QJsonObject());
    const QJsonValue nameValue = profile.value(QStringLiteral("display_name"));
    const QString name = !profile_ || !nameValue.isString() ? QStringLiteral("Unknown Rider") : nameValue.toString();
    auto* badge = new QorStateText;
    badge->setObjectName(QStringLiteral("career-initial"));
    badge->setText(careerInitial(name));
    badge->setTextFont(QorType::font(22, 800));
    badge->setColor(&QorColors::primary);
    badge->setFixedSize(56, 56);
    badge->setWordWrap(false);
    auto* disc = new CareerFrame(28);
    auto* discLayout = new QVBoxLayout(disc);
    discLayout->setContentsMargins(0, 0, 0, 0);
    discLayout->addWidget(badge);
    disc->setFixedSize(56, 56);
    std::vector<Item> lines;
    auto* nameLine = qorParagraph(name, QorType::font(18, 800), &QorColors::textPrimary, QStringLiteral("career-name"));
    lines.push_back(Item(nameLine));
    // toString() gives an empty text for an absent, null or non-text value, so such a location
    // adds no line. The bio below follows the same rule.
    const QString location = profile.value(QStringLiteral("location")).toString();
    if (!location.isEmpty())
      lines.push_back(
          Item(qorParagraph(location, QorType::font(12), &QorColors::textMuted, QStringLiteral("career-location"))));
    // No readable time means no line at all.
    if (const std::optional<QDateTime> at = readDateTime(profile.value(QStringLiteral("last_seen_at")))) {
      auto* label = new LastSeenLabel(at->toUTC(), std::nullopt, nullptr, QorType::font(12), QorColors::textMuted());
      label->setObjectName(QStringLiteral("career-last-seen"));
      lines.push_back(Item(label));
    }
    head.push_back(Item(Row{gap(16), align(disc, Qt::AlignTop), grow(Item(Column{gap(4), std::move(lines)}))}));
    const QString bio = profile.value(QStringLiteral("bio")).toString();
    if (!bio.isEmpty())
      head.push_back(
          Item(qorParagraph(bio, QorType::font(14), &QorColors::textSecondary, QStringLiteral("career-bio"))));
  }
  // A count that could not be read is "—", never 0.
  auto tile = [this](const QString& label, Part part) {
    const Slot& s = slots_[index(part)];
    // Copied into the formatter, which then ignores the number it is given: a part that never
    // loaded has 0 rows but shows a dash. After a later failed read `loaded` is still true, so the
    // earlier count remains.
    const bool known = s.loaded;
    auto* t = new QorStatTile(
        label, int(s.rows.size()),
        [known](int v) { return known ? QString::number(v) : QStringLiteral("—"); }, true);
    t->setObjectName(QStringLiteral("career-stat-") + partName(part));
    return t;
  };
  head.push_back(Item(Wrap{gap(12, 8), tile(QStringLiteral("Races"), Part::results),
                           tile(QStringLiteral("Contracts"), Part::contracts),
                           tile(QStringLiteral("Transactions"), Part::ledger)}));
  auto* frame = new CareerFrame(12);
  Column{padding(16), gap(12), std::move(head)}.into(frame);
  frame->setObjectName(QStringLiteral("career-profile-card"));
  setSlot(profileSlot_, frame);
}

// Runs on each refresh and also by itself whenever the milestone service reports a change, so it
// must cope with being called before any list has arrived.
void CareerScreen::fillMilestones() {
  if (!milestonesSlot_ || !riderId_) return;
  const Slot& contracts = slots_[index(Part::contracts)];
  const Slot& results = slots_[index(Part::results)];
  // Never from lists that are not there: while loading, or when either failed.
  const bool ready = !loading_ && contracts.loaded && results.loaded && !contracts.failure && !results.failure;
  // An empty list stands for both "not ready" and "nothing reached", and both take the card away
  // below.
  const QList<CareerMilestone> list =
      ready ? careerMilestones(contracts.rows, MilestoneService::instance().keys(), results.rows)
            : QList<CareerMilestone>();
  if (list.isEmpty()) {
    if (milestones_) {
      setSlot(milestonesSlot_, nullptr);
      // setSlot() has just sent the card to be deleted. Clearing the pointer makes the next list
      // that is not empty build a new card instead of writing to the old one.
      milestones_ = nullptr;
    }
    milestonesSlot_->setVisible(false);
    return;
  }
  // The card on screen takes the new list in place, so a theme change or a late flag does not
  // replace it.
  if (milestones_) {
    milestones_->setMilestones(list);
    return;
  }
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  // The gap of 12 under the card belongs to the holder, so it disappears together with the card.
  layout->setContentsMargins(0, 0, 0, 12);
  milestones_ = new CareerMilestonesCard(*riderId_, list);
  layout->addWidget(milestones_);
  setSlot(milestonesSlot_, holder);
}

void CareerScreen::fillApplications() {
  using namespace ui;
  const Slot& slot = slots_[index(Part::applications)];
  // The spacing and the heading are part of the content, so with nothing to show the whole block
  // vanishes. A failure without rows still brings up the heading with its error line.
  if (loading_ || (slot.rows.isEmpty() && !slot.failure)) {
    setSlot(applicationsSlot_, nullptr);
    return;
  }
  std::vector<Item> items;
  items.push_back(Item(Space{20}));
  items.push_back(Item(sectionLabel(QStringLiteral("APPLICATIONS"))));
  items.push_back(Item(Space{8}));
  if (slot.failure) {
    items.push_back(Item(errorLine(Part::applications, QStringLiteral("your applications"))));
    items.push_back(Item(Space{6}));
  }
  QPointer<CareerScreen> self(this);
  for (const QJsonObject& row : slot.rows) {
    const QString id = row.value(QStringLiteral("id")).toString();
    // Stays empty while this application is being withdrawn, and the card is then built without an
    // action to call.
    std::function<void()> onWithdraw;
    if (!withdrawing_.contains(id))
      onWithdraw = [self, id] {
        if (self) self->withdraw(id);
      };
    items.push_back(Item(careerApplicationCard(row, onWithdraw)));
    items.push_back(Item(Space{6}));
  }
  setSlot(applicationsSlot_, Column{std::move(items)}.widget());
}

void CareerScreen::withdraw(const QString& applicationId) {
  // A row without an id is passed over, and so is a second call while the first is still under
  // way.
  if (applicationId.isEmpty() || withdrawing_.contains(applicationId)) return;
  // Locked before the refill, because fillApplications() looks here to decide which cards get an
  // action. The 0 keeps apply() from unlocking the row when some unrelated read of the
  // applications lands in the meantime.
  withdrawing_.insert(applicationId, 0);
  fillApplications();
  startDetached(runWithdraw(QPointer<CareerScreen>(this), applicationId));
}

// Like runLoad(), it holds a weak pointer and its own copy of the id, since the page may be closed
// while the request runs.
QCoro::Task<> CareerScreen::runWithdraw(QPointer<CareerScreen> self, QString applicationId) {
  ApplicationActions actions(applicationGatewayProvider());
  const bool done = co_await actions.withdraw(self, applicationId);
  if (!self) co_return;
  if (!done) {
    // Nothing was withdrawn, so the control comes back at once and the rider can try again.
    self->withdrawing_.remove(applicationId);
    self->fillApplications();
    co_return;
  }
  // Until the reload shows the new status the old row is still on screen:
  // its control stays locked, so a second tap cannot withdraw again.
  self->reload();
  // Must come after reload(), which raises the generation recorded here. If the applications stood
  // at 3, the reload makes them 4 and the entry goes from 0 to 4, so a late answer to request 3
  // cannot unlock the row. Without a rider no read was sent and no answer would ever free the
  // entry, so it is removed directly.
  if (self->riderId_)
    self->withdrawing_.insert(applicationId, self->slots_[index(Part::applications)].generation);
  else
    self->withdrawing_.remove(applicationId);
}

// Rows kept from an earlier read are exported even if the latest read failed, and a part that
// never loaded contributes no rows. The applications are not part of the text. The result goes to
// the clipboard and no file is written.
void CareerScreen::exportCsv() {
  if (loading_) return;
  // The export runs with whatever the lists hold.
  clipboard().setText(careerCsv(profile_, slots_[index(Part::contracts)].rows, slots_[index(Part::results)].rows,
                                slots_[index(Part::ledger)].rows, clock().nowDateTime()));
  showTimedSnackBar(window(), QStringLiteral("Career CSV copied to clipboard"), QString(), {},
                    std::chrono::seconds(3));
}

}  // namespace qor
