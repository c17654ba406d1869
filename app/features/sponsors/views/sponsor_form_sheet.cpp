/*
 * Shows a modal form that creates, edits or re-signs a sponsor deal and saves it through the
 * service. show builds the sheet inside a scroll area and waits for the modal's result: true after
 * a save, false after Cancel. The user's role and the deal's status decide what is locked, through
 * three small predicates. applyEnabled turns those, the season count and saving_ into button
 * states, so it has to run after each change of them. save checks the input, sends it and either
 * closes the modal or shows the error and leaves the form open.
 */
#include "app/features/sponsors/views/sponsor_form_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/sponsors/controllers/sponsor_form_values.h"
#include "app/features/sponsors/services/sponsor_service.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>

namespace qor {

namespace {

// Limits for the stepper buttons only; a count that comes with an existing deal is not clamped to
// them.
constexpr qint64 kMinSeasons = 1;
constexpr qint64 kMaxSeasons = 5;

QLineEdit* field(const QString& key, const QString& text) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setText(text);
  return edit;
}

// Digits only; the length is not capped here, so that a pasted number too
// long for the form is refused with a line rather than silently cut.
QLineEdit* digitsField(const QString& key, const QString& text) {
  auto* edit = field(key, text);
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  // The pattern also matches an empty text, so a number can be cleared. The validator is a child
  // of the field and is deleted with it.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  return edit;
}

// A label over one control, with space under the control.
ui::Item labeledField(const QString& label, ui::Item control) {
  using namespace ui;
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  auto* caption = qorPlainLabel(label, QorType::captionStyle(QorColors::textMuted()));
  caption->setFont(font);
  return Column{padding(0, 0, 0, QorSpace::s12), gap(QorSpace::s6), caption, std::move(control)};
}

}  // namespace

