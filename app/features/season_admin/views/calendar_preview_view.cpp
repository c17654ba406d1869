/*
 * Turns a calendar preview into widgets: a heading, a note, the warnings, the blockers, a card for
 * each row and a footer. calendarPreviewBlock builds the tree once from the values it is given, so
 * a changed preview or a changed `fresh` needs a new block. The wording of a card comes from the
 * three calendarRow... functions, which touch no widgets. Taps on a card's buttons go back to the
 * caller through CalendarPreviewActions, together with the row they belong to.
 */
#include "app/features/season_admin/views/calendar_preview_view.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/season_admin/views/calendar_day_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLocale>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

// A function rather than a constant, so that it can be handed to calendarText as a colour source.
QColor legibleWarning() {
  return QorColors::legible(QorColors::warning());
}

// A preview row's card: the surface colour with a subtle border.
class RowCard : public QWidget {
 public:
  RowCard() = default;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surface());
    // Moved in by half a pixel so that the 1 px border falls on whole pixels and is not cut off at
    // the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// The stage number ends the view keys of the card and its parts, so they are distinct only while
// stage numbers are unique within a preview.
QWidget* rowCard(const CalendarRow& row, bool actions, const CalendarPreviewActions& on) {
  using namespace ui;
  const QString n = QString::number(row.stageNumber);
  auto* card = new RowCard;
  card->setObjectName(QStringLiteral("calendar-row-") + n);
  std::vector<Item> chips;
  chips.emplace_back(new QorChip(calendarTypeLabel(row.stageType), QorColors::accent()));
  // Only the exact source "plan" gets this chip; any other value shows none.
  if (row.source == u"plan") chips.emplace_back(new QorChip(QStringLiteral("picked"), QorColors::info()));
  if (!row.inRange) chips.emplace_back(new QorChip(QStringLiteral("off target"), legibleWarning()));
  auto* time = new QorTextLine(calendarRowTimeLine(row));
  time->setObjectName(QStringLiteral("calendar-row-time-") + n);
  time->setTextFont(QorType::font(13));
  time->setColor(&QorColors::textPrimary);
  time->setTabular(true);
  // With the width ignored, a long time line cannot force the card to grow wider.
  time->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Stays empty when `actions` is false; the `when` that closes the column takes the same flag and
  // leaves the whole button row out.
  std::vector<Item> buttons;
  if (actions) {
    auto* swap = qorButton(QStringLiteral("Swap route"), QStringLiteral("calendar-swap-") + n, QorButtonKind::text);
    auto* skip = qorButton(QStringLiteral("Skip this date"), QStringLiteral("calendar-skip-") + n, QorButtonKind::text);
    // The row and the callback are captured by value, because the preview they came from may be
    // gone by the time of the tap. An empty callback is skipped.
    QObject::connect(swap, &QPushButton::clicked, card, [row, f = on.swap] {
      if (f) f(row);
    });
    QObject::connect(skip, &QPushButton::clicked, card, [row, f = on.skip] {
      if (f) f(row);
    });
    buttons.emplace_back(swap);
    buttons.emplace_back(skip);
  }
  Column{padding(QorSpace::s12, QorSpace::s8),
         gap(QorSpace::s4),
         Row{gap(QorSpace::s8), grow(calendarText(calendarRowTitle(row), QorType::font(14, 700), &QorColors::textPrimary,
                                                  QStringLiteral("calendar-row-title-") + n)),
             align(Row{gap(QorSpace::s4), std::move(chips)}, Qt::AlignTop)},
         time,
         calendarText(calendarRowRouteLine(row), QorType::font(12), &QorColors::textMuted,
                      QStringLiteral("calendar-row-route-") + n),
         when(actions, Item(Row{gap(QorSpace::s8), std::move(buttons), Stretch{}}))}
      .into(card);
  return card;
}

}  // namespace

// `fill` and `border` are opacities from 0 to 1. `color` must not be empty, since paintEvent calls
// it without a check.
CalendarTintBox::CalendarTintBox(std::function<QColor()> color, double fill, double border, QWidget* parent)
    : QWidget(parent), color_(std::move(color)), fill_(fill), border_(border) {}

void CalendarTintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The colour is asked for at every paint, so a changed palette shows at the next repaint.
  // setAlphaF replaces the colour's own alpha: the blockers box passes 0.10 and 0.40 for a faint
  // fill inside a stronger edge.
  QColor fill = color_();
  fill.setAlphaF(fill_);
  QColor edge = color_();
  edge.setAlphaF(border_);
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

QorStateText* calendarText(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key) {
  return qorParagraph(text, font, std::move(color), key);
}

QorStateText* calendarSection(const QString& title) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return calendarText(title, font, &QorColors::textMuted);
}

