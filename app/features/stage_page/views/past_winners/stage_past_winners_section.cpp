/*
 * Loads the earlier stages on a stage's route and lists their winners under a one-line summary.
 * Two fields carry the state: error_ set means failed, neither error_ nor history_ set means still
 * loading, and a set history_, even an empty one, means done. After changing them, load calls
 * rebuild, which replaces the whole section; summary and body then read the same fields, so the
 * two agree. Retry runs load again.
 */
#include "app/features/stage_page/views/past_winners/stage_past_winners_section.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/home/home_api.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kHistory = 0xE889;

// Compares the whole name after trimming and lower-casing: " SEASON 1" matches, "Season 10" does
// not.
bool preLaunch(const QString& seasonName) { return seasonName.trimmed().toLower() == QStringLiteral("season 1"); }

// "42501" (no right) and "P0002" (nothing found): no past races to show.
bool nothingToShow(const std::exception_ptr& failure) {
  // An exception_ptr can't be looked into directly, so it is rethrown here and sorted by type.
  // Whatever is not a RestError with one of the two codes stays a real failure.
  try {
    std::rethrow_exception(failure);
  } catch (const backend::RestError& e) {
    return e.code() == u"42501" || e.code() == u"P0002";
  } catch (...) {
    return false;
  }
}

QLabel* text(const QString& s, const QColor& color, int px, int weight, const QString& key = {}) {
  QorTextStyle style = QorType::bodyStyle(color, weight);
  style.font.setPixelSize(px);
  return qorPlainLabel(s, style, key);
}

}  // namespace