// The sheet keeps a reference to `service`, so the service has to outlive the sheet and a save it
// has started.
QCoro::Task<std::optional<bool>> SponsorFormSheet::show(QWidget* context, bool leagueStaff, SponsorService& service,
                                                        QString teamId, std::optional<SponsorContract> deal) {
  // The builder captures by value, and a service is an abstract class that cannot be copied, so a
  // pointer is captured in its place.
  SponsorService* svc = &service;
  QorModal::Builder builder = [leagueStaff, svc, teamId, deal](QorModal& modal) -> QWidget* {
    auto* sheet = new SponsorFormSheet(&modal, leagueStaff, *svc, teamId, deal);
    QScrollArea* scroll = ui::seeThroughScroll(sheet);
    scroll->setObjectName(QStringLiteral("sponsor-form-scroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
  };
  co_return co_await showQorSheet<bool>(context, std::move(builder));
}

// The parameters `teamId` and `deal` are moved from in the initialiser list; the body has to read
// teamId_ and deal_.
SponsorFormSheet::SponsorFormSheet(QorModal* modal, bool leagueStaff, SponsorService& service, QString teamId,
                                   std::optional<SponsorContract> deal, QWidget* parent)
    : QWidget(parent),
      modal_(modal),
      leagueStaff_(leagueStaff),
      service_(service),
      teamId_(std::move(teamId)),
      deal_(std::move(deal)) {
  using namespace ui;
  setObjectName(QStringLiteral("sponsor-form-sheet"));
  const SponsorFormValues values = SponsorFormValues::of(deal_);
  // The count has no text field, so it lives in seasons_ and the label merely shows it.
  seasons_ = values.seasons;

  // No deal means a new one, an expired deal is re-signed, and a deal of any other status is
  // edited.
  const QString title = !deal_ ? QStringLiteral("New sponsor")
                               : (isResigning() ? QStringLiteral("Re-sign sponsor") : QStringLiteral("Edit sponsor"));
  const QorTextStyle muted = QorType::bodyStyle(QorColors::textMuted());
  // League staff see no notes. Others see the first one, plus at most one more, since the re-sign
  // lock needs an expired deal and the mid-contract lock an active one.
  std::vector<Item> notes;
  if (!leagueStaff_)
    notes.push_back(qorPlainLabel(QStringLiteral("Sponsor fees and points targets are set by league staff."), muted,
                              QStringLiteral("sponsor-form-note-staff")));
  if (resignLocked())
    notes.push_back(qorPlainLabel(QStringLiteral("Re-signing a sponsor is done by league staff."), muted,
                              QStringLiteral("sponsor-form-note-resign")));
  if (midContractLocked())
    notes.push_back(qorPlainLabel(QStringLiteral("Fee and seasons are locked while the contract is active."), muted,
                              QStringLiteral("sponsor-form-note-locked")));

  name_ = field(QStringLiteral("sponsor-form-name"), values.name);
  logo_ = field(QStringLiteral("sponsor-form-logo"), values.logo);
  link_ = field(QStringLiteral("sponsor-form-link"), values.link);
  fee_ = digitsField(QStringLiteral("sponsor-form-fee"), values.fee);
  target_ = digitsField(QStringLiteral("sponsor-form-target"), values.target);
  // Fee and target depend on the role alone, which does not change, so they are set here once and
  // applyEnabled leaves them out.
  fee_->setEnabled(leagueStaff_);
  target_->setEnabled(leagueStaff_);

  minus_ = new QPushButton(QStringLiteral("−"));
  minus_->setObjectName(QStringLiteral("sponsor-form-minus"));
  // Read aloud, the bare sign would not say what the button changes.
  minus_->setAccessibleName(QStringLiteral("Fewer seasons"));
  qorSetButtonKind(minus_, QorButtonKind::outlined);
  plus_ = new QPushButton(QStringLiteral("+"));
  plus_->setObjectName(QStringLiteral("sponsor-form-plus"));
  plus_->setAccessibleName(QStringLiteral("More seasons"));
  qorSetButtonKind(plus_, QorButtonKind::outlined);
  for (QPushButton* b : {minus_, plus_}) b->setFixedSize(QorSize::control, QorSize::control);
  seasonsLabel_ = qorPlainLabel(QString::number(seasons_), QorType::headingStyle(QorColors::textPrimary()),
                            QStringLiteral("sponsor-form-seasons"));
  seasonsLabel_->setWordWrap(false);
  seasonsLabel_->setAlignment(Qt::AlignCenter);
  // A minimum width as large as a button keeps the stepper from shifting when the digit changes.
  seasonsLabel_->setMinimumWidth(QorSize::control);
  connect(minus_, &QPushButton::clicked, this, [this] { stepSeasons(-1); });
  connect(plus_, &QPushButton::clicked, this, [this] { stepSeasons(+1); });

  error_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::error()), QStringLiteral("sponsor-form-error"));
  error_->hide();
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  cancel_->setObjectName(QStringLiteral("sponsor-form-cancel"));
  qorSetButtonKind(cancel_, QorButtonKind::outlined);
  save_ = new QPushButton(isResigning() ? QStringLiteral("Re-sign") : QStringLiteral("Save"));
  save_->setObjectName(QStringLiteral("sponsor-form-save"));
  qorSetButtonKind(save_, QorButtonKind::filled);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // Cancel does nothing during a save, because the request could not be taken back and a result
    // of false would be misleading if it then succeeded.
    if (modal_ && !saving_) modal_->close(QVariant(false));
  });
  // The coroutine gets a guarded pointer, since it can still be waiting when the sheet is deleted.
  connect(save_, &QPushButton::clicked, this,
          [this] { startDetached(save(QPointer<SponsorFormSheet>(this))); });

  Column{padding(QorSpace::s24, QorSpace::s8),
         gap(QorSpace::s12),
         makeSheetHandle(),
         qorPlainLabel(title, QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("sponsor-form-title")),
         std::move(notes),
         Column{labeledField(QStringLiteral("Name"), name_), labeledField(QStringLiteral("Logo URL"), logo_),
                labeledField(QStringLiteral("Link URL"), link_),
                labeledField(QStringLiteral("Fee per season (credits)"), fee_),
                labeledField(QStringLiteral("Contract seasons"),
                             Row{gap(QorSpace::s12), minus_, seasonsLabel_, plus_, Stretch{}}),
                labeledField(QStringLiteral("Points target (optional)"), target_)},
         error_,
         Row{gap(QorSpace::s12), grow(cancel_), grow(save_)},
         Space{QorSpace::s16}}
      .into(this);
  // Needs seasons_ and the four buttons in place, so it ends the constructor.
  applyEnabled();
}

