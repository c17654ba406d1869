/*
 * Runs the mail page, from reading a route's location to drawing a rail, a list and an open mail
 * by window width. A location becomes a Place (folder, tab, open case or thread); go() sends a new
 * one to the router, and it comes back through updateRoute() to apply(), which decides between a
 * fresh list and a mere redraw. fetch() reads into locals and returns a closure that stores the
 * result if the screen still lives and no later fetch has begun. showContent() builds the frame
 * anew from the members and carries the open pane over. model_ and entries_ run in parallel, index
 * for index, so a row added to one needs its partner in the other.
 */
#include "app/features/mail/screens/mail_screen.h"
#include "app/core/widgets/refresh_button.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/discord/views/discord_live_builder.h"
#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_empty_state.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/models/mail_reply_routes.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/services/mail_badge.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/services/mail_discord_link.h"
#include "app/features/mail/services/supabase_mail_service.h"
#include "app/features/mail/views/mail_bulk_bar.h"
#include "app/features/mail/views/mail_components.h"
#include "app/features/mail/views/mail_label_sheet.h"
#include "app/features/mail/views/mail_list_rows.h"
#include "app/features/mail/views/mail_rail.h"
#include "app/features/mail/views/mail_row_menu.h"
#include "app/features/mail/views/mail_search_bar.h"
#include "app/features/team_message/team_message_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/routing/route_location.h"
#include "lib/routing/route_state.h"
#include "lib/routing/router.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// Folds a missing and an empty query value into one case, so a location ending in "case=" opens no
// mail instead of one with an empty key.
std::optional<QString> nonEmpty(const std::optional<QString>& v) {
  if (!v || v->isEmpty()) return std::nullopt;
  return v;
}

}  // namespace

// One set of hooks for the whole process, built at the first call; what is installed here is seen
// by every mail screen.
MailComposeSeams& MailComposeSeams::instance() {
  static MailComposeSeams seams;
  return seams;
}

// Without an openCompose hook no link could be followed, so the result is empty and neither the
// user nor the team is looked up.
MailComposeLinks MailComposeSeams::links(const MailItem& mail) {
  if (!instance().openCompose) return {};
  const std::optional<backend::User> user = SupabaseService::currentUser();
  const bool mayMessageATeam = teamMessageTeam(TeamContextService::instance().contextNotifier().value()).has_value();
  // A missing user is passed on as an empty id.
  return mailComposeLinks(mail, user ? user->id : QString(), mayMessageATeam);
}

// The reverse of locationOf(). A location that does not parse gives the default Place, and a
// thread wins over a case: "/mail?thread=t1&case=c1" yields the messages folder, the All tab,
// thread t1 and no case.
MailScreen::Place MailScreen::placeOf(const QString& location) {
  Place p;
  const std::optional<routing::RouteLocation> loc = routing::RouteLocation::parse(location);
  if (!loc) return p;
  p.threadId = nonEmpty(loc->queryValue(u"thread"));
  const std::optional<QString> tab = loc->queryValue(u"tab");
  // An explicit tab wins. Without one the category value is read as a filter and mapped to a tab,
  // falling back to All when the filter has no tab of its own.
  if (tab)
    p.tab = mailCategoryFromSql(tab);
  else
    p.tab = mailCategoryFromFilter(mailFilterFromSql(loc->queryValue(u"category"))).value_or(MailCategory::all);
  const std::optional<QString> folder = loc->queryValue(u"folder");
  // A link that names a thread but no folder means the messages folder; a folder that is named is
  // kept, thread or not.
  p.folder = !folder && p.threadId ? MailFolder::messages : mailFolderFromSql(folder);
  // Tabs belong to the inbox. go() and apply() keep the same rule, so a Place outside the inbox
  // carries the All tab.
  if (p.folder != MailFolder::inbox) p.tab = MailCategory::all;
  if (!p.threadId) p.caseKey = nonEmpty(loc->queryValue(u"case"));
  return p;
}

// Leaves defaults out, so the plain inbox is just "/mail" and the inbox with case c1 open is
// "/mail?case=c1". Whatever is left out here must be what placeOf() assumes when it is missing.
QString MailScreen::locationOf(const Place& p) {
  routing::QueryItems q;
  // With a thread open even the inbox is written out, because placeOf() would read a missing
  // folder beside a thread as messages.
  if (p.folder != MailFolder::inbox || p.threadId) q.append({QStringLiteral("folder"), mailFolderKey(p.folder)});
  if (p.tab != MailCategory::all) q.append({QStringLiteral("tab"), mailCategoryId(p.tab)});
  // Ids are query values: withQuery percent-encodes them.
  if (p.caseKey) q.append({QStringLiteral("case"), *p.caseKey});
  if (p.threadId) q.append({QStringLiteral("thread"), *p.threadId});
  return routing::RouteLocation::withQuery(u"/mail", q);
}

// A null service selects the one from mailServiceProvider(). The place must be set before the body
// runs, as fromCache() builds its key from it.
MailScreen::MailScreen(Place place, MailService* service, QWidget* parent)
    : QorScreen(parent, QList<Notifier*>{&MailBadge::instance()}),
      service_(service ? service : &mailServiceProvider()),
      place_(std::move(place)) {
  setObjectName(QStringLiteral("mail-screen"));
  setProperty("mailKeys", QStringLiteral("mail-keys"));
  // Lets the screen hold the keyboard focus itself, which keyPressEvent() and the setFocus() in
  // showContent() depend on.
  setFocusPolicy(Qt::StrongFocus);
  model_ = new ui::ListModel(this);
  dotPulse_ = new MailDotPulse(this);
  layout_ = layoutFor(width());
  // Rows from an earlier visit are put in place before the first fetch, which then finds rows_
  // filled and shows no spinner in the list.
  fromCache();
  if (service_) {
    connect(service_, &MailService::changed, this, &MailScreen::onLiveChange);
    // Subscribe before the first read, so nothing sent in between is lost.
    listening_ = service_->listen();
  }
  // apply() marks a thread read when the thread changes, and one that is open from the start is no
  // change there, so it is done here.
  if (place_.threadId) {
    // A QCoro task starts running at the call and goes on after its Task object is destroyed, so
    // dropping t does not stop the work. The same pattern is used for the other unawaited calls
    // below.
    QCoro::Task<> t = threadOpened(*place_.threadId);
    Q_UNUSED(t);
  }
}

MailScreen::~MailScreen() = default;

MailScreen* MailScreen::fromUri(const QString& location, MailService* service) {
  return new MailScreen(placeOf(location), service);
}

// The screen is kept when the location changes under it; apply() works out what differs from the
// place shown.
void MailScreen::updateRoute(const routing::RouteState& state) {
  apply(placeOf(state.location));
}

// Pays the reload that onLiveChange() put off while the page was hidden. If the content is not up
// yet or a load is running, the flag stays set and the base class handles the visit.
void MailScreen::revisited() {
  if (pendingReload_ && state() == State::content && !isLoading()) {
    pendingReload_ = false;
    refreshSilently();
    return;
  }
  QorScreen::revisited();
}

