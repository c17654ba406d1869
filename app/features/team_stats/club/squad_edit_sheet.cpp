/*
 * Builds the form that creates or changes a squad and sends it to the backend. Edits of the two
 * text fields stay in their line edits, while the competition facts live in value_, which each
 * change of the WTRL control updates; sentFields() joins both at the moment of saving. Saving and
 * retiring run as coroutines that share saving_, so only one write is under way at a time. After
 * each change of state refresh() writes it to the widgets. A write that succeeds closes the modal
 * with true, which showSquadEditSheet hands to its caller; a failed one leaves the form open with
 * the error.
 */
#include "app/features/team_stats/club/squad_edit_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qor {

namespace {

QJsonValue orNull(const std::optional<int>& value) {
  // A default QJsonValue is null, so the key stays in the object and is sent as null instead of
  // being left out.
  return value ? QJsonValue(*value) : QJsonValue();
}

QLabel* fieldLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(QorType::font(12, 600));
  return label;
}

QLineEdit* lineField(const QString& key, const QString& label, int max) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setAccessibleName(label);
  // Set before any text is filled in, so a prefilled name longer than the limit is cut to it as
  // well.
  edit->setMaxLength(max);
  edit->setMinimumHeight(QorSize::control);
  // Ignored keeps the line edit's own width hint from widening the sheet; the layout alone sets
  // its width.
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return edit;
}

QLabel* counterLabel(const QString& key) {
  auto* counter = new QLabel;
  counter->setObjectName(key);
  counter->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::textMuted()).applyTo(counter);
  return counter;
}

// The team's name and a blank, ready for " A" or " Dev"; leading blanks
// removed, so a team without a name starts empty.
QString newSquadName(const std::optional<QString>& teamName) {
  QString name = teamName.value_or(QString()) + QLatin1Char(' ');
  qsizetype lead = 0;
  while (lead < name.size() && name.at(lead).isSpace()) ++lead;
  // The blank at the end stays: a team "Velo" gives "Velo " and typing goes on from there.
  return name.mid(lead);
}

WtrlFieldsValue valueOf(const std::optional<Squad>& squad) {
  WtrlFieldsValue value;
  if (!squad) return value;  // a new squad: open, nothing chosen, no development division
  value.gender = squad->gender;
  value.leagueCode = squad->leagueCode;
  value.category = squad->category;
  value.isDev = squad->isDev;
  value.divisionNo = squad->divisionNo;
  return value;
}

}  // namespace

// squad_ is declared before value_ in the class, so valueOf reads the member after it has been
// filled; swapping the two declarations would read it too early. Without an api the shared
// instance is used.
SquadEditSheet::SquadEditSheet(TeamSquads squads, std::optional<Squad> squad, QorModal* modal, TeamStatsApi* api,
                               QWidget* parent)
    : QWidget(parent),
      squads_(std::move(squads)),
      squad_(std::move(squad)),
      modal_(modal),
      api_(api ? api : &TeamStatsApi::instance()),
      value_(valueOf(squad_)) {
  using namespace ui;
  setObjectName(QStringLiteral("squad-edit-sheet"));
  auto* title = qorParagraph(squad_ ? QStringLiteral("Edit ") + squad_->name : QStringLiteral("New squad"),
                             QorType::headingStyle().font, &QorColors::textPrimary, QStringLiteral("squad-edit-title"));
  QWidget* intro =
      taSmall(QStringLiteral("A squad is one WTRL team: up to 10 riders, five race. It shares the team's "
                             "contracts, budget and staff."));
  name_ = lineField(QStringLiteral("squad-name"), QStringLiteral("Name, as on WTRL"), kNameMax);
  name_->setText(squad_ ? squad_->name : newSquadName(squads_.teamName));
  short_ = lineField(QStringLiteral("squad-short"), QStringLiteral("Short label (A, B, Women…)"), kShortMax);
  if (squad_) short_->setText(squad_->shortName);
  nameCounter_ = counterLabel(QStringLiteral("squad-name-counter"));
  shortCounter_ = counterLabel(QStringLiteral("squad-short-counter"));
  // Connected only after both fields have their first text: refresh() writes to errorLine_ and
  // saveButton_, which are still null here, so a text change before they are made would crash.
  connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(short_, &QLineEdit::textChanged, this, [this] { refresh(); });

  wtrl_ = new WtrlFields(squads_.leagues, value_, [this](WtrlFieldsChange change) {
    // value_ is the sheet's own copy and the one that gets sent. The control reports a change, the
    // sheet applies it and then hands the whole value back, so both show the same facts.
    value_ = change.appliedTo(value_);
    // Handed back after the control's signal has ended.
    QPointer<SquadEditSheet> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          // Reads value_ when the queued call runs, not when it was queued, so two quick changes
          // both hand back the latest value.
          if (self) self->wtrl_->setValue(self->value_);
        },
        Qt::QueuedConnection);
  });

  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("squad-error"));
  saveButton_ = qorButton(QStringLiteral("Save squad"), QStringLiteral("squad-save"), QorButtonKind::filled);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
  // A new squad has nothing to retire, so the button stays null; the layout and refresh() both
  // test for that.
  if (squad_) {
    retireButton_ = qorButton(QStringLiteral("Retire this squad (its riders become \"Not on a squad\")"),
                              QStringLiteral("squad-retire"), QorButtonKind::text, QorButtonTone::danger);
    connect(retireButton_, &QPushButton::clicked, this, [this] { retire(); });
  }

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         title,
         intro,
         Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Name, as on WTRL")), name_,
                align(nameCounter_, Qt::AlignRight)},
         Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Short label (A, B, Women…)")), short_,
                align(shortCounter_, Qt::AlignRight)},
         wtrl_,
         errorLine_,
         saveButton_,
         when(retireButton_ != nullptr, align(retireButton_, Qt::AlignLeft))}
      .into(this);
  setMinimumWidth(320);
  // Fills the counters and hides the empty error line before the sheet is first shown.
  refresh();
}

