/*
 * Lets the user enter a team's finish in a sheet and hands the stored outcome back to the code
 * that opened it. The text fields write each edit into state_, which does the saving and signals
 * its changes, and refresh() turns those into the error line and the locked or open controls. On
 * success save() stores the outcome in saved_, emits resultSaved and only then closes the sheet.
 * showZrlResultForm() relies on that order, because it copies saved() during the signal.
 */
#include "app/features/zrl/views/zrl_result_form.h"

#include "app/core/config/app_flags.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/overlay/overlay_hold.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/core/zrl/zrl_season_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace qor {

namespace {

constexpr int kUrlMax = 300;

QLineEdit* field(const QString& key, const QString& placeholder, int maxLength, Qt::InputMethodHints hints) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setPlaceholderText(placeholder);
  edit->setMaxLength(maxLength);
  edit->setInputMethodHints(hints);
  edit->setMinimumHeight(QorSize::control);
  // Ignored lets the layout set the width freely, so the two fields can share a row whatever width
  // their contents ask for.
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return edit;
}

QorTextLine* caption(const QString& label) {
  auto* line = new QorTextLine(label);
  line->setTextFont(QorType::font(12, 600));
  line->setColor(&QorColors::textSecondary);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return line;
}

}  // namespace

ZrlResultForm::ZrlResultForm(QString eventId, std::optional<ZrlResult> existing, QorModal& modal, ZrlSeasonApi* api,
                             QWidget* parent)
    : QWidget(parent), modal_(&modal) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-result-form"));
  // Created before the widgets, since the heading asks isChange() and the fields start from its
  // texts. It is parented to the form and goes when the form does.
  state_ = new ZrlResultFormState(std::move(eventId), std::move(existing), api, this);
  QPointer<ZrlResultForm> self(this);

  QFont headingFont = QorType::headingStyle().font;
  headingFont.setWeight(QFont::Bold);
  auto* heading = qorParagraph(state_->isChange() ? QStringLiteral("Change the team result") : QStringLiteral("Team result"),
                               headingFont, &QorColors::textPrimary, QStringLiteral("zrl-result-heading"));
  const bool fetcher = AppFlags::instance().isOn(AppFlag::zwiftFetcherLive);
  auto* line = qorParagraph(
      fetcher ? QStringLiteral("Where the team finished. Riders' own results come later, from the fetcher.")
              : QStringLiteral("Where the team finished. Riders' own results are not read from ZwiftPower "
                               "automatically yet."),
      QorType::font(13), &QorColors::textMuted, QStringLiteral("zrl-result-line"));
  auto* podium = qorParagraph(QStringLiteral("A top-3 finish adds a podium medal to the team's trophy cabinet, shared "
                                             "by the round's starters."),
                              QorType::font(12), &QorColors::textMuted, QStringLiteral("zrl-result-podium-note"));

  // The hints only suggest an on-screen keyboard; other characters can still be typed or pasted,
  // so positionText is not certain to be a number.
  position_ = field(QStringLiteral("zrl-result-position"), QStringLiteral("1–60"), 4, Qt::ImhDigitsOnly);
  points_ = field(QStringLiteral("zrl-result-points"), QString(), 12, Qt::ImhFormattedNumbersOnly);
  url_ = field(QStringLiteral("zrl-result-url"), QString(), kUrlMax, Qt::ImhUrlCharactersOnly);
  position_->setText(state_->positionText);
  points_->setText(state_->pointsText);
  url_->setText(state_->urlText);
  // The state follows the fields as they are typed, so a refusal keeps them.
  connect(position_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->positionText = t; });
  connect(points_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->pointsText = t; });
  connect(url_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->urlText = t; });
  // Return saves from the position field only. It shares save() with the button, and the guard
  // there drops a second press while the first is running.
  connect(position_, &QLineEdit::returnPressed, this, [self] { startDetached(save(self)); });

  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("zrl-result-error"));
  saveButton_ = qorButton(QStringLiteral("Save result"), QStringLiteral("zrl-result-save"), QorButtonKind::filled);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(saveButton_, &QPushButton::clicked, this, [self] { startDetached(save(self)); });
  connect(state_, &ZrlResultFormState::changed, this, [this] { refresh(); });

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         heading,
         line,
         podium,
         Row{gap(QorSpace::s12),
             grow(Column{gap(QorSpace::s4), caption(QStringLiteral("Team position")), position_}),
             grow(Column{gap(QorSpace::s4), caption(QStringLiteral("Team points (optional)")), points_})},
         Column{gap(QorSpace::s4), caption(QStringLiteral("WTRL result link (optional)")), url_,
                qorParagraph(QStringLiteral("The result page on ") + QLatin1String(kWtrlHost), QorType::font(12),
                             &QorColors::textMuted, QStringLiteral("zrl-result-url-support"))},
         errorLine_,
         saveButton_}
      .into(this);
  setMinimumWidth(320);
  refresh();
}

void ZrlResultForm::refresh() {
  // The form stays locked after a success as well: saved_ keeps the button off and the fields
  // read-only until the sheet has closed.
  const bool busy = state_->saving() || saved_.has_value();
  errorLine_->setText(state_->error().value_or(QString()));
  errorLine_->setVisible(state_->error().has_value());
  saveButton_->setEnabled(!busy);
  for (QLineEdit* edit : {position_, points_, url_}) edit->setReadOnly(busy);
}

// Static over a QPointer, because the form can be destroyed during the wait; hence the second
// check after it. Nothing is sent when the form is gone, a save is running or one has already gone
// through.
QCoro::Task<> ZrlResultForm::save(QPointer<ZrlResultForm> self) {
  if (!self || self->state_->saving() || self->saved_) co_return;
  // Held from the send to the answer: Escape, the scrim and Back do nothing.
  OverlayHold hold = OverlayHold::of(self);
  auto saving = self->state_->save();
  std::optional<ZrlResultFormState::Saved> saved = co_await std::move(saving);
  if (!self) co_return;
  // Released before the outcome is looked at, so that after a refusal the sheet can be dismissed
  // again.
  hold.release();
  if (!saved) co_return;  // refused or failed: the state set the error line
  // Set before the signal: the handler in showZrlResultForm() reads saved() while the signal is
  // being emitted and would otherwise copy an empty value.
  self->saved_ = std::move(saved);
  self->refresh();
  Q_EMIT self->resultSaved();
  // The value true tells showZrlResultForm() that a save took place. The modal may be gone by now,
  // hence the test of the QPointer.
  if (self->modal_) self->modal_->close(QVariant(true));
}

QCoro::Task<std::optional<ZrlResultFormState::Saved>> showZrlResultForm(QWidget* context, QString eventId,
                                                                       std::optional<ZrlResult> existing,
                                                                       ZrlSeasonApi* api) {
  // The value must outlive the form, so it sits in a shared holder that the builder, the signal
  // handler and this coroutine own together.
  auto outcome = std::make_shared<std::optional<ZrlResultFormState::Saved>>();
  auto sheet = showQorSheet<bool>(context, [eventId, existing, api, outcome](QorModal& modal) -> QWidget* {
    auto* form = new ZrlResultForm(eventId, existing, modal, api);
    // The form goes with the sheet: its answer is taken as it closes.
    QObject::connect(form, &ZrlResultForm::resultSaved, form, [form, outcome] { *outcome = form->saved(); });
    return form;
  });
  const std::optional<bool> closed = co_await std::move(sheet);
  // A sheet that closes with no value or with false counts as nothing saved.
  if (!closed.value_or(false)) co_return std::nullopt;
  co_return *outcome;
}

}  // namespace qor