// The one test for the Pinned section: inbox, All tab, no search, no filter. fetch(),
// visibleRows(), rebuildList(), appendToList() and steppable() all ask it, so pinned mails are
// neither drawn twice nor dropped from both places.
bool MailScreen::showPinned() const {
  return place_.folder == MailFolder::inbox && place_.tab == MailCategory::all && search_.query().trimmed().isEmpty() &&
         filters_.isEmpty();
}

// The key holds folder, tab and label but neither the search text nor the other filters. That is
// why fromCache() and fetch() use the cached list only when search and filters are both empty.
QString MailScreen::cacheKey() const {
  return MailCache::listKey(place_.folder, place_.tab, filters_.label.value_or(QString()));
}

// Takes the backend's per-group counts when there are any and otherwise counts the loaded rows.
// With no groups, 9 unread in total and 2 unread offers among the loaded rows, the offers tab
// shows 2 and All shows 9, so the tabs need not add up to All.
QMap<MailCategory, qint64> MailScreen::tabCounts() const {
  QMap<MailCategory, qint64> out;
  if (!counts_.groups.isEmpty()) {
    out = counts_.groups;
    out.insert(MailCategory::all, counts_.unread);
    return out;
  }
  out.insert(MailCategory::all, counts_.unread);
  for (const MailListItem& row : rows_) {
    // Conversations have no part in the tab numbers, and neither do mails already read.
    if (!row.unread || row.isConversation()) continue;
    if (const std::optional<MailCategory> c = row.mailCategory(); c && *c != MailCategory::all) out[*c] += 1;
  }
  return out;
}

// The rows under the day captions. A mail shown in the Pinned section is left out so that it does
// not appear twice, and a row whose category differs from the open inbox tab is skipped even if
// the service returned it. appendToList() repeats both tests and must change along with this.
QList<MailListItem> MailScreen::visibleRows() const {
  QSet<QString> pinnedKeys;
  if (showPinned())
    for (const MailListItem& p : pinned_) pinnedKeys.insert(p.caseKey);
  QList<MailListItem> out;
  for (const MailListItem& row : rows_) {
    if (pinnedKeys.contains(row.caseKey)) continue;
    if (place_.folder == MailFolder::inbox && place_.tab != MailCategory::all && row.mailCategory() != place_.tab)
      continue;
    out << row;
  }
  return out;
}

// A miss, a search or a filter leaves rows_ and listLoading_ untouched, so callers that switch
// lists clear the rows and set the loading flag before calling this.
void MailScreen::fromCache() {
  MailCache::instance().bindTo(service_);
  if (!search_.query().trimmed().isEmpty() || !filters_.isEmpty()) return;
  if (const MailCache::Rows rows = MailCache::instance().list(cacheKey())) {
    rows_ = *rows;
    // Cached rows end the spinner although a fresh read still follows.
    listLoading_ = false;
  }
}

QCoro::Task<QorScreen::Keep> MailScreen::fetch(LoadOptions options) {
  // Each fetch takes a new number. The closure of an earlier fetch, and a loadMore() begun before
  // this one, then see a different number and drop their rows.
  const quint64 generation = ++generation_;
  const bool hadContent = state() == State::content;
  const bool silent = options.silent || hadContent;
  // A silent reload reads back as many rows as are on screen, so pages added by Load more do not
  // vanish. If kPage were 50 and 120 rows were shown, it would read three pages, stopping at 150,
  // or earlier if the list ends.
  const qsizetype shown = rows_.size();
  const int target = silent && shown > kPage ? int(shown) : kPage;
  MailService::ListQuery query;
  query.folder = place_.folder;
  query.pageSize = kPage;
  query.tab = place_.tab;
  query.filters = filters_;
  query.query = search_.query();
  // Place, search and filters may change while the reads are suspended, so all that depends on
  // them is settled before the first co_await.
  const bool pinnedWanted = showPinned();
  const bool cacheable = search_.query().trimmed().isEmpty() && filters_.isEmpty();
  const QString key = cacheKey();
  // Taken before the reads and handed to putList() with the rows, so the cache is told which of
  // its generations they were read under.
  const quint64 cacheGeneration = MailCache::instance().generation();
  // A silent reload over existing rows changes nothing visible while it runs: no spinner, and an
  // earlier error stays until the result is in.
  if (!silent || rows_.isEmpty()) {
    listLoading_ = rows_.isEmpty();
    paneError_ = nullptr;
  }
  // From here on the screen or the service may be destroyed during any wait, so the code below
  // works on locals and these guarded pointers instead of the members.
  QPointer<MailScreen> self(this);
  QPointer<MailService> service = service_;
  std::exception_ptr error;
  QList<MailListItem> rows;
  QList<MailListItem> pinned;
  std::optional<MailCounts> counts;
  std::optional<QList<MailLabel>> labels;
  bool more = false;
  try {
    // A missing service is raised as an ordinary error and takes the same path as a failed read.
    if (!service) throw Error(QStringLiteral("MailService"), QStringLiteral("no mail service"));
    for (;;) {
      MailService::ListQuery page = query;
      if (!rows.isEmpty()) {
        // The next page starts after the last row held. The case key goes along with the time so
        // that rows sharing one time can be told apart at the page border.
        page.before = rows.last().cursorTime();
        page.beforeKey = rows.last().caseKey;
      }
      const QList<MailListItem> got = co_await service->list(page);
      // The bound may hand back a row already held; it is kept once.
      QSet<QString> held;
      for (const MailListItem& r : rows) held.insert(r.caseKey);
      for (const MailListItem& r : got)
        if (!held.contains(r.caseKey)) rows << r;
      // Measured on the page as received, before duplicates are dropped: a full page that repeats
      // one row still means there may be more.
      more = got.size() == kPage;
      if (!more || rows.size() >= target || !service) break;
    }
    // Pinned mails come from their own folder, so they are found even when they lie beyond the
    // pages loaded. The size limit applies before archived ones are removed, so fewer than kPinned
    // may remain.
    if (pinnedWanted && service) {
      MailService::ListQuery p;
      p.folder = MailFolder::starred;
      p.pageSize = kPinned;
      pinned = co_await service->list(p);
      // The Pinned folder also holds archived pins; the inbox's section shows only what is in the inbox.
      pinned.removeIf([](const MailListItem& r) { return r.archived; });
    }
    // The counts belong to the main read: if they fail, the whole fetch counts as failed.
    if (service) counts = co_await service->counts();
  } catch (...) {
    error = std::current_exception();
  }
  // Labels have their own try, so their failure does not throw away rows that were read
  // successfully.
  if (!error && service) {
    try {
      labels = co_await service->labels();
    } catch (...) {
      labels.reset();  // the labels shown stay as they were
    }
  }
  if (error) {
    if (!self) co_return Keep();
    // With no content yet the error goes on to the caller of fetch(). Once there is content it is
    // logged, and the closure below decides whether the list shows it.
    if (!hadContent) std::rethrow_exception(error);
    const QString why = errorText(error);
    log(QStringLiteral("Mail"), QStringLiteral("load failed: ") + why);
    co_return [self, generation, error, silent] {
      if (!self || generation != self->generation_) return;
      self->listLoading_ = false;
      // hadContent was true to get here, so silent is too: the error replaces the list only when
      // there are no rows left to show.
      if (!(silent && !self->rows_.isEmpty())) self->paneError_ = error;
    };
  }
  // Captures everything by value, because the coroutine's locals are gone when this runs. The
  // screen and the number are checked again here, since another fetch may have begun in between.
  co_return [self, generation, rows, pinned, counts, labels, more, cacheable, key, cacheGeneration] {
    if (!self || generation != self->generation_) return;
    if (counts) {
      self->counts_ = *counts;
      // The app's mail badge takes its numbers from the same answer, so it agrees with the list.
      MailBadge::instance().update(*counts);
    }
    if (cacheable) MailCache::instance().putList(key, rows, cacheGeneration);
    self->rows_ = rows;
    self->pinned_ = pinned;
    // Empty when the labels could not be read; the old ones then stay.
    if (labels) self->labels_ = *labels;
    self->hasMore_ = more;
    self->listLoading_ = false;
    self->paneError_ = nullptr;
    // Cases whose mail is already in the cache, passed to prefetchKeys() together with the
    // candidates.
    QSet<QString> stored;
    for (const MailListItem& r : rows)
      if (MailCache::instance().has(r.caseKey)) stored.insert(r.caseKey);
    const QStringList keys = MailCache::prefetchKeys(pinned, rows, stored);
    QCoro::Task<> prefetch = MailCache::instance().prefetch(self->service_, keys);
    Q_UNUSED(prefetch);
  };
}