// Without a deal this and the two locks below are false, so a new deal's season count is open to
// users who are not league staff.
bool SponsorFormSheet::isResigning() const {
  return deal_ && deal_->status == SponsorStatus::expired;
}

bool SponsorFormSheet::midContractLocked() const {
  return deal_ && deal_->status == SponsorStatus::active && !leagueStaff_;
}

bool SponsorFormSheet::resignLocked() const {
  return deal_ && deal_->status == SponsorStatus::expired && !leagueStaff_;
}

// Checks the lock and the running save itself, so the count holds even if a call comes while the
// buttons should be off.
void SponsorFormSheet::stepSeasons(int by) {
  if (midContractLocked() || saving_) return;
  const qint64 next = seasons_ + by;
  // The upper limit binds only on the way up. A deal that arrives with 7 seasons can be stepped
  // down to 6, but from 6 a step up is refused because 7 is above 5.
  if (next < kMinSeasons || (by > 0 && next > kMaxSeasons)) return;
  seasons_ = next;
  seasonsLabel_->setText(QString::number(seasons_));
  applyEnabled();
}

void SponsorFormSheet::applyEnabled() {
  // The limits match those of stepSeasons: at 1 minus is off, at 5 plus is off, and at 7 only
  // minus works.
  minus_->setEnabled(!saving_ && !midContractLocked() && seasons_ > kMinSeasons);
  plus_->setEnabled(!saving_ && !midContractLocked() && seasons_ < kMaxSeasons);
  cancel_->setEnabled(!saving_);
  save_->setEnabled(!saving_ && !resignLocked());
  save_->setText(saving_ ? QStringLiteral("Saving…")
                         : (isResigning() ? QStringLiteral("Re-sign") : QStringLiteral("Save")));
}

// An empty text hides the line, so clearing an error also gives its space back.
void SponsorFormSheet::setError(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// Static, so that nothing after the wait relies on `this`. The first test refuses a second save
// while one runs, and a re-sign by a user who is not league staff.
QCoro::Task<> SponsorFormSheet::save(QPointer<SponsorFormSheet> self) {
  if (!self || self->saving_ || self->resignLocked()) co_return;
  // The fields are read before the wait; typing during the save does not change what is sent.
  SponsorFormValues values;
  values.name = self->name_->text();
  values.logo = self->logo_->text();
  values.link = self->link_->text();
  values.fee = self->fee_->text();
  values.target = self->target_->text();
  values.seasons = self->seasons_;
  // The result holds either a draft or a message. A message is shown and nothing is sent, and
  // since no save has begun, saveSettled is not emitted.
  auto built = sponsorDraftFrom(values, self->teamId_, self->deal_);
  if (auto* problem = std::get_if<QString>(&built)) {
    self->setError(*problem);
    co_return;
  }
  // The guard is given saving_ and has to exist before applyEnabled, which reads that flag to lock
  // the buttons and show "Saving…".
  WriteInFlight write(self, &self->saving_);
  self->applyEnabled();
  self->setError(QString());
  SponsorService& service = self->service_;
  // An existing deal is sent with its id, also when it is re-signed; only a new one goes without.
  const std::optional<QString> sponsorId = self->deal_ ? std::optional<QString>(self->deal_->id) : std::nullopt;
  // The failure is taken from the outcome as a value, so one path handles both endings. The draft
  // is moved out of `built`, which must not be read afterwards.
  const std::exception_ptr failure =
      (co_await settle(service.upsertSponsor(std::get<SponsorDraft>(std::move(built)), sponsorId))).failure;
  // The sheet may have been deleted during the wait; then there is no form to update and nobody to
  // signal.
  if (!self) co_return;
  if (!failure) {
    write.succeeded();
    if (self->modal_) self->modal_->close(QVariant(true));
    Q_EMIT self->saveSettled();
    co_return;
  }
  // The write is ended before applyEnabled so that the buttons come back on; the typed values stay
  // in the fields for another try.
  write.end();
  self->applyEnabled();
  self->setError(friendlyErrorText(failure));
  // Emitted after a failure as well as after a success, so a listener learns that the save is
  // over, not how it went.
  Q_EMIT self->saveSettled();
}

void SponsorFormSheet::paintEvent(QPaintEvent*) {
  // The sheet's panel draws the surface; nothing of its own.
}

}  // namespace qor
