/*
 * Shows the add-trophy sheet and turns what the user entered into a TrophyDraft. show() opens the
 * sheet and waits for its result; the form inside holds a pointer to that same sheet, and submit()
 * closes it with the draft packed in a QVariant, which show() unpacks. The date is kept in date_
 * and goes through setDate(), so the label stays in step, while the other values are read from
 * their widgets only on submit. Nothing is sent to the backend here.
 */
#include "app/features/edit_team/views/add_trophy_form.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_date_picker.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qor {

namespace {

// The value is what the draft carries, the label only what the user reads, so a label can be
// reworded without touching stored rows.
struct FormChoice {
  const char* value;
  const char* label;
};
// The first entry is the one selected when the form opens, because a combo box selects the first
// item added to it; "cup" there matches the draft's default.
constexpr FormChoice kForms[] = {
    {"cup", "Cup"},
    {"medal", "Medal"},
    {"jersey", "Jersey (in your team colours)"},
    {"shield", "Shield / plaque"},
};

QWidget* labeled(const QString& label, QWidget* field) {
  using namespace ui;
  return Column{gap(QorSpace::s4), qorPlainLabel(label, QorType::bodyStyle(QorColors::textPrimary(), 600)), field}
      .widget();
}

// Keeps a plain text field within `limit` characters, as a line edit's maximum does.
void limitText(QPlainTextEdit* edit, int limit) {
  // The edit is also the context object, so the connection ends with it and the captured pointer
  // is not used after its destruction.
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
    const QString text = edit->toPlainText();
    if (text.size() <= limit) return;
    // setPlainText emits textChanged again; blocking it keeps this handler from re-entering.
    const QSignalBlocker quiet(edit);
    // The cut is at the end: with a limit of 200, a paste that makes 230 keeps the first 200.
    // Replacing the text puts the cursor at the start and resets the undo history, hence the move
    // to the end.
    edit->setPlainText(text.left(limit));
    edit->moveCursor(QTextCursor::End);
  });
}

}  // namespace

AddTrophyForm::AddTrophyForm(QorModal* sheet, QWidget* parent) : QWidget(parent), sheet_(sheet) {
  using namespace ui;
  setObjectName(QStringLiteral("add-trophy-form-view"));
  auto* note =
      qorPlainLabel(QStringLiteral("League and ZRL trophies are added automatically. Add your team's own items here: "
                                   "club events, the founding, real-world rides. They show as \"Team's own\"."),
                    QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("add-trophy-own-note"));
  title_ = new QLineEdit;
  title_->setObjectName(QStringLiteral("add-trophy-title"));
  title_->setPlaceholderText(QStringLiteral("Club founded"));
  title_->setMaxLength(120);
  season_ = new QLineEdit;
  season_->setObjectName(QStringLiteral("add-trophy-season"));
  season_->setPlaceholderText(QStringLiteral("2024"));
  season_->setMaxLength(40);
  form_ = new QComboBox;
  form_->setObjectName(QStringLiteral("add-trophy-form"));
  // The value travels as item data, which submit() reads back through currentData().
  for (const FormChoice& f : kForms) form_->addItem(QString::fromUtf8(f.label), QString::fromLatin1(f.value));
  dateText_ = qorPlainLabel(QStringLiteral("Date not set"), QorType::bodyStyle(QorColors::textMuted()),
                            QStringLiteral("add-trophy-date"));
  auto* pick = new QPushButton(QStringLiteral("Pick date"));
  pick->setObjectName(QStringLiteral("add-trophy-pick-date"));
  qorSetButtonKind(pick, QorButtonKind::text);
  connect(pick, &QPushButton::clicked, this, [this] { pickDate(QPointer<AddTrophyForm>(this)); });
  note_ = new QPlainTextEdit;
  note_->setObjectName(QStringLiteral("add-trophy-note"));
  note_->setFixedHeight(64);
  limitText(note_, 200);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("add-trophy-cancel"));
  qorSetButtonKind(cancel, QorButtonKind::text);
  // Closing without a value is what makes show() answer nullopt.
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (sheet_) sheet_->close();
  });
  auto* add = new QPushButton(QStringLiteral("Add"));
  add->setObjectName(QStringLiteral("add-trophy-save"));
  qorSetButtonKind(add, QorButtonKind::filled);
  connect(add, &QPushButton::clicked, this, [this] { submit(); });
  Column{padding(QorSpace::s16), gap(QorSpace::s12),
         note,
         labeled(QStringLiteral("Title"), title_),
         labeled(QStringLiteral("Year or season"), season_),
         labeled(QStringLiteral("Shown as"), form_),
         Row{gap(QorSpace::s8), grow(dateText_), pick},
         labeled(QStringLiteral("Note (optional)"), note_),
         Row{gap(QorSpace::s8), Stretch{}, cancel, add}}
      .into(this);
  setFocusProxy(title_);  // the sheet opens in the title
}

// Passing nullopt clears the date and brings back the muted "Date not set" text.
void AddTrophyForm::setDate(std::optional<QDate> date) {
  date_ = date;
  dateText_->setText(date ? date->toString(Qt::ISODate) : QStringLiteral("Date not set"));
  QorType::bodyStyle(date ? QorColors::textPrimary() : QorColors::textMuted()).applyTo(dateText_);
}

// Static with a QPointer because the form can be destroyed while the picker is open; self has to
// be checked again after the await.
QCoro::Task<> AddTrophyForm::pickDate(QPointer<AddTrophyForm> self) {
  const QDate today = clock().nowDateTime().toLocalTime().date();
  // The range runs from 1990 to 365 days after today, so a coming event can be entered too. The
  // picker starts at the date already chosen, or at today.
  const std::optional<QDate> picked =
      co_await pickQorDate(self, QString(), QDate(1990, 1, 1), today.addDays(365), self->date_.value_or(today));
  if (self && picked && picked->isValid()) self->setDate(*picked);
}

// The title is tested after trimming, so "   " leaves the sheet open, while " Club ride " is
// handed on as "Club ride".
void AddTrophyForm::submit() {
  const QString title = title_->text().trimmed();
  if (title.isEmpty() || !sheet_) return;
  TrophyDraft draft;
  draft.title = title;
  draft.season = season_->text().trimmed();
  draft.note = note_->toPlainText().trimmed();
  draft.achievedAt = date_;
  // With nothing selected the item data is empty, and the draft falls back to "cup".
  draft.form = form_->currentData().toString().isEmpty() ? QStringLiteral("cup") : form_->currentData().toString();
  sheet_->close(QVariant::fromValue(draft));
}

QCoro::Task<std::optional<TrophyDraft>> AddTrophyForm::show(QWidget* context) {
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Add trophy");
  AdaptiveSheet* sheet =
      AdaptiveSheet::show(context, [](AdaptiveSheet* s) -> QWidget* { return new AddTrophyForm(s); }, options);
  const std::optional<QVariant> value = co_await sheet->result();
  // The type is checked first because value() on a variant that cannot convert returns a default
  // draft, which would pass for a trophy with an empty title.
  if (!value || !value->canConvert<TrophyDraft>()) co_return std::nullopt;
  co_return value->value<TrophyDraft>();
}

}  // namespace qor