// Reads again with the present content left in place; fetch() takes the silent flag to mean no
// spinner and no error over existing rows.
void MailScreen::refreshSilently() {
  reload(LoadOptions{.force = false, .silent = true});
}

// Gathers a burst of changes into one reload: each signal cancels the waiting timer and starts it
// again, so the read begins once kLiveDelay has passed quietly. For a hidden page it just leaves a
// note that revisited() picks up.
void MailScreen::onLiveChange() {
  liveTimer_.cancel();
  if (!pageVisible()) {
    pendingReload_ = true;
    return;
  }
  liveTimer_ = clock().singleShot(kLiveDelay, [this] {
    // The page may have been hidden during the delay, so visibility is asked again.
    if (pageVisible())
      refreshSilently();
    else
      pendingReload_ = true;
  });
}

// Moves the screen to another place. A new folder or tab brings a new list; if only the open mail
// changed, the list is kept and the frame redrawn. The comparisons need the old place_, so they
// come before it is overwritten.
void MailScreen::apply(const Place& place) {
  const bool placeChanged = place.folder != place_.folder || place.tab != place_.tab;
  // False when the same thread is applied again or the thread is closed, so a thread is marked
  // read once per opening.
  const bool newThread = place.threadId && place.threadId != place_.threadId;
  place_ = place;
  if (place_.folder != MailFolder::inbox) place_.tab = MailCategory::all;
  if (placeChanged) {
    if (place_.folder != MailFolder::messages) {
      // Leaving the messages folder forgets whether Discord is linked, so coming back asks again.
      // Clearing the flag also makes askDiscordLinked() drop an answer still on its way.
      discordLinked_.reset();
      discordLinkAsked_ = false;
    }
    // The selection refers to mails of the list being left.
    selection_.reset();
    rows_.clear();
    pinned_.clear();
    hasMore_ = false;
    paneError_ = nullptr;
    listLoading_ = true;
    // Has to follow the clearing above: a hit fills rows_ and ends the loading state, a miss
    // leaves the empty list with its spinner.
    fromCache();
    // With content up, the new list is drawn at once from the cache or as a spinner and then
    // refreshed quietly; before that, a normal reload is started.
    if (state() == State::content) {
      showContent();
      refreshSilently();
    } else {
      reload();
    }
  } else if (state() == State::content) {
    showContent();
  }
  if (newThread) {
    QCoro::Task<> t = threadOpened(*place_.threadId);
    Q_UNUSED(t);
  }
}

// In the inbox a missing tab means the current one stays. With a router just the location is sent,
// and place_ changes when updateRoute() brings it back, which keeps the address and the screen in
// step; without a router the place is applied directly.
void MailScreen::go(MailFolder folder, std::optional<MailCategory> tab, std::optional<QString> caseKey,
                    std::optional<QString> threadId) {
  Place p;
  p.folder = folder;
  p.tab = folder == MailFolder::inbox ? tab.value_or(place_.tab) : MailCategory::all;
  p.caseKey = caseKey;
  p.threadId = threadId;
  if (routing::Router* router = routing::Router::of(this)) {
    router->go(locationOf(p));
    return;
  }
  apply(p);
}

// Reached from a click on a row and from step(). While mails are being selected it toggles the row
// instead of opening it.
void MailScreen::open(const MailListItem& item) {
  if (selection_.active()) {
    toggleSelected(item);
    return;
  }
  // A later Shift-click extends its range from the mail opened last.
  selection_.setAnchor(item.caseKey);
  if (item.isConversation()) {
    go(place_.folder, place_.tab, std::nullopt, item.conversationId());
    return;
  }
  // Shown read at once; the pane's first load marks it read on the backend.
  markReadLocally({item.caseKey});
  go(place_.folder, place_.tab, item.caseKey);
}

// Keeps folder and tab and drops the case or thread, so apply() sees no new list and merely
// redraws.
void MailScreen::closeDetail() {
  go(place_.folder, place_.tab);
}

void MailScreen::newMail() {
  if (MailComposeSeams::instance().openCompose)
    MailComposeSeams::instance().openCompose(this, QStringLiteral("/mail/new"));
}

// The open case is checked as well as detail_, since the pointer alone does not say that a mail is
// open in this place.
bool MailScreen::replyToOpenMail() {
  return place_.caseKey && detail_ && detail_->reply();
}

// Reads a mail ahead once the pointer has caused a hover, after kHoverDelay. Conversations and
// mails already cached are skipped. The callback holds the service and the key but not the screen.
void MailScreen::hover(const MailListItem& item) {
  if (item.isConversation() || MailCache::instance().has(item.caseKey)) return;
  const QString key = item.caseKey;
  QPointer<MailService> service = service_;
  hoverTimer_ = clock().singleShot(kHoverDelay, [service, key] {
    if (!service) return;
    QCoro::Task<> t = MailCache::instance().prefetch(service, QStringList{key});
    Q_UNUSED(t);
  });
}

// The old rows go first, so they cannot pass for results of the new filters. fromCache() brings
// rows back when the filters have just been emptied and no search is set.
void MailScreen::setFilters(const MailListFilters& filters) {
  filters_ = filters;
  rows_.clear();
  listLoading_ = true;
  fromCache();
  if (state() == State::content) showContent();
  refreshSilently();
}