QString calendarRowTitle(const CalendarRow& row) {
  return QStringLiteral("Stage %1 \u00b7 ").arg(row.stageNumber) + row.name;
}

// The league time is shown just as the row carries it. The user's own time is added only when the
// row has a `raceDate`, converted to local time first, as in "... league · you Wed 3 Mar 20:00".
QString calendarRowTimeLine(const CalendarRow& row) {
  QString text = row.raceLocal + QStringLiteral(" league");
  if (row.raceDate) text += QStringLiteral(" \u00b7 you ") + calendarDayTimeText(row.raceDate->toLocalTime());
  return text;
}

// Laps are named from two up, so 3 gives "3 laps" while 1 or 0 is left out. The distance uses the
// shortest exact form: 42.5 stays "42.5" and 40.0 becomes "40".
QString calendarRowRouteLine(const CalendarRow& row) {
  QString text = row.world + QStringLiteral(" \u00b7 ");
  if (row.laps >= 2) text += QStringLiteral("%1 laps \u00b7 ").arg(row.laps);
  text += QString::number(row.distanceKm, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" km \u00b7 ") +
          QString::number(row.elevationM) + QStringLiteral(" m \u00b7 line-up deadline ") + row.deadlineLocal;
  return text;
}

// Returns a block without a parent, which the caller has to place in a layout or own. `fresh` and
// `rowActions` matter only for a dry run.
QWidget* calendarPreviewBlock(const CalendarPreview& preview, bool fresh, bool rowActions,
                              const CalendarPreviewActions& actions) {
  using namespace ui;
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("calendar-preview-block"));
  std::vector<Item> items;
  items.emplace_back(calendarSection(preview.dryRun ? QStringLiteral("PREVIEW \u2014 NOTHING CREATED YET")
                                                    : QStringLiteral("CREATED")));
  // A dry run has one of two notes: how to adjust the rows while the preview matches the form, or
  // a call to preview again once it does not. A created calendar has neither.
  if (preview.dryRun) {
    if (fresh)
      items.emplace_back(calendarText(QStringLiteral("Swap a route or skip a date below; the preview updates."),
                                      QorType::font(12), &QorColors::textMuted,
                                      QStringLiteral("calendar-preview-note")));
    else
      items.emplace_back(calendarText(
          QStringLiteral("The form changed since this preview: preview again before creating."),
          QorType::font(12, 600), &legibleWarning, QStringLiteral("calendar-stale")));
  }
  // Warnings are keyed by their position from 0, as they are plain strings with no number of their
  // own.
  for (qsizetype i = 0; i < preview.warnings.size(); ++i)
    items.emplace_back(calendarText(QStringLiteral("\u2022 ") + preview.warnings[i], QorType::font(12), &legibleWarning,
                                    QStringLiteral("calendar-warning-%1").arg(i)));
  // Without blockers the box is left out altogether, so its heading and advice never stand alone.
  if (!preview.blockers.isEmpty()) {
    auto* box = new CalendarTintBox(&QorColors::error, 0.10, 0.40);
    box->setObjectName(QStringLiteral("calendar-blockers"));
    std::vector<Item> lines;
    for (const ReplaceBlocker& b : preview.blockers)
      lines.emplace_back(calendarText(QStringLiteral("\u2022 Stage %1 \u00b7 ").arg(b.stageNumber) + b.name +
                                          QStringLiteral(": ") + b.detail,
                                      QorType::font(12), &QorColors::textPrimary,
                                      QStringLiteral("calendar-blocker-%1").arg(b.stageNumber)));
    Column{padding(QorSpace::s12),
           gap(QorSpace::s4),
           calendarText(QStringLiteral("These stages cannot be replaced \u2014 deleting them would delete what teams "
                                       "prepared:"),
                        QorType::font(13, 700), &QorColors::textPrimary),
           std::move(lines),
           calendarText(QStringLiteral("Clear them, or cancel the stage in the race console (step 5), then preview "
                                       "again."),
                        QorType::font(12), &QorColors::textMuted)}
        .into(box);
    items.emplace_back(box);
  }
  // Cards of a created calendar have no buttons whatever the caller asks. A stale preview does not
  // remove them here; that is up to the caller's `rowActions`.
  const bool withActions = preview.dryRun && rowActions;
  for (const CalendarRow& row : preview.rows) items.emplace_back(rowCard(row, withActions, actions));
  // Explains the "league" and "you" labels that calendarRowTimeLine puts on the cards.
  items.emplace_back(calendarText(QStringLiteral("League time: ") + preview.timezone +
                                      QStringLiteral(". \"You\" is your own time."),
                                  QorType::font(12), &QorColors::textMuted, QStringLiteral("calendar-preview-footer")));
  Column{gap(QorSpace::s8), std::move(items)}.into(block);
  return block;
}

}  // namespace qor
