/*
 * Each of the two coroutines shows a modal dialog around one Qt input widget and answers with the
 * value it held when OK was clicked. The coroutine passes showQorDialog a builder lambda, which
 * receives the QorModal, creates the widget and lets pickerPanel add the buttons and wire them to
 * that modal. The value travels back as a QVariant through close() and resumes the coroutine as an
 * optional, where a missing or invalid value becomes nullopt.
 */
#include "app/features/race_builder/views/builder_pickers.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/race_builder/views/builder_view_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

namespace qor {

namespace {

// `value` is called inside the OK handler, not while the panel is built, so it reads what the user
// last chose. The prefix forms the view keys: "builder-date" gives "builder-date-ok".
QWidget* pickerPanel(QorModal& modal, const QString& key, QWidget* picker, const QString& help,
                     std::function<QVariant()> value, const QString& prefix) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(key);
  auto* cancel = qorButton(QStringLiteral("Cancel"), prefix + QStringLiteral("-cancel"), QorButtonKind::text);
  auto* ok = qorButton(QStringLiteral("OK"), prefix + QStringLiteral("-ok"), QorButtonKind::filled);
  // The handlers hold the modal weakly: once it is destroyed the pointer reads null and a click
  // does nothing.
  QPointer<QorModal> layer(&modal);
  QObject::connect(cancel, &QPushButton::clicked, panel, [layer] {
    if (layer) layer->close();
  });
  QObject::connect(ok, &QPushButton::clicked, panel, [layer, value] {
    if (layer) layer->close(value());
  });
  QWidget* helpLine = nullptr;
  if (!help.isEmpty())
    helpLine = builderview::text(help, 14, 600, &QorColors::textPrimary, prefix + QStringLiteral("-help"));
  Column{padding(QorSpace::s16), gap(QorSpace::s12), when(helpLine != nullptr, Item(helpLine)), picker,
         new QorDialogActions({cancel, ok})}
      .into(panel);
  return panel;
}

}  // namespace

QCoro::Task<std::optional<QDate>> pickBuilderDate(QWidget* context, QDate initial, QDate first, QDate last,
                                                  QString help) {
  QorModal::Builder builder = [initial, first, last, help](QorModal& modal) -> QWidget* {
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("builder-date-calendar"));
    calendar->setLocale(QLocale::c());
    calendar->setFirstDayOfWeek(Qt::Monday);
    // The range goes in before the selection because QCalendarWidget clamps a selected date to its
    // range: with `first` on 5 March, an `initial` of 1 March opens on 5 March.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setMinimumSize(300, 240);
    QPointer<QCalendarWidget> held(calendar);
    return pickerPanel(
        modal, QStringLiteral("builder-date-dialog"), calendar, help,
        [held] { return held ? QVariant(held->selectedDate()) : QVariant(); }, QStringLiteral("builder-date"));
  };
  auto shown = showQorDialog<QDate>(context, std::move(builder));
  const std::optional<QDate> picked = co_await std::move(shown);
  if (!picked || !picked->isValid()) co_return std::nullopt;
  co_return picked;
}

QCoro::Task<std::optional<QTime>> pickBuilderTime(QWidget* context, QTime initial) {
  QorModal::Builder builder = [initial](QorModal& modal) -> QWidget* {
    auto* field = new QTimeEdit;
    field->setObjectName(QStringLiteral("builder-time-field"));
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    // Rebuilt from hour and minute, so 19:30:45 becomes 19:30:00 and seconds that the format hides
    // cannot come back in the answer.
    field->setTime(QTime(initial.hour(), initial.minute()));
    QPointer<QTimeEdit> held(field);
    return pickerPanel(
        modal, QStringLiteral("builder-time-dialog"), field, {},
        [held] { return held ? QVariant(held->time()) : QVariant(); }, QStringLiteral("builder-time"));
  };
  auto shown = showQorDialog<QTime>(context, std::move(builder));
  const std::optional<QTime> picked = co_await std::move(shown);
  // Callers can rely on a returned time being valid; cancelling gives none.
  if (!picked || !picked->isValid()) co_return std::nullopt;
  co_return picked;
}

}  // namespace qor