// Adds the page after the last loaded row. It runs one at a time and needs a row to take the
// cursor from, hence the early return on an empty list.
QCoro::Task<> MailScreen::loadMore() {
  if (loadingMore_ || rows_.isEmpty() || !service_) co_return;
  // Read but not raised: this page belongs to the list as it is now. If a fetch() replaces that
  // list during the wait, the page's cursor no longer fits and the page is dropped.
  const quint64 generation = generation_;
  loadingMore_ = true;
  fillMoreBar();
  MailService::ListQuery query;
  query.folder = place_.folder;
  query.pageSize = kPage;
  query.tab = place_.tab;
  query.filters = filters_;
  query.query = search_.query();
  query.before = rows_.last().cursorTime();
  query.beforeKey = rows_.last().caseKey;
  QPointer<MailScreen> self(this);
  QPointer<MailService> service = service_;
  QList<MailListItem> added;
  bool appended = false;
  try {
    const QList<MailListItem> page = co_await service->list(query);
    if (!self) co_return;
    if (generation == self->generation_) {
      // Compared with rows_ as they are after the wait; a row already held is not added again.
      QSet<QString> held;
      for (const MailListItem& r : self->rows_) held.insert(r.caseKey);
      for (const MailListItem& r : page)
        if (!held.contains(r.caseKey)) added << r;
      self->hasMore_ = page.size() == kPage;
      appended = true;
    }
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (!self) co_return;
    showSnackBar(self, loadErrorText(error, QStringLiteral("Could not load more mail. ") + friendlyErrorText(error)));
  }
  if (!self) co_return;
  // Reset for dropped and failed pages too. If it stayed true, the guard at the top would block
  // each later call.
  self->loadingMore_ = false;
  if (self->state() != State::content) co_return;
  // If a later fetch began or the bar is gone, there is nothing to refill in place, so the whole
  // frame is drawn instead.
  if (!appended) {
    // Nothing new (a failed page): the button comes back under the list as it is.
    if (generation == self->generation_ && self->moreBar_)
      self->fillMoreBar();
    else
      self->showContent();
    co_return;
  }
  // Taken before the rows are added, for comparison afterwards. With no group counts from the
  // backend, one unread mail in the new page changes a tab's number and forces a full redraw;
  // otherwise the rows are simply appended.
  const QMap<MailCategory, qint64> counts = self->tabCounts();
  self->rows_ << added;
  // The tabs count the loaded rows only when the backend gave no counts of its own: then they are built again.
  if (self->tabCounts() != counts || !self->appendToList(added)) self->showContent();
}

// Builds the painted row for a mail or conversation, marked open when it matches the place. Check
// boxes appear while selecting, and conversations do not get one.
std::unique_ptr<ui::ListRow> MailScreen::rowFor(const MailListItem& item,
                                                const QHash<QString, QString>& labelNames) const {
  const bool isOpen = item.isConversation() ? item.conversationId() == place_.threadId : item.caseKey == place_.caseKey;
  auto row = std::make_unique<MailRowItem>(item, isOpen, layout_ == Layout::expanded, labelNames);
  if (selection_.active() && !item.isConversation()) row->setCheck(selection_.contains(item.caseKey));
  row->setDotPulse(dotPulse_);
  return row;
}

// Grows the shown list without rebuilding the frame. Returns false when no list is up, as with the
// spinner, error or empty view, and the caller then redraws everything.
bool MailScreen::appendToList(const QList<MailListItem>& added) {
  if (!list_ || !moreBar_) return false;
  QHash<QString, QString> names;
  for (const MailLabel& l : labels_) names.insert(l.id, l.name);
  QSet<QString> pinnedKeys;
  if (showPinned())
    for (const MailListItem& p : pinned_) pinnedKeys.insert(p.caseKey);
  std::vector<ui::ListModel::RowPtr> rows;
  for (const MailListItem& item : added) {
    // The same rows as visibleRows() keeps, captioned by day as rebuildList() does.
    if (pinnedKeys.contains(item.caseKey)) continue;
    if (place_.folder == MailFolder::inbox && place_.tab != MailCategory::all && item.mailCategory() != place_.tab)
      continue;
    const QString g = mailDayGroup(item.eventAt);
    // lastGroup_ still holds the last caption drawn, so a page going on with the same day gets no
    // second one. If the list ends in group A and the page brings A, A, B, one caption is added,
    // before B.
    if (g != lastGroup_) {
      lastGroup_ = g;
      rows.push_back(
          std::make_unique<MailSectionRow>(g, QStringLiteral("mail-group-") + g.toLower().replace(u' ', u'-')));
      // A caption takes up an index in the model too, so entries_ gets an empty slot for it.
      // Without that, clicks below it would open the wrong mail.
      entries_.push_back(std::nullopt);
    }
    rows.push_back(rowFor(item, names));
    entries_.push_back(item);
  }
  model_->appendRows(std::move(rows));
  // Collected from all entries, not just the new ones, because shown() is given the full list of
  // unread keys, as in rebuildList().
  QStringList unread;
  for (const std::optional<MailListItem>& e : entries_)
    if (e && e->unread) unread << e->caseKey;
  dotPulse_->shown(unread);
  fillMoreBar();
  return true;
}

