/*
 * Shows a sheet that dissolves a team in two steps: a confirmation where the club's name must be
 * typed, then a summary of where the treasury went. Each step builds a new body_ and hides the old
 * one, while typed_, error_, submitting_ and result_ belong to the sheet and outlive the swap.
 * dissolve() moves between the steps: a failure stores its message and rebuilds the confirmation,
 * a success stores the answer and shows the summary. show() gives the caller the value with which
 * the modal was closed.
 */
#include "app/features/roster/views/dissolve_team_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_button_busy.h"
#include "app/core/theme/material_icon.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/utils/json_readers.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/economy/economy_service.h"
#include "app/features/economy/economy_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kWarningIcon = 0xe002;  // warning

QWidget* iconGlyph(char16_t icon, const QColor& color, const QString& key) {
  auto* glyph = new QorIconGlyph(icon, 20, color);
  glyph->setObjectName(key);
  return glyph;
}

}  // namespace

// Recognises known refusals by pieces of the server's message. The message is lower-cased first,
// so a pattern added here must be lower case too, and the first match wins.
QString dissolveErrorMessage(const std::exception_ptr& error) {
  const QString raw = serverRawMessage(error).toLower();
  if (raw.contains(u"season is running"))
    return QStringLiteral("You can't dissolve the team while a season is running. You can do it between seasons.");
  if (raw.contains(u"negative balance"))
    return QStringLiteral("The team's treasury is below zero. Bring it back to zero or above, then dissolve the team.");
  if (raw.contains(u"is not owner of club")) return QStringLiteral("Only the team owner can dissolve the team.");
  if (raw.contains(u"already dissolved")) return QStringLiteral("This team has already been dissolved.");
  // Both pieces must be there, since "not found" alone could belong to a different error and would
  // wrongly tell the user that the team is gone.
  if (raw.contains(u"dissolve_club") && raw.contains(u"not found")) return QStringLiteral("This team no longer exists.");
  return loadErrorText(error, QStringLiteral("Could not dissolve the team: ") + friendlyErrorText(error));
}

