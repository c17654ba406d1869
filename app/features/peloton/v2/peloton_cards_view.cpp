/*
 * Combines the host's riders, the loaded extras and the team badges into one view per rider, and
 * keeps the filter, shortlist, compare and table-or-cards state that decides what is shown. State
 * changes made here end in repaint(), which tells listeners and then lets the host rebuild from
 * the new state. Extras, saved views and shortlist writes run as coroutines that check after their
 * wait whether this object still lives. The hooks for saved views and the signed-in user should be
 * in place before init(), because its first load of saved views reads them.
 */
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "app/features/peloton/v2/rider_filter_facts.h"

#include "app/core/errors/error_texts.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/utils/graphemes.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/people/person_ref.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/peloton/v2/compare_tray.h"
#include "app/features/peloton/v2/peloton_cards_grid.h"
#include "app/features/peloton/v2/rider_compare_sheet.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "lib/base/unhandled.h"

#include <QJsonArray>

#include <limits>

namespace qor {

namespace {

const QString kCardsPref = QStringLiteral("peloton.riders.cards");

// Clamps instead of casting, because a plain cast would wrap: 3000000000 becomes 2147483647 here,
// not a negative number. No value stays no value.
std::optional<int> saturatedInt(std::optional<qint64> value) {
  if (!value) return std::nullopt;
  return int(std::clamp<qint64>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The one definition of the "Free agents" chip: toggleFreeAgents() sets it and
// freeAgentsSelected() compares against it, so the two cannot drift apart.
RiderFilter freeAgentFilter() {
  return RiderFilter::empty().toggle(RiderFacet::status, QStringLiteral("free"));
}

}  // namespace

// A missing "ids" key or one that is not an array gives an empty list, which applySavedView()
// reads as a plain filter view without a shortlist.
QStringList SavedRiderView::ids() const {
  QStringList out;
  for (const QJsonValue& value : spec.value(QStringLiteral("ids")).toArray())
    if (value.isString()) out.append(value.toString());
  return out;
}

PelotonCardsView::PelotonCardsView(PelotonCardsHost& host, QObject* parent) : QObject(parent), host_(host) {}

PelotonCardsView::~PelotonCardsView() = default;

// Later calls do nothing; a second round of connects would make each filter or badge change
// repaint twice.
void PelotonCardsView::init() {
  if (inited_) return;
  inited_ = true;
  connect(&filter_, &RiderFilterNotifier::changed, this, &PelotonCardsView::onFilter);
  connect(&TeamBadgeCache::instance(), &Notifier::changed, this, &PelotonCardsView::onFilter);
  startDetached(TeamBadgeCache::instance().ensureLoaded());
  // With nothing remembered, cardsChoice_ stays unset and isCards() keeps following the window
  // size.
  if (const std::optional<bool> remembered = prefs().getBool(kCardsPref)) {
    cardsChoice_ = *remembered;
    repaint();
  }
  startDetached(loadSavedViews());
}

// Badge changes come here as well as filter changes, since viewOf() reads the team identity from
// the badge cache and the views must be built again.
void PelotonCardsView::onFilter() {
  repaint();
}

// Listeners of stateChanged hear of the change before the host rebuilds. The state must be
// complete before this call, as both may read it at once.
void PelotonCardsView::repaint() {
  Q_EMIT stateChanged();
  host_.repaint();
}

// An installed source has the last word: when it gives no id the user counts as signed out, and
// the session is not asked.
std::optional<QString> PelotonCardsView::currentUser() const {
  return currentUser_ ? currentUser_() : currentUserId();
}

void PelotonCardsView::snack(const QString& text) const {
  showSnackBar(host_.hostWidget(), text);
}

// ---- derived ----

PelotonRiderView PelotonCardsView::viewOf(const PelotonRiderEntry& entry) const {
  PelotonRiderView view;
  view.entry = entry;
  view.stats = host_.stats().value(entry.id);
  if (entry.teamId) view.identity = TeamBadgeCache::instance().identityOf(*entry.teamId, entry.teamName, entry.teamTag);
  view.category = extras_.categoryOf(entry.id);
  view.velo = saturatedInt(extras_.veloOf(entry.id));
  // Two checks are needed: the rider may be absent from the map, or present with no figures.
  if (const auto it = extras_.zwiftData().constFind(entry.id); it != extras_.zwiftData().cend() && it->has_value())
    view.veloCategory = (*it)->veloCategory;
  // The team goes along because a number counts only for the team it was given in; a rider without
  // a team gets none.
  view.jerseyNumber = saturatedInt(extras_.numberOf(entry.id, entry.teamId));
  view.followed = host_.followedIds().contains(entry.id);
  if (entry.teamId) {
    if (const auto it = extras_.zrlLines().constFind(*entry.teamId); it != extras_.zrlLines().cend())
      view.zrlLine = *it;
  }
  return view;
}

QList<PelotonRiderView> PelotonCardsView::allViews() const {
  QList<PelotonRiderView> views;
  for (const PelotonRiderEntry& entry : host_.riders()) views.append(viewOf(entry));
  return views;
}

// The outer loop runs over the picked ids, which keeps the picking order; looping over the riders
// first would give the host's order.
QList<PelotonRiderView> PelotonCardsView::compareViews() const {
  QList<PelotonRiderView> views;
  for (const QString& id : compareIds_) {
    for (const PelotonRiderEntry& entry : host_.riders())
      if (entry.id == id) views.append(viewOf(entry));
  }
  return views;
}

QHash<QString, QString> PelotonCardsView::teamNames() const {
  QHash<QString, QString> names;
  for (const PelotonTeamEntry& team : host_.teams()) names.insert(team.id, team.name);
  return names;
}

// Views are built before filtering because the filter's facts are drawn from the full view, extras
// included. A shortlist then narrows what the filter kept, so a listed rider who fails the filter
// stays hidden.
QList<PelotonRiderView> PelotonCardsView::v2Views(const QList<PelotonRiderEntry>& entries) const {
  QList<PelotonRiderView> views;
  for (const PelotonRiderEntry& entry : entries) views.append(viewOf(entry));
  QList<PelotonRiderView> kept = filter_.value().apply(views, [](const PelotonRiderView& v) { return riderFilterFacts(v); });
  if (shortlistIds_) kept.removeIf([this](const PelotonRiderView& v) { return !shortlistIds_->contains(v.entry.id); });
  return kept;
}

// ---- table or cards ----

bool PelotonCardsView::isCards() const {
  if (cardsChoice_) return *cardsChoice_;
  return isCompact(host_.hostWidget());
}

void PelotonCardsView::setCards(bool cards) {
  cardsChoice_ = cards;
  repaint();
  prefs().setBool(kCardsPref, cards);
}

// ---- extras ----

void PelotonCardsView::setExtrasLoader(ExtrasLoader loader) {
  extrasLoader_ = std::move(loader);
}

// Takes the entries by value, so the coroutine has its own copy while it waits.
QCoro::Task<> PelotonCardsView::v2LoadExtras(QList<PelotonRiderEntry> entries) {
  // Each call takes the next number. If load 1 ends after load 2 has begun, it finds 2 in
  // extrasGeneration_ and drops its result, so old extras never replace newer ones.
  const quint64 generation = ++extrasGeneration_;
  QStringList ids;
  for (const PelotonRiderEntry& entry : entries) ids.append(entry.id);
  QPointer<PelotonCardsView> self(this);
  QCoro::Task<PelotonExtras> load = extrasLoader_ ? extrasLoader_(ids) : PelotonExtrasService::instance().load(ids);
  PelotonExtras loaded = co_await std::move(load);
  // The order matters: self must be tested before its generation is read, as the object may have
  // gone during the wait.
  if (!self || self->extrasGeneration_ != generation) co_return;
  // Local numbers are laid over after the wait, so a number saved while the load ran is not lost
  // to the older answer.
  self->extras_ = PelotonExtrasService::instance().withLocalNumbers(loaded);
  self->repaint();
}

// ---- compare ----

void PelotonCardsView::toggleCompare(const QString& riderId) {
  if (compareIds_.contains(riderId)) {
    compareIds_.removeAll(riderId);
  } else if (compareIds_.size() < kCompareMax) {
    compareIds_.append(riderId);
  } else {
    snack(QStringLiteral("Compare holds four riders. Remove one first."));
    return;
  }
  repaint();
}

void PelotonCardsView::removeFromCompare(const QString& riderId) {
  if (compareIds_.removeAll(riderId) > 0) repaint();
}

void PelotonCardsView::clearCompare() {
  if (compareIds_.isEmpty()) return;
  compareIds_.clear();
  repaint();
}

// Counts the riders found, not the ids picked: with three ids of which one is still listed, the
// sheet does not open.
void PelotonCardsView::openCompare() {
  const QList<PelotonRiderView> riders = compareViews();
  if (riders.size() < 2) return;
  QPointer<PelotonCardsView> self(this);
  CompareRidersActions actions;
  auto open = [self](const PelotonRiderView& rider) {
    if (self) self->host_.openRiderProfile(rider.entry.id, rider.name(), rider.entry.avatarUrl);
  };
  actions.onOpenRider = open;
  actions.onInvite = open;
  actions.onRemove = [self](const QString& id) {
    if (self) self->removeFromCompare(id);
  };
  // Saving needs both a signed-in user and a source; otherwise the action stays unset.
  if (currentUser() && savedSource_) {
    actions.onSaveShortlist = [self](const QList<PelotonRiderView>& list) {
      if (self) startDetached(self->saveShortlist(list));
    };
  }
  showCompareRiders(host_.hostWidget(), riders, std::move(actions));
}

// ---- saved views and chips ----

bool PelotonCardsView::allRidersSelected() const {
  return filter_.value().isEmpty() && !shortlistIds_ && !activeSavedViewId_ && !host_.specialty();
}

// Whole filters are compared, so adding any other facet to "free" deselects the chip.
bool PelotonCardsView::freeAgentsSelected() const {
  return filter_.value() == freeAgentFilter();
}

// The shortlist goes before the filter is set, because the filter's change signal repaints at once
// through onFilter(). The rider type is reset only when one is set, which avoids a needless new
// search.
void PelotonCardsView::selectAllRiders() {
  shortlistIds_.reset();
  activeSavedViewId_.reset();
  filter_.setValue(RiderFilter::empty());
  if (host_.specialty()) host_.v2SetSpecialty(std::nullopt);
  repaint();
}

void PelotonCardsView::toggleFreeAgents() {
  // Read before the filter changes, since the answer decides which filter is set.
  const bool selected = freeAgentsSelected();
  shortlistIds_.reset();
  activeSavedViewId_.reset();
  filter_.setValue(selected ? RiderFilter::empty() : freeAgentFilter());
  repaint();
}

void PelotonCardsView::applySavedView(const SavedRiderView& view) {
  activeSavedViewId_ = view.id;
  const QStringList ids = view.ids();
  // No ids must mean no shortlist rather than an empty set: v2Views() would drop every rider
  // against an empty set.
  if (ids.isEmpty()) {
    shortlistIds_.reset();
  } else {
    shortlistIds_ = QSet<QString>(ids.cbegin(), ids.cend());
  }
  filter_.setValue(RiderFilter::fromJson(view.filters()));
  if (applySpec_) applySpec_(view.spec);
  repaint();
}

// Leaves the host's rider type as it is, unlike selectAllRiders().
void PelotonCardsView::clearAll() {
  filter_.setValue(RiderFilter::empty());
  shortlistIds_.reset();
  activeSavedViewId_.reset();
  repaint();
}

void PelotonCardsView::removeShortlist() {
  shortlistIds_.reset();
  activeSavedViewId_.reset();
  repaint();
}

// Ends at once without a source or a signed-in user. A failed read keeps the views already held.
QCoro::Task<> PelotonCardsView::loadSavedViews() {
  if (!savedSource_ || !currentUser()) co_return;
  QPointer<PelotonCardsView> self(this);
  SavedRiderViews* source = savedSource_;
  Settled<QList<SavedRiderView>> settled = co_await settle(source->list());
  if (!self) co_return;
  if (!settled.value) {
    log("Peloton", "saved views did not load; the previous ones stay");
    co_return;
  }
  self->savedViews_ = std::move(*settled.value);
  self->repaint();
}

// ---- shortlists ----

QString PelotonCardsView::shortlistName(const QList<PelotonRiderView>& riders) {
  QStringList words;
  for (const PelotonRiderView& rider : riders) words.append(pelotonLastWord(rider.name()));
  const QString name = QStringLiteral("Shortlist · ") + words.join(QStringLiteral(", "));
  // Counted in characters a reader sees, so an emoji or accent is never cut.
  if (firstGraphemes(name, kShortlistNameMax) == name) return name;
  return firstGraphemes(name, kShortlistNameMax - 3) + QStringLiteral("…");
}

// The ids are stored in the order given, under the key that SavedRiderView::ids() reads back. No
// "filters" are written, so the shortlist rests on its ids alone.
QJsonObject PelotonCardsView::shortlistSpec(const QList<PelotonRiderView>& riders) {
  QJsonArray ids;
  for (const PelotonRiderView& rider : riders) ids.append(rider.entry.id);
  return {{QStringLiteral("query"), QString()},
          {QStringLiteral("sortKey"), QStringLiteral("zrs")},
          {QStringLiteral("sortDesc"), true},
          {QStringLiteral("ids"), ids}};
}

QCoro::Task<> PelotonCardsView::saveShortlist(QList<PelotonRiderView> riders) {
  if (!savedSource_) co_return;
  QPointer<PelotonCardsView> self(this);
  // The page is watched apart from this object, so the outcome can still be shown when only this
  // object has gone.
  QPointer<QWidget> page(host_.hostWidget());
  const QString name = shortlistName(riders);
  const QJsonObject spec = shortlistSpec(riders);
  Settled<SavedRiderView> settled = co_await settle(savedSource_->create(name, spec));
  if (!settled.value) {
    if (page) showSnackBar(page, QStringLiteral("Could not save the shortlist."));
    co_return;
  }
  if (page) showSnackBar(page, QStringLiteral("Saved as a shortlist in your saved views."));
  if (self) co_await self->loadSavedViews();
}

// ---- card actions ----

RiderTileActions PelotonCardsView::tileActions(const PelotonRiderView& view) {
  RiderTileActions actions;
  QPointer<PelotonCardsView> self(this);
  const QString id = view.entry.id;
  const QString name = view.name();
  const std::optional<QString> avatar = view.entry.avatarUrl;
  auto open = [self, id, name, avatar] {
    if (self) self->host_.openRiderProfile(id, name, avatar);
  };
  actions.onOpen = open;
  const std::optional<QString> user = currentUser();
  // Follow is left unset for signed-out users and on the user's own card.
  if (user && *user != id) {
    actions.onFollow = [self, id] {
      // One write per rider at a time: a second tap while it runs does nothing.
      if (self && !self->host_.followBusy(id)) self->host_.toggleFollow(id);
    };
  }
  actions.onCompare = [self, id] {
    if (self) self->toggleCompare(id);
  };
  if (user) {
    actions.onOffer = open;
    actions.offerLabel = view.entry.teamId ? QStringLiteral("Offer") : QStringLiteral("Invite");
  }
  actions.onMore = [self, view] {
    if (self) self->host_.openRiderMenu(view);
  };
  return actions;
}

// ---- hooks ----

void PelotonCardsView::setFilterSheetOpener(std::function<void(QWidget*, RiderFilterRequest)> opener) {
  filterSheetOpener_ = std::move(opener);
}

void PelotonCardsView::setFilterPanelFactory(std::function<QWidget*(RiderFilterRequest, QWidget*)> factory) {
  filterPanelFactory_ = std::move(factory);
}

// Does not load anything itself: a source set after init() needs a call of loadSavedViews() to
// show its views.
void PelotonCardsView::setSavedRiderViews(SavedRiderViews* source) {
  savedSource_ = source;
}

void PelotonCardsView::setSearchSpecHooks(std::function<QJsonObject()> capture,
                                          std::function<void(QJsonObject)> apply) {
  captureSpec_ = std::move(capture);
  applySpec_ = std::move(apply);
}

void PelotonCardsView::setCurrentUserSource(std::function<std::optional<QString>()> source) {
  currentUser_ = std::move(source);
}

// The filter is handed over live, so edits in the sheet or rail come back through onFilter(),
// while the views and team names are copies of this moment. The views are unfiltered.
RiderFilterRequest PelotonCardsView::filterRequest() {
  RiderFilterRequest request;
  request.filter = &filter_;
  request.views = allViews();
  request.specialty = host_.specialty();
  request.teamNames = teamNames();
  QPointer<PelotonCardsView> self(this);
  request.setSpecialty = [self](std::optional<QString> specialty) {
    if (self) self->host_.v2SetSpecialty(std::move(specialty));
  };
  return request;
}

}  // namespace qor