// Refills the bar under the list in place: empty and hidden when there is nothing more, a spinner
// during a load, otherwise the button.
void MailScreen::fillMoreBar() {
  if (!moreBar_) return;
  // The cast relies on buildListBody() having given the bar a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(moreBar_->layout());
  // takeAt() hands over the layout item but not its widget, so the two are disposed of separately.
  while (QLayoutItem* item = layout->takeAt(0)) {
    // The button may be the one being clicked: it goes once the click is over, out of sight now.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  moreBar_->setVisible(hasMore_);
  if (!hasMore_) return;
  if (loadingMore_) {
    auto* spinner = new QorSpinner(20);
    spinner->setObjectName(QStringLiteral("mail-load-more-spinner"));
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    // The bar may already be on screen, and a child added to a visible parent does not show by
    // itself right away.
    spinner->show();
  } else {
    QPushButton* more = mailQuiet(QStringLiteral("Load more"), QStringLiteral("mail-load-more"));
    connect(more, &QPushButton::clicked, this, [this] {
      QCoro::Task<> t = loadMore();
      Q_UNUSED(t);
    });
    layout->addWidget(more, 0, Qt::AlignCenter);
    more->show();
  }
}

// Marks a conversation read and then reloads, so its unread state comes from the backend. The id
// is taken by value because the coroutine can outlive the caller's string. On failure nothing is
// shown and no reload follows.
QCoro::Task<> MailScreen::threadOpened(QString conversationId) {
  QPointer<MailScreen> self(this);
  QPointer<MailService> service = service_;
  if (!service) co_return;
  try {
    co_await service->markConversationRead(conversationId);
  } catch (...) {
    co_return;
  }
  if (self && self->state() == State::content) self->refreshSilently();
}

void MailScreen::rowMenu(const MailListItem& item, const QPoint& globalPos) {
  if (item.isConversation()) return;
  // The menu's actions run later, when a refresh may have rebuilt the list that item points into,
  // so they hold their own copy.
  const MailListItem row = item;
  MailRowMenuActions actions;
  actions.set = [this, row](MailService::Flags flags) {
    QCoro::Task<> t = setRow(row, flags);
    Q_UNUSED(t);
  };
  actions.label = [this, row] {
    QCoro::Task<> t = labelCases({row});
    Q_UNUSED(t);
  };
  // Starts selecting with this one mail; the redraw brings up the check boxes and the bulk bar.
  actions.select = [this, row] {
    selection_.selectOnly(row.caseKey);
    refreshPane();
  };
  actions.hide = [this, row] {
    QCoro::Task<> t = hideMails({row});
    Q_UNUSED(t);
  };
  popUpMailRowMenu(this, row, globalPos, std::move(actions));
}

// Lower bounds are inclusive: 599 is compact, 600 and 1023 are medium, 1024 is expanded.
MailScreen::Layout MailScreen::layoutFor(int width) const {
  if (width < 600) return Layout::compact;
  if (width < 1024) return Layout::medium;
  return Layout::expanded;
}

void MailScreen::resizeEvent(QResizeEvent* event) {
  QorScreen::resizeEvent(event);
  const Layout now = layoutFor(width());
  // Rebuilding the frame is costly, so it happens when a width limit is crossed and not at each
  // resize step.
  if (now != layout_) {
    layout_ = now;
    if (state() == State::content) showContent();
  }
}

// Rebuilds the whole frame from the members: one pane at a time in compact, list and detail side
// by side in medium, and the rail as well in expanded.
void MailScreen::showContent() {
  // The search field is replaced along with the frame, so focus and cursor are noted here and
  // given to the new field at the end; otherwise a refresh would interrupt typing.
  const bool searching = searchField_ && searchField_->hasFocus();
  const int cursor = searchField_ ? searchField_->cursorPosition() : 0;
  layout_ = layoutFor(width());
  auto* frame = new QWidget;
  frame->setObjectName(QStringLiteral("mail-frame"));
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const bool open = place_.caseKey || place_.threadId;
  if (layout_ == Layout::compact) {
    if (open)
      row->addWidget(buildDetail(), 1);
    else
      row->addWidget(buildListPane(), 1);
  } else {
    if (layout_ == Layout::expanded) row->addWidget(buildRail());
    const int rest = width() - (layout_ == Layout::expanded ? MailRail::kWidth : 0);
    QWidget* pane = buildListPane();
    // The list takes 45% of the room beside the rail, at most 392 pixels. A medium window of 800
    // gives 360; one of 1000 would give 450 and is held at 392.
    pane->setFixedWidth(std::min(392, int(rest * 0.45)));
    row->addWidget(pane);
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    // A plain QWidget does not paint its palette's Window colour unless this is set.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, QorColors::border());
    divider->setPalette(pal);
    row->addWidget(divider);
    if (open) {
      row->addWidget(buildDetail(), 1);
    } else {
      QorEmptyState::Options o;
      o.message = QStringLiteral("Select a mail");
      o.messageKey = QStringLiteral("mail-select-empty");
      o.icon = 0xE0E1;
      row->addWidget(new QorEmptyState(o), 1);
    }
  }
  // By now buildDetail() has taken a kept pane or thread view out of the old frame and the new
  // layout holds it, so replacing the frame does not take it along.
  setContent(frame);
  if (searching && searchField_) {
    searchField_->setFocus();
    searchField_->setCursorPosition(cursor);
  } else if (layout_ != Layout::compact && !focusWidget()) {
    // Medium and expanded windows: the screen takes the keys by itself.
    setFocus();
  }
}

// The rail gets a snapshot of place, counts and labels; it shows later values because
// showContent() builds it again.
QWidget* MailScreen::buildRail() {
  MailRail::Model m;
  m.folder = place_.folder;
  m.tab = place_.tab;
  m.counts = counts_;
  m.tabCounts = tabCounts();
  m.labels = labels_;
  m.labelFilter = filters_.label;
  m.canCompose = static_cast<bool>(MailComposeSeams::instance().openCompose);
  auto* rail = new MailRail(m);
  // A folder is entered on the All tab, while a tab leads to the inbox from whichever folder is
  // open.
  connect(rail, &MailRail::folderChosen, this, [this](MailFolder f) { go(f, MailCategory::all); });
  connect(rail, &MailRail::tabChosen, this, [this](MailCategory c) { go(MailFolder::inbox, c); });
  connect(rail, &MailRail::labelChosen, this, [this](const QString& id) {
    // Choosing the label that is already the filter takes the filter off.
    setFilters(filters_.label == id ? filters_.copyWith({.clearLabel = true}) : filters_.copyWith({.label = id}));
  });
  connect(rail, &MailRail::newMail, this, [this] { newMail(); });
  connect(rail, &MailRail::newLabel, this, [this] {
    QCoro::Task<> t = newLabel();
    Q_UNUSED(t);
  });
  connect(rail, &MailRail::popUpsChosen, this, [this] {
    if (routing::Router* router = routing::Router::of(this)) router->go(QStringLiteral("/settings"));
  });
  return rail;
}

QWidget* MailScreen::buildTabs(bool vertical) {
  // Outside the inbox no category applies, so All is marked.
  auto* tabs =
      new MailCategoryTabs(place_.folder == MailFolder::inbox ? place_.tab : MailCategory::all, tabCounts(), vertical);
  connect(tabs, &MailCategoryTabs::chosen, this, [this](MailCategory c) { go(MailFolder::inbox, c); });
  return tabs;
}

// Stacks header, search, filter chips, tabs, list and bulk bar. Chips appear with a filter set,
// the bulk bar while selecting.
QWidget* MailScreen::buildListPane() {
  auto* pane = new QWidget;
  pane->setObjectName(layout_ == Layout::compact ? QStringLiteral("mail-compact-list")
                                                 : QStringLiteral("mail-list-pane"));
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget;
  auto* hrow = new QHBoxLayout(header);
  hrow->setContentsMargins(16, 12, 8, 8);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  // The expanded layout has the rail for changing folders, so a plain title is enough; the
  // narrower ones get a menu button in its place.
  if (layout_ == Layout::expanded) {
    QString title;
    if (place_.folder == MailFolder::inbox)
      title = place_.tab == MailCategory::all ? QStringLiteral("Inbox") : mailCategoryLabel(place_.tab);
    else
      title = mailFolderLabel(place_.folder);
    auto* heading = new QorTextLine(title);
    heading->setObjectName(QStringLiteral("mail-list-title"));
    heading->setTextFont(QorType::titleStyle(std::nullopt, 800).font);
    heading->setColor(&QorColors::textPrimary);
    titles->addWidget(heading);
  } else {
    auto* menuButton = new MailFolderMenuButton(place_.folder, counts_);
    connect(menuButton, &MailFolderMenuButton::chosen, this, [this](MailFolder f) { go(f, MailCategory::all); });
    titles->addWidget(menuButton, 0, Qt::AlignLeft);
  }
  titles->addWidget(new MailSummary(counts_));
  hrow->addLayout(titles, 1);
  QPushButton* select = mailIconButton(
      QStringLiteral("checklist"),
      selection_.active() ? QStringLiteral("Done selecting") : QStringLiteral("Select mail"),
      QStringLiteral("mail-select"), selection_.active() ? QorColors::accent() : QorColors::textSecondary());
  connect(select, &QPushButton::clicked, this, [this] { setSelecting(!selection_.active()); });
  hrow->addWidget(select, 0, Qt::AlignTop);
  QPushButton* markAll = mailIconButton(QStringLiteral("mark_email_read"), QStringLiteral("Mark all read"),
                                        QStringLiteral("mail-mark-all-read"), QorColors::textSecondary());
  connect(markAll, &QPushButton::clicked, this, [this] {
    QCoro::Task<> t = markAllRead();
    Q_UNUSED(t);
  });
  hrow->addWidget(markAll, 0, Qt::AlignTop);
  // The desktop's pull-to-refresh: the list read again past the caches.
  hrow->addWidget(addRefreshAction(header, refreshKeepingContent(this), QStringLiteral("mail-refresh")), 0,
                  Qt::AlignTop);
  // Expanded has its compose button in the rail, and without the hook there is no screen to open.
  if (layout_ == Layout::medium && MailComposeSeams::instance().openCompose) {
    QPushButton* compose = mailIconButton(QStringLiteral("edit"), QStringLiteral("New mail"),
                                          QStringLiteral("mail-new-message"), QorColors::textSecondary());
    connect(compose, &QPushButton::clicked, this, [this] { newMail(); });
    hrow->addWidget(compose, 0, Qt::AlignTop);
  }
  column->addWidget(header);
  column->addWidget(buildSearch());
  if (!filters_.isEmpty()) column->addWidget(buildChips());
  // The rail carries the categories in the expanded layout, so the row of tabs is for the narrower
  // ones.
  if (layout_ != Layout::expanded && place_.folder == MailFolder::inbox) column->addWidget(buildTabs(false));
  column->addWidget(buildListBody(), 1);
  if (selection_.active()) {
    auto* bulkBar = new MailBulkBar(selection_.size(), actions_.busy());
    connect(bulkBar, &MailBulkBar::cancelled, this, [this] { setSelecting(false); });
    connect(bulkBar, &MailBulkBar::chosen, this, [this](const QString& action) {
      QCoro::Task<> t = bulk(action);
      Q_UNUSED(t);
    });
    column->addWidget(bulkBar);
  }
  return pane;
}

// Says why the list is empty, with filters checked before the search and the search before the
// folder. When both are set the button clears the filters and leaves the search, whose own message
// follows if the list is still empty.
QWidget* MailScreen::buildEmpty() {
  QString message;
  std::vector<QWidget*> actions;
  if (!filters_.isEmpty()) {
    message = QStringLiteral("No mail matches the filters.");
    QPushButton* clear = mailOutlined(QStringLiteral("Clear filters"), QStringLiteral("mail-empty-clear-filters"));
    connect(clear, &QPushButton::clicked, this, [this] { setFilters(MailListFilters::empty()); });
    actions.push_back(clear);
  } else if (!search_.query().trimmed().isEmpty()) {
    message = QStringLiteral("No mail matches '") + search_.query() + QStringLiteral("'.");
    QPushButton* clear = mailOutlined(QStringLiteral("Clear search"), QStringLiteral("mail-empty-clear"));
    connect(clear, &QPushButton::clicked, this, [this] { clearSearch(); });
    actions.push_back(clear);
  } else {
    switch (place_.folder) {
      case MailFolder::archive:
        message = QStringLiteral("Archived mail is kept for 180 days.");
        break;
      case MailFolder::sent:
        message = QStringLiteral("Offers, team messages and debriefs you send show here.");
        break;
      case MailFolder::starred:
        message = QStringLiteral("Pin mail you want to keep — it's never cleaned up.");
        break;
      case MailFolder::messages:
        // Messages has its own view, which can change while shown, so the shared options below are
        // not used for it.
        return buildMessagesEmpty();
      case MailFolder::action:
        message = QStringLiteral("Nothing waiting on you.");
        break;
      case MailFolder::inbox:
        message = place_.tab == MailCategory::all
                      ? QStringLiteral("No mail yet. Offers, results and League Office news land here.")
                      : QStringLiteral("No ") + mailCategoryLabel(place_.tab) + QStringLiteral(" mail.");
        break;
    }
  }
  QorEmptyState::Options o;
  o.message = message;
  o.messageKey = QStringLiteral("mail-empty");
  o.actions = std::move(actions);
  o.scrollable = true;
  return new QorEmptyState(o);
}

// The builder callback may run more than once, and it reads discordLinked_ afresh each time; that
// is how a late answer reaches the screen through rebuild().
QWidget* MailScreen::buildMessagesEmpty() {
  QPointer<MailScreen> self(this);
  auto* live = new DiscordLiveBuilder([self](QWidget* parent, bool discordLive) -> QWidget* {
    if (!self) return nullptr;
    // Without the league's Discord there is nothing to link.
    const std::optional<bool> linked = discordLive ? self->discordLinked_ : std::optional<bool>(true);
    std::vector<QWidget*> actions;
    QPushButton* write = mailFilled(QStringLiteral("New message"), QStringLiteral("mail-empty-new-message"));
    connect(write, &QPushButton::clicked, self, [self] {
      if (self) self->newMail();
    });
    actions.push_back(write);
    // True for "not known yet" as well as for "not linked", so the button is already there while
    // the answer is pending. The sentence about linking waits for a definite no.
    if (linked != true) {
      QPushButton* connectDiscord =
          mailOutlined(QStringLiteral("Connect Discord"), QStringLiteral("mail-empty-connect-discord"));
      connect(connectDiscord, &QPushButton::clicked, self, [self] {
        if (!self) return;
        if (routing::Router* router = routing::Router::of(self)) router->go(QStringLiteral("/settings"));
      });
      actions.push_back(connectDiscord);
    }
    QorEmptyState::Options o;
    o.message = linked == false
                    ? QStringLiteral("No conversations yet. Link Discord to get replies on your phone.")
                    : QStringLiteral("No conversations yet.");
    o.messageKey = QStringLiteral("mail-empty");
    o.actions = std::move(actions);
    o.scrollable = true;
    return new QorEmptyState(o, parent);
  });
  live->setObjectName(QStringLiteral("mail-messages-empty"));
  if (!discordLinkAsked_) {
    // Set before the question goes out, so redraws during the wait do not ask a second time.
    discordLinkAsked_ = true;
    QCoro::Task<> t = askDiscordLinked(self);
    Q_UNUSED(t);
  }
  return live;
}

QCoro::Task<> MailScreen::askDiscordLinked(QPointer<MailScreen> self) {
  QCoro::Task<std::optional<bool>> asking = mailDiscordLinkedProvider();
  const std::optional<bool> linked = co_await std::move(asking);
  // apply() clears the flag when the folder is left, so an answer arriving after that is dropped.
  if (!self || !self->discordLinkAsked_) co_return;
  self->discordLinked_ = linked;
  // The view shown now, which may be a newer one than the one that asked.
  if (auto* live = self->findChild<DiscordLiveBuilder*>(QStringLiteral("mail-messages-empty")))
    live->rebuild();
}

// Picks one of four views: spinner, error with Retry, empty message, or the list. Rows already
// loaded win over spinner and error, so a failed refresh does not hide them.
QWidget* MailScreen::buildListBody() {
  // Cleared first, so that appendToList() and fillMoreBar() find no list when one of the other
  // views is built.
  list_.clear();
  moreBar_.clear();
  if (listLoading_ && rows_.isEmpty()) {
    auto* host = new QWidget;
    auto* l = new QVBoxLayout(host);
    auto* spinner = new QorSpinner(28);
    spinner->setObjectName(QStringLiteral("mail-list-loading"));
    l->addWidget(spinner, 0, Qt::AlignCenter);
    return host;
  }
  if (paneError_ && rows_.isEmpty()) {
    QorEmptyState::Options o;
    o.message = loadErrorText(paneError_, QStringLiteral("Could not load your mail."));
    o.messageKey = QStringLiteral("mail-empty");
    QPushButton* retry = mailOutlined(QStringLiteral("Retry"), QStringLiteral("mail-retry"));
    connect(retry, &QPushButton::clicked, this, [this] {
      // Set before the redraw, which would otherwise draw the same error again instead of the
      // spinner.
      listLoading_ = true;
      paneError_ = nullptr;
      showContent();
      refreshSilently();
    });
    o.actions = {retry};
    return new QorEmptyState(o);
  }
  const QList<MailListItem> visible = visibleRows();
  const bool pinnedShown = showPinned() && !pinned_.isEmpty();
  // While more pages exist the list is built even if none of the loaded rows is visible, since its
  // Load more button is the way to reach the rest.
  if (visible.isEmpty() && !pinnedShown && !hasMore_) return buildEmpty();

  auto* host = new QWidget;
  auto* column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* list = new ui::PaintedList;
  list->setObjectName(QStringLiteral("mail-list"));
  // The model belongs to the screen and is reused by each new list widget.
  list->setModel(model_);
  list->setStickyHeaders(true);
  list->setMouseTracking(true);
  list->viewport()->setMouseTracking(true);
  // Mouse events arrive at the viewport and key events at the list itself, so eventFilter() has to
  // be installed on both.
  list->viewport()->installEventFilter(this);
  list_ = list;
  list->installEventFilter(this);
  // Must come after list_ is set, because rebuildList() hands the list's viewport to the dot
  // pulse.
  rebuildList();
  connect(list, &ui::PaintedList::activated, this, [this](int index) {
    // Captions have an empty entry, so activating one does nothing.
    if (index < 0 || index >= int(entries_.size()) || !entries_[size_t(index)]) return;
    open(*entries_[size_t(index)]);
  });
  column->addWidget(list, 1);
  auto* more = new QWidget;
  auto* moreColumn = new QVBoxLayout(more);
  moreColumn->setContentsMargins(0, 0, 0, 8);
  moreColumn->setSpacing(0);
  moreBar_ = more;
  column->addWidget(more);
  fillMoreBar();
  return host;
}

// Fills model and entries_ from the start, pushing to both for each caption and each mail. Pinned
// mails come first under one caption, the others follow by day.
void MailScreen::rebuildList() {
  std::vector<ui::ListModel::RowPtr> rows;
  entries_.clear();
  QHash<QString, QString> names;
  for (const MailLabel& l : labels_) names.insert(l.id, l.name);
  QStringList unread;
  const auto add = [&](const MailListItem& item) {
    if (item.unread) unread << item.caseKey;
    rows.push_back(rowFor(item, names));
    entries_.push_back(item);
  };
  if (showPinned() && !pinned_.isEmpty()) {
    rows.push_back(std::make_unique<MailSectionRow>(QStringLiteral("Pinned"), QStringLiteral("mail-group-pinned"),
                                                    QStringLiteral("push_pin")));
    entries_.push_back(std::nullopt);
    for (const MailListItem& p : pinned_) add(p);
  }
  // A reference to the member, so the last day drawn is still known when appendToList() goes on
  // from there.
  QString& group = lastGroup_;
  group.clear();
  for (const MailListItem& item : visibleRows()) {
    const QString g = mailDayGroup(item.eventAt);
    if (g != group) {
      group = g;
      rows.push_back(
          std::make_unique<MailSectionRow>(g, QStringLiteral("mail-group-") + g.toLower().replace(u' ', u'-')));
      entries_.push_back(std::nullopt);
    }
    add(item);
  }
  model_->setRows(std::move(rows));
  dotPulse_->setViewport(list_ ? list_->viewport() : nullptr);
  dotPulse_->shown(unread);
}

// Handles the screen's keys before the list does, and hover, modified clicks and the row menu on
// the viewport. Returning true keeps the event from the list; a plain left click passes through
// and comes back as activated.
bool MailScreen::eventFilter(QObject* watched, QEvent* event) {
  // Only key and mouse events touch the list: the viewport also reports
  // events while it is destroyed under a list that is no longer whole.
  // The list would take Enter for its own; the screen's keys come first.
  if (event->type() == QEvent::KeyPress && list_ && watched == list_ && onKey(static_cast<QKeyEvent*>(event)))
    return true;
  const bool mouse = event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress;
  if (mouse && list_ && watched == list_->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const auto* e = static_cast<QMouseEvent*>(event);
      const int index = list_->indexAt(e->position().toPoint());
      // Reading ahead on hover is limited to the expanded layout.
      if (layout_ == Layout::expanded && index >= 0 && index < int(entries_.size()) && entries_[size_t(index)])
        hover(*entries_[size_t(index)]);
    } else if (event->type() == QEvent::MouseButtonPress) {
      const auto* e = static_cast<QMouseEvent*>(event);
      const int index = list_->indexAt(e->position().toPoint());
      if (index >= 0 && index < int(entries_.size()) && entries_[size_t(index)]) {
        // Refers into entries_, which a redraw rebuilds, so it must not be read after the
        // selection calls below.
        const MailListItem& item = *entries_[size_t(index)];
        const bool onMenu = MailRowItem::menuRect(list_->rowRect(index)).contains(e->position().toPoint());
        // A click with Shift, Control or Meta selects instead of opening. Shift extends a range,
        // the other two switch selecting on and toggle this row.
        if (e->button() == Qt::LeftButton && !onMenu && !item.isConversation() &&
            (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier))) {
          if (e->modifiers() & Qt::ShiftModifier)
            selectRange(item);
          else {
            selection_.setActive(true);
            toggleSelected(item);
          }
          return true;
        }
        // The menu opens on a right click anywhere on the row or on any press on its menu area.
        // The position is mapped to global coordinates for the popup.
        if (!item.isConversation() && (e->button() == Qt::RightButton || onMenu)) {
          rowMenu(item, list_->viewport()->mapToGlobal(e->position().toPoint()));
          return true;
        }
      }
    }
  }
  return QorScreen::eventFilter(watched, event);
}

