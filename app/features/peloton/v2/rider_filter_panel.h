#pragma once

#include "app/core/league/records/peloton_team_entry.h"
#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/rider_filter.h"
#include "app/features/peloton/v2/rider_filter_sections.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

class PelotonCardsHost;
class RiderFilterNotifier;

// What a filter panel shows and where its edits go.
struct RiderFilterPanelConfig {
  RiderFilter filter;
  // Every loaded rider, unfiltered: options, counts and slider ends come from them.
  QList<PelotonRiderView> views;
  std::function<void(RiderFilter)> onChanged;
  // The rider type chosen on the peloton screen (a stored specialty word).
  std::optional<QString> specialty;
  // Gets a new rider type, none for all types.
  std::function<void(std::optional<QString>)> onSpecialty;
  QHash<QString, QString> teamNames;
  // In the sheet: a column as tall as its content. In the rail: a scrolling
  // list with padding 16 left, 8 top, 8 right, 24 bottom.
  bool compact = false;
};

// Where the user edits the rider filter and the rider type: "Filters" with
// "Reset" (while anything is chosen), then the groups Status, Category,
// Rider type, League, Region, Division, Nationality, Team and the ranges,
// each option with the number of loaded riders it would select. The panel
// keeps no filter of its own: it shows what it is given and hands every
// edit out at once; the owner gives it the new filter back (setFilter). Its
// open groups and search texts last as long as the panel, and survive every
// new filter, rider list and rider type.
class RiderFilterPanel : public QWidget {
  Q_OBJECT
 public:
  explicit RiderFilterPanel(RiderFilterPanelConfig config, QWidget* parent = nullptr);

  const RiderFilter& filter() const { return context_.filter; }
  const RiderFilterPanelState& state() const { return context_.state; }

  void setFilter(RiderFilter filter);
  void setViews(QList<PelotonRiderView> views);
  void setSpecialty(std::optional<QString> specialty);
  void setTeamNames(QHash<QString, QString> teamNames);
  // Everything at once (one refresh); the callbacks and open groups stay.
  void setInputs(RiderFilter filter, QList<PelotonRiderView> views, std::optional<QString> specialty,
                 QHash<QString, QString> teamNames);

  RiderRangesSection* rangesSection() const { return ranges_; }
  RiderFacetSection* facetSection(RiderFacet facet) const;

 private:
  void refresh();
  void reset();
  void showReset();

  RiderFilterPanelContext context_;
  bool compact_ = false;
  QWidget* header_ = nullptr;
  QPushButton* reset_ = nullptr;
  QList<RiderFacetSection*> facets_;
  RiderTypeSection* type_ = nullptr;
  RiderRangesSection* ranges_ = nullptr;
};

// Team id to team name over the peloton's teams: the labels of team values.
QHash<QString, QString> riderFilterTeamNames(const QList<PelotonTeamEntry>& teams);

// The panel as the cards view shows it beside the riders on expanded
// windows: a 264 px rail (key "peloton-filter-rail") with a right border in
// the subtle border colour. It edits `filter` and the host's rider type and
// follows the filter's changes; `allViews` gives the loaded riders as the
// cards view builds them. Call refresh() when the host's riders, teams or
// rider type change (from the host's repaint).
class RiderFilterRail : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 264;

  RiderFilterRail(PelotonCardsHost& host, RiderFilterNotifier& filter,
                  std::function<QList<PelotonRiderView>()> allViews, QWidget* parent = nullptr);

  RiderFilterPanel* panel() const { return panel_; }
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PelotonCardsHost& host_;
  RiderFilterNotifier& filter_;
  std::function<QList<PelotonRiderView>()> allViews_;
  RiderFilterPanel* panel_ = nullptr;
};

}  // namespace qor
