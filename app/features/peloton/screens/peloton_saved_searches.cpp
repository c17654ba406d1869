/*
 * Keeps the peloton's saved views as scouting rider searches by converting at the border: a stored
 * search's spec becomes JSON on the way out, and JSON becomes a RiderSearchSpec on the way in.
 * list() and create() wait on SavedSearchService, while openSheet() returns at once and leaves a
 * detached coroutine to run the sheet.
 */
#include "app/features/peloton/screens/peloton_saved_searches.h"

#include "app/features/scouting/scouting_api.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QPointer>

namespace qor {

namespace {

SavedRiderView viewOf(const SavedRiderSearch& search) {
  return SavedRiderView{search.id, search.name, search.spec.toJson()};
}

RiderSearchSpec specOf(const QJsonObject& json) {
  try {
    return RiderSearchSpec::fromJson(json);
  } catch (const std::exception& e) {
    // The directory's own search: a field of another kind reads as the defaults.
    log("Peloton", QStringLiteral("current search unreadable: ") + errorText(e));
    // Falling back to the defaults lets create() and the sheet go on when the JSON cannot be read,
    // instead of failing the whole action.
    return RiderSearchSpec{};
  }
}

QCoro::Task<> runSheet(QPointer<QWidget> context, QJsonObject currentSpec, std::function<void(QJsonObject)> apply,
                       std::function<void()> closed) {
  // With no widget to open on, the sheet is skipped but closed() still runs, so the caller's
  // follow-up does not depend on a sheet having been shown.
  if (context) {
    std::function<void(RiderSearchSpec)> onApply = [apply](RiderSearchSpec spec) {
      if (apply) apply(spec.toJson());
    };
    co_await showSavedSearchesSheet(context, specOf(currentSpec), std::move(onApply));
  }
  if (closed) closed();
}

}  // namespace

QCoro::Task<QList<SavedRiderView>> PelotonSavedSearches::list() {
  const QList<SavedRiderSearch> searches = co_await SavedSearchService::instance().list();
  QList<SavedRiderView> out;
  for (const SavedRiderSearch& search : searches) out.append(viewOf(search));
  co_return out;
}

QCoro::Task<SavedRiderView> PelotonSavedSearches::create(QString name, QJsonObject spec) {
  const SavedRiderSearch created = co_await SavedSearchService::instance().create(std::move(name), specOf(spec));
  co_return viewOf(created);
}

void PelotonSavedSearches::openSheet(QWidget* context, QJsonObject currentSpec, std::function<void(QJsonObject)> apply,
                                     std::function<void()> closed) {
  startDetached(runSheet(context, std::move(currentSpec), std::move(apply), std::move(closed)));
}

PelotonSavedSearches& PelotonSavedSearches::shared() {
  static PelotonSavedSearches views;
  return views;
}

}  // namespace qor
