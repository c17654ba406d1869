#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/mail/controllers/mail_keys.h"
#include "app/features/mail/controllers/mail_list_actions.h"
#include "app/features/mail/controllers/mail_search.h"
#include "app/features/mail/controllers/mail_selection.h"
#include "app/features/mail/models/mail_records.h"
#include "app/features/mail/screens/mail_detail_pane.h"
#include "app/features/mail/services/mail_compose_seams.h"
#include "app/features/mail/services/mail_service.h"
#include "lib/base/clock.h"
#include "lib/routing/routed_page.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QLineEdit>
#include <QPointer>
#include <QSet>

#include <functional>
#include <vector>

class QKeyEvent;

class QPushButton;

namespace qor {

class MailDotPulse;

// The "/mail" page: the folder rail (wide windows), the list pane with its
// header, tabs and painted list, and the open mail's detail pane beside it
// or in its place. The first load goes through the screen base; later
// loads (live changes, revisits, folder and tab switches) are silent and
// keep the rows shown. Only the newest load applies its result, and what
// it stores in the mail cache carries the cache generation it started under.
class MailScreen : public QorScreen, public routing::RoutedPage {
  Q_OBJECT
 public:
  static constexpr int kPage = 50;
  static constexpr int kPinned = 5;
  static constexpr Micros kLiveDelay = std::chrono::milliseconds(400);
  static constexpr Micros kHoverDelay = std::chrono::milliseconds(250);
  static constexpr Micros kSearchDelay = MailSearch::kDelay;
  static constexpr std::chrono::milliseconds kUndoTime = MailListActions::kUndoTime;
  static constexpr int kMarkAllLimit = MailListActions::kMarkAllLimit;

  struct Place {
    MailFolder folder = MailFolder::inbox;
    MailCategory tab = MailCategory::all;
    std::optional<QString> caseKey;
    std::optional<QString> threadId;
    bool operator==(const Place&) const = default;
  };
  // The place a "/mail" link names.
  static Place placeOf(const QString& location);
  // The link of a place (no query part for the plain inbox).
  static QString locationOf(const Place& place);

  explicit MailScreen(Place place, MailService* service = nullptr, QWidget* parent = nullptr);
  ~MailScreen() override;
  static MailScreen* fromUri(const QString& location, MailService* service = nullptr);

  void updateRoute(const routing::RouteState& state) override;
  void revisited() override;
  bool keepsFreshOnRevisit() const override { return true; }

  const Place& place() const { return place_; }
  const QList<MailListItem>& rows() const { return rows_; }
  const QList<MailListItem>& pinned() const { return pinned_; }
  const MailCounts& counts() const { return counts_; }
  bool hasMore() const { return hasMore_; }
  bool showPinned() const;
  QString cacheKey() const;
  QMap<MailCategory, qint64> tabCounts() const;
  // The rows of the current tab, without those in the pinned section.
  QList<MailListItem> visibleRows() const;

  void go(MailFolder folder, std::optional<MailCategory> tab = std::nullopt,
          std::optional<QString> caseKey = std::nullopt, std::optional<QString> threadId = std::nullopt);
  void apply(const Place& place);
  QCoro::Task<> loadMore();
  void open(const MailListItem& item);
  void hover(const MailListItem& item);
  void rowMenu(const MailListItem& item, const QPoint& globalPos);
  void setFilters(const MailListFilters& filters);
  const QString& query() const { return search_.query(); }
  const MailListFilters& filters() const { return filters_; }
  const QList<MailLabel>& labels() const { return labels_; }

