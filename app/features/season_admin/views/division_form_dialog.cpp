/*
 * Shows the modal form that adds or edits a division, and converts between an AdminDivision and
 * the texts of its fields. divisionFormTexts fills the fields, readDivisionForm turns them back
 * into a division or one error message, and runSave sends a valid division through the caller's
 * save function. The outcome reaches show by two routes: as the value the modal closes with, or
 * through the completer in the shared state when the modal went without one. The string keys in
 * kFields, divisionFormTexts and readDivisionForm must agree, since they are what ties a field to
 * its member.
 */
#include "app/features/season_admin/views/division_form_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <iterator>
#include <limits>

namespace qor {

namespace {

using namespace seasonview;

struct FieldSpec {
  const char* key;
  const char* label;
  const char* hint;
};

// In the order the form reads them, two to a row.
constexpr FieldSpec kFields[] = {
    {"name", "Name", ""},
    {"tier", "Tier (1 = top)", ""},
    {"promotion", "Promotion spots", ""},
    {"relegation", "Relegation spots", ""},
    {"rosterMin", "Roster min", ""},
    {"rosterMax", "Roster max", ""},
    {"riderMin", "Rider ZRS min", "none"},
    {"riderMax", "Rider ZRS max", "none"},
    {"teamMin", "Team ZRS min", "none"},
    {"teamMax", "Team ZRS max", "none"},
    {"cap", "Salary cap (credits)", "no cap"},
    {"prize", "Prize pool", ""},
};

QString key(const char* k) {
  return QString::fromLatin1(k);
}

// Owned jointly by show and the form, so it outlives the form. `saving` is empty until a form that
// reads without error is first sent, and each retry puts a new completer in it.
struct FormShare {
  std::optional<Completer<std::optional<AdminDivision>>> saving;
};

class DivisionFormView : public QWidget {
 public:
  DivisionFormView(QorModal& modal, AdminDivision division, DivisionFormDialog::Save save,
                   std::shared_ptr<FormShare> share)
      : modal_(modal), division_(std::move(division)), save_(std::move(save)), share_(std::move(share)) {
    using namespace ui;
    setObjectName(QStringLiteral("division-form"));
    setMinimumWidth(360);
    setMaximumWidth(540);
    const DivisionFormTexts start = divisionFormTexts(division_);
    std::vector<Item> rows;
    // Takes the specs in pairs, so kFields must hold an even number of entries: the present 12
    // give 6 rows, while a 13th would make the last pass read beyond the array.
    for (int i = 0; i < int(std::size(kFields)); i += 2) {
      rows.push_back(Item(Row{gap(QorSpace::s12), grow(field(kFields[i], start)), grow(field(kFields[i + 1], start))}));
    }
    errorLine_ = text(QString(), QorType::font(13), &QorColors::error, QStringLiteral("division-form-error"));
    // The click handler holds a guarded pointer because the modal may be gone by the time it is
    // used.
    QPointer<QorModal> layer(&modal_);
    cancel_ = qorButton(QStringLiteral("Cancel"), QStringLiteral("division-form-cancel"), QorButtonKind::text);
    connect(cancel_, &QPushButton::clicked, this, [layer] {
      if (layer) layer->close();
    });
    saveButton_ = qorButton(QStringLiteral("Save"), QStringLiteral("division-save"), QorButtonKind::filled);
    QPointer<DivisionFormView> self(this);
    // runSave is static and gets a guarded pointer because the coroutine can outlive the form; a
    // member coroutine would resume on a dangling `this`.
    connect(saveButton_, &QPushButton::clicked, this, [self] { startDetached(runSave(self)); });
    for (QPushButton* b : {cancel_, saveButton_}) b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    // A division with an id is an existing one; without an id the form is adding.
    const QString title = division_.id ? QStringLiteral("Edit %1").arg(division_.name) : QStringLiteral("Add division");
    Column{padding(QorSpace::s24),
           gap(QorSpace::s12),
           text(title, QorType::headingStyle().font, &QorColors::textPrimary, QStringLiteral("division-form-title")),
           Item(std::move(rows)),
           errorLine_,
           Space{QorSpace::s4},
           new QorDialogActions({cancel_, saveButton_})}
        .into(this);
    refresh();
  }

