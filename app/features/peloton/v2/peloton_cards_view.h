#pragma once

#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/features/peloton/v2/peloton_cards_host.h"
#include "app/features/peloton/v2/peloton_extras.h"
#include "app/features/peloton/v2/rider_filter.h"
#include "app/features/peloton/v2/rider_filter_notifier.h"
#include "app/features/peloton/v2/rider_tile.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qor {

class PelotonCardsGrid;
class CompareTray;

// One saved rider view (a saved filter, or a shortlist when it names riders).
struct SavedRiderView {
  QString id;
  QString name;
  // The saved search as stored (query, specialty, sort, "filters", "ids").
  QJsonObject spec;

  QJsonObject filters() const { return spec.value(QStringLiteral("filters")).toObject(); }
  // The text entries of "ids"; other elements are dropped.
  QStringList ids() const;
};

// Where the saved views come from: the scouting area's saved rider searches
// once that area is built. Until one is installed the row shows only "All
// riders" and "Free agents", and neither "Save this view" nor "Save as
// shortlist" is offered.
class SavedRiderViews {
 public:
  virtual ~SavedRiderViews() = default;
  // The signed-in user's saved views, newest first; a failure throws.
  virtual QCoro::Task<QList<SavedRiderView>> list() = 0;
  // Stores a view under the trimmed name; a failure throws.
  virtual QCoro::Task<SavedRiderView> create(QString name, QJsonObject spec) = 0;
  // The saved searches sheet with the current spec; `apply` gets the spec a
  // user picks there, `closed` runs when the sheet has gone.
  virtual void openSheet(QWidget* context, QJsonObject currentSpec, std::function<void(QJsonObject spec)> apply,
                         std::function<void()> closed) = 0;
};

// What the filter sheet and the filter rail are opened with.
struct RiderFilterRequest {
  RiderFilterNotifier* filter = nullptr;
  QList<PelotonRiderView> views;
  std::optional<QString> specialty;
  QHash<QString, QString> teamNames;
  std::function<void(std::optional<QString>)> setSpecialty;
};

// The cards-view behaviour of the peloton's "All Riders" tab: the rider
// filter and its chips, the saved-view pills and shortlists, the switch
// between the table and the cards grid (remembered under
// "peloton.riders.cards"), the card actions, the compare selection (at most
// four riders, in picking order) with its tray and sheet, and the per-rider
// extras (category, vELO, jersey numbers, ZRL lines). Everything the screen
// owns goes through the host.
class PelotonCardsView : public QObject {
  Q_OBJECT
 public:
  static constexpr int kCompareMax = 4;
  static constexpr int kShortlistNameMax = 60;

  explicit PelotonCardsView(PelotonCardsHost& host, QObject* parent = nullptr);
  ~PelotonCardsView() override;

  // Starts listening to the filter and the team badges, reads the
  // remembered switch choice and loads the saved views.
  void init();

  // ---- state ----
  const PelotonExtras& extras() const { return extras_; }
  quint64 extrasGeneration() const { return extrasGeneration_; }
  std::optional<bool> cardsChoice() const { return cardsChoice_; }
  RiderFilterNotifier& filter() { return filter_; }
  const RiderFilter& filterValue() const { return filter_.value(); }
  const QStringList& compareIds() const { return compareIds_; }
  const std::optional<QSet<QString>>& shortlistIds() const { return shortlistIds_; }
  const std::optional<QString>& activeSavedViewId() const { return activeSavedViewId_; }
  const QList<SavedRiderView>& savedViews() const { return savedViews_; }

  // ---- derived ----
  PelotonRiderView viewOf(const PelotonRiderEntry& entry) const;
  QList<PelotonRiderView> allViews() const;
  // The picked riders in picking order; an id whose rider is not listed gives none.
  QList<PelotonRiderView> compareViews() const;
  QHash<QString, QString> teamNames() const;
  // The shown riders: the filter, then the shortlist, in the given order.
  QList<PelotonRiderView> v2Views(const QList<PelotonRiderEntry>& entries) const;

  // ---- table or cards ----
  bool isCards() const;
  void setCards(bool cards);

  // ---- extras ----
  // Only the newest load applies; an older one that ends later is dropped.
  QCoro::Task<> v2LoadExtras(QList<PelotonRiderEntry> entries);

  // ---- compare ----
  void toggleCompare(const QString& riderId);
  void removeFromCompare(const QString& riderId);
  void clearCompare();
  // Opens the compare sheet (from two riders).
  void openCompare();

  // ---- saved views and chips ----
  bool allRidersSelected() const;
  bool freeAgentsSelected() const;
  void selectAllRiders();
  void toggleFreeAgents();
  void applySavedView(const SavedRiderView& view);
  void clearAll();
  void removeShortlist();
  QCoro::Task<> loadSavedViews();

