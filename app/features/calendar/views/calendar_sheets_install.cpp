/*
 * Fills a CalendarSheets table with this feature's event sheet, sync sheet and stage form and
 * hands it to installCalendarSheets. The event sheet and the stage form run as detached coroutines
 * that wait for the sheet to finish and then call the opener's callback, which may be empty.
 */
#include "app/features/calendar/views/calendar_sheets_install.h"

#include "app/core/calendar/calendar_sheets.h"
#include "app/core/feature/feature_registry.h"
#include "app/features/calendar/views/calendar_sync_sheet.h"
#include "app/features/calendar/views/event_form.h"
#include "app/features/calendar/views/event_sheet.h"
#include "lib/base/unhandled.h"

#include <QPointer>

namespace qor {

namespace {

// Every opener hears once that the sheet and what it opened are gone.
QCoro::Task<> eventSheetThen(QWidget* context, CalendarEvent event, EventSheetOptions options,
                             std::function<void()> closed) {
  auto sheet = runEventSheet(context, std::move(event), std::move(options));
  co_await std::move(sheet);
  if (closed) closed();
}

QCoro::Task<> stageFormThen(QWidget* context, QString stageId, QString stageLabel,
                            std::function<void(bool)> done) {
  EventFormInputs inputs;
  inputs.linkStageId = stageId;
  // An empty label is left out rather than passed on as text.
  if (!stageLabel.isEmpty()) inputs.linkStageLabel = stageLabel;
  auto form = showEventForm(context, std::nullopt, QString(), std::move(inputs));
  const std::optional<bool> saved = co_await std::move(form);
  // A form that ends without a result counts as not saved.
  if (done) done(saved.value_or(false));
}

}  // namespace

void installCalendarSheetsArea(FeatureRegistry& registry) {
  (void)registry;  // the sheets hold no per-user state
  CalendarSheets sheets;
  sheets.eventSheet = [](QWidget* context, const CalendarEvent& event, EventSheetOptions options,
                         std::function<void()> closed) {
    // The event arrives by reference, but eventSheetThen takes it by value, so the coroutine keeps
    // its own copy after this call returns.
    startDetached(eventSheetThen(context, event, std::move(options), std::move(closed)));
  };
  sheets.syncSheet = [](QWidget* context, const EventFilter& filter) { openCalendarSyncSheet(context, filter); };
  sheets.stageEventForm = [](QWidget* context, QString stageId, QString stageLabel, std::function<void(bool)> done) {
    startDetached(stageFormThen(context, std::move(stageId), std::move(stageLabel), std::move(done)));
  };
  installCalendarSheets(std::move(sheets));
}

}  // namespace qor