DissolveTeamSheet::DissolveTeamSheet(QorModal& modal, QString teamId, QString teamName,
                                     std::optional<qint64> clubBalance)
    : modal_(modal), teamId_(std::move(teamId)), teamName_(std::move(teamName)), clubBalance_(clubBalance) {
  setObjectName(QStringLiteral("dissolve-team-sheet"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  showConfirmation();
}

DissolveTeamSheet::~DissolveTeamSheet() = default;

// Outer spaces are ignored on both sides but case counts: for "Red Kites", typing " Red Kites "
// passes and "red kites" does not. The last test is needed because a blank team name would equal
// an empty input and enable the button with nothing typed.
bool DissolveTeamSheet::confirmEnabled() const {
  return !submitting_ && typed_.trimmed() == teamName_.trimmed() && !teamName_.trimmed().isEmpty();
}

// Brings the controls in line with typed_ and submitting_, so it has to run after either changes.
// The null checks matter once the summary is up, because showCompletion() clears all three
// pointers.
void DissolveTeamSheet::refreshButtons() {
  if (confirm_) {
    confirm_->setEnabled(confirmEnabled());
    qorSetButtonBusy(confirm_, submitting_, QStringLiteral("Dissolve"));
  }
  if (cancel_) cancel_->setEnabled(!submitting_);
  if (input_) input_->setReadOnly(submitting_);
}

void DissolveTeamSheet::showConfirmation() {
  using namespace ui;
  // Hidden at once so that the two bodies are never visible together, but deleted only when
  // control is back in the event loop, so a handler of an old child can still finish.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  const QFont body = QorType::bodyStyle().font;
  input_ = new QLineEdit(body_);
  input_->setObjectName(QStringLiteral("dissolve-confirm-input"));
  input_->setPlaceholderText(teamName_);
  // Restores the typed name when the confirmation is rebuilt after a failure. It comes before the
  // connect, as the handler would otherwise run refreshButtons() while confirm_ and cancel_ still
  // point into the previous body.
  input_->setText(typed_);
  connect(input_, &QLineEdit::textChanged, this, [this](const QString& text) {
    typed_ = text;
    refreshButtons();
  });
  cancel_ = economyButton(QStringLiteral("Cancel"), QStringLiteral("dissolve-cancel-btn"), QorButtonKind::outlined);
  confirm_ = economyButton(QStringLiteral("Dissolve"), QStringLiteral("dissolve-confirm-btn"), QorButtonKind::filled,
                           QorButtonTone::danger);
  cancel_->setMinimumHeight(QorSize::tapTarget);
  confirm_->setMinimumHeight(QorSize::tapTarget);
  // The handler holds a QPointer and not modal_ itself, so a click that comes after the modal has
  // gone does nothing.
  QPointer<QorModal> modal(&modal_);
  connect(cancel_, &QPushButton::clicked, this, [modal] {
    if (modal) modal->close(QVariant(false));
  });
  connect(confirm_, &QPushButton::clicked, this, [this] {
    // The condition is tested again at the click, so the write does not depend on the button's
    // state being up to date. The task is detached and gets a QPointer, through which it notices
    // that the sheet has gone.
    if (confirmEnabled()) startDetached(dissolve(QPointer<DissolveTeamSheet>(this)));
  });
  // The value's key becomes the name by which the line can be found, so each row needs its own.
  auto row = [&](const QString& label, const QString& value, const QString& key) {
    return Row{gap(QorSpace::s8), economyLine(label, body, &QorColors::textSecondary),
               Stretch{}, economyLine(value, QorType::font(14, 700), &QorColors::textPrimary, key)};
  };
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         Row{gap(QorSpace::s8), iconGlyph(kWarningIcon, QorColors::error(), QStringLiteral("dissolve-warning-icon")),
             economyLine(QStringLiteral("Dissolve team"), QorType::headingStyle().font, &QorColors::textPrimary,
                         QStringLiteral("dissolve-title"))},
         economyParagraph(
             QStringLiteral("This cannot be undone. The club treasury is converted to dowry distributed proportionally "
                            "to contracted riders (up to the per-rider V cap). Any surplus above the cap is burned to "
                            "the system sink. The team leaves its division, its sponsor and season objectives end, and "
                            "open applications and offers are closed."),
             body, &QorColors::textSecondary),
         row(QStringLiteral("Club"), teamName_, QStringLiteral("dissolve-club")),
         row(QStringLiteral("Current treasury"),
             clubBalance_ ? formatCredits(double(*clubBalance_)) : QStringLiteral("\u2014"),
             QStringLiteral("dissolve-treasury")),
         economyLine(QStringLiteral("Type the club name to confirm:"), body, &QorColors::textPrimary),
         input_,
         when(error_.has_value(), Item(economyParagraph(error_.value_or(QString()), body, &QorColors::error,
                                                         QStringLiteral("dissolve-error")))),
         Row{gap(QorSpace::s8), grow(cancel_), grow(confirm_)}}
      .into(body_);
  layout()->addWidget(body_);
  // The new buttons know nothing of the sheet's state yet; this disables Dissolve until the name
  // matches, also on the first showing.
  refreshButtons();
  body_->show();
}

void DissolveTeamSheet::showCompletion() {
  using namespace ui;
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  // These point to children of the body that is about to be deleted. Clearing them makes
  // refreshButtons() skip them from now on.
  input_ = nullptr;
  confirm_ = nullptr;
  cancel_ = nullptr;
  const QJsonObject answer = result_.value_or(QJsonObject());
  // A missing or unreadable amount is shown as 0, because the team is already dissolved and the
  // summary must appear regardless.
  const qint64 distributed = readIntOrNull(answer.value(u"distributed")).value_or(0);
  const qint64 burned = readIntOrNull(answer.value(u"burned")).value_or(0);
  const QFont body = QorType::bodyStyle().font;
  auto* close = economyButton(QStringLiteral("Close"), QStringLiteral("dissolve-close-btn"), QorButtonKind::filled);
  close->setMinimumHeight(QorSize::tapTarget);
  QPointer<QorModal> modal(&modal_);
  connect(close, &QPushButton::clicked, this, [modal] {
    // This true is what show() hands to its caller, whereas Cancel closes with false.
    if (modal) modal->close(QVariant(true));
  });
  auto row = [&](const QString& label, qint64 value, const QString& key) {
    return Row{gap(QorSpace::s8), economyLine(label, body, &QorColors::textSecondary), Stretch{},
               economyLine(formatCredits(double(value)), QorType::font(14, 700), &QorColors::textPrimary, key)};
  };
  Column{padding(QorSpace::s24),
         gap(QorSpace::s12),
         Row{gap(QorSpace::s8), iconGlyph(materialicon::check, QorColors::success(), QStringLiteral("dissolve-done-icon")),
             economyLine(QStringLiteral("Team dissolved"), QorType::headingStyle().font, &QorColors::textPrimary,
                         QStringLiteral("dissolve-done-title"))},
         row(QStringLiteral("Distributed to riders"), distributed, QStringLiteral("dissolve-distributed")),
         row(QStringLiteral("Burned (over cap)"), burned, QStringLiteral("dissolve-burned")),
         Row{Stretch{}, close}}
      .into(body_);
  layout()->addWidget(body_);
  body_->show();
}

// Works through `self` and not through `this`, because the sheet can be destroyed while the
// backend is answering.
QCoro::Task<> DissolveTeamSheet::dissolve(QPointer<DissolveTeamSheet> self) {
  // A second start while one is running ends here, so the request is not sent twice.
  if (!self || self->submitting_) co_return;
  // Dissolving is for good: the sheet stays until it can show the outcome.
  WriteInFlight write(self, &self->submitting_);
  self->error_.reset();
  self->refreshButtons();
  // The old message is hidden in place, because the body is not rebuilt until the outcome is
  // known; clearing error_ alone would leave the line on screen.
  if (auto* line = self->findChild<QWidget*>(QStringLiteral("dissolve-error"))) line->hide();
  const QString team = self->teamId_;
  // settle() hands an exception back as answer.failure, so success and failure both pass the check
  // on `self` before a member is touched.
  Settled<QJsonObject> answer = co_await settle(EconomyService::instance().dissolveClub(team));
  if (!self) co_return;
  if (answer.failure) {
    self->error_ = dissolveErrorMessage(answer.failure);
    // Ended before the rebuild, because showConfirmation() reads submitting_ to set up its new
    // controls, and they would otherwise come up locked.
    write.end();
    self->showConfirmation();
    co_return;
  }
  // With the failure case gone the answer holds a value. It is stored before showCompletion(),
  // which reads its amounts from result_.
  self->result_ = std::move(*answer.value);
  write.end();
  self->showCompletion();
}

QCoro::Task<bool> DissolveTeamSheet::show(QWidget* context, QString teamId, QString teamName,
                                          std::optional<qint64> clubBalance) {
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [teamId, teamName, clubBalance](QorModal& modal) -> QWidget* {
    return new DissolveTeamSheet(modal, teamId, teamName, clubBalance);
  };
  auto shown = showQorSheet<bool>(context, std::move(builder));
  const auto answer = co_await std::move(shown);
  // A sheet that ends without an answer counts as false, the same as Cancel.
  co_return answer.value_or(false);
}

}  // namespace qor