StagePastWinnersSection::StagePastWinnersSection(QString stageId, QWidget* parent)
    : QWidget(parent), stageId_(std::move(stageId)) {
  setObjectName(QStringLiteral("stage-overview-winners"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  startDetached(load(QPointer<StagePastWinnersSection>(this)));
}

QString StagePastWinnersSection::headingOf(const RouteHistoryStage& stage) {
  QStringList parts{stage.seasonName + QStringLiteral(" · Stage ") + QString::number(stage.stageNumber)};
  if (stage.raceDate) parts << formatDate(*stage.raceDate);
  if (preLaunch(stage.seasonName)) parts << QStringLiteral("pre-launch test · not counted");
  return parts.join(QStringLiteral(" · "));
}

// Names the first counted stage in list order, so the result depends on the order in which the
// history arrives. With a Season 1 stage first and then Season 2, Stage 3 won by Rider A, it skips
// the first and gives "Rider A · Season 2, Stage 3". Only the first winner of that stage is named,
// though the body lists them all.
QString StagePastWinnersSection::summary() const {
  if (error_) return QStringLiteral("Could not load the past winners");
  if (!history_) return QStringLiteral("Looking up past races on this route…");
  bool leftOut = false;
  for (const RouteHistoryStage& s : *history_) {
    if (preLaunch(s.seasonName)) {
      leftOut = true;
      continue;
    }
    const QString where = s.seasonName + QStringLiteral(", Stage ") + QString::number(s.stageNumber);
    // A counted stage without winners ends the search as well; older stages are not tried.
    if (s.winners.isEmpty()) return where + QStringLiteral(" · no results recorded");
    return s.winners.first().riderName + QStringLiteral(" · ") + where;
  }
  return leftOut ? QStringLiteral("None since launch · pre-launch tests not counted")
                 : QStringLiteral("None yet: not raced since launch");
}

QCoro::Task<> StagePastWinnersSection::load(QPointer<StagePastWinnersSection> self) {
  if (!self) co_return;
  self->error_ = nullptr;
  // On a retry this swaps the error view for the loading text before the new read ends.
  self->rebuild();
  QCoro::Task<std::optional<BriefingFacts>> read = RacePlanApi::instance().facts(self->stageId_, std::nullopt);
  // settle turns a thrown failure into a value, so the check that the section still exists comes
  // before either outcome is handled.
  const Settled<std::optional<BriefingFacts>> facts = co_await settle(std::move(read));
  if (!self) co_return;
  if (!facts.failure) {
    // An answer without facts becomes an empty list; left unset, the section would go on saying
    // that it is looking up.
    self->history_ = *facts.value ? (*facts.value)->history : QList<RouteHistoryStage>();
  } else if (nothingToShow(facts.failure)) {
    self->history_ = QList<RouteHistoryStage>();
  } else {
    self->error_ = facts.failure;
  }
  self->rebuild();
  Q_EMIT self->loaded();
}

QWidget* StagePastWinnersSection::body() {
  using namespace ui;
  if (error_) {
    // The callback holds a guarded pointer, so a Retry that arrives after the section is gone does
    // nothing.
    QPointer<StagePastWinnersSection> self(this);
    return new LoadErrorView(error_, QStringLiteral("the past winners"),
                             [self] { if (self) startDetached(load(self)); }, true);
  }
  // Still loading: the subtitle already says so, and the body stays blank.
  if (!history_) return new QWidget;
  if (history_->isEmpty())
    return text(QStringLiteral("No stage on this route has been scored since launch. Winners show here once it has."),
                QorColors::textSecondary(), 13, 400, QStringLiteral("stage-winners-empty"));
  std::vector<Item> rows;
  for (const RouteHistoryStage& s : *history_) {
    const QString heading = headingOf(s);
    const QColor nameColor = preLaunch(s.seasonName) ? QorColors::textMuted() : QorColors::textPrimary();
    // A stage without winners still gets one row, so it does not silently vanish from the list.
    if (s.winners.isEmpty()) {
      auto* row = Column{gap(2), text(QStringLiteral("No results recorded"), QorColors::textMuted(), 14, 700),
                         text(heading, QorColors::textSecondary(), 12, 400)}
                      .widget();
      row->setObjectName(QStringLiteral("stage-winner-") + s.stageId);
      rows.push_back(row);
      continue;
    }
    for (const RouteHistoryWinner& w : s.winners) {
      QStringList detail{heading, w.divisionName};
      if (w.teamName) detail << *w.teamName;
      // Stays null when no finish time is stored, and the row is then built without a time column.
      QLabel* time = nullptr;
      if (w.finishTimeMs) {
        time = text(raceTimeLabel(*w.finishTimeMs), QorColors::textSecondary(), 13, 500);
      }
      auto* row = Row{gap(12),
                      grow(Column{gap(2), text(w.riderName, nameColor, 14, 700),
                                  text(detail.join(QStringLiteral(" · ")), QorColors::textSecondary(), 12, 400)}
                               .widget()),
                      when(time != nullptr, time)}
                      .widget();
      // The division is part of the key because one stage can have a winner in each division.
      row->setObjectName(QStringLiteral("stage-winner-") + s.stageId + QStringLiteral("-") + w.divisionName);
      rows.push_back(row);
    }
  }
  rows.push_back(text(QStringLiteral("Counted from launch: Season 1 was a pre-launch test."), QorColors::textMuted(), 12,
                      400, QStringLiteral("stage-winners-note")));
  return Column{gap(12), Item(rows)}.widget();
}

void StagePastWinnersSection::rebuild() {
  // Retry reaches this from a button inside the old section, so deleting it at once would destroy
  // the widget whose click is still being handled. deleteLater waits for the event loop, and
  // hiding it first keeps the old and new sections from showing together.
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  RlSectionOptions o;
  o.title = QStringLiteral("Past winners on this route");
  o.icon = kHistory;
  o.subtitle = summary();
  o.memoryId = QStringLiteral("stage.overview.winners");
  QPointer<StagePastWinnersSection> self(this);
  // The body is made on request and reads the state at that moment; the guarded pointer covers a
  // request after the section is gone.
  o.body = [self]() -> QWidget* { return self ? self->body() : new QWidget; };
  shown_ = new RlSection(std::move(o));
  column_->addWidget(shown_);
}

}  // namespace qor
