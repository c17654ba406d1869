/*
 * Asks for a date or a time of day in a modal dialog and returns the choice through a coroutine.
 * Each picker writes a builder that makes its input field, and pickerPanel puts the same help line
 * and Cancel and OK buttons around it. OK closes the modal with the field's value in a QVariant,
 * Cancel closes it without one, and the awaiting picker checks the result before returning it.
 */
#include "app/features/season_admin/views/calendar_pickers.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/league_time.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

#include <algorithm>
#include <functional>

namespace qor {

QString calendarDayText(const QDate& day) {
  return weekdayAbbreviation(day.dayOfWeek()) + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char(' ') +
         monthAbbreviation(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

QString calendarDayTimeText(const QDateTime& localStart) {
  const QDate day = localStart.date();
  return weekdayAbbreviation(day.dayOfWeek()) + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char(' ') +
         monthAbbreviation(day.month()) + QLatin1Char(' ') + formatTimeOfDay(localStart.time());
}

QString calendarShortDayText(const QDate& day) {
  return QString::number(day.day()) + QLatin1Char(' ') + monthAbbreviation(day.month()) + QLatin1Char(' ') +
         QString::number(day.year());
}

namespace {

// `key` names the panel and is the prefix of the keys of its help line and buttons. `picked` is
// called when OK is tapped, not when the panel is built, so it reads the field's final value.
QWidget* pickerPanel(QorModal& modal, const QString& key, const QString& help, QWidget* field,
                     std::function<QVariant()> picked) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(key);
  panel->setMinimumWidth(300);
  panel->setMaximumWidth(420);
  auto* cancel = qorButton(QStringLiteral("Cancel"), key + QStringLiteral("-cancel"), QorButtonKind::text);
  auto* ok = qorButton(QStringLiteral("OK"), key + QStringLiteral("-ok"), QorButtonKind::filled);
  // The lambdas hold a guarded pointer, so a click after the modal has been destroyed does
  // nothing.
  QPointer<QorModal> owner(&modal);
  QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
    if (owner) owner->close();
  });
  // The panel is the context of the connection, so the connection, and the field pointer inside
  // `picked`, goes away with it.
  QObject::connect(ok, &QPushButton::clicked, panel, [owner, picked] {
    if (owner) owner->close(picked());
  });
  Column{padding(QorSpace::s16),
         gap(QorSpace::s12),
         qorPlainLabel(help, QorType::bodyStyle(QorColors::textSecondary(), 600), key + QStringLiteral("-help")),
         field,
         new QorDialogActions({cancel, ok})}
      .into(panel);
  return panel;
}

}  // namespace

QCoro::Task<std::optional<QDate>> pickCalendarDate(QWidget* context, QString help, QDate first, QDate last,
                                                   QDate initial) {
  // std::clamp needs `first` to be no later than `last`. With a range of 1 to 31 March, an initial
  // 10 April opens at 31 March, and an invalid date opens at 1 March.
  const QDate opening = std::clamp(initial.isValid() ? initial : first, first, last);
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [help, first, last, opening](QorModal& modal) -> QWidget* {
    auto* month = new QCalendarWidget;
    month->setObjectName(QStringLiteral("calendar-date-picker-month"));
    // Weekday and month names in the app's fixed English, weeks from Monday.
    month->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    month->setFirstDayOfWeek(Qt::Monday);
    month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Limits what can be selected in the month to the same range the result is checked against
    // below.
    month->setDateRange(first, last);
    month->setSelectedDate(opening);
    return pickerPanel(modal, QStringLiteral("calendar-date-picker"), help, month,
                       [month] { return QVariant(month->selectedDate()); });
  };
  // The type asked for here has to match what the builder's lambda puts in the QVariant, a QDate.
  auto shown = showQorDialog<QDate>(context, std::move(builder));
  const std::optional<QDate> picked = co_await std::move(shown);
  // A cancelled dialog, an invalid date and one outside the range all end as none, so the caller
  // has only one case to handle.
  if (!picked || !picked->isValid() || *picked < first || *picked > last) co_return std::nullopt;
  co_return picked;
}

QCoro::Task<std::optional<QTime>> pickCalendarTime(QWidget* context, QString help, QTime initial) {
  QorModal::Builder builder = [help, initial](QorModal& modal) -> QWidget* {
    auto* field = new QTimeEdit;
    field->setObjectName(QStringLiteral("calendar-time-picker-field"));
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    // Only an invalid time falls back to 20:00; midnight is a valid QTime and is kept.
    field->setTime(initial.isValid() ? initial : QTime(20, 0));
    field->setMinimumHeight(QorSize::control);
    return pickerPanel(modal, QStringLiteral("calendar-time-picker"), help, field,
                       [field] { return QVariant(field->time()); });
  };
  auto shown = showQorDialog<QTime>(context, std::move(builder));
  const std::optional<QTime> picked = co_await std::move(shown);
  // Any valid time of day is accepted, as there is no range to hold it to.
  if (!picked || !picked->isValid()) co_return std::nullopt;
  co_return picked;
}

}  // namespace qor