  // Validates, sends and reports one save. The Save button and Return in the fields both start it,
  // so the busy_ check drops a second start while a save is on its way. After the co_await the
  // form may no longer exist, so `self` is tested again before the form is touched.
  static QCoro::Task<> runSave(QPointer<DivisionFormView> self) {
    if (!self || self->busy_) co_return;
    DivisionFormTexts texts;
    for (auto it = self->fields_.cbegin(); it != self->fields_.cend(); ++it) texts.insert(it.key(), it.value()->text());
    std::variant<AdminDivision, QString> read = readDivisionForm(texts, self->division_.id);
    if (const QString* message = std::get_if<QString>(&read)) {
      // A form that does not read is never sent: the message is shown and the typed texts stay in
      // the fields.
      self->error_ = *message;
      self->refresh();
      co_return;
    }
    const AdminDivision division = std::get<AdminDivision>(read);
    QList<QWidget*> controls{self->cancel_, self->saveButton_};
    for (QLineEdit* f : self->fields_) controls << f;
    // The dialog stays until the backend answered the save.
    WriteInFlight write(self, &self->busy_, controls);
    self->error_.reset();
    // Has to follow the creation of `write`, which is given the address of busy_; refresh draws
    // the Save button from that flag.
    self->refresh();
    // Kept outside the form: the outcome is told even when the layer went.
    Completer<std::optional<AdminDivision>> done;
    // Stored before the save starts, so that show finds it if the modal goes while the answer is
    // still awaited.
    self->share_->saving = done;
    const QPointer<QorModal> layer(&self->modal_);
    // Copied out of the form so that the callable, with whatever it captured, stays alive across
    // the co_await even if the form is destroyed meanwhile.
    const DivisionFormDialog::Save save = self->save_;
    auto saving = save(division);
    Settled<> got = co_await settle(std::move(saving));
    if (got.failure) {
      // Completed before the check of `self`, since show may be waiting on it after the form went;
      // returning first would leave it waiting.
      done.complete(std::nullopt);
      if (!self) co_return;
      // A failure leaves the dialog open for another try: the write is ended first, then the error
      // is shown beside the unchanged fields.
      write.end();
      self->error_ = friendlyErrorText(got.failure);
      self->refresh();
      co_return;
    }
    write.succeeded();
    done.complete(division);
    // The division travels as the modal's result, which show returns directly. If the modal is
    // already closing or gone, the completer above has carried it instead.
    if (layer && !layer->isClosing()) layer->close(QVariant::fromValue(division));
  }

 private:
  QWidget* field(const FieldSpec& spec, const DivisionFormTexts& start) {
    using namespace ui;
    const QString k = key(spec.key);
    auto* edit = new QLineEdit(start.value(k));
    edit->setObjectName(QStringLiteral("division-field-") + k);
    edit->setAccessibleName(QString::fromUtf8(spec.label));
    edit->setPlaceholderText(QString::fromUtf8(spec.hint));
    // Only suggests a keyboard to the input method. It rejects nothing, so "abc" can still arrive
    // and is caught in readDivisionForm.
    if (k != u"name") edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Registers the field under its key; runSave collects the texts from this map, so a field left
    // out of it would be read as empty.
    fields_.insert(k, edit);
    auto* label = new QorTextLine(QString::fromUtf8(spec.label));
    label->setTextFont(QorType::font(12, 600));
    label->setColor(&QorColors::textSecondary);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QPointer<DivisionFormView> self(this);
    connect(edit, &QLineEdit::returnPressed, this, [self] { startDetached(runSave(self)); });
    return Column{gap(QorSpace::s4), label, edit}.widget();
  }

