/*
 * Lists the scheduled banners and lets staff add one or take one down. The list is drawn from the
 * upcoming() value of SystemAnnouncementsService and redrawn when that notifies, so the flows
 * refresh the service and never touch the rows themselves. Scheduling and taking down are
 * coroutines started detached; they hold widgets by QPointer because the section can be destroyed
 * while a dialog or request is pending. The dialog writes into a shared draft, which scheduleFlow
 * reads once the dialog has closed.
 */
#include "app/features/admin_console/ops/admin_announcements.h"

#include "app/core/league/system_announcement.h"
#include "app/core/league/system_announcements_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kDelete = 0xe872;
constexpr char16_t kAdd = 0xe145;

// The dialog and the pickers work in local time; scheduleFlow converts to UTC just before sending.
QDateTime localNow() {
  return clock().nowDateTime().toLocalTime();
}

// The state word in a small tinted pill.
class StatePill : public QWidget {
 public:
  StatePill(QString text, QColor color) : text_(std::move(text)), color_(std::move(color)) {
    setObjectName(QStringLiteral("banner-state"));
    // Set before the measuring below, and used again by the painter, which starts with the
    // widget's font.
    setFont(QorType::captionStyle(std::nullopt, 700).font);
    // The size is fixed from the text once: 40 px of text gives a pill of 56 by 22. The text has
    // no setter, so a new state needs a new pill.
    setFixedSize(QFontMetrics(font()).horizontalAdvance(text_) + 16, 22);
  }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // No outline for the tint; the pen set afterwards is for the text alone.
    p.setPen(Qt::NoPen);
    p.setBrush(qorWithOpacity(color_, 0.16));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(color_);
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
  QColor color_;
};

// Expects the words of announcementState; "PAST" and anything unknown come out muted.
QColor stateColor(const QString& state) {
  if (state == u"ACTIVE") return QorColors::error();
  if (state == u"UPCOMING") return QorColors::jerseyYellow();
  return QorColors::textMuted();
}

// The dialog's answer: what to schedule.
struct ScheduleDraft {
  // Being non-empty, this default lets the dialog open with Schedule already enabled.
  QString message = QStringLiteral("Scheduled maintenance — service unavailable.");
  QString kind = QStringLiteral("downtime");
  QString severity = QStringLiteral("warning");
  QDateTime startsAt;
  QDateTime endsAt;
};

// Every control writes its change straight into the draft, so the modal only has to answer true or
// false. The handlers share ownership of the draft, which keeps it alive as long as any of them
// can run.
QWidget* buildScheduleDialog(QorModal& modal, std::shared_ptr<ScheduleDraft> draft) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("admin-announcement-dialog"));
  body->setMinimumWidth(360);
  body->setMaximumWidth(520);
  auto* message = new QPlainTextEdit(draft->message);
  message->setObjectName(QStringLiteral("admin-announcement-message"));
  message->setAccessibleName(QStringLiteral("Message"));
  // Room for three lines of text plus 16 px: a line spacing of 17 gives 67.
  message->setFixedHeight(QFontMetrics(message->font()).lineSpacing() * 3 + 16);
  auto* kind = qorDropDown(QStringLiteral("admin-announcement-kind"));
  // Unlike severity, the selection is not set from the draft, so the first entry must stay the
  // same as the draft's default kind.
  kind->addItems({QStringLiteral("downtime"), QStringLiteral("info")});
  auto* severity = qorDropDown(QStringLiteral("admin-announcement-severity"));
  severity->addItems({QStringLiteral("info"), QStringLiteral("warning"), QStringLiteral("critical")});
  // Needed because the default "warning" is not the first entry. It runs before the handler is
  // connected, so the draft is not written here.
  severity->setCurrentText(draft->severity);
  auto* kindLabel = qorPlainLabel(QStringLiteral("Kind: ") + draft->kind, QorType::captionStyle(QorColors::textSecondary()));
  auto* severityLabel =
      qorPlainLabel(QStringLiteral("Severity: ") + draft->severity, QorType::captionStyle(QorColors::textSecondary()));
  QObject::connect(kind, &QComboBox::currentTextChanged, body, [draft, kindLabel](const QString& text) {
    // An empty selection falls back to the default, so the draft never carries an empty kind.
    draft->kind = text.isEmpty() ? QStringLiteral("downtime") : text;
    kindLabel->setText(QStringLiteral("Kind: ") + draft->kind);
  });
  QObject::connect(severity, &QComboBox::currentTextChanged, body, [draft, severityLabel](const QString& text) {
    draft->severity = text.isEmpty() ? QStringLiteral("warning") : text;
    severityLabel->setText(QStringLiteral("Severity: ") + draft->severity);
  });
  // Each row reports only a completed pick. The two times are not compared here; scheduleFlow does
  // that after the dialog closes.
  auto* starts = new AnnouncementTimeRow(
      QStringLiteral("Starts"), draft->startsAt, [draft](QDateTime t) { draft->startsAt = std::move(t); },
      QStringLiteral("admin-announcement-starts"));
  auto* ends = new AnnouncementTimeRow(
      QStringLiteral("Ends"), draft->endsAt, [draft](QDateTime t) { draft->endsAt = std::move(t); },
      QStringLiteral("admin-announcement-ends"));
  // Makes the button handlers do nothing once the modal has been destroyed.
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("admin-announcement-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close(QVariant(false));
  });
  auto* schedule =
      qorButton(QStringLiteral("Schedule"), QStringLiteral("admin-announcement-schedule"), QorButtonKind::filled);
  // A banner says something: an empty message is not offered for scheduling.
  const auto follow = [message, schedule, draft] {
    // The text is kept as typed and trimmed only for the test, so three spaces disable the button;
    // scheduleFlow trims again before sending.
    draft->message = message->toPlainText();
    schedule->setEnabled(!draft->message.trimmed().isEmpty());
  };
  QObject::connect(message, &QPlainTextEdit::textChanged, body, follow);
  // The text given to the constructor came before the connection, so the button's first state has
  // to be set by hand.
  follow();
  QObject::connect(schedule, &QPushButton::clicked, body, [layer] {
    // A second click while the modal is already closing must not answer again.
    if (layer && !layer->isClosing()) layer->close(QVariant(true));
  });
  auto* title = qorPlainLabel(QStringLiteral("Schedule announcement"), QorType::headingStyle(QorColors::textPrimary()),
                              QStringLiteral("admin-announcement-title"));
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         title,
         qorPlainLabel(QStringLiteral("Message"), QorType::captionStyle(QorColors::textSecondary(), 600)),
         message,
         Row{gap(QorSpace::s8), grow(kindLabel), kind}.widget(),
         Row{gap(QorSpace::s8), grow(severityLabel), severity}.widget(),
         starts,
         ends,
         new QorDialogActions({cancel, schedule})}
      .into(body);
  return body;
}