QJsonObject SquadEditSheet::sentFields() const {
  QJsonObject fields;
  // Trimmed here and not in the field: the prefilled "Velo " left as it is goes out as "Velo",
  // while the user can still type after the blank.
  fields.insert(QStringLiteral("name"), name_->text().trimmed());
  fields.insert(QStringLiteral("short"), short_->text().trimmed());
  fields.insert(QStringLiteral("gender"), value_.gender);
  fields.insert(QStringLiteral("league_code"), orNull(value_.leagueCode));
  fields.insert(QStringLiteral("category"), value_.category ? QJsonValue(*value_.category) : QJsonValue());
  fields.insert(QStringLiteral("is_dev"), value_.isDev);
  fields.insert(QStringLiteral("division_no"), orNull(value_.divisionNo));
  return fields;
}

void SquadEditSheet::save() {
  startDetached(runSave(QPointer<SquadEditSheet>(this)));
}

void SquadEditSheet::retire() {
  startDetached(runRetire(QPointer<SquadEditSheet>(this)));
}

QCoro::Task<> SquadEditSheet::runSave(QPointer<SquadEditSheet> self) {
  // saving_ also covers a running retirement, so a second tap or the other button starts nothing.
  if (!self || self->saving_) co_return;
  self->saving_ = true;
  // Cleared before refresh(), so an old refusal is not shown beside "Saving…".
  self->error_.reset();
  self->refresh();
  // Without a squad no id is passed, which marks the write as a new squad. The fields are read
  // here, so text typed while the write runs is not part of it.
  auto write = self->api_->saveSquad(
      self->squads_.teamId, self->squad_ ? std::optional<QString>(self->squad_->id) : std::nullopt, self->sentFields());
  const Settled<QString> done = co_await settle(std::move(write));
  // The sheet may have been destroyed during the wait; from here on no member may be touched
  // without this test.
  if (!self) co_return;
  if (done.failure) {
    // Released only on failure, so the form can be sent again. After a success it stays set and
    // the buttons remain disabled while the modal closes.
    self->saving_ = false;
    self->error_ = friendlyErrorText(done.failure);
    self->refresh();
    co_return;
  }
  if (self->modal_) self->modal_->close(QVariant(true));
}

QCoro::Task<> SquadEditSheet::runRetire(QPointer<SquadEditSheet> self) {
  // squad_ is needed for the id; a call on the form for a new squad ends here.
  if (!self || self->saving_ || !self->squad_) co_return;
  // Retiring goes at once; an earlier error stays until the answer.
  self->saving_ = true;
  self->refresh();
  const Settled<void> done = co_await settle(self->api_->archiveSquad(self->squad_->id));
  if (!self) co_return;
  if (done.failure) {
    self->saving_ = false;
    self->error_ = friendlyErrorText(done.failure);
    self->refresh();
    co_return;
  }
  // Closes with the same answer as a save, so the caller cannot tell the two apart and treats both
  // as a change.
  if (self->modal_) self->modal_->close(QVariant(true));
}

void SquadEditSheet::refresh() {
  // size() counts UTF-16 units, the same units setMaxLength limits, so the counter reaches 60 just
  // when typing stops.
  nameCounter_->setText(QString::number(name_->text().size()) + QStringLiteral(" / ") + QString::number(kNameMax));
  shortCounter_->setText(QString::number(short_->text().size()) + QStringLiteral(" / ") + QString::number(kShortMax));
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  saveButton_->setText(saving_ ? QStringLiteral("Saving…") : QStringLiteral("Save squad"));
  saveButton_->setEnabled(!saving_);
  if (retireButton_) retireButton_->setEnabled(!saving_);
}

QCoro::Task<std::optional<bool>> showSquadEditSheet(QWidget* context, TeamSquads squads, std::optional<Squad> squad,
                                                    TeamStatsApi* api) {
  auto sheet =
      showQorSheet<bool>(context, [squads = std::move(squads), squad = std::move(squad), api](QorModal& modal) {
        return static_cast<QWidget*>(new SquadEditSheet(squads, squad, &modal, api));
      });
  const std::optional<bool> answer = co_await std::move(sheet);
  // An empty answer and false both become nothing, so callers only need to test for a value.
  co_return answer == true ? std::optional<bool>(true) : std::nullopt;
}

}  // namespace qor
