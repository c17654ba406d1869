/*
 * Shows one ticket to an admin and writes each change through FeedbackService. The controls are
 * drawn by rebuild() from copy_, and their clicks start detached coroutines. Most edits pass
 * through change(), which awaits the write, applies it to copy_ on success, sets the foot message
 * and rebuilds; assigning and noting first await a dialog, and auto-escalation follows the same
 * steps on its own. Since the sheet can close during any of these waits, the coroutines hold it by
 * QPointer and check it after each one. Writes may overlap, which is why inFlight_ is a count.
 */
#include "app/features/admin/tickets/ticket_detail_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/graphemes.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/features/admin/tickets/staff_search_dialog.h"
#include "app/features/admin/tracker/plane_views.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kCloseIcon = 0xe5cd;     // close
constexpr char16_t kWarningIcon = 0xe002;   // warning
constexpr char16_t kTimerIcon = 0xe425;     // timer
constexpr char16_t kNoteIcon = 0xe89c;      // note_add
constexpr char16_t kScheduleIcon = 0xe8b5;  // schedule

// Starts from the font the label already has and adds only the letter spacing, so the caption size
// and weight are kept.
QLabel* heading(const QString& t) {
  QLabel* l = qorPlainLabel(t, QorType::captionStyle(QorColors::textMuted(), 800));
  QFont f = l->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  l->setFont(f);
  return l;
}

// One format for the meta line, the SLA deadline and the escalation time, so a change here reaches
// all three.
QString when(const QDateTime& t) {
  return formatDateAndTime(t);
}

// The key names the box itself; the content keeps its own object name, so both can be looked up.
QWidget* box(QWidget* content, QorTintedBox::ColorSource fill, QorTintedBox::ColorSource border, const QString& key) {
  auto* b = new QorTintedBox(content, {.fill = std::move(fill), .border = std::move(border), .radius = 10});
  b->setObjectName(key);
  return b;
}

// Builds the note prompt's panel. Save closes the modal with the text, while Cancel closes it
// without a value, and that difference is how the caller tells an emptied note from a cancelled
// one.
QWidget* noteDialog(QorModal& modal, const QString& current) {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("ticket-note-dialog"));
  panel->setMinimumWidth(340);
  panel->setMaximumWidth(520);
  auto* field = new QPlainTextEdit;
  field->setObjectName(QStringLiteral("ticket-note-field"));
  field->setPlainText(current);
  // Every note reaches the ticket's sender: the backend keeps no internal notes.
  field->setPlaceholderText(QStringLiteral("Reply to the sender... The sender sees this note."));
  // Tab moves on to the buttons instead of typing a tab character into the note.
  field->setTabChangesFocus(true);
  // Room for four lines of the field's font plus 16 pixels: a line spacing of 17 gives 17 * 4 + 16
  // = 84.
  field->setFixedHeight(QFontMetrics(field->font()).lineSpacing() * 4 + 16);
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("ticket-note-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, panel, [layer] {
    if (layer) layer->close();
  });
  auto* save = qorButton(QStringLiteral("Save"), QStringLiteral("ticket-note-save"), QorButtonKind::filled);
  QPointer<QPlainTextEdit> note(field);
  QObject::connect(save, &QPushButton::clicked, panel, [layer, note] {
    // The isClosing() check makes a second click on Save do nothing once the modal is on its way
    // out. Trimming turns a note of blanks into an empty string, which is still returned as an
    // answer.
    if (layer && note && !layer->isClosing()) layer->close(QVariant(note->toPlainText().trimmed()));
  });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         qorPlainLabel(QStringLiteral("Admin note"), QorType::headingStyle(), QStringLiteral("ticket-note-title")),
         field,
         new QorDialogActions({cancel, save})}
      .into(panel);
  return panel;
}

}  // namespace

