/*
 * Shows one calendar event in a modal sheet and carries out what the rider picks there.
 * runEventSheet opens the sheet and waits; the buttons that lead elsewhere close the modal with an
 * action string, and runEventSheet then opens the form, the share picker or a route. RSVP answers
 * stay inside the sheet: doRsvp starts saveAnswer, which changes the answer, counts and error and
 * calls refresh to put them on screen. For a ZRL event loadZrl fetches the round in the background
 * and placeZrlButtons fills a slot kept for it.
 */
#include "app/features/calendar/views/event_sheet.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/calendar/views/calendar_event_color.h"
#include "app/core/routing/app_router.h"
#include "app/core/routing/stage_navigation.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/zrl/zrl_board.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/features/calendar/models/event_answers.h"
#include "app/features/calendar/views/event_form.h"
#include "app/features/calendar/views/share_picker.h"
#include "lib/base/async.h"
#include "app/core/errors/error_texts.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Private use code points: they give the intended icon only in the font from materialIconFont, so
// a widget that draws one has to set that font first.
constexpr char16_t kClock = 0xe8b5;
constexpr char16_t kLink = 0xe157;
constexpr char16_t kPin = 0xe55f;
constexpr char16_t kFlag = 0xe153;
constexpr char16_t kEditIcon = 0xe3c9;
constexpr char16_t kShareIcon = 0xe80d;
constexpr char16_t kCheck = 0xe5ca;
constexpr char16_t kQuestion = 0xe8fd;
constexpr char16_t kCross = 0xe5cd;

// Replaces the colour's alpha instead of multiplying it, so a colour that was already translucent
// loses its old alpha.
QColor tinted(QColor colour, double alpha) {
  colour.setAlphaF(alpha);
  return colour;
}

// The small grab handle at the top of the sheet.
class GrabHandle : public QWidget {
 public:
  GrabHandle() { setFixedHeight(12); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::border());
    // Centres a bar 36 wide: in a sheet 300 wide it runs from 132 to 168. The radius of 2 is half
    // the height of 4, which makes the ends round.
    p.drawRoundedRect(QRectF(width() / 2.0 - 18, 2, 36, 4), 2, 2);
  }
};