  // Brings the error line and the Save button in line with error_ and busy_; call it after
  // changing either.
  void refresh() {
    errorLine_->setText(error_.value_or(QString()));
    errorLine_->setVisible(error_.has_value());
    setButtonBusy(saveButton_, busy_, QStringLiteral("Save"));
  }

  QorModal& modal_;
  AdminDivision division_;
  DivisionFormDialog::Save save_;
  std::shared_ptr<FormShare> share_;
  QHash<QString, QLineEdit*> fields_;
  bool busy_ = false;
  std::optional<QString> error_;
  QorStateText* errorLine_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

}  // namespace

// Words the counts of a copy result: copied 3 and skipped 1 give "Copied 3 divisions (1 already
// there)". A count that cannot be read as an integer becomes 0, and a skipped count of 0 leaves
// out the bracket.
QString copyDivisionsSummary(const QJsonObject& result) {
  const qint64 copied = jsonInteger<qint64>(result.value(QStringLiteral("copied")), OutOfRange::saturate).value_or(0);
  const qint64 skipped = jsonInteger<qint64>(result.value(QStringLiteral("skipped")), OutOfRange::saturate).value_or(0);
  QString out = copied == 1 ? QStringLiteral("Copied 1 division") : QStringLiteral("Copied %1 divisions").arg(copied);
  if (skipped != 0) out += QStringLiteral(" (%1 already there)").arg(skipped);
  return out;
}

namespace divisionform {

// Reads a required decimal integer, or returns a message that starts with the label. Empty text,
// "1.5" and "0x10" all fail to parse.
std::variant<int, QString> reqInt(const QString& text, const QString& label) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  // Parsed wider than int so that 3000000000 is recognised as a number and answered with "is too
  // large" rather than "is a whole number".
  const qlonglong value = trimmed.toLongLong(&ok, 10);
  if (!ok) return label + QStringLiteral(" is a whole number");
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return label + QStringLiteral(" is too large");
  return int(value);
}

std::variant<std::optional<double>, QString> optNum(const QString& text, const QString& label) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::optional<double>();
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  // "nan", "inf" and numbers past a double's range are no numbers here.
  if (!ok || !std::isfinite(value)) return label + QStringLiteral(" is a number (or empty)");
  return std::optional<double>(value);
}

// The counterpart of optNum: no value becomes empty text, which optNum reads back as no value.
QString t(std::optional<double> value) {
  return value ? AdminDivision::num(*value) : QString();
}

}  // namespace divisionform

DivisionFormTexts divisionFormTexts(const AdminDivision& d) {
  using divisionform::t;
  // A key missing here would leave its field blank when the form opens, because the form looks the
  // texts up by key.
  return DivisionFormTexts{
      {QStringLiteral("name"), d.name},
      {QStringLiteral("tier"), QString::number(d.tier)},
      {QStringLiteral("promotion"), QString::number(d.promotionSpots)},
      {QStringLiteral("relegation"), QString::number(d.relegationSpots)},
      {QStringLiteral("rosterMin"), QString::number(d.minRosterSize)},
      {QStringLiteral("rosterMax"), QString::number(d.maxRosterSize)},
      {QStringLiteral("riderMin"), t(d.minRiderZrs)},
      {QStringLiteral("riderMax"), t(d.maxRiderZrs)},
      {QStringLiteral("teamMin"), t(d.minTeamZrsTotal)},
      {QStringLiteral("teamMax"), t(d.maxTeamZrsTotal)},
      {QStringLiteral("cap"), d.salaryCapCredits ? QString::number(*d.salaryCapCredits) : QString()},
      {QStringLiteral("prize"), t(d.prizePool)},
  };
}

