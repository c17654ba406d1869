/*
 * Fills the modals in which a user names a label, ticks labels on mails and narrows the mail list,
 * and gives each a coroutine that opens the modal and awaits its answer. Both sheets keep their
 * choices in members and redraw through build(), which replaces the whole body, so a choice must
 * reach a member before the redraw. In the label sheet load() fetches the list, toggle() shows a
 * tick before the service has answered, and create() chains the name dialog, the save, a reload
 * and a toggle. A sheet may be gone after a co_await, so that code goes through a QPointer. The
 * filter sheet calls no service and gives its choices back on closing.
 */
#include "app/features/mail/views/mail_label_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail/services/mail_service.h"
#include "app/features/mail/views/mail_components.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

QLabel* plain(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  auto* l = new QLabel(text);
  // Without this Qt guesses the format, and a text holding something like "<b>" would be drawn as
  // markup instead of as written.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  if (!key.isEmpty()) l->setObjectName(key);
  style.applyTo(l);
  return l;
}

QLabel* caption(const QString& text) {
  QLabel* l = plain(text.toUpper(), QorType::captionStyle(QorColors::textMuted(), 800));
  // Starts from the font the label already has, so only the spacing changes.
  QFont f = l->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  l->setFont(f);
  return l;
}

// A choice chip: selected when its value is the current choice.
QPushButton* chip(const QString& label, bool selected, const QString& key) {
  // The fill marks the choice. A click also flips the checked state of the button itself, but the
  // rebuild that follows makes a new chip from the sheet's own state.
  QPushButton* b = selected ? mailFilled(label, key) : mailOutlined(label, key);
  b->setCheckable(true);
  b->setChecked(selected);
  b->setMinimumWidth(0);
  return b;
}

// The content of the new-label dialog: one field with Cancel and Save. It calls no service; the
// name leaves through the modal's close value.
class NameDialog : public QWidget {
 public:
  explicit NameDialog(QorModal& modal) {
    setObjectName(QStringLiteral("mail-label-dialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(plain(QStringLiteral("New label"), QorType::headingStyle(std::nullopt, 800)));
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("mail-label-name"));
    // The same upper limit that the message in create() gives for a refused label.
    field->setMaxLength(32);
    field->setPlaceholderText(QStringLiteral("Scouting, Sponsors, To answer …"));
    field->setFont(QorType::bodyStyle().font);
    column->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* cancel = mailQuiet(QStringLiteral("Cancel"), QStringLiteral("mail-label-cancel"));
    QPushButton* save = mailFilled(QStringLiteral("Save"), QStringLiteral("mail-label-save"));
    row->addWidget(cancel);
    row->addWidget(save);
    column->addLayout(row);
    QorModal* m = &modal;
    // Return and Save share this handler. It holds the modal's pointer and the field's pointer by
    // value, because the connections outlive the constructor. A field with only spaces trims to
    // nothing and closes with no value, as leaving without a name does.
    const auto done = [m, field] {
      const QString name = field->text().trimmed();
      m->close(name.isEmpty() ? std::nullopt : std::optional<QVariant>(name));
    };
    connect(cancel, &QPushButton::clicked, this, [m] { m->close(); });
    connect(save, &QPushButton::clicked, this, done);
    connect(field, &QLineEdit::returnPressed, this, done);
    // Focus given to the dialog lands in the field, so typing can start at once.
    setFocusProxy(field);
  }
};

}  // namespace

QCoro::Task<std::optional<QString>> showMailLabelNameDialog(QWidget* context) {
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* { return new NameDialog(modal); };
  auto shown = showQorDialog<QString>(context, std::move(builder));
  std::optional<QString> name = co_await std::move(shown);
  if (name && name->trimmed().isEmpty()) name.reset();
  co_return name;
}

// --- Label sheet