  // ---- shortlists ----
  // "Shortlist · " and the last word of each name, cut to 57 graphemes and
  // "…" past 60.
  static QString shortlistName(const QList<PelotonRiderView>& riders);
  static QJsonObject shortlistSpec(const QList<PelotonRiderView>& riders);
  QCoro::Task<> saveShortlist(QList<PelotonRiderView> riders);

  // ---- card actions ----
  RiderTileActions tileActions(const PelotonRiderView& view);

  // ---- views the tab places ----
  // The table/cards switch, with the "Filters" button when not expanded.
  QWidget* v2Switches(bool expanded, QWidget* parent);
  // The saved views row and, with chips or a shortlist, the chips row.
  QWidget* v2ViewsAndChips(QWidget* parent);
  // The compare column first; in the general view CAT and vELO after "NAT"
  // (or after the compare column). `rows` are the shown riders in table order.
  QList<AdaptiveColumn> v2Columns(bool generalView, QList<AdaptiveColumn> columns,
                                  const QList<PelotonRiderView>& rows) const;
  // The same over rows the caller replaces in place (a table that stays while its rows change).
  QList<AdaptiveColumn> v2Columns(bool generalView, QList<AdaptiveColumn> columns,
                                  std::shared_ptr<const QList<PelotonRiderView>> rows) const;
  // Makes the compare column of a table built from v2Columns tappable: a
  // click in that column's cell toggles the row's rider in compare (and
  // does not open the row). `riderIdAt` gives a row's rider id.
  void v2WireCompareColumn(AdaptiveTable* table, std::function<QString(int row)> riderIdAt);
  // The list area: the cards grid or the given table, the compare tray over
  // it and, when expanded, the filter rail on its left.
  QWidget* v2Body(bool cards, const QString& emptyText, bool expanded, QWidget* table,
                  const QList<PelotonRiderView>& shown, bool loading, QWidget* parent);
  // Puts new content into the body built last, in place: the tray stays,
  // and a grid that stays a grid keeps its scroll position. False when
  // that body is gone (build one with v2Body).
  bool v2RefreshBody(bool cards, const QString& emptyText, QWidget* table, const QList<PelotonRiderView>& shown,
                     bool loading);
  // The grid and tray of the last body built (null once gone).
  PelotonCardsGrid* grid() const;
  CompareTray* tray() const;

  // ---- hooks of neighbouring pieces ----
  void setFilterSheetOpener(std::function<void(QWidget* context, RiderFilterRequest request)> opener);
  void setFilterPanelFactory(std::function<QWidget*(RiderFilterRequest request, QWidget* parent)> factory);
  // Not owned; null: no saved views.
  void setSavedRiderViews(SavedRiderViews* source);
  // The screen's search spec now (query, specialty, sort) and how it applies one.
  void setSearchSpecHooks(std::function<QJsonObject()> capture, std::function<void(QJsonObject spec)> apply);
  // Where the signed-in user's id comes from (the session by default).
  void setCurrentUserSource(std::function<std::optional<QString>()> source);
  // How extras are read (PelotonExtrasService by default).
  using ExtrasLoader = std::function<QCoro::Task<PelotonExtras>(QStringList riderIds)>;
  void setExtrasLoader(ExtrasLoader loader);

 Q_SIGNALS:
  // The state the shown riders depend on changed (filter, compare, extras, choice).
  void stateChanged();

 private:
  void onFilter();
  void fillArea(bool cards, const QString& emptyText, QWidget* table, const QList<PelotonRiderView>& shown,
                bool loading);
  void repaint();
  std::optional<QString> currentUser() const;
  RiderFilterRequest filterRequest();
  void snack(const QString& text) const;
  static QCoro::Task<> loadSavedViewsFor(QPointer<PelotonCardsView> self, SavedRiderViews* source);
  static QCoro::Task<> saveShortlistFor(QPointer<PelotonCardsView> self, SavedRiderViews* source,
                                        QList<PelotonRiderView> riders);
  static QCoro::Task<> loadExtrasFor(QPointer<PelotonCardsView> self, quint64 generation,
                                     QCoro::Task<PelotonExtras> load);

  PelotonCardsHost& host_;
  PelotonExtras extras_;
  quint64 extrasGeneration_ = 0;
  std::optional<bool> cardsChoice_;
  RiderFilterNotifier filter_;
  QStringList compareIds_;
  QList<SavedRiderView> savedViews_;
  std::optional<QSet<QString>> shortlistIds_;
  std::optional<QString> activeSavedViewId_;
  bool inited_ = false;

  std::function<void(QWidget*, RiderFilterRequest)> filterSheetOpener_;
  std::function<QWidget*(RiderFilterRequest, QWidget*)> filterPanelFactory_;
  SavedRiderViews* savedSource_ = nullptr;
  std::function<QJsonObject()> captureSpec_;
  std::function<void(QJsonObject)> applySpec_;
  std::function<std::optional<QString>()> currentUser_;
  ExtrasLoader extrasLoader_;

  QPointer<PelotonCardsGrid> grid_;
  QPointer<CompareTray> tray_;
  QPointer<QWidget> area_;
};

}  // namespace qor