// Checks name, whole numbers, bounds, cap and prize in that order and returns the first message,
// so the user sees one error at a time. The result starts from a fresh AdminDivision: members
// other than the id and those read here keep their defaults.
std::variant<AdminDivision, QString> readDivisionForm(const DivisionFormTexts& texts, std::optional<QString> id) {
  using namespace divisionform;
  AdminDivision d;
  d.id = std::move(id);
  d.name = texts.value(QStringLiteral("name")).trimmed();
  if (d.name.isEmpty()) return QStringLiteral("Give the division a name");
  struct Whole {
    const char* key;
    const char* label;
    int AdminDivision::*member;
  };
  // These labels begin the error messages, which is why they are shorter than the form's: "Tier is
  // a whole number", not "Tier (1 = top) is a whole number".
  const Whole wholes[] = {{"tier", "Tier", &AdminDivision::tier},
                          {"promotion", "Promotion spots", &AdminDivision::promotionSpots},
                          {"relegation", "Relegation spots", &AdminDivision::relegationSpots},
                          {"rosterMin", "Roster min", &AdminDivision::minRosterSize},
                          {"rosterMax", "Roster max", &AdminDivision::maxRosterSize}};
  for (const Whole& w : wholes) {
    auto read = reqInt(texts.value(key(w.key)), QString::fromLatin1(w.label));
    if (const QString* message = std::get_if<QString>(&read)) return *message;
    d.*w.member = std::get<int>(read);
  }
  struct Bound {
    const char* key;
    const char* label;
    std::optional<double> AdminDivision::*member;
  };
  const Bound bounds[] = {{"riderMin", "Rider ZRS min", &AdminDivision::minRiderZrs},
                          {"riderMax", "Rider ZRS max", &AdminDivision::maxRiderZrs},
                          {"teamMin", "Team ZRS min", &AdminDivision::minTeamZrsTotal},
                          {"teamMax", "Team ZRS max", &AdminDivision::maxTeamZrsTotal}};
  for (const Bound& b : bounds) {
    auto read = optNum(texts.value(key(b.key)), QString::fromLatin1(b.label));
    if (const QString* message = std::get_if<QString>(&read)) return *message;
    // A blank field stores an empty optional, meaning no bound, which the form shows with its
    // "none" hint.
    d.*b.member = std::get<std::optional<double>>(read);
  }
  const QString cap = texts.value(QStringLiteral("cap"));
  // The cap is whole but optional, and reqInt refuses empty text, so a blank field has to be
  // skipped before it is called.
  if (!cap.trimmed().isEmpty()) {
    auto read = reqInt(cap, QStringLiteral("Salary cap"));
    if (const QString* message = std::get_if<QString>(&read)) return *message;
    d.salaryCapCredits = std::get<int>(read);
  }
  auto prize = optNum(texts.value(QStringLiteral("prize")), QStringLiteral("Prize pool"));
  if (const QString* message = std::get_if<QString>(&prize)) return *message;
  // Unlike the bounds, a blank prize is stored as 0.
  d.prizePool = std::get<std::optional<double>>(prize).value_or(0);
  return d;
}

// Returns the saved division, or nothing when the user cancelled or no save succeeded.
QCoro::Task<std::optional<AdminDivision>> DivisionFormDialog::show(QWidget* context, AdminDivision division, Save save) {
  auto share = std::make_shared<FormShare>();
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [division, save, share](QorModal& modal) -> QWidget* {
    return new DivisionFormView(modal, division, save, share);
  };
  // A click outside the dialog does not dismiss it, so typed values are not lost that way.
  auto shown = showQorDialog<AdminDivision>(context, std::move(builder), /*barrierDismissible=*/false);
  std::optional<AdminDivision> answer = co_await std::move(shown);
  if (answer) co_return answer;
  // The modal went without a value, yet a save had been started, so its outcome decides. If that
  // save is still running, this waits for it and returns the division once it succeeds. If it had
  // failed and the user then pressed Cancel, the completer already holds nothing and the answer is
  // empty.
  if (share->saving) {
    const Completer<std::optional<AdminDivision>> saving = *share->saving;
    co_return co_await saving;
  }
  co_return std::nullopt;
}

}  // namespace qor