  // Selection mode: on while a set is held (it may be empty). Only mail rows
  // are ever selected.
  const std::optional<QSet<QString>>& selection() const { return selection_.keys(); }
  void setSelecting(bool on);
  void toggleSelected(const MailListItem& item);
  // Shift: every mail row from the last one picked to this one joins the selection.
  void selectRange(const MailListItem& item);
  void step(int delta);
  // A key for the whole screen; true when handled.
  bool onKey(QKeyEvent* event) { return keys_.handle(event); }
  // "read", "unread", "pin", "label", "archive" or "hide" on the selection.
  QCoro::Task<> bulk(QString action) { return actions_.bulk(std::move(action)); }
  QCoro::Task<> hideMails(QList<MailListItem> items) { return actions_.hideMails(std::move(items)); }
  QCoro::Task<> markAllRead() { return actions_.markAllRead(); }
  QCoro::Task<> setRow(MailListItem item, MailService::Flags flags) { return actions_.setRow(std::move(item), flags); }
  // Mails archived from their rows whose rows are still folding away; each
  // key goes, and a silent refresh drops the row, once its row has folded.
  const QSet<QString>& leaving() const { return actions_.leaving(); }
  // Search: every change waits 400 ms; Enter applies at once.
  void onSearch(const QString& text);
  void submitSearch();
  void clearSearch();
  QCoro::Task<> openFilters();
  QCoro::Task<> newLabel() { return actions_.newLabel(); }
  QCoro::Task<> labelCases(QList<MailListItem> items) { return actions_.labelCases(std::move(items)); }
  QLineEdit* searchField() const { return searchField_; }
  // The per-user reset takes the undo offer of the last delete away.
  static void dropUndo() { MailListActions::dropUndo(); }

  MailDetailPane* detailPane() const { return detail_; }
  ui::PaintedList* list() const { return list_; }
  const MailDotPulse* dotPulse() const { return dotPulse_; }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Layout { compact, medium, expanded };
  Layout layoutFor(int width) const;
  // The screen's parts reach its rows, place and reloads.
  friend class MailKeys;
  friend class MailListActions;

  void refreshSilently();
  void fromCache();
  void onLiveChange();
  QCoro::Task<> threadOpened(QString conversationId);
  void rebuildList();
  // A row of the list for a mail, as the screen shows it now.
  std::unique_ptr<ui::ListRow> rowFor(const MailListItem& item, const QHash<QString, QString>& labelNames) const;
  // Adds a page that "Load more" brought to the list in place, after its
  // rows (the scroll position and the selection stay); false when the list
  // is not on screen and the content has to be built.
  bool appendToList(const QList<MailListItem>& added);
  // The "Load more" button, its spinner while a page loads, or nothing at the end.
  void fillMoreBar();
  QWidget* buildRail();
  QWidget* buildListPane();
  QWidget* buildListBody();
  QWidget* buildDetail();
  QWidget* buildEmpty();
  // The Messages folder's empty view: "New message", and "Connect Discord"
  // unless the user's Discord is known to be linked (or the league's is not live).
  QWidget* buildMessagesEmpty();
  static QCoro::Task<> askDiscordLinked(QPointer<MailScreen> self);
  QWidget* buildTabs(bool vertical);
  QWidget* buildSearch();
  QWidget* buildChips();
  QList<MailListItem> steppable() const;
  std::optional<MailListItem> loadedRow(const QString& caseKey) const;
  void markReadLocally(const QSet<QString>& keys);
  void refreshPane();
  void closeDetail();
  void newMail();
  // The R key: a reply to the open mail, when it has one.
  bool replyToOpenMail();

  QPointer<MailService> service_;
  MailService::Listening listening_;
  Place place_;
  MailListFilters filters_;
  QList<MailListItem> rows_;
  QList<MailListItem> pinned_;
  MailCounts counts_;
  QList<MailLabel> labels_;
  bool listLoading_ = false;
  bool hasMore_ = false;
  bool loadingMore_ = false;
  bool pendingReload_ = false;
  // The link flag the Messages folder's empty view watches: asked once while
  // it shows, forgotten when the folder is left.
  std::optional<bool> discordLinked_;
  bool discordLinkAsked_ = false;
  std::exception_ptr paneError_;
  quint64 generation_ = 0;
  Layout layout_ = Layout::expanded;
  TimerHandle liveTimer_;
  TimerHandle hoverTimer_;
  MailSelection selection_;
  MailSearch search_{[this] { refreshSilently(); }};
  MailListActions actions_{*this};
  MailKeys keys_{*this};
  QPointer<QLineEdit> searchField_;

  ui::ListModel* model_ = nullptr;
  MailDotPulse* dotPulse_ = nullptr;
  QPointer<ui::PaintedList> list_;
  QPointer<QWidget> moreBar_;  // under the list: "Load more" or its spinner
  QString lastGroup_;          // the day caption of the list's last rows
  QPointer<MailDetailPane> detail_;
  // The open thread's view and its conversation, kept while that thread stays open.
  QPointer<QWidget> thread_;
  QString threadId_;
  std::vector<std::optional<MailListItem>> entries_;  // per list row: the mail, or none for a caption
};

}  // namespace qor