// The kind badge: icon and label in the kind's colour on a 20 % tint with a 40 % border.
class TypeBadge : public QWidget {
 public:
  TypeBadge(char16_t icon, QString label, QColor colour) : icon_(icon), label_(std::move(label)), colour_(colour) {
    setObjectName(QStringLiteral("event-sheet-badge"));
    setAccessibleName(label_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // Label width plus the icon (14), the gap (6) and 10 of padding on each side. paintEvent uses
    // the same numbers: the icon starts at 10 and the label at 30, so a change here needs one
    // there.
    return {QFontMetrics(QorType::font(12, 700)).horizontalAdvance(label_) + 14 + 6 + 20, 26};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide is centred on its path; the half-pixel inset keeps the border sharp and
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(tinted(colour_, 0.20));
    p.setPen(QPen(tinted(colour_, 0.40), 1));
    p.drawRoundedRect(r, 8, 8);
    int x = 10;
    if (const std::optional<QFont> font = materialIconFont(14)) {
      p.setFont(*font);
      p.setPen(colour_);
      p.drawText(QRect(x, 0, 14, height()), Qt::AlignCenter, QString(QChar(icon_)));
    }
    // The label's place does not depend on the icon: without the icon font the space is left blank
    // and the layout stays the same.
    x += 20;
    p.setFont(QorType::font(12, 700));
    p.setPen(colour_);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
  }

 private:
  char16_t icon_;
  QString label_;
  QColor colour_;
};

// One answer button: outlined in its colour; selected, a 15 % fill and a 90 % border.
class RsvpBtn : public QAbstractButton {
 public:
  // Takes the colour as a function and calls it at each paint, so a repaint picks up the colour
  // valid at that moment.
  RsvpBtn(const QString& label, char16_t icon, std::function<QColor()> colour)
      : icon_(icon), colour_(std::move(colour)) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
  }
  void setSelected(bool on) {
    selected_ = on;
    // Selection is otherwise shown by paint alone, so it is also put into the accessible
    // description for screen readers.
    setAccessibleDescription(on ? QStringLiteral("selected") : QString());
    update();
  }
  bool selected() const { return selected_; }
  QSize sizeHint() const override { return {QFontMetrics(QorType::font(12, 600)).horizontalAdvance(text()) + 44, 40}; }
  // Lets the layout squeeze the buttons below their preferred width when the row is narrow; the
  // height stays 40.
  QSize minimumSizeHint() const override { return {60, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = colour_();
    if (!isEnabled()) colour.setAlphaF(0.5);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(selected_ ? tinted(colour, 0.15) : QColor(Qt::transparent));
    p.setPen(QPen(tinted(colour, selected_ ? 0.90 : 0.40), hasFocus() ? 2 : 1));
    p.drawRoundedRect(r, 10, 10);
    const QFont font = QorType::font(12, 600);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    // Centres icon, gap and text as one block. With a width of 100 and a text of 40 the block is
    // 60 wide, so the icon starts at 20 and the text at 40.
    int x = (width() - (14 + 6 + textWidth)) / 2;
    if (const std::optional<QFont> iconFont = materialIconFont(14)) {
      p.setFont(*iconFont);
      p.setPen(colour);
      p.drawText(QRect(x, 0, 14, height()), Qt::AlignCenter, QString(QChar(icon_)));
    }
    x += 20;
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }

 private:
  char16_t icon_;
  std::function<QColor()> colour_;
  bool selected_ = false;
};

// An icon and a plain line of outside or formatted text.
QWidget* iconLine(char16_t icon, const QString& text, const QString& key, int size = 14) {
  auto* row = new QWidget;
  row->setObjectName(key + QStringLiteral("-row"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* glyph = new QorTextLine(QString(QChar(icon)));
  if (const std::optional<QFont> font = materialIconFont(16)) glyph->setTextFont(*font);
  glyph->setColor(&QorColors::textMuted);
  // A fixed width lines up the texts of rows above each other, whatever the glyph measures.
  glyph->setFixedWidth(18);
  auto* line = qorParagraph(text, QorType::font(size), &QorColors::textSecondary, key);
  layout->addWidget(glyph, 0, Qt::AlignTop);
  layout->addWidget(line, 1);
  return row;
}

QPushButton* sheetButton(const QString& label, const QString& key, QorButtonKind kind, char16_t icon) {
  QPushButton* button = qorButton(label, key, kind, QorButtonTone::accent, icon, 18);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

// Both parameters are taken by value because the coroutine's frame must own them: the caller's
// temporaries are gone once it suspends. If the context has been destroyed or has no router above
// it, the app's router takes the push.
QCoro::Task<> pushRoute(QPointer<QWidget> context, QString location) {
  routing::Router* router = context ? routing::Router::of(context) : nullptr;
  if (!router) router = &appRouter();
  co_await router->push(std::move(location));
}

}  // namespace

// Builds the widgets once, from the event as it was handed in. The service is kept by reference
// and must outlive the sheet, while the modal is held by QPointer and checked before each close.
EventSheetContent::EventSheetContent(CalendarEvent event, CalendarService& service, QorModal& modal, QWidget* parent)
    : QWidget(parent), event_(std::move(event)), service_(service), modal_(&modal) {
  setObjectName(QStringLiteral("event-sheet"));
  // The answer and counts are copied out because they move on after each save, while event_ stays
  // as it was opened.
  answer_ = event_.myRsvp;
  counts_ = event_.rsvps;
  const bool teamRow = event_.source == EventSource::teamEvent;
  const bool stageItem = event_.source == EventSource::stage;
  // Checked apart from the source: a team event can also be a ZRL one, which is why the sections
  // for plain team events below test both flags.
  const bool zrl = event_.isZrl();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 4, 20, 20);
  column->setSpacing(10);
  column->addWidget(new GrabHandle);
  column->addWidget(new TypeBadge(event_.typeIcon(), event_.typeLabel(), calendarEventColor(event_)), 0,
                    Qt::AlignLeft);
  QFont titleFont = QorType::font(18, 800);
  column->addWidget(qorParagraph(event_.title, titleFont, &QorColors::textPrimary, QStringLiteral("event-sheet-title")));
  column->addWidget(iconLine(kClock, eventSheetTimeText(event_), QStringLiteral("event-sheet-time")));
  if (const std::optional<QString> league = event_.leagueTimeLine())
    column->addWidget(qorParagraph(*league, QorType::font(12), &QorColors::textMuted, QStringLiteral("event-sheet-league-time")));
  if (teamRow)
    if (const std::optional<QString> chip = event_.linkChip())
      column->addWidget(iconLine(kLink, *chip, QStringLiteral("event-sheet-link")));
  // A location of blanks only gets no row. The trim serves the test alone; the text is shown as
  // stored.
  if (event_.location && !event_.location->trimmed().isEmpty())
    column->addWidget(iconLine(kPin, *event_.location, QStringLiteral("event-sheet-location")));
  if (event_.description && !event_.description->trimmed().isEmpty())
    column->addWidget(qorParagraph(*event_.description, QorType::font(14), &QorColors::textPrimary,
                                   QStringLiteral("event-sheet-description")));

  QPointer<EventSheetContent> self(this);
  if (zrl) {
    // Holds the place above "Open round" for buttons that arrive later. It stays hidden until
    // placeZrlButtons fills it, so a failed load or a round that takes no answer leaves it out of
    // sight.
    zrlSlot_ = new QWidget;
    auto* slotLayout = new QVBoxLayout(zrlSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    zrlSlot_->hide();
    column->addWidget(zrlSlot_);
    // The full-width emphasised button: the kit has no tonal kind, so the filled one.
    QPushButton* open = sheetButton(QStringLiteral("Open round"), QStringLiteral("event-sheet-open-round"),
                                    QorButtonKind::filled, 0);
    connect(open, &QAbstractButton::clicked, this, [self] {
      // Only closes with the action; the route is pushed by runEventSheet once the sheet has
      // returned its value. The other buttons that leave the sheet work the same way.
      if (self && self->modal_) self->modal_->close(QVariant(QString::fromLatin1(kRound)));
    });
    column->addWidget(open);
  }
  if (teamRow && !zrl) {
    countsLine_ = new QorTextLine(counts_.line());
    countsLine_->setObjectName(QStringLiteral("event-sheet-counts"));
    countsLine_->setTextFont(QorType::font(13, 600));
    countsLine_->setColor(&QorColors::textSecondary);
    column->addWidget(countsLine_);
  }
  // The team context is read once, here; a later change of it does not add or remove the buttons.
  // When this block is skipped, rsvpButtons_ stays empty and errorLine_ null, and refresh copes
  // with both.
  if (!stageItem && !zrl && canAnswerEvent(event_, TeamContextService::instance().contextNotifier().value())) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("event-sheet-rsvp"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 4, 0, 0);
    rowLayout->setSpacing(8);
    // The value is what goes to the service and what refresh compares with the stored answer; the
    // label is only for show. Tapping "Accept" therefore saves "accepted".
    const struct {
      const char* label;
      char16_t icon;
      QColor (*colour)();
      const char* value;
    } answers[] = {{"Accept", kCheck, &QorColors::success, "accepted"},
                   {"Maybe", kQuestion, &QorColors::jerseyYellow, "maybe"},
                   {"Decline", kCross, &QorColors::error, "declined"}};
    for (const auto& a : answers) {
      auto* button = new RsvpBtn(QString::fromLatin1(a.label), a.icon, a.colour);
      const QString value = QString::fromLatin1(a.value);
      button->setObjectName(QStringLiteral("event-sheet-rsvp-") + value);
      connect(button, &QAbstractButton::clicked, this, [self, value] {
        if (self) self->doRsvp(value);
      });
      rowLayout->addWidget(button, 1);
      rsvpButtons_.append({value, button});
    }
    column->addWidget(row);
    errorLine_ = qorParagraph(QString(), QorType::font(12), &QorColors::error, QStringLiteral("event-sheet-error"));
    errorLine_->hide();
    column->addWidget(errorLine_);
  }

  const bool toStage = event_.stageId.has_value();
  const bool toRace = event_.raceId.has_value();
  // An event can carry both ids, and then the two buttons share the row equally.
  if (toStage || toRace) {
    auto* links = new QWidget;
    auto* linksLayout = new QHBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->setSpacing(8);
    if (toStage) {
      QPushButton* go = sheetButton(QStringLiteral("Go to Stage"), QStringLiteral("event-sheet-go-stage"),
                                    QorButtonKind::outlined, kFlag);
      connect(go, &QAbstractButton::clicked, this, [self] {
        if (self && self->modal_) self->modal_->close(QVariant(QString::fromLatin1(kStage)));
      });
      linksLayout->addWidget(go, 1);
    }
    if (toRace) {
      QPushButton* go = sheetButton(QStringLiteral("Go to race"), QStringLiteral("event-sheet-go-race"),
                                    QorButtonKind::outlined, kFlag);
      connect(go, &QAbstractButton::clicked, this, [self] {
        if (self && self->modal_) self->modal_->close(QVariant(QString::fromLatin1(kRace)));
      });
      linksLayout->addWidget(go, 1);
    }
    column->addWidget(links);
  }
  if (teamRow && !zrl && event_.canManage) {
    QPushButton* edit = sheetButton(QStringLiteral("Edit"), QStringLiteral("event-sheet-edit"),
                                    QorButtonKind::outlined, kEditIcon);
    connect(edit, &QAbstractButton::clicked, this, [self] {
      if (self && self->modal_) self->modal_->close(QVariant(QString::fromLatin1(kEdit)));
    });
    column->addWidget(edit);
  }
  QPushButton* share = sheetButton(QStringLiteral("Share Event"), QStringLiteral("event-sheet-share"),
                                   QorButtonKind::text, kShareIcon);
  connect(share, &QAbstractButton::clicked, this, [self] {
    if (self && self->modal_) self->modal_->close(QVariant(QString::fromLatin1(kShare)));
  });
  column->addWidget(share);

  // Has to follow the building of the counts line, buttons and error line, since it writes the
  // starting state into them.
  refresh();
  // Started last, so that zrlSlot_ already exists when the answer comes in.
  if (zrl) startDetached(loadZrl(self, event_.id));
}

// The one place that carries answer, counts and error to the widgets: change the fields first,
// then call this. Each widget is optional, as its section may not have been built. With no answer
// yet, no button is selected.
void EventSheetContent::refresh() {
  if (countsLine_) countsLine_->setText(counts_.line());
  for (auto& [value, button] : rsvpButtons_) {
    // The buttons stay enabled while an answer saves; a tap then does nothing.
    static_cast<RsvpBtn*>(button)->setSelected(answer_ && *answer_ == value);
  }
  if (errorLine_) {
    errorLine_->setText(error_.value_or(QString()));
    errorLine_->setVisible(error_.has_value());
  }
}

// Drops the tap while a save runs instead of queueing it. The status should be one of the three
// button values; any other would leave no button selected after the save.
void EventSheetContent::doRsvp(const QString& status) {
  if (busy_) return;
  startDetached(saveAnswer(QPointer<EventSheetContent>(this), status));
}

// Static, with the sheet held by QPointer, because the sheet can be closed and destroyed while the
// save is under way. The caller passes a live sheet, so self needs no check until after the
// co_await.
QCoro::Task<> EventSheetContent::saveAnswer(QPointer<EventSheetContent> self, QString status) {
  // One answer at a time: a tap while it saves does nothing.
  self->busy_ = true;
  // Removes the message of an earlier failed try before the new one starts.
  self->error_.reset();
  self->refresh();
  auto save = self->service_.rsvp(self->event_.id, status);
  const Settled<void> done = co_await settle(std::move(save));
  if (done.failure) {
    // Logged before the check of self, so a failure is recorded even when the sheet is gone. The
    // old answer and counts were not touched and need no rollback.
    log("EventSheet", QStringLiteral("could not save the answer: ") + friendlyErrorText(done.failure));
    if (!self) co_return;
    self->busy_ = false;
    self->error_ = rsvpFailureText(done.failure);
    self->refresh();
    co_return;
  }
  if (!self) co_return;
  self->busy_ = false;
  // Must run before answer_ is overwritten, because the counts are moved from the old answer to
  // the new one: from "maybe" to "accepted", say, or from none on a first answer. Tapping the
  // current answer again still saves it but leaves the counts alone.
  if (!self->answer_ || *self->answer_ != status) self->counts_ = movedRsvpCounts(self->counts_, self->answer_, status);
  self->answer_ = status;
  self->refresh();
}

QCoro::Task<> EventSheetContent::loadZrl(QPointer<EventSheetContent> self, QString eventId) {
  QJsonObject args{{QStringLiteral("p_event"), eventId}, {QStringLiteral("p_limit"), 3}};
  auto read = SupabaseService::client().rpc(QStringLiteral("fn_zrl_board"), std::move(args));
  const Settled<QJsonValue> answer = co_await settle(std::move(read));
  if (answer.failure) {
    log("EventSheet", QStringLiteral("could not read the ZRL round: ") + friendlyErrorText(answer.failure));
    // zrlCanAnswer_ is still false here, so the slot stays hidden; the rider sees no error and can
    // still open the round.
    if (self) self->zrlLoaded_ = true;
    co_return;
  }
  if (!self) co_return;
  const ZrlBoard board = ZrlBoard::fromResponse(*answer.value);
  // Only the first round of the board counts. An empty board gives no round, hence no answer and
  // no right to answer.
  const std::optional<ZrlRound> round = board.rounds.isEmpty() ? std::nullopt : std::optional(board.rounds.first());
  self->zrlAnswer_ = round ? round->myAvailability : std::nullopt;
  self->zrlCanAnswer_ = round && round->canAnswer;
  self->zrlLoaded_ = true;
  self->placeZrlButtons();
}

// Needs a slot, a finished load and the right to answer. It appends to the slot's layout, so it
// should run once for a sheet; a second call would add a second set of buttons.
void EventSheetContent::placeZrlButtons() {
  if (!zrlSlot_ || !zrlLoaded_ || !zrlCanAnswer_) return;
  // Null while the ZRL area is not installed: then there are no buttons.
  if (QWidget* buttons = makeZrlAvailabilityButtons(event_.id, zrlAnswer_, false, false, zrlSlot_)) {
    zrlSlot_->layout()->addWidget(buttons);
    zrlSlot_->show();
  }
}

QCoro::Task<std::optional<bool>> runEventSheet(QWidget* context, CalendarEvent event, EventSheetOptions options) {
  // The context widget can be destroyed while the sheet is open, so it is tracked here and not
  // used raw after the wait.
  QPointer<QWidget> caller(context);
  const CalendarEvent shown = event;
  auto sheet = showQorSheet<QString>(context, [shown](QorModal& modal) -> QWidget* {
    return new EventSheetContent(shown, CalendarService::instance(), modal);
  });
  const std::optional<QString> action = co_await std::move(sheet);
  // No action means the sheet was dismissed. Without the caller there is nothing left to open the
  // next view from.
  if (!action || !caller) co_return std::nullopt;
  if (*action == QLatin1String(EventSheetContent::kEdit)) {
    EventFormInputs inputs;
    inputs.existing = event;
    // The zone given by the caller wins, then the event's own; with neither, an empty string is
    // passed on.
    const QString zone = options.timezone.value_or(event.timezone.value_or(QString()));
    auto form = showEventForm(caller, options.teamName, zone, std::move(inputs));
    co_return co_await std::move(form);
  }
  if (*action == QLatin1String(EventSheetContent::kShare)) {
    co_await showSharePicker(caller, event);
    co_return std::nullopt;
  }
  // The id is tested again because it is dereferenced below; the action string alone does not
  // prove that it is set.
  if (*action == QLatin1String(EventSheetContent::kStage) && event.stageId) {
    startDetached(navigateToStage(caller, *event.stageId));
  } else if (*action == QLatin1String(EventSheetContent::kRace) && event.raceId) {
    // Encoding keeps the id a single path segment, even if it holds a slash. The push is detached,
    // so the result does not wait for the navigation.
    startDetached(pushRoute(caller, QStringLiteral("/race/") + routing::RouteLocation::encodePathSegment(*event.raceId)));
  } else if (*action == QLatin1String(EventSheetContent::kRound)) {
    startDetached(pushRoute(caller, QStringLiteral("/zrl/") + routing::RouteLocation::encodePathSegment(event.id)));
  }
  co_return std::nullopt;
}

}  // namespace qor