// Runs from the dialog to the service's answer. The pointers are taken by value so that they live
// in the coroutine's frame across each suspension.
QCoro::Task<> scheduleFlow(QPointer<AdminAnnouncementsSection> self, QPointer<QPushButton> button) {
  auto draft = std::make_shared<ScheduleDraft>();
  const QDateTime now = localNow();
  // Offers a one-hour window starting in an hour: opened at 14:00, it proposes 15:00 to 16:00.
  draft->startsAt = now.addSecs(3600);
  draft->endsAt = now.addSecs(7200);
  QorModal::Builder builder = [draft](QorModal& modal) { return buildScheduleDialog(modal, draft); };
  const std::optional<bool> answer = co_await showQorDialog<bool>(self, std::move(builder));
  // The comparison treats a dismissed dialog, which gives no value, just like Cancel, which gives
  // false. The section may also have gone while the dialog was open.
  if (!self || answer != true) co_return;
  // The window is looked up while the section is known to exist; the messages below go through it.
  QPointer<QWidget> messenger(self->window());
  // Equal times are refused too, so 15:00 to 15:00 creates nothing. The dialog has closed by now,
  // and its draft is dropped.
  if (draft->endsAt <= draft->startsAt) {
    showSnackBar(messenger, QStringLiteral("Ends must be after starts"));
    co_return;
  }
  // Stays disabled during the request, and on failure through the refresh as well.
  if (button) button->setEnabled(false);
  SystemAnnouncementsService& service = SystemAnnouncementsService::instance();
  // Named, not temporaries of the awaiting statement: GCC 12 may free those early.
  const QString kind = draft->kind;
  const QString severity = draft->severity;
  const QString text = draft->message.trimmed();
  const QDateTime startsAt = draft->startsAt.toUTC();
  const QDateTime endsAt = draft->endsAt.toUTC();
  const std::optional<QString> id = co_await service.create(kind, severity, text, startsAt, endsAt);
  // No id means that no success was confirmed.
  if (!id) {
    // A lost answer may still have stored the banner: the list is read again
    // before the button comes back, so it is not scheduled twice on a guess.
    co_await service.refresh();
    if (self) showSnackBar(messenger, QStringLiteral("Create failed (are you staff?)"));
  }
  // Reached after success and failure alike; the pointer is null if the button went away with the
  // section.
  if (button) button->setEnabled(true);
}