QColor ticketPriorityColor(const QString& priority) {
  if (priority == u"urgent") return QorColors::error();
  if (priority == u"high") return QColor(0xFF, 0x98, 0x00);
  if (priority == u"medium") return QorColors::primary();
  return QorColors::textMuted();
}

QString adminTicketTypeLabel(const QString& type) {
  if (type == u"feature_request") return QStringLiteral("Feature");
  if (type == u"bug_report") return QStringLiteral("Bug");
  if (type == u"support_ticket") return QStringLiteral("Help");
  return type;
}

QString adminTicketMetaLine(const FeedbackTicket& t, bool withTime) {
  // A present name is used even when it is empty; only a missing one falls back to the id.
  const QString sender = t.riderName ? *t.riderName : firstGraphemes(t.riderId, 8);
  return QStringList{adminTicketTypeLabel(t.type), t.priority.toUpper(), sender,
                     withTime ? when(t.createdAt) : ticketDay(t.createdAt)}
      .join(QStringLiteral(" · "));
}

// The text is taken by value and copied again into the builder, so the prompt never depends on the
// caller's string.
QCoro::Task<std::optional<QString>> askTicketNote(QWidget* context, QString current) {
  QorModal::Builder builder = [current](QorModal& modal) -> QWidget* { return noteDialog(modal, current); };
  auto shown = showQorDialog<QString>(context, std::move(builder));
  co_return co_await std::move(shown);
}