// Expects a thread or a case in place_, which showContent() checks before calling. A thread is
// tried first.
QWidget* MailScreen::buildDetail() {
  const bool compact = layout_ == Layout::compact;
  if (place_.threadId) {
    const QString id = *place_.threadId;
    // The open thread's view is kept across rebuilds of the frame, as the
    // case pane is: a list refresh neither re-reads the thread nor joins its
    // realtime topic again, and the reader's scroll place and unsent reply stay.
    if (thread_ && threadId_ == id) {
      // Taken out of the old frame, so it does not go down with it; the caller's layout gives it
      // its new parent.
      thread_->setParent(nullptr);
      return thread_;
    }
    QWidget* view = nullptr;
    // The user's own message is the conversation's newest: its row reads it at once.
    const QPointer<MailScreen> self(this);
    // The mail feature installs the thread view; a test without it gets an empty pane.
    if (MailComposeSeams::instance().threadView)
      view = MailComposeSeams::instance().threadView(id, nullptr, [self] {
        if (self) self->refreshSilently();
      });
    // An installed hook may also return nothing, and the layout still needs a widget.
    if (!view) view = new QWidget;
    view->setObjectName(QStringLiteral("mail-thread-") + id);
    thread_ = view;
    threadId_ = id;
    return view;
  }
  const QString key = *place_.caseKey;
  MailDetailPane::Callbacks callbacks;
  callbacks.close = [this] { closeDetail(); };
  callbacks.changed = [this] { refreshSilently(); };
  callbacks.navigate = [this](const QString& route) {
    if (routing::Router* router = routing::Router::of(this)) router->go(route);
  };
  callbacks.hide = [this](const QString& caseKey) {
    MailListItem placeholder;
    placeholder.caseKey = caseKey;
    QCoro::Task<> t = hideMails({loadedRow(caseKey).value_or(placeholder)});
    Q_UNUSED(t);
  };
  // A pane for the same case is kept across rebuilds of the frame, so its
  // load and busy flags survive a list refresh.
  if (detail_ && detail_->caseKey() == key) {
    detail_->setParent(nullptr);
    return detail_;
  }
  // The cached mail, if there is one, lets the pane show something before its own load ends.
  auto* pane = new MailDetailPane(service_, key, compact, MailCache::instance().item(key), std::move(callbacks));
  auto* wrapper = pane;
  wrapper->setProperty("mailKey",
                       QString((compact ? QStringLiteral("mail-compact-") : QStringLiteral("mail-pane-")) + key));
  detail_ = pane;
  return pane;
}