// The id is a copy because the row and the list entry it came from can be replaced while the
// confirmation is open.
QCoro::Task<> takeDown(QPointer<AdminAnnouncementsSection> self, QString id) {
  // The id is fixed now, while the reason arrives as an argument when the action is run.
  std::function<QCoro::Task<>(QString)> action = [id](QString reason) {
    return AdminConsoleApi::instance().retireAnnouncement(id, reason);
  };
  AdminActionOptions options{.destructive = true};
  // Reads the list afresh and answers true when the banner is no longer in it, that is, when the
  // take-down has in effect happened. The lambda is itself a coroutine and reads id from its
  // closure, so the options must stay alive until the returned task has finished.
  options.recheck = [id]() -> QCoro::Task<bool> {
    co_await SystemAnnouncementsService::instance().refresh();
    for (const SystemAnnouncement& a : SystemAnnouncementsService::instance().upcoming().value())
      if (a.id == id) co_return false;
    co_return true;
  };
  const QString confirm = QStringLiteral("Take down");
  const QString doneText = QStringLiteral("Banner taken down");
  const QString body = QStringLiteral("It stops showing at once. It is kept, with your reason.");
  const QString title = QStringLiteral("Take the banner down?");
  const bool done = co_await runLoggedAdminAction(self, std::move(action), confirm, doneText, body, title,
                                                  std::move(options));
  // Brings the list up to date through the service's notifier. It uses no widget, so it may run
  // even after the section is gone.
  if (done) co_await SystemAnnouncementsService::instance().refresh();
}

}  // namespace

// The order of the tests matters: PAST is simply what is neither active nor still to start. For a
// banner from 15:00 to 16:00, 14:00 gives UPCOMING by the second test, and 16:30 passes both and
// gives PAST. The start is compared as an instant, so the two times may be in different time
// zones.
QString announcementState(const SystemAnnouncement& a, const QDateTime& now) {
  if (a.isActiveAt(now)) return QStringLiteral("ACTIVE");
  if (a.startsAt > now) return QStringLiteral("UPCOMING");
  return QStringLiteral("PAST");
}

AnnouncementTimeRow::AnnouncementTimeRow(QString label, QDateTime value, std::function<void(QDateTime)> changed,
                                         QString key, QWidget* parent)
    : QWidget(parent), value_(std::move(value)), changed_(std::move(changed)) {
  using namespace ui;
  setObjectName(key);
  QLabel* name = qorPlainLabel(label, QorType::captionStyle(QorColors::textMuted()));
  // One width for all labels, so the values of "Starts" and "Ends" line up.
  name->setFixedWidth(60);
  shown_ = qorPlainLabel(formatDateAndTime(value_), QorType::bodyStyle(QorColors::textPrimary()), key + u"-value");
  QPushButton* change = qorTextButton(QStringLiteral("Change"), key + u"-change");
  connect(change, &QPushButton::clicked, this, [this] { pick(); });
  Row{gap(QorSpace::s8), name, grow(shown_), change}.into(this);
}

// The coroutine is static and gets a QPointer instead of using this, because the row can be
// destroyed while a picker is open.
void AnnouncementTimeRow::pick() { startDetached(pickTime(QPointer<AnnouncementTimeRow>(this))); }

QCoro::Task<> AnnouncementTimeRow::pickTime(QPointer<AnnouncementTimeRow> self) {
  const QDateTime now = localNow();
  // Read without a test because pick passes a live row; after each await below, self is tested
  // first.
  const QDateTime current = self->value_.toLocalTime();
  const QString help;
  // On 10 March the choice runs from 9 March to 365 days ahead.
  const QDate first = now.addSecs(-24 * 3600).date();
  const QDate last = now.addDays(365).date();
  const QDate initial = current.date();
  const std::optional<QDate> date = co_await pickQorDate(self, help, first, last, initial);
  // Nothing has been stored yet, so leaving here or after the time picker keeps the old value
  // whole; a new date is never paired with the old time by a cancelled second step.
  if (!date || !self) co_return;
  const QTime at = current.time();
  const std::optional<QTime> time = co_await pickQorTime(self, help, at);
  if (!time || !self) co_return;
  // Built from hour and minute only, in local time. A first proposal of 14:05:37 thus becomes
  // 14:05:00 once it is confirmed.
  self->value_ = QDateTime(*date, QTime(time->hour(), time->minute()));
  self->shown_->setText(formatDateAndTime(self->value_));
  // Called last, when the value and its label already agree.
  if (self->changed_) self->changed_(self->value_);
}