// The ticket is copied into opened_ before it is moved into copy_. This relies on opened_ being
// declared first in the class, as members are initialised in that order. opened_ then stays as
// handed in, while copy_ follows the writes.
TicketDetailSheet::TicketDetailSheet(QorModal& modal, FeedbackTicket ticket, QWidget* parent)
    : QWidget(parent), modal_(&modal), opened_(ticket), copy_(std::move(ticket)) {
  setObjectName(QStringLiteral("ticket-detail-sheet"));
  // The layout has to exist before rebuild(), which adds the content to it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

QCoro::Task<> TicketDetailSheet::show(QWidget* context, FeedbackTicket ticket) {
  // The builder owns a copy of the ticket, so edits made in the sheet do not reach the caller's
  // object.
  QorModal::Builder builder = [ticket](QorModal& modal) -> QWidget* { return new TicketDetailSheet(modal, ticket); };
  auto shown = showQorSheet(context, std::move(builder));
  co_await std::move(shown);
}

// The callables and texts are taken by value so that they live in the coroutine until the write
// answers, even if the sheet has been rebuilt or closed by then.
QCoro::Task<> TicketDetailSheet::change(QPointer<TicketDetailSheet> self, Write write, Apply apply,
                                        std::optional<QString> done, QString failed) {
  // No hold: every control stays enabled and each change stands on its own.
  if (!self) co_return;
  // A count and not a flag: with two writes under way it is 2, and the first answer lowers it to
  // 1, so isBusy() stays true until the second.
  ++self->inFlight_;
  // A failure comes back as a value, so the count is lowered and the sheet redrawn on both
  // outcomes.
  const Settled<void> result = co_await settle(write());
  // The sheet may have closed during the write. The write has run all the same; only its display
  // is skipped.
  if (!self) co_return;
  --self->inFlight_;
  if (result.failure) {
    self->message_ = failed + friendlyErrorText(result.failure);
    self->messageIsError_ = true;
  } else {
    // Applied to copy_ as it is now, not to a snapshot from before the write. A status and a
    // priority change under way together therefore both survive, each setting its own field.
    apply(self->copy_);
    if (done) {
      self->message_ = done;
      self->messageIsError_ = false;
    }
  }
  // Also needed after a failure: the message has changed, and the chips are drawn again from the
  // unchanged copy_.
  self->rebuild();
}

// The reference points into the click handler of a chip, which a rebuild destroys. The lambdas
// therefore hold their own copies of the status and the id.
void TicketDetailSheet::changeStatus(const QString& status) {
  const QString id = copy_.id;
  startDetached(change(
      this, [id, status] { return FeedbackService::instance().updateStatus(id, status); },
      [status](FeedbackTicket& t) { t.status = status; }, QStringLiteral("Status → ") + status,
      QStringLiteral("Status change failed: ")));
}

void TicketDetailSheet::changePriority(const QString& priority) {
  const QString id = copy_.id;
  startDetached(change(
      this, [id, priority] { return FeedbackService::instance().updatePriority(id, priority); },
      [priority](FeedbackTicket& t) { t.priority = priority; }, QStringLiteral("Priority → ") + priority,
      QStringLiteral("Priority change failed: ")));
}

// The direction is decided by copy_ at the moment of the click, not by how the chip looks.
void TicketDetailSheet::flagToggle(const QString& flag) {
  const QString id = copy_.id;
  if (!copy_.flags.contains(flag)) {
    startDetached(change(
        this, [id, flag] { return FeedbackService::instance().addFlag(id, flag); },
        [flag](FeedbackTicket& t) {
          // copy_ gains the flag only after the write answers, so two quick clicks can both start
          // an add. This check keeps the second answer from listing the flag twice.
          if (!t.flags.contains(flag)) t.flags.append(flag);
        },
        QStringLiteral("Flag added: ") + flag, QStringLiteral("Adding the flag failed: ")));
    return;
  }
  startDetached(change(
      this, [id, flag] { return FeedbackService::instance().removeFlag(id, flag); },
      [flag](FeedbackTicket& t) { t.flags.removeOne(flag); }, QStringLiteral("Flag removed: ") + flag,
      QStringLiteral("Removing the flag failed: ")));
}

// Used by the small close button on a flag chip. It passes no success text, so the foot line keeps
// what it said before, while a failure still replaces it. removeOne() does nothing if the flag has
// already gone.
void TicketDetailSheet::removeFlag(const QString& flag) {
  const QString id = copy_.id;
  startDetached(change(
      this, [id, flag] { return FeedbackService::instance().removeFlag(id, flag); },
      [flag](FeedbackTicket& t) { t.flags.removeOne(flag); }, std::nullopt,
      QStringLiteral("Removing the flag failed: ")));
}

// Waits for the staff dialog and then for the write, in one coroutine. The sheet is checked again
// in between, because it may be gone by the time the dialog returns.
QCoro::Task<> TicketDetailSheet::assignDialog(QPointer<TicketDetailSheet> self) {
  if (!self) co_return;
  const std::optional<QVariantMap> chosen = co_await StaffSearchDialog::show(self, self->copy_.assignedTo);
  // No choice means that the dialog was closed or cancelled, so nothing is written.
  if (!self || !chosen) co_return;
  const QString id = self->copy_.id;
  // Empty when "Unassign" was picked; it is passed on to the service as it is.
  const QString assignee = chosen->value(QStringLiteral("id")).toString();
  const QString name = chosen->value(QStringLiteral("name")).toString();
  // Named first: GCC 12 mishandles a capturing lambda made inside a co_await.
  Write write = [id, assignee] { return FeedbackService::instance().assignTicket(id, assignee); };
  // Id and name are set together, because the assignee line prefers the name and would otherwise
  // keep showing the previous person.
  Apply apply = [assignee, name](FeedbackTicket& t) {
    t.assignedTo = assignee;
    t.assignedName = name;
  };
  QString done = QStringLiteral("Assigned to ") + name;
  QString failed = QStringLiteral("Assigning failed: ");
  co_await change(self, std::move(write), std::move(apply), std::move(done), std::move(failed));
}

QCoro::Task<> TicketDetailSheet::addNoteDialog(QPointer<TicketDetailSheet> self) {
  if (!self) co_return;
  // The prompt opens with the current note, or empty if there is none, so saving replaces the
  // whole note and does not append to it.
  const std::optional<QString> note = co_await askTicketNote(self, self->copy_.adminNote.value_or(QString()));
  // Only a missing value stops here. An empty text is a valid answer and is written.
  if (!self || !note) co_return;
  const QString id = self->copy_.id;
  const QString text = *note;
  // Named first: GCC 12 mishandles a capturing lambda made inside a co_await.
  Write write = [id, text] { return FeedbackService::instance().addNote(id, text); };
  Apply apply = [text](FeedbackTicket& t) { t.adminNote = text; };
  QString done = QStringLiteral("Note saved");
  QString failed = QStringLiteral("Saving the note failed: ");
  co_await change(self, std::move(write), std::move(apply), std::move(done), std::move(failed));
}

// Does not go through change(), because the answer carries a count for the message and there is no
// edit to apply to copy_. It keeps the same order: count up, await, check the sheet, count down,
// redraw.
QCoro::Task<> TicketDetailSheet::autoEscalate(QPointer<TicketDetailSheet> self) {
  if (!self) co_return;
  ++self->inFlight_;
  const Settled<qint64> result = co_await settle(FeedbackService::instance().runAutoEscalation());
  if (!self) co_return;
  --self->inFlight_;
  if (result.failure) {
    self->message_ = QStringLiteral("Auto-escalation failed: ") + friendlyErrorText(result.failure);
    self->messageIsError_ = true;
  } else {
    // The service's answer is the number shown: 3 gives "Auto-escalated 3 overdue tickets".
    self->message_ = QStringLiteral("Auto-escalated ") + QString::number(*result.value) +
                     QStringLiteral(" overdue tickets");
    self->messageIsError_ = false;
  }
  self->rebuild();
}

// Builds a complete new body from copy_ and the message, then swaps it for the old one. Nothing is
// updated in place, so a new field needs only a row here, and no pointer to a control may be kept
// across a call.
void TicketDetailSheet::rebuild() {
  const FeedbackTicket& t = copy_;
  // The click handlers capture this guarded pointer; the coroutines they start take it as their
  // parameter.
  QPointer<TicketDetailSheet> self(this);

  QLabel* title = qorFlowLabel(t.title, QorType::titleStyle(std::nullopt, 800), QStringLiteral("ticket-detail-title"));
  auto* close = new QorIconButton(kCloseIcon, 22, QorColors::textPrimary(), QStringLiteral("Close"));
  close->setObjectName(QStringLiteral("ticket-detail-close"));
  connect(close, &QAbstractButton::clicked, this, [self] {
    if (self && self->modal_) self->modal_->close();
  });
  // Rows appear in the order they are pushed. The optional ones are left out entirely when their
  // data is missing, so they leave no gap.
  std::vector<Item> rows{padding(QorSpace::s24, QorSpace::s16, QorSpace::s24, QorSpace::s24), gap(QorSpace::s12),
                         Row{gap(QorSpace::s8), grow(title), align(close, Qt::AlignTop)},
                         qorFlowLabel(adminTicketMetaLine(t, true), QorType::captionStyle(QorColors::textSecondary()),
                                      QStringLiteral("ticket-detail-meta"))};
  // The badge reads opened_, so edits made in the sheet do not alter it. It needs a key or a sync
  // error to appear.
  if (opened_.planeKey() || opened_.planeSyncError) rows.push_back(align(new TicketPlaneBadge(opened_), Qt::AlignLeft));
  if (t.body && !t.body->isEmpty())
    rows.push_back(box(qorFlowLabel(*t.body, QorType::bodyStyle(), QStringLiteral("ticket-detail-body-text")),
                       &QorColors::background, &QorColors::borderSubtle, QStringLiteral("ticket-detail-body")));
  if (t.slaDeadline) {
    // Worked out once per rebuild; the colour, icon, weight, wording and box below all follow this
    // one value.
    const bool overdue = t.isOverdue();
    const QColor color = overdue ? QorColors::error() : QorColors::textSecondary();
    QWidget* line = Row{gap(QorSpace::s8), new QorIconGlyph(overdue ? kWarningIcon : kTimerIcon, 16, color),
                        grow(qorFlowLabel((overdue ? QStringLiteral("OVERDUE — SLA was ") : QStringLiteral("SLA: ")) +
                                              when(*t.slaDeadline),
                                          QorType::bodyStyle(color, overdue ? 700 : 400),
                                          QStringLiteral("ticket-sla-text")))}
                        .widget();
    rows.push_back(overdue ? box(line, QorTintedBox::tint(&QorColors::error, 0.12), &QorColors::error,
                                 QStringLiteral("ticket-sla-overdue"))
                           : box(line, &QorColors::surface, &QorColors::border, QStringLiteral("ticket-sla")));
  }
  if (!t.flags.isEmpty()) {
    std::vector<Item> chips{gap(QorSpace::s8, QorSpace::s8)};
    // Lists the flags the ticket really has, including ones outside the fixed vocabulary, which
    // have no toggle further down.
    for (const QString& flag : t.flags) {
      auto* remove = new QorIconButton(kCloseIcon, 14, QorColors::warning(), QStringLiteral("Remove ") + flag);
      remove->setObjectName(QStringLiteral("ticket-flag-remove-") + flag);
      remove->setFixedSize(24, 24);
      // The flag is captured by value, since the loop variable refers into copy_.flags, and that
      // list changes when a removal succeeds.
      connect(remove, &QAbstractButton::clicked, this, [self, flag] {
        if (self) self->removeFlag(flag);
      });
      QLabel* label = qorPlainLabel(flag, {QorType::font(12, 700), QorColors::warning()}, QStringLiteral("ticket-flag"));
      label->setWordWrap(false);
      chips.push_back(box(Row{gap(QorSpace::s4), align(label, Qt::AlignVCenter), remove}.widget(),
                          QorTintedBox::tint(&QorColors::warning, 0.15), {}, QStringLiteral("ticket-flag-chip")));
    }
    rows.push_back(Wrap{std::move(chips)}.widget());
  }
  if (t.escalatedAt)
    rows.push_back(qorPlainLabel(QStringLiteral("Escalated ") + when(*t.escalatedAt),
                                 QorType::captionStyle(QorColors::warning()), QStringLiteral("ticket-escalated")));

  rows.push_back(heading(QStringLiteral("STATUS")));
  std::vector<Item> statuses{gap(QorSpace::s8, QorSpace::s8)};
  // One chip per known status. A stored value outside the list selects none of them.
  for (const QString& s : ticketvocab::kStatuses) {
    auto* chip = new QorChoiceChip(shownTicketStatus(s), QStringLiteral("ticket-status-") + s);
    chip->setSelected(t.status == s);
    connect(chip, &QAbstractButton::clicked, this, [self, s] {
      if (self) self->changeStatus(s);
    });
    statuses.push_back(chip);
  }
  rows.push_back(Wrap{std::move(statuses)}.widget());

  rows.push_back(heading(QStringLiteral("PRIORITY")));
  std::vector<Item> priorities{gap(QorSpace::s8, QorSpace::s8)};
  // The priority is used directly as the chip's text, whereas a status goes through
  // shownTicketStatus() first.
  for (const QString& p : ticketvocab::kPriorities) {
    auto* chip = new QorChoiceChip(p, QStringLiteral("ticket-priority-") + p);
    chip->setSelected(t.priority == p);
    connect(chip, &QAbstractButton::clicked, this, [self, p] {
      if (self) self->changePriority(p);
    });
    priorities.push_back(chip);
  }
  rows.push_back(Wrap{std::move(priorities)}.widget());

  rows.push_back(heading(QStringLiteral("ASSIGNED TO")));
  const bool assigned = t.assignedTo.has_value();
  // The name wins, then the id, then "Unassigned". With no name and the id "42ab" the line reads
  // "42ab"; empty strings are passed over like missing values.
  QString assigneeText = QStringLiteral("Unassigned");
  if (t.assignedName && !t.assignedName->isEmpty())
    assigneeText = *t.assignedName;
  else if (t.assignedTo && !t.assignedTo->isEmpty())
    assigneeText = *t.assignedTo;
  QLabel* assignee = qorPlainLabel(assigneeText,
                                   QorType::bodyStyle(assigned ? QorColors::textPrimary() : QorColors::textMuted()),
                                   QStringLiteral("ticket-assignee"));
  // A long name or id must not widen the row and push the Assign button out, so the label's own
  // width is ignored.
  assignee->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* assign = qorButton(QStringLiteral("Assign"), QStringLiteral("assign-ticket-btn"), QorButtonKind::outlined);
  connect(assign, &QPushButton::clicked, this, [self] { startDetached(assignDialog(self)); });
  rows.push_back(Row{gap(QorSpace::s8), align(grow(assignee), Qt::AlignVCenter), assign});

  rows.push_back(heading(QStringLiteral("ADMIN NOTE")));
  if (t.adminNote)
    rows.push_back(box(qorFlowLabel(*t.adminNote, QorType::bodyStyle(QorColors::textSecondary()),
                                    QStringLiteral("ticket-admin-note-text")),
                       &QorColors::background, &QorColors::borderSubtle, QStringLiteral("ticket-admin-note")));
  // Whether a note is present decides between "Edit note" and "Add note"; both open the same
  // prompt.
  auto* note = qorButton(t.adminNote ? QStringLiteral("Edit note") : QStringLiteral("Add note"),
                         QStringLiteral("add-note-btn"), QorButtonKind::outlined, QorButtonTone::accent, kNoteIcon);
  connect(note, &QPushButton::clicked, this, [self] { startDetached(addNoteDialog(self)); });
  rows.push_back(align(note, Qt::AlignLeft));

  rows.push_back(heading(QStringLiteral("FLAGS")));
  std::vector<Item> toggles{gap(QorSpace::s8, QorSpace::s8)};
  for (const QString& flag : ticketvocab::kFlags) {
    auto* chip = new QorChoiceChip(flag, QStringLiteral("ticket-flag-toggle-") + flag);
    // Selected state comes from copy_, the same list flagToggle() consults, so the chip and the
    // action it triggers agree after each rebuild.
    chip->setSelected(t.flags.contains(flag));
    connect(chip, &QAbstractButton::clicked, this, [self, flag] {
      if (self) self->flagToggle(flag);
    });
    toggles.push_back(chip);
  }
  rows.push_back(Wrap{std::move(toggles)}.widget());

  auto* escalate = qorButton(QStringLiteral("Run auto-escalation"), QStringLiteral("ticket-auto-escalate"),
                             QorButtonKind::outlined, QorButtonTone::warning, kScheduleIcon);
  connect(escalate, &QPushButton::clicked, this, [self] { startDetached(autoEscalate(self)); });
  rows.push_back(align(escalate, Qt::AlignLeft));
  // The message sits last, below all controls, and stays through later rebuilds until another
  // action replaces it.
  if (message_)
    rows.push_back(qorFlowLabel(*message_,
                                {QorType::font(12, 600), messageIsError_ ? QorColors::error() : QorColors::success()},
                                QStringLiteral("ticket-detail-message")));

  QWidget* content = Column{std::move(rows)}.widget();
  // There is no old body on the first call, which comes from the constructor.
  if (body_) {
    layout()->removeWidget(body_);
    body_->hide();
    // Detached at once, since old and new controls share object names and a lookup under the sheet
    // should find only the new ones. Deletion is deferred because a control in the old body may
    // still be inside its click handler.
    body_->setParent(nullptr);
    body_->deleteLater();
  }
  body_ = content;
  layout()->addWidget(content);
}

}  // namespace qor
