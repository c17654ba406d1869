/*
 * Lists the events of one day in a card, with a caption above and a line of text when the day is
 * empty. setDay takes the events and builds one self-painting row for each, in the same order, so
 * the index of an activated row finds its event in events_ for the tap handler. restyle sets fonts
 * and colours at the start and again at each theme change, while paintEvent draws the card behind
 * it all.
 */
#include "app/features/calendar/views/month_agenda.h"

#include "app/core/calendar/views/calendar_event_color.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/calendar/views/month_grid_model.h"
#include "lib/base/notifier.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <cmath>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kSidePad = 16;

// Keeps its own copy of the event and the finished times text, so painting looks up no time zone.
class MonthAgendaRow : public ui::ListRow {
 public:
  MonthAgendaRow(CalendarEvent event, QString times) : event_(std::move(event)), times_(std::move(times)) {}

  const QString& times() const { return times_; }

  int height(int) const override {
    // Follows the font metrics so that larger text is not cut: a text height of 36.4 gives 37 + 12
    // = 49, while 30 gives 42 and is raised to the minimum of 48.
    const qreal text = QFontMetricsF(QorType::font(14)).height() + QFontMetricsF(QorType::font(12)).height();
    return std::max(48, int(std::ceil(text)) + 12);
  }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState&) const override {
    const QColor color = calendarEventColor(event_);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal midY = rect.center().y() + 0.5;
    qreal x = rect.left() + kSidePad;
    p.fillRect(QRectF(x, midY - 16, 3, 32), color);
    x += 3 + 8;
    // The text moves right only if the icon was drawn. In a row starting at 0 the bar is at 16,
    // the icon at 27 and the text at 57, or at 27 without an icon.
    if (drawMaterialIcon(p, QRectF(x, midY - 9, 18, 18), event_.typeIcon(), 18, color)) x += 18 + 12;
    const QFont title = QorType::font(14);
    const QFont line = QorType::font(12);
    const qreal titleH = QFontMetricsF(title).height();
    const qreal lineH = QFontMetricsF(line).height();
    const qreal top = midY - (titleH + lineH) / 2;
    // Held at zero so that a very narrow row does not pass a negative width to the elision and the
    // text rectangles.
    const qreal width = std::max<qreal>(0, rect.right() - kSidePad - x);
    p.setFont(title);
    p.setPen(QorColors::textPrimary());
    p.drawText(QRectF(x, top, width, titleH), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(title).elidedText(event_.title, Qt::ElideRight, width));
    p.setFont(line);
    p.setPen(QorColors::textSecondary());
    p.drawText(QRectF(x, top + titleH, width, lineH), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(line).elidedText(times_, Qt::ElideRight, width));
    p.restore();
  }
  QString accessibleText() const override { return event_.title + QStringLiteral(", ") + times_; }
  QString key() const override { return QStringLiteral("month-agenda-") + event_.id; }

 private:
  CalendarEvent event_;
  QString times_;
};

}  // namespace

MonthAgenda::MonthAgenda(std::function<void(const CalendarEvent&)> onEventTap, QWidget* parent)
    : QWidget(parent), onEventTap_(std::move(onEventTap)) {
  setObjectName(QStringLiteral("month-agenda"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 8, 0, 8);
  layout->setSpacing(0);
  caption_ = qorPlainLabel({}, QorType::captionStyle(std::nullopt, 800, 1.2), QStringLiteral("month-agenda-caption"));
  caption_->setContentsMargins(kSidePad, 0, kSidePad, 4);
  empty_ = qorPlainLabel({}, QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("month-agenda-empty"));
  empty_->setContentsMargins(kSidePad, 8, kSidePad, 8);
  model_ = new ui::ListModel(this);
  list_ = new ui::PaintedList(this);
  list_->setObjectName(QStringLiteral("month-agenda-list"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setFitToRows(true);
  list_->setModel(model_);
  list_->setAccessibleName(QStringLiteral("Events of the day"));
  layout->addWidget(caption_);
  layout->addWidget(empty_);
  layout->addWidget(list_);
  connect(list_, &ui::PaintedList::activated, this, [this](int index) {
    if (index < 0 || index >= events_.size() || !onEventTap_) return;
    // A copy, not a reference: the handler may lead to setDay, which replaces events_ while the
    // handler still uses the event.
    const CalendarEvent event = events_[index];
    onEventTap_(event);
  });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { restyle(); });
  restyle();
}

MonthAgenda::~MonthAgenda() = default;

void MonthAgenda::restyle() {
  QorType::captionStyle(std::nullopt, 800, 1.2).applyTo(caption_);
  QorType::bodyStyle(QorColors::textMuted()).applyTo(empty_);
  ui::ListStyle style = ui::ListStyle::fromPalette(list_->palette(), list_->font());
  // The list paints its viewport opaque: in the card's own colour.
  const QColor card = qorCardDecoration().background;
  // A translucent card colour is first blended over the page background, because an opaque
  // viewport needs a solid colour to match the card around it.
  style.background = card.alpha() == 255 ? card : QorColors::laidOver(card, QorColors::background());
  QColor hover = QorColors::accent();
  hover.setAlphaF(0.07);
  style.hover = hover;
  style.horizontalPadding = kSidePad;
  list_->setListStyle(style);
  update();
}

// Replaces the whole day. Exactly one of the empty text and the list is visible, and the league
// times are worked out here, so a change of time zone needs another call.
void MonthAgenda::setDay(const QDate& date, QList<CalendarEvent> events, const QString& timezone) {
  events_ = std::move(events);
  caption_->setText(monthDayLabel(date).toUpper());
  empty_->setText(QStringLiteral("Nothing on ") + monthDayLabel(date));
  empty_->setVisible(events_.isEmpty());
  list_->setVisible(!events_.isEmpty());
  std::vector<ui::ListModel::RowPtr> rows;
  for (const CalendarEvent& event : std::as_const(events_))
    rows.push_back(std::make_unique<MonthAgendaRow>(event, monthLeagueTimes(event, timezone)));
  model_->setRows(std::move(rows));
}

QString MonthAgenda::caption() const {
  return caption_->text();
}

QString MonthAgenda::emptyText() const {
  // The label keeps its text while hidden, so the events decide and not the label.
  return events_.isEmpty() ? empty_->text() : QString();
}

QStringList MonthAgenda::rowKeys() const {
  QStringList keys;
  for (int i = 0; i < model_->count(); ++i) keys << model_->row(i)->key();
  return keys;
}

QStringList MonthAgenda::rowTimes() const {
  QStringList times;
  for (int i = 0; i < model_->count(); ++i) times << static_cast<const MonthAgendaRow*>(model_->row(i))->times();
  // The cast holds because setDay fills the model with MonthAgendaRow objects only; another row
  // type there would break it.
  return times;
}

void MonthAgenda::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCard(p, QRectF(rect()), qorCardDecoration());
}

}  // namespace qor
