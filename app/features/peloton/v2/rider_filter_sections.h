#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/rider_filter.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace qor {

class QorRangeSlider;
class QorTextLine;
class TapTarget;

// What the user has unfolded and typed in one filter panel; it lives as long
// as the panel and is never saved.
struct RiderFilterPanelState {
  // Keys of the groups tapped open: a facet's name, "type" or "ranges".
  QSet<QString> openGroups;
  std::map<RiderFacet, QString> facetSearch;

  QString searchOf(RiderFacet facet) const {
    auto it = facetSearch.find(facet);
    return it == facetSearch.end() ? QString() : it->second;
  }

  // Open when tapped open, and always while the group has a selection.
  bool isOpen(const QString& groupKey, bool hasSelection) const {
    return openGroups.contains(groupKey) || hasSelection;
  }
  void toggleOpen(const QString& groupKey) {
    if (!openGroups.remove(groupKey)) openGroups.insert(groupKey);
  }
};

// What every section of one panel reads: the filter shown, the loaded riders
// (unfiltered) with what the filter reads of each, the rider type and the
// callbacks that hand edits back. The panel owns it; its sections keep a
// pointer to it.
struct RiderFilterPanelContext {
  RiderFilter filter;
  QList<PelotonRiderView> views;
  QList<RiderFilterFacts> facts;  // one per view, in the same order
  std::optional<QString> specialty;
  QHash<QString, QString> teamNames;
  std::function<void(RiderFilter)> onChanged;
  std::function<void(std::optional<QString>)> onSpecialty;
  RiderFilterPanelState state;
};

// A searchable facet lists this many values while nothing is typed.
inline constexpr int kFacetRowsUnsearched = 8;

// The rows one facet section offers, worked out from the filter and riders.
struct RiderFacetRows {
  QStringList values;             // the values shown, in their order
  QMap<QString, int> counts;      // the count of every value met
  bool searchField = false;       // the section shows its search field
  bool nothingToPick = false;     // the search (or the riders) left no value
};

// The values of a facet in the section's order: the fixed `order` when one is
// given, else the counted values by count (highest first, equal counts by
// value); then every selected value not among them, so a picked value never
// leaves its section; then narrowed by the search text (trimmed, lower-cased,
// against each value's label). A searchable facet without search text shows
// its first eight values. Its search field shows while more than eight
// values are on offer and stays while a search text is set, however few
// values that text leaves, so the text can always be seen and cleared.
RiderFacetRows riderFacetRows(const RiderFilter& filter, const QList<RiderFilterFacts>& riders, RiderFacet facet,
                              const QStringList& order, bool searchable, const QString& searchText,
                              const QHash<QString, QString>& teamNames);

// The counts of the rider type options: every rider with a stored specialty
// that matches the whole filter (the rider type is no part of it).
QHash<QString, int> riderTypeCounts(const RiderFilter& filter, const QList<PelotonRiderView>& views,
                                    const QList<RiderFilterFacts>& facts);

// The data span of one range among all loaded riders; none when no rider has
// a value or every rider has the same one (no slider then).
struct RiderRangeSpan {
  int lo = 0;
  int hi = 0;
};
std::optional<RiderRangeSpan> riderRangeSpan(const QList<RiderFilterFacts>& riders, RiderRange range);

// A slider moved to [start, end] over the span [lo, hi]: both rounded (half
// away from zero); the whole span chosen removes the range, anything else
// sets it.
RiderFilter riderRangeMoved(const RiderFilter& filter, RiderRange range, RiderRangeSpan span, double start,
                            double end);

// The fixed look of one facet's section.
struct RiderFacetSectionSpec {
  QStringList order;  // empty: by count
  QString note;       // shown when open
  bool searchable = false;
};
RiderFacetSectionSpec riderFacetSectionSpec(RiderFacet facet);

// The head of a group: a tap target keyed "peloton-facet-" + key with the
// title in bold, the selection count in the primary colour when at least 1
// and the fold chevron; announced as the title, ", " and "open" or "folded".
TapTarget* riderFilterGroupHead(const QString& groupKey, const QString& title, bool open, int count,
                                std::function<void()> onTap);

// One pickable row: check mark, optional lead view, the label (one line,
// cut with an ellipsis), " · " and the suffix when given, the count at the
// end when given. Announced as the label, ", N riders" and ", selected".
TapTarget* riderFilterOption(std::optional<int> count, const QString& key, const QString& label, QWidget* lead,
                             bool selected, std::function<void()> onTap, const QString& suffix = {});

// One facet's group. It rebuilds its rows in place when the panel's filter
// or riders change (refresh) and when its own search text changes, so the
// search field keeps its focus and text while the user types.
class RiderFacetSection : public QWidget {
  Q_OBJECT
 public:
  RiderFacetSection(RiderFacet facet, RiderFilterPanelContext* context, QWidget* parent = nullptr);

  RiderFacet facet() const { return facet_; }
  void refresh();
  QLineEdit* searchField() const { return search_; }

 private:
  void rebuildRows();
  QWidget* leadFor(const QString& value) const;
  QString suffixFor(const QString& value) const;

  RiderFacet facet_;
  RiderFacetSectionSpec spec_;
  RiderFilterPanelContext* context_;
  QVBoxLayout* headBox_ = nullptr;
  QorTextLine* note_ = nullptr;
  QLineEdit* search_ = nullptr;
  QVBoxLayout* rowsBox_ = nullptr;
};

// The rider type group: the seven specialties, one at most.
class RiderTypeSection : public QWidget {
  Q_OBJECT
 public:
  explicit RiderTypeSection(RiderFilterPanelContext* context, QWidget* parent = nullptr);
  void refresh();

 private:
  RiderFilterPanelContext* context_;
  QVBoxLayout* box_ = nullptr;
};

// The "Age · ZRS · vELO ranges" group: one two-thumb slider per range whose
// riders' values span more than one number. A slider the user is dragging is
// moved in place, never rebuilt under the pointer.
class RiderRangesSection : public QWidget {
  Q_OBJECT
 public:
  explicit RiderRangesSection(RiderFilterPanelContext* context, QWidget* parent = nullptr);
  void refresh();
  QorRangeSlider* slider(RiderRange range) const;

 private:
  struct Slot {
    RiderRangeSpan span;
    QPointer<QWidget> block;
    QPointer<QorTextLine> value;
    QPointer<QorRangeSlider> slider;
  };
  void rebuild();
  void showValues(RiderRange range);

  RiderFilterPanelContext* context_;
  QVBoxLayout* box_ = nullptr;
  std::map<RiderRange, Slot> slots_;
  QList<RiderRange> shownRanges_;
  bool shownOpen_ = false;
  bool built_ = false;
};

}  // namespace qor
