/*
 * Asks for a day or a time in a modal dialog and hands the answer back through a coroutine. Both
 * pick functions follow one path: correct the opening value, create the field inside a builder,
 * wrap it with pickerPanel(), await the dialog and check the result again. The layer closes with a
 * QVariant on OK and without a value on Cancel; whatever is not a valid answer reaches the caller
 * as nullopt.
 */
#include "app/core/widgets/qor_date_picker.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCalendarWidget>
#include <QIcon>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace qor {

namespace {

// Stems of the object names: pickerPanel() adds "-help", "-cancel" and "-ok", the builders add
// "-month" or "-field".
const QString kDateKey = QStringLiteral("qor-date-picker");
const QString kTimeKey = QStringLiteral("qor-time-picker");
constexpr char16_t kChevronLeft = 0xe5cb;
constexpr char16_t kChevronRight = 0xe5cc;
constexpr int kArrowSize = 20;

// The days in the palette's text colour: the platform paints weekends red,
// and a race on a Sunday is as ordinary as one on a Tuesday.
void colourDays(QCalendarWidget* month) {
  // Runs when the calendar is made and again on each theme change, because the formats and icons
  // set here hold fixed colours.
  QTextCharFormat day;
  day.setForeground(QorColors::textPrimary());
  for (Qt::DayOfWeek d : {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday, Qt::Saturday, Qt::Sunday})
    month->setWeekdayTextFormat(d, day);
  QTextCharFormat header;
  header.setForeground(QorColors::textSecondary());
  month->setHeaderTextFormat(header);
  // The month's arrows in the colour of the month's title over the accent,
  // in place of the platform's own green ones.
  const struct {
    const char* key;
    char16_t icon;
  } arrows[] = {{"qt_calendar_prevmonth", kChevronLeft}, {"qt_calendar_nextmonth", kChevronRight}};
  for (const auto& arrow : arrows) {
    auto* button = month->findChild<QToolButton*>(QLatin1String(arrow.key));
    // The buttons are looked up by the names QCalendarWidget gives its own children; one that is
    // not found is passed over and the day colours still apply.
    if (!button) continue;
    const qreal ratio = button->devicePixelRatioF();
    // Sized in device pixels but drawn in logical ones: at a ratio of 2 the pixmap is 40 x 40,
    // while the painter still works in a 20 x 20 square.
    QPixmap glyph(QSize(kArrowSize, kArrowSize) * ratio);
    glyph.setDevicePixelRatio(ratio);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    const bool drawn = drawMaterialIcon(painter, QRectF(0, 0, kArrowSize, kArrowSize), arrow.icon, kArrowSize,
                                        QorColors::onPrimary());
    // Painting must end before the pixmap is shared with the icon.
    painter.end();
    // When nothing was drawn the button keeps the icon it has, instead of taking a transparent
    // one.
    if (drawn) {
      button->setIcon(QIcon(glyph));
      button->setIconSize(QSize(kArrowSize, kArrowSize));
    }
  }
}

// The picker's panel: the help line, the field, Cancel and OK. OK closes the
// layer with what `picked` reads at that moment.
QWidget* pickerPanel(QorModal& modal, const QString& key, const QString& help, QWidget* field, int minWidth,
                     std::function<QVariant()> picked) {
  using namespace ui;
  auto* panel = new QWidget;
  panel->setObjectName(key);
  panel->setMinimumWidth(minWidth);
  panel->setMaximumWidth(420);
  QorStateText* helpLine = nullptr;
  if (!help.isEmpty()) {
    helpLine = new QorStateText;
    helpLine->setObjectName(key + QStringLiteral("-help"));
    helpLine->setText(help);
    helpLine->setTextFont(QorType::headingStyle().font);
    helpLine->setColor(&QorColors::textPrimary);
    helpLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignored across, so a long help line does not widen the panel.
    helpLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  auto* cancel = qorButton(QStringLiteral("Cancel"), key + QStringLiteral("-cancel"), QorButtonKind::text);
  auto* ok = qorButton(QStringLiteral("OK"), key + QStringLiteral("-ok"), QorButtonKind::filled);
  // Guarded, because a handler may run after the layer is gone; the isClosing() checks keep a
  // second click from closing it twice.
  QPointer<QorModal> layer(&modal);
  QObject::connect(cancel, &QPushButton::clicked, panel, [layer] {
    if (layer && !layer->isClosing()) layer->close();
  });
  QObject::connect(ok, &QPushButton::clicked, panel, [layer, picked] {
    if (layer && !layer->isClosing()) layer->close(picked());
  });
  Column{padding(QorSpace::s16), gap(QorSpace::s12), when(helpLine != nullptr, Item(helpLine)), field,
         new QorDialogActions({cancel, ok})}
      .into(panel);
  return panel;
}

}  // namespace

QCoro::Task<std::optional<QDate>> pickQorDate(QWidget* context, QString help, QDate first, QDate last, QDate initial) {
  // An invalid or reversed range opens no dialog. Equal ends are allowed and offer that one day.
  // std::clamp below needs this order too.
  if (!first.isValid() || !last.isValid() || last < first) co_return std::nullopt;
  // For a range of 10 to 20 June, an initial 25 June opens at the 20th and an invalid date at the
  // 10th.
  const QDate opening = std::clamp(initial.isValid() ? initial : first, first, last);
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [help, first, last, opening](QorModal& modal) -> QWidget* {
    auto* month = new QCalendarWidget;
    month->setObjectName(kDateKey + QStringLiteral("-month"));
    month->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    month->setFirstDayOfWeek(Qt::Monday);
    month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    month->setDateRange(first, last);
    month->setSelectedDate(opening);
    month->setMinimumHeight(240);
    colourDays(month);
    // The calendar is the connection's context, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(&qorThemeChanges(), &Notifier::changed, month, [month] { colourDays(month); });
    QPointer<QorModal> layer(&modal);
    // A double click or Enter on a day is the same answer as OK.
    QObject::connect(month, &QCalendarWidget::activated, &modal, [layer](QDate day) {
      if (layer && !layer->isClosing()) layer->close(QVariant(day));
    });
    // The plain pointer holds because OK, whose click calls this, sits in the same panel as the
    // calendar.
    return pickerPanel(modal, kDateKey, help, month, 300, [month] { return QVariant(month->selectedDate()); });
  };
  auto shown = showQorDialog<QDate>(context, std::move(builder));
  const std::optional<QDate> picked = co_await std::move(shown);
  // An empty optional means cancelled or dismissed. The range is checked again, so a returned day
  // lies within first and last whichever way the layer was closed.
  if (!picked || !picked->isValid() || *picked < first || *picked > last) co_return std::nullopt;
  co_return picked;
}

QCoro::Task<std::optional<QTime>> pickQorTime(QWidget* context, QString help, QTime initial) {
  // Rebuilt from hour and minute, so 14:35:50 opens as 14:35.
  const QTime opening = initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(0, 0);
  QorModal::Builder builder = [help, opening](QorModal& modal) -> QWidget* {
    auto* field = new QTimeEdit(opening);
    field->setObjectName(kTimeKey + QStringLiteral("-field"));
    field->setDisplayFormat(QStringLiteral("HH:mm"));
    field->setMinimumHeight(QorSize::control);
    return pickerPanel(modal, kTimeKey, help, field, 280, [field] { return QVariant(field->time()); });
  };
  auto shown = showQorDialog<QTime>(context, std::move(builder));
  const std::optional<QTime> picked = co_await std::move(shown);
  if (!picked || !picked->isValid()) co_return std::nullopt;
  // Seconds are dropped here as well, so the answer is in whole minutes whatever the field holds.
  co_return QTime(picked->hour(), picked->minute());
}

}  // namespace qor