MailLabelSheet::MailLabelSheet(QorModal& modal, MailService* service, QStringList caseKeys, QSet<QString> ticked,
                               std::function<void()> onChanged)
    : modal_(modal),
      service_(service),
      caseKeys_(std::move(caseKeys)),
      on_(std::move(ticked)),
      onChanged_(std::move(onChanged)) {
  // build() runs before load(), while labels_ is still unset, so the sheet opens on the spinner.
  // Dropping the task does not stop the coroutine, which carries on when the service answers.
  setObjectName(QStringLiteral("mail-label-sheet"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(16, 16, 16, 16);
  build();
  QCoro::Task<> first = load();
  Q_UNUSED(first);
}

QCoro::Task<> MailLabelSheet::load() {
  // Numbers this load so that only the newest may write its result. If a second load starts while
  // the first waits, loads_ goes from 1 to 2, and the first then finds 1 != 2 and drops its
  // answer.
  const quint64 generation = ++loads_;
  QPointer<MailLabelSheet> self(this);
  QPointer<MailService> service = service_;
  if (!service) co_return;
  // After a failure the old state is cleared and the spinner drawn again. A reload that follows no
  // failure skips this and leaves the present list on screen until the answer comes.
  if (failed_) {
    failed_ = false;
    labels_.reset();
    build();
  }
  try {
    QList<MailLabel> got = co_await service->labels();
    // self has to be tested first, since loads_ lives in the sheet.
    if (!self || generation != self->loads_) co_return;
    self->labels_ = std::move(got);
    self->failed_ = false;
  } catch (...) {
    if (!self || generation != self->loads_) co_return;
    // A failed read is not "no labels": the sheet says so and offers Retry.
    self->failed_ = true;
  }
  self->build();
}

// Takes the id by value: the first build() already retires the checkbox whose handler passed it,
// and the coroutine needs it after the wait. A call made while another tick is travelling does
// nothing.
QCoro::Task<> MailLabelSheet::toggle(QString labelId, bool on) {
  if (busy_ || !service_) co_return;
  // Set before build(), so the boxes and the New label button are drawn disabled until the answer
  // is in.
  busy_ = true;
  if (on)
    on_.insert(labelId);
  else
    on_.remove(labelId);
  build();
  QPointer<MailLabelSheet> self(this);
  QPointer<MailService> service = service_;
  // The keys now belong to the coroutine and stay valid if the sheet closes during the call.
  const QStringList keys = caseKeys_;
  bool ok = false;
  try {
    co_await service->setLabel(keys, labelId, on);
    ok = true;
  } catch (...) {
  }
  // Reports a change only once the service has accepted it, so a refused tick does not count. self
  // is tested again afterwards because the callback is outside code.
  if (ok && self && self->onChanged_) self->onChanged_();
  if (!self) co_return;
  // Undoes the early tick. With {a} ticked, ticking b gives {a, b} at once, and a refusal brings
  // it back to {a}.
  if (!ok) {
    if (on)
      self->on_.remove(labelId);
    else
      self->on_.insert(labelId);
    showSnackBar(self, QStringLiteral("Could not change the label."));
  }
  // Cleared before the redraw, or the new boxes would come out disabled.
  self->busy_ = false;
  self->build();
}

// Asks for a name, saves it, reloads the list and ticks the new label on the sheet's mails. A
// cancelled dialog or a refused save ends it before the reload.
QCoro::Task<> MailLabelSheet::create() {
  QPointer<MailLabelSheet> self(this);
  QCoro::Task<std::optional<QString>> asked = showMailLabelNameDialog(this);
  const std::optional<QString> name = co_await std::move(asked);
  if (!name || !self || !self->service_) co_return;
  QPointer<MailService> service = self->service_;
  std::optional<QString> id;
  try {
    id = co_await service->saveLabel(*name);
  } catch (...) {
    if (self)
      showSnackBar(self, QStringLiteral("Could not make the label. Labels have 1 to 32 characters; 20 at most."));
    co_return;
  }
  if (!self) co_return;
  QCoro::Task<> reload = self->load();
  co_await std::move(reload);
  // Ticks the label only if the list now held contains its id. After a failed reload the earlier
  // list is still there without the new id, so nothing is ticked.
  if (!self || !id || !self->labels_) co_return;
  for (const MailLabel& l : *self->labels_)
    if (l.id == *id) {
      QCoro::Task<> tick = self->toggle(*id, true);
      co_await std::move(tick);
      co_return;
    }
}

// Draws one of three bodies from the members: the error, the spinner or the list. Any change to
// failed_, labels_, on_ or busy_ shows only after another call.
void MailLabelSheet::build() {
  // The call may come from a click on a child of the old body, so deleting it here would destroy
  // the button in the middle of its own signal. It is hidden now and deleted from the event loop.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);
  auto* head = new QHBoxLayout;
  const QString title = caseKeys_.size() == 1 ? QStringLiteral("Labels")
                                              : QStringLiteral("Labels for ") + QString::number(caseKeys_.size()) +
                                                    QStringLiteral(" mails");
  head->addWidget(plain(title, QorType::headingStyle(std::nullopt, 800), QStringLiteral("mail-label-title")), 1);
  QPushButton* close = mailIconButton(QStringLiteral("close"), QStringLiteral("Close"),
                                      QStringLiteral("mail-label-close"), QorColors::textSecondary());
  connect(close, &QPushButton::clicked, this, [this] { modal_.close(); });
  head->addWidget(close);
  col->addLayout(head);
  // Tested before labels_, which can still hold an earlier list when a reload has failed.
  if (failed_) {
    col->addWidget(plain(QStringLiteral("Could not load your labels."), QorType::bodyStyle(QorColors::textSecondary()),
                         QStringLiteral("mail-label-error")));
    QPushButton* retry = mailOutlined(QStringLiteral("Retry"), QStringLiteral("mail-label-retry"));
    connect(retry, &QPushButton::clicked, this, [this] {
      QCoro::Task<> t = load();
      Q_UNUSED(t);
    });
    col->addWidget(retry, 0, Qt::AlignLeft);
  } else if (!labels_) {
    auto* spinner = new QorSpinner(24);
    spinner->setObjectName(QStringLiteral("mail-label-loading"));
    col->addWidget(spinner, 0, Qt::AlignCenter);
  } else {
    if (labels_->isEmpty())
      col->addWidget(plain(QStringLiteral("No labels yet. Make one to sort your mail your own way."),
                           QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("mail-label-none")));
    for (const MailLabel& label : *labels_) {
      auto* box = new QCheckBox(qorButtonLabel(label.name));
      box->setObjectName(QStringLiteral("mail-label-") + label.id);
      box->setChecked(on_.contains(label.id));
      box->setEnabled(!busy_);
      box->setFont(QorType::font(14, 600));
      box->setMinimumHeight(44);
      // The handler needs its own copy, as load() may replace the list that label refers to.
      const QString id = label.id;
      connect(box, &QCheckBox::clicked, this, [this, id](bool on) {
        QCoro::Task<> t = toggle(id, on);
        Q_UNUSED(t);
      });
      col->addWidget(box);
    }
    QPushButton* add = mailOutlined(QStringLiteral("New label"), QStringLiteral("mail-label-new"));
    // With 19 labels one more can be made; at 20 the button is disabled.
    add->setEnabled(!busy_ && labels_->size() < kMaxLabels);
    connect(add, &QPushButton::clicked, this, [this] {
      QCoro::Task<> t = create();
      Q_UNUSED(t);
    });
    col->addWidget(add, 0, Qt::AlignLeft);
  }
  column_->addWidget(body);
  body_ = body;
}

QCoro::Task<bool> showMailLabelSheet(QWidget* context, QStringList caseKeys, MailService* service,
                                     QSet<QString> ticked) {
  // The flag is owned jointly by this coroutine and the sheet's callback, so neither can be left
  // with a dangling pointer. The modal's own value is ignored; the flag is the answer.
  auto changed = std::make_shared<bool>(false);
  QorModal::Builder builder = [caseKeys, service, ticked, changed](QorModal& modal) -> QWidget* {
    return new MailLabelSheet(modal, service, caseKeys, ticked, [changed] { *changed = true; });
  };
  auto shown = showQorSheet<QVariant>(context, std::move(builder));
  co_await std::move(shown);
  co_return *changed;
}

// --- Filter sheet

MailFilterSheet::MailFilterSheet(QorModal& modal, MailListFilters initial, QList<MailLabel> labels)
    : modal_(modal), labels_(std::move(labels)) {
  setObjectName(QStringLiteral("mail-filter-sheet"));
  from_ = initial.from.value_or(QString());
  unread_ = initial.unread;
  date_ = mailDateRangeOf(initial.since);
  // A label filter is kept only if its label is in the list passed in. An id that is not there
  // leaves label_ unset, and "Any" shows as chosen.
  for (const MailLabel& l : labels_)
    if (initial.label == l.id) label_ = l.id;
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(16, 16, 16, 16);
  build();
}

// Turns the sheet's state into filters. The sender is trimmed, so " desk " filters by "desk" and a
// field of spaces sets no sender. The start of the date range is worked out at this call from the
// chosen range.
MailListFilters MailFilterSheet::chosen() const {
  MailListFilters f;
  const QString from = from_.trimmed();
  if (!from.isEmpty()) f.from = from;
  f.unread = unread_;
  f.since = mailDateRangeSince(date_);
  f.label = label_;
  return f;
}

void MailFilterSheet::build() {
  QString focusedText;
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->addWidget(plain(QStringLiteral("Filter mail"), QorType::headingStyle(std::nullopt, 800)), 1);
  QPushButton* clear = mailQuiet(QStringLiteral("Clear all"), QStringLiteral("mail-filter-clear"));
  // Closes at once with empty filters. That is an answer, unlike a dismissal, which gives none.
  connect(clear, &QPushButton::clicked, this, [this] { modal_.close(QVariant::fromValue(MailListFilters::empty())); });
  head->addWidget(clear);
  col->addLayout(head);
  col->addWidget(caption(QStringLiteral("From")));
  auto* from = new QLineEdit(from_);
  from->setObjectName(QStringLiteral("mail-filter-from"));
  from->setPlaceholderText(QStringLiteral("A person, a club or a desk"));
  // Each edit goes to from_ without a rebuild, so the field being typed in is not replaced, and a
  // later chip click refills the new field from from_.
  connect(from, &QLineEdit::textEdited, this, [this](const QString& t) { from_ = t; });
  col->addWidget(from);
  // Adds a caption and a row of chips. Each chip carries its label, whether it is selected, its
  // key and the action that stores the choice.
  const auto chipRow = [&](const QString& title,
                           const std::vector<std::tuple<QString, bool, QString, std::function<void()>>>& chips) {
    col->addWidget(caption(title));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const auto& [label, selected, key, choose] : chips) {
      QPushButton* b = chip(label, selected, key);
      // The action is copied into the handler because the chip list is gone by the time of a
      // click. It runs before build(), which reads the new choice to decide which chip is filled.
      connect(b, &QPushButton::clicked, this, [this, choose = choose] {
        choose();
        build();
      });
      row->addWidget(b);
    }
    row->addStretch(1);
    col->addLayout(row);
  };
  // unread_ has three states, and an unset optional equals neither true nor false, so exactly one
  // of these chips is selected.
  chipRow(
      QStringLiteral("Show"),
      {{QStringLiteral("All mail"), !unread_, QStringLiteral("mail-filter-all"), [this] { unread_.reset(); }},
       {QStringLiteral("Unread"), unread_ == true, QStringLiteral("mail-filter-unread"), [this] { unread_ = true; }},
       {QStringLiteral("Read"), unread_ == false, QStringLiteral("mail-filter-read"), [this] { unread_ = false; }}});
  std::vector<std::tuple<QString, bool, QString, std::function<void()>>> dates;
  const std::pair<MailDateRange, const char*> ranges[] = {{MailDateRange::any, "any"},
                                                          {MailDateRange::today, "today"},
                                                          {MailDateRange::week, "week"},
                                                          {MailDateRange::month, "month"}};
  for (const auto& [range, name] : ranges) {
    // A plain copy for the lambda below, since C++17 does not let a lambda capture a structured
    // binding.
    const MailDateRange r = range;
    dates.emplace_back(mailDateRangeLabel(r), date_ == r, QStringLiteral("mail-filter-date-") + QLatin1String(name),
                       [this, r] { date_ = r; });
  }
  chipRow(QStringLiteral("When"), dates);
  // With no labels the row is left out, and label_ is unset because the constructor found no
  // match.
  if (!labels_.isEmpty()) {
    std::vector<std::tuple<QString, bool, QString, std::function<void()>>> chips;
    chips.emplace_back(QStringLiteral("Any"), !label_, QString(), [this] { label_.reset(); });
    for (const MailLabel& l : labels_) {
      const QString id = l.id;
      chips.emplace_back(l.name, label_ == id, QString(), [this, id] { label_ = id; });
    }
    chipRow(QStringLiteral("Label"), chips);
  }
  QPushButton* apply = mailFilled(QStringLiteral("Show mail"), QStringLiteral("mail-filter-apply"));
  // chosen() runs at the click, so it takes in what was typed after the last rebuild.
  connect(apply, &QPushButton::clicked, this, [this] { modal_.close(QVariant::fromValue(chosen())); });
  col->addSpacing(8);
  col->addWidget(apply);
  column_->addWidget(body);
  body_ = body;
}

QCoro::Task<std::optional<MailListFilters>> showMailFilterSheet(QWidget* context, MailListFilters filters,
                                                                QList<MailLabel> labels) {
  QorModal::Builder builder = [filters, labels](QorModal& modal) -> QWidget* {
    return new MailFilterSheet(modal, filters, labels);
  };
  auto shown = showQorSheet<MailListFilters>(context, std::move(builder));
  co_return co_await std::move(shown);
}

}  // namespace qor