// Looks through the pinned mails first, then the list, and returns a copy, so the result stays
// valid when the rows are replaced.
std::optional<MailListItem> MailScreen::loadedRow(const QString& caseKey) const {
  for (const MailListItem& r : pinned_)
    if (r.caseKey == caseKey) return r;
  for (const MailListItem& r : rows_)
    if (r.caseKey == caseKey) return r;
  return std::nullopt;
}

// Does nothing before the first content is up; the later showContent() reads the same members
// anyway.
void MailScreen::refreshPane() {
  if (state() == State::content) showContent();
}

// Changes both lists, as a mail can be in each of them. counts_ and the rows already painted stay
// as they are: the next redraw shows the change, and the next fetch brings the backend's counts.
void MailScreen::markReadLocally(const QSet<QString>& keys) {
  for (QList<MailListItem>* list : {&rows_, &pinned_})
    for (MailListItem& r : *list)
      if (keys.contains(r.caseKey)) r.unread = false;
}

void MailScreen::setSelecting(bool on) {
  // The selection reports whether anything changed, and the frame is rebuilt just in that case;
  // the two methods below do the same.
  if (selection_.setActive(on)) refreshPane();
}

void MailScreen::toggleSelected(const MailListItem& item) {
  if (selection_.toggle(item)) refreshPane();
}