// The order counts: list_ must exist before rebuild, and the notifier must be connected before
// refresh, so that no change is missed.
AdminAnnouncementsSection::AdminAnnouncementsSection(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("admin-announcements"));
  auto* listHost = new QWidget;
  list_ = new QVBoxLayout(listHost);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(QorSpace::s8);
  schedule_ = qorButton(QStringLiteral("Schedule downtime"), QStringLiteral("admin-announcement-new"),
                        QorButtonKind::outlined, QorButtonTone::accent, kAdd);
  connect(schedule_, &QPushButton::clicked, this, [this] { scheduleNew(); });
  Column{gap(QorSpace::s12), listHost, Row{schedule_, Stretch{}}.widget()}.into(this);
  SystemAnnouncementsService& service = SystemAnnouncementsService::instance();
  connect(&service.upcoming(), &Notifier::changed, this, [this] { rebuild(); });
  // Shows what the service already holds, without waiting for the refresh.
  rebuild();
  startDetached(service.refresh());
}

// The flag covers the whole flow, from the opening of the dialog to the service's answer; further
// calls in that time are ignored. It is set before the coroutine starts, so that a repeated call
// finds it already up.
void AdminAnnouncementsSection::scheduleNew() {
  if (scheduling_) return;
  scheduling_ = true;
  startDetached(schedule(QPointer<AdminAnnouncementsSection>(this), QPointer<QPushButton>(schedule_)));
}

// Wraps scheduleFlow so that the flag is cleared in one place, whichever of its early returns is
// taken.
QCoro::Task<> AdminAnnouncementsSection::schedule(QPointer<AdminAnnouncementsSection> self,
                                                  QPointer<QPushButton> button) {
  co_await scheduleFlow(self, button);
  // If the section is gone, its flag went with it and there is nothing to reset.
  if (self) self->scheduling_ = false;
}

void AdminAnnouncementsSection::rebuild() {
  // Takes items from the front until takeAt returns null, which empties the layout, the "none"
  // line included.
  while (QLayoutItem* item = list_->takeAt(0)) {
    // Deleting a layout item does not delete its widget, so each needs its own step. The widget's
    // is deferred, since a row's own button may still be handling an event.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const QList<SystemAnnouncement>& all = SystemAnnouncementsService::instance().upcoming().value();
  if (all.isEmpty()) {
    list_->addWidget(qorPlainLabel(QStringLiteral("No scheduled announcements."),
                                   QorType::captionStyle(QorColors::textMuted()), QStringLiteral("banner-none")));
    return;
  }
  for (const SystemAnnouncement& a : all) list_->addWidget(row(a));
}

QWidget* AdminAnnouncementsSection::row(const SystemAnnouncement& a) {
  using namespace ui;
  // Worked out once for each build of the row, so a banner that starts later keeps its pill until
  // the next rebuild.
  const QString state = announcementState(a, clock().nowDateTime());
  auto* message = new QorTextLine(a.message);
  message->setObjectName(QStringLiteral("banner-message-") + a.id);
  message->setTextFont(QorType::bodyStyle().font);
  message->setColor(&QorColors::textPrimary);
  // The width hint is ignored, so a long message cannot stretch the row and push the button out.
  message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Times first, then kind and severity, ending for example in "downtime/warning".
  QLabel* when = qorPlainLabel(formatDateAndTime(a.startsAt) + QStringLiteral(" → ") + formatDateAndTime(a.endsAt) +
                                   QStringLiteral(" · ") + a.kind + u'/' + a.severity,
                               QorType::captionStyle(QorColors::textMuted()), QStringLiteral("banner-when-") + a.id);
  auto* text = new QWidget;
  Column{gap(QorSpace::s2), message, when}.into(text);
  QPointer<AdminAnnouncementsSection> self(this);
  // Copied because the announcement is only borrowed from the service's list, while the handler
  // runs much later.
  const QString id = a.id;
  const QString key = QStringLiteral("banner-retire-") + id;
  TapTarget* retire = TapTarget::icon(
      kDelete,
      [self, id] {
        if (self) startDetached(takeDown(self, id));
      },
      QStringLiteral("Take down"));
  retire->setObjectName(key);
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("banner-") + id);
  Row{gap(QorSpace::s12), align(new StatePill(state, stateColor(state)), Qt::AlignVCenter), grow(text),
      align(retire, Qt::AlignVCenter)}
      .into(row);
  return row;
}

void installAdminAnnouncements() {
  // The factory makes a new section at each call, and each new section starts its own refresh.
  installAdminConsolePart(QStringLiteral("comms"), QStringLiteral("announcements"), [](const AdminPartContext&) -> QWidget* {
    return adminScrollView({new AdminAnnouncementsSection});
  });
}

}  // namespace qor
