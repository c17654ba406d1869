#pragma once

#include "app/features/season_admin/models/admin_division.h"
#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_readiness.h"
#include "app/features/season_admin/services/season_builder_api.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace qor {

class BuilderStepButton;
class CalendarStep;
class OpenStep;
class QorStateText;
class ReadinessPanel;
class ReadinessBar;

// Opens the season builder as a full page over `context` for `seasonId`
// (none: a new season) at `initialStep`; completes when the page closes.
QCoro::Task<> showSeasonBuilder(QWidget* context, std::optional<QString> seasonId,
                                BuilderStep initialStep = BuilderStep::basics);

// The steps' names as routes and view keys spell them ("basics", ...,
// "open"), their labels ("Open pre-season") and one-line descriptions.
QString builderStepName(BuilderStep step);
QString builderStepLabel(BuilderStep step);
QString builderStepDescription(BuilderStep step);
// A route's "step": a step's name or its number; none for anything else.
std::optional<BuilderStep> builderStepFromText(const QString& text);
// The builder's place for a season (none: a new one) at a step.
QString seasonBuilderLocation(const std::optional<QString>& seasonId, BuilderStep step);

// What the builder runs on; tests hand their own.
struct SeasonBuilderOptions {
  // None: the live table over the season admin service, publishing through
  // the race builder's hook, made when the first load starts.
  std::optional<SeasonBuilderApi> api;
};

// The full page on which a league admin builds a season in six steps
// (basics, divisions, teams, calendar, stages, open pre-season), guided by
// the backend's readiness answer. It owns the season being built, every
// season, the readiness and the step shown; each step's view works through
// callbacks bound to this season. A new season stays on its basics until a
// save gives it an id.
//
// The backend decides who may build: a refused read shows as the load
// error, a refused write as that step's failure. Every answer belongs to one
// generation of the screen, which moves on when the screen takes another
// season: an answer for a season it no longer shows, or after it closed, is
// dropped, and of two readiness reads only the newer one applies.
//
// Wide (expanded) windows show the step tiles, the step and the readiness
// panel side by side; medium ones a row of step chips over the step with the
// panel beside it once the season exists; compact ones the chips over a
// folding readiness bar. View keys "builder-title", "builder-close",
// "builder-loading", "builder-load-error",
// "step-chips", "step-tiles", "step-<name>", "readiness-bar",
// "readiness-bar-toggle", "readiness-side", "step-title", "builder-content",
// "step-back", "step-next", "step-body".
class SeasonBuilderScreen : public QWidget {
  Q_OBJECT
 public:
  SeasonBuilderScreen(std::optional<QString> id, BuilderStep initialStep = BuilderStep::basics,
                      SeasonBuilderOptions options = {}, QWidget* parent = nullptr);
  ~SeasonBuilderScreen() override;

  BuilderStep step() const { return step_; }
  const std::optional<SeasonBasics>& basics() const { return basics_; }
  const QList<SeasonBasics>& seasons() const { return seasons_; }
  const std::optional<SeasonReadiness>& readiness() const { return readiness_; }
  const std::optional<QString>& readinessError() const { return readinessError_; }
  const std::optional<QString>& loadError() const { return loadError_; }
  bool isLoading() const { return loading_; }
  bool readinessOpen() const { return readinessOpen_; }
  const LeagueClock& leagueClock() const { return leagueClock_; }
  // The key of the step view shown ("basics-null", "calendar-<id>").
  const QString& bodyKey() const { return bodyKey_; }

  // Every season but this one, newest start date first.
  QList<SeasonBasics> others() const;
  bool hasId() const { return basics_ && basics_->id.has_value(); }
  bool stepEnabled(BuilderStep step) const;
  bool stepDone(BuilderStep step) const;

  // Shows another step when it is enabled; folds the compact readiness bar.
  void go(BuilderStep step);
  void toggleReadiness();
  // The season's division operations, each change followed by a readiness read.
  DivisionsEditorApi wrapDivisions(DivisionsEditorApi api);

  static QCoro::Task<> load(QPointer<SeasonBuilderScreen> self);
  static QCoro::Task<> refreshReadiness(QPointer<SeasonBuilderScreen> self);
  // Saves the basics and takes the saved season; failures reach the caller.
  static QCoro::Task<> save(QPointer<SeasonBuilderScreen> self, SeasonBasics basics);
  static QCoro::Task<> reloadSeason(QPointer<SeasonBuilderScreen> self);
  // Opens pre-season (publishing for real first), then reloads the season.
  static QCoro::Task<> openPreSeason(QPointer<SeasonBuilderScreen> self);

  // The page takes any width it is given and lays itself out for it: what
  // its wide arrangement needs never holds a narrow window wide.
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class View { loading, failed, ready };
  void showView(View view);
  void buildMain();
  void applyLayout();
  void adopt(const SeasonBasics& saved);
  void readinessChanged();
  void refreshChrome();
  void revealCurrentChip();
  void rebuildBody(bool force = false);
  QWidget* stepBody(BuilderStep step);
  QWidget* navButtons();
  QString keyFor(BuilderStep step) const;

  std::optional<QString> requestedId_;
  BuilderStep step_;
  SeasonBuilderOptions options_;
  std::optional<SeasonBuilderApi> api_;
  std::optional<SeasonBasics> basics_;
  QList<SeasonBasics> seasons_;
  std::optional<SeasonReadiness> readiness_;
  std::optional<QString> readinessError_;
  std::optional<QString> loadError_;
  bool loading_ = true;
  bool started_ = false;
  bool readinessOpen_ = false;
  bool createdUnread_ = false;
  LeagueClock leagueClock_;
  // Moves on when the screen takes another season; older answers are dropped.
  int generation_ = 0;
  int readinessRead_ = 0;
  QString bodyKey_;
  int windowClass_ = -1;

  QorStateText* title_ = nullptr;
  QWidget* close_ = nullptr;
  QVBoxLayout* stateLayout_ = nullptr;
  QWidget* stateView_ = nullptr;
  QWidget* main_ = nullptr;
  QWidget* chips_ = nullptr;
  QWidget* tiles_ = nullptr;
  QWidget* divider_ = nullptr;
  ReadinessBar* bar_ = nullptr;
  QWidget* barHost_ = nullptr;
  QScrollArea* side_ = nullptr;
  ReadinessPanel* sidePanel_ = nullptr;
  QWidget* contentHost_ = nullptr;
  QVBoxLayout* contentLayout_ = nullptr;
  QWidget* content_ = nullptr;
  QList<BuilderStepButton*> stepButtons_;
  QPointer<CalendarStep> calendar_;
  QPointer<OpenStep> open_;
};

}  // namespace qor