void MailScreen::selectRange(const MailListItem& item) {
  // The range runs over the rows in the order they have on screen.
  if (selection_.extendTo(item, steppable())) refreshPane();
}

// Pinned mails, then the visible rows: the order rebuildList() draws. Stepping and range selection
// follow the screen as long as the two agree.
QList<MailListItem> MailScreen::steppable() const {
  QList<MailListItem> list;
  if (showPinned()) list = pinned_;
  list += visibleRows();
  return list;
}

// Opens the neighbour of the open mail. Among five rows with none open, a step down opens index 0
// and a step up index 4; from index 4 a further step down is clamped to 4 and does nothing. While
// selecting, open() toggles the row reached instead.
void MailScreen::step(int delta) {
  const QList<MailListItem> list = steppable();
  if (list.isEmpty()) return;
  qsizetype current = -1;
  for (qsizetype i = 0; i < list.size() && current < 0; ++i) {
    const MailListItem& r = list[i];
    if (r.isConversation() ? (place_.threadId && r.conversationId() == place_.threadId)
                           : (place_.caseKey && r.caseKey == *place_.caseKey))
      current = i;
  }
  qsizetype target = 0;
  if (current < 0)
    target = delta < 0 ? list.size() - 1 : 0;
  else
    target = std::clamp<qsizetype>(current + delta, 0, list.size() - 1);
  if (target == current) return;
  open(list[target]);
}

void MailScreen::keyPressEvent(QKeyEvent* event) {
  // Keys that onKey() does not use go on to the base class.
  if (onKey(event)) {
    event->accept();
    return;
  }
  QorScreen::keyPressEvent(event);
}

void MailScreen::onSearch(const QString& text) {
  // Typing changes search_, not the list directly; fetch() goes by its query(), which is kept
  // apart from the text() shown in the field.
  search_.edit(text);
}

void MailScreen::submitSearch() {
  search_.submit();
}

void MailScreen::clearSearch() {
  // Emptied before the redraw and the reload, since both read the query from it.
  search_.clear();
  if (searchField_) searchField_->clear();
  refreshPane();
  refreshSilently();
}

QCoro::Task<> MailScreen::openFilters() {
  QPointer<MailScreen> self(this);
  QCoro::Task<std::optional<MailListFilters>> sheet = showMailFilterSheet(this, filters_, labels_);
  const std::optional<MailListFilters> chosen = co_await std::move(sheet);
  // A cancelled sheet or an unchanged choice ends here, which saves clearing and reading the list
  // again.
  if (!chosen || !self || *chosen == self->filters_) co_return;
  self->setFilters(*chosen);
}

QWidget* MailScreen::buildSearch() {
  // The bar is new with each frame, so it starts from the text kept in search_.
  auto* bar = new MailSearchBar(search_.text(), filters_);
  connect(bar, &MailSearchBar::edited, this, [this](const QString& t) { onSearch(t); });
  connect(bar, &MailSearchBar::submitted, this, [this] { submitSearch(); });
  connect(bar, &MailSearchBar::cleared, this, [this] { clearSearch(); });
  connect(bar, &MailSearchBar::filtersAsked, this, [this] {
    QCoro::Task<> t = openFilters();
    Q_UNUSED(t);
  });
  // Points to the new field, which showContent() then gives the focus and cursor of the old one.
  searchField_ = bar->field();
  return bar;
}

QWidget* MailScreen::buildChips() {
  // The change is applied to filters_ as they are at the click, not to the copy given to the
  // chips.
  return new MailFilterChips(filters_, labels_,
                             [this](const MailListFilters::Changes& change) { setFilters(filters_.copyWith(change)); });
}

}  // namespace qor
