#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_stacks.h"
#include "app/core/honours/views/trophy_painter.h"
#include "app/core/honours/views/trophy_shelves.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace qor {

class Animation;

// What a cabinet is given: the trophies and how to stand them, and what an
// empty cabinet says and offers.
struct TrophyCabinetInputs {
  QList<Trophy> trophies;
  QColor plinth;
  // Rider cabinets stand each trophy on its own team's colour
  // (riderTrophyPlinth); without it every trophy takes `plinth`.
  std::function<QColor(const Trophy&)> plinthFor;
  QHash<QString, QStringList> winners;  // trophy id to engraved rider names
  bool riderCabinet = false;            // each slot names its trophy's team
  std::optional<QString> teamName;
  QString emptyText;
  QWidget* emptyAction = nullptr;  // shown under an empty cabinet; the view takes it
  std::optional<QString> autoLine;
  // The team whose new trophies are marked "NEW" (device memory
  // "cabinet:<teamId>"); without it nothing is marked.
  std::optional<QString> teamId;
};

// The cabinet's category filter.
enum class TrophyFilter { all, league, zrl, custom };

// A team's (or a rider's) trophies on shelves in a glass case, like trophies
// gathered into stacks: first the medal tally ("trophy-tally"), then, when
// the trophies span more than one category, the filter chips
// ("trophy-filter-all", "-league", "-zrl", "-custom"; the tally always
// counts every trophy), then the case with the shelves
// ("trophy-cabinet-shelves"). A shine runs along the shelves when the
// cabinet is first shown; trophies new on this device carry "NEW" and
// glint. A slot opens the trophy's detail sheet, a stack its stack sheet.
// An empty cabinet ("trophies-empty") shows three greyed ghosts, "Win your
// first trophy", its empty line ("trophy-cabinet-empty"), the automatic
// line ("trophy-cabinet-auto-line") and the empty action.
class TrophyCabinet : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyCabinet(TrophyCabinetInputs inputs, QWidget* parent = nullptr);
  ~TrophyCabinet() override;

  // New inputs in place: the filter stays unless its category has emptied
  // (then it is all); a changed number of trophies checks for fresh ones.
  void setInputs(TrophyCabinetInputs inputs);

  // The trophies on the shelves, named and in cabinet order (every filter).
  const QList<Trophy>& shown() const { return shown_; }
  // The stacks the shelves show under the selected filter.
  const QList<TrophyStack>& stacks() const { return stacks_; }
  TrophyFilter filter() const { return filter_; }
  void setFilter(TrophyFilter filter);
  bool keep(const Trophy& trophy) const;
  // The ids new on this device since the cabinet was last seen here.
  const QSet<QString>& fresh() const { return fresh_; }
  int columns() const { return columns_; }
  // The shine of a shelf column (created on demand) and of fresh trophies.
  TrophyShine* shineFor(int column);
  TrophyShine* glint() const { return glint_; }
  // The colour a trophy stands on.
  QColor plinthOf(const Trophy& trophy) const;
  // Opens the detail sheet of a one-trophy stack, else the stack sheet.
  void open(const TrophyStack& stack);

  // "All 5", "League 3", "ZRL 1", "Team's own 1".
  static QString filterLabel(TrophyFilter filter, const QList<Trophy>& ordered);
  // "2 gold · 1 silver · 4 trophies".
  static QString tallyText(const TrophyTally& tally);

 Q_SIGNALS:
  // The fresh check has ended (with or without new trophies).
  void freshChecked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  void rebuildShelves();
  void startShine();
  void tick();
  void glintTick();
  QCoro::Task<> checkFresh();

  TrophyCabinetInputs in_;
  QList<Trophy> shown_;
  QList<TrophyStack> stacks_;
  TrophyFilter filter_ = TrophyFilter::all;
  QVBoxLayout* root_ = nullptr;
  QVBoxLayout* shelvesSlot_ = nullptr;
  QList<QWidget*> chips_;
  std::vector<TrophyShine*> shines_;
  TrophyShine* glint_;
  std::unique_ptr<Animation> ctrl_;
  std::unique_ptr<Animation> glintCtrl_;
  QSet<QString> fresh_;
  int columns_ = 1;
  bool started_ = false;
  int freshGeneration_ = 0;
};

}  // namespace qor
