/*
 * Shows the form for a race objective and sends what was typed. The constructor fills the fields
 * from the current objective and adds a reason field on the admin path. Save starts a coroutine
 * that checks the input, locks the form, calls RaceMetaService and waits; it then unlocks the form
 * and either closes the modal with true or shows the error. While a write runs, saving_ turns away
 * a second save and the Cancel button. show() puts the dialog in a modal and returns its result.
 */
#include "app/features/race_meta/views/objective_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/race_meta/services/race_meta_service.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qor {

namespace {

// QLineEdit cuts a text longer than max to its first max characters, and this applies to a stored
// objective as well as to typing.
QLineEdit* field(const QString& key, const QString& label, const QString& hint, int max, const QString& text) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setAccessibleName(label);
  edit->setPlaceholderText(hint);
  edit->setMaxLength(max);
  edit->setText(text);
  return edit;
}

// Stacks the caption, the field and, if asked, a live count such as "9/80" for "GC top 10".
ui::Item labelled(const QString& label, QLineEdit* edit, bool counter) {
  using namespace ui;
  auto* caption = qorPlainLabel(label, QorType::captionStyle(QorColors::textMuted()));
  std::vector<Item> rows{caption, edit};
  if (counter) {
    auto* count = qorPlainLabel(QString(), QorType::captionStyle(QorColors::textMuted()), edit->objectName() + u"-count");
    count->setAlignment(Qt::AlignRight);
    auto update = [count, edit] {
      count->setText(QString::number(edit->text().size()) + u'/' + QString::number(edit->maxLength()));
    };
    // With the label as context, the connection ends when either the label or the field is
    // destroyed, so the captured pointers are not used after that.
    QObject::connect(edit, &QLineEdit::textChanged, count, update);
    // The field got its text before the connection was made, so the first count has to be set by
    // hand.
    update();
    rows.push_back(count);
  }
  return Column{gap(QorSpace::s4), rows};
}

}  // namespace

ObjectiveDialog::ObjectiveDialog(QorModal* modal, std::optional<RaceObjective> current, ObjectiveTarget where,
                                 QWidget* parent)
    : QWidget(parent), modal_(modal), where_(std::move(where)) {
  using namespace ui;
  setObjectName(QStringLiteral("objective-dialog"));
  setMinimumWidth(320);
  objective_ = field(QStringLiteral("objective-text"), QStringLiteral("Objective"),
                     QStringLiteral("GC top 10 / Stage win / Breakaway points…"), kMaxObjective,
                     current ? current->objective : QString());
  target_ = field(QStringLiteral("objective-target"), QStringLiteral("Target (optional)"),
                  QStringLiteral("Which rider? Which finish?"), kMaxTarget,
                  current ? current->target.value_or(QString()) : QString());
  std::vector<Item> fields{labelled(QStringLiteral("Objective"), objective_, true),
                           labelled(QStringLiteral("Target (optional)"), target_, false)};
  // Off the admin path reason_ stays null; save() and setFieldsReadOnly() both allow for that.
  if (where_.adminPath) {
    reason_ = field(QStringLiteral("objective-admin-reason"), QStringLiteral("Reason (logged)"),
                    QStringLiteral("Why the league sets this for the team"), kMaxReason, QString());
    fields.push_back(labelled(QStringLiteral("Reason (logged)"), reason_, false));
  }
  error_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("objective-error"));
  error_->hide();
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  cancel_->setObjectName(QStringLiteral("cancel-objective-btn"));
  qorSetButtonKind(cancel_, QorButtonKind::text);
  save_ = new QPushButton(QStringLiteral("Save"));
  save_->setObjectName(QStringLiteral("save-objective-btn"));
  qorSetButtonKind(save_, QorButtonKind::text);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (modal_ && !saving_) modal_->close();
  });
  // The coroutine gets a QPointer and not this, because the dialog can be destroyed while the save
  // is waiting.
  connect(save_, &QPushButton::clicked, this, [this] { startDetached(save(QPointer<ObjectiveDialog>(this))); });
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         qorPlainLabel(QStringLiteral("Race objective"), QorType::headingStyle(QorColors::textPrimary()),
                    QStringLiteral("objective-dialog-title")),
         fields,
         error_,
         Row{gap(QorSpace::s8), Stretch{}, cancel_, save_}}
      .into(this);
}

void ObjectiveDialog::setFieldsReadOnly(bool readOnly) {
  for (QLineEdit* e : {objective_, target_, reason_})
    if (e) e->setReadOnly(readOnly);
}

// Input is read and checked first, the form is locked next, and only then is the request made.
// After the await the dialog has to be checked again before any member is touched.
QCoro::Task<> ObjectiveDialog::save(QPointer<ObjectiveDialog> self) {
  if (!self || self->saving_) co_return;
  const QString objective = self->objective_->text().trimmed();
  // A blank or all-space objective ends here: nothing is sent, no error is shown and the dialog
  // stays as it was.
  if (objective.isEmpty()) co_return;
  std::optional<QString> reason;
  if (self->where_.adminPath) {
    reason = self->reason_->text().trimmed();
    if (reason->isEmpty()) co_return;
  }
  const QString typedTarget = self->target_->text().trimmed();
  // A blank target becomes nullopt, which the service sends as null and not as an empty string.
  const std::optional<QString> target = typedTarget.isEmpty() ? std::nullopt : std::optional<QString>(typedTarget);
  const ObjectiveTarget where = self->where_;
  const QList<QWidget*> buttons = {self->cancel_, self->save_};
  // The early returns for blank input come before this, so they never leave the dialog marked as
  // saving.
  WriteInFlight write(self, &self->saving_, buttons);
  self->setFieldsReadOnly(true);
  self->error_->hide();
  RaceMetaService& service = RaceMetaService::instance();
  // Dereferencing the reason is sound because the admin branch above has filled it whenever
  // adminPath is set.
  QCoro::Task<> sent = where.adminPath
                           ? service.setObjectiveAsAdmin(where.teamId, where.raceId, objective, target, *reason)
                           : service.setObjective(where.teamId, where.raceId, objective, target);
  // settle() hands a failure back as a value instead of throwing it, so the form is unlocked below
  // on success and failure alike.
  const std::exception_ptr failure = (co_await settle(std::move(sent))).failure;
  // If the dialog went away during the wait, the write has still been answered, but there is no
  // form left to update.
  if (!self) co_return;
  write.end();
  self->setFieldsReadOnly(false);
  if (!failure) {
    if (self->modal_) self->modal_->close(QVariant(true));
    Q_EMIT self->saveSettled();
    co_return;
  }
  // The typed objective stays for another try.
  self->error_->setText(QStringLiteral("Could not save the objective: ") + friendlyErrorText(failure));
  self->error_->show();
  Q_EMIT self->saveSettled();
}

QCoro::Task<std::optional<bool>> ObjectiveDialog::show(QWidget* context, std::optional<RaceObjective> current,
                                                       ObjectiveTarget where) {
  // The builder captures copies, so it does not depend on this coroutine's parameters. The true
  // that save() passes to close() is the value returned here; Cancel closes without one.
  QorModal::Builder builder = [current, where](QorModal& modal) -> QWidget* {
    return new ObjectiveDialog(&modal, current, where);
  };
  co_return co_await showQorDialog<bool>(context, std::move(builder));
}

}  // namespace qor
