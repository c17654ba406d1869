#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/rider/squad_rules.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The riders best suited to a stage, from the rosters of the teams that ride
// it: in the given (else the user's) division when that division rides the
// stage, otherwise in all of its divisions. It loads once when created and
// takes no room until it has favourites; a failing read leaves it empty
// without a word, since the page around it stands without it.
class StageFavouritesCard : public QWidget {
  Q_OBJECT
 public:
  // Given the favourites and the one division's name, a view to show in
  // place of the standard list, or nullptr to keep the list.
  using Builder = std::function<QWidget*(const QList<StageFavourite>&, const std::optional<QString>&)>;

  StageFavouritesCard(Stage stage, std::optional<RouteFacts> routeFacts, std::optional<QString> divisionId,
                      QMargins spacing = {}, Builder builder = {}, QWidget* parent = nullptr);

  bool loaded() const { return loaded_; }
  const QList<StageFavourite>& favourites() const { return favourites_; }
  const std::optional<QString>& divisionName() const { return divisionName_; }

 Q_SIGNALS:
  void loadEnded();

 private:
  struct Outcome {
    QList<StageFavourite> favourites;
    std::optional<QString> divisionName;
  };
  static QCoro::Task<Outcome> rank(Stage stage, std::optional<RouteFacts> routeFacts,
                                   std::optional<QString> divisionId);
  static QCoro::Task<> load(QPointer<StageFavouritesCard> self);
  void render();

  Stage stage_;
  std::optional<RouteFacts> routeFacts_;
  std::optional<QString> divisionId_;
  QMargins spacing_;
  Builder builder_;
  QList<StageFavourite> favourites_;
  std::optional<QString> divisionName_;
  bool loaded_ = false;
};

// The Overview tab's favourites section: "Favourites", or "Favourites · "
// and the division's name, with the first three favourites' names as its
// summary; closed until the user opens it and remembered on this device
// under "stage.overview.favourites" (key "stage-overview-favourites"). Its
// body is the bare list of the favourites.
QWidget* stageOverviewFavouritesSection(const QList<StageFavourite>& favourites,
                                        const std::optional<QString>& divisionName, const QString& stageType);

}  // namespace qor
