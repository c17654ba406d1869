/*
 * Builds the sheet that links a squad to its WTRL team page, sends the link and opens that page in
 * the browser. The constructor seeds `value_` and the input fields from the stored squad; edits to
 * the competition facts flow back into `value_`, while the address and team id are read from their
 * fields when a save starts. Save and remove share one coroutine, which turns the form into a
 * single `linkWtrl` call. Success closes the modal with true; failure leaves the form open with an
 * error line. `refresh()` shows `saving_` and `error_` on the widgets, so it has to follow a
 * change to either.
 */
#include "app/features/team_stats/club/wtrl_link_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/zrl/zrl_round_draft.h"
#include "app/features/team_stats/club/club_texts.h"
#include "app/features/team_stats/services/team_stats_api.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QCheckBox>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace qor {

namespace {

constexpr char16_t kDoneIcon = 0xe86c;  // check_circle
constexpr char16_t kOpenIcon = 0xe836;  // radio_button_unchecked

QLabel* fieldLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(QorType::font(12, 600));
  return label;
}

// The Ignored width policy lets the layout set the width, so the field's size hint does not widen
// the sheet.
QLineEdit* lineField(const QString& key, const QString& label) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setAccessibleName(label);
  edit->setMinimumHeight(QorSize::control);
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return edit;
}

// Uses the enum's numeric value as the number of finished steps, so reordering or inserting link
// states changes which steps are ticked.
int stepsDone(WtrlLinkStatus status) {
  return int(status);
}

}  // namespace

// A null `api` falls back to the shared instance, so `api_` can be used without a check later on.
LinkWtrlSheet::LinkWtrlSheet(Squad squad, TeamSquads squads, QorModal* modal, TeamStatsApi* api, QWidget* parent)
    : QWidget(parent),
      squad_(std::move(squad)),
      squads_(std::move(squads)),
      modal_(modal),
      api_(api ? api : &TeamStatsApi::instance()) {
  using namespace ui;
  setObjectName(QStringLiteral("wtrl-link-sheet"));
  // The stored facts are the starting point of the edit: whatever the captain leaves alone is sent
  // back with its old value.
  value_.gender = squad_.gender;
  value_.leagueCode = squad_.leagueCode;
  value_.category = squad_.category;
  value_.isDev = squad_.isDev;
  value_.divisionNo = squad_.divisionNo;
  // A verified link was checked by WTRL, not by the captain's own word.
  captain_ = squad_.linkStatus == WtrlLinkStatus::captainConfirmed;

  auto* title = qorParagraph(QStringLiteral("Link a WTRL team"), QorType::headingStyle().font, &QorColors::textPrimary,
                             QStringLiteral("wtrl-title"));
  QWidget* intro = taSmall(squad_.name + QStringLiteral(": type what your own WTRL team page shows. We never read "
                                                        "WTRL ourselves."));
  const QString urlLabel =
      QStringLiteral("WTRL team link (https://www.") + QLatin1String(kWtrlHost) + QStringLiteral("/…)");
  url_ = lineField(QStringLiteral("wtrl-url"), urlLabel);
  url_->setInputMethodHints(Qt::ImhUrlCharactersOnly);
  url_->setText(squad_.wtrlUrl.value_or(QString()));
  teamId_ = lineField(QStringLiteral("wtrl-team-id"), QStringLiteral("WTRL team id (optional)"));
  teamId_->setText(squad_.wtrlTeamId.value_or(QString()));

  wtrl_ = new WtrlFields(squads_.leagues, value_, [this](WtrlFieldsChange change) {
    // `value_` changes at once, so a save right after an edit already sends it. Writing back to
    // the fields is queued, so `setValue` does not run inside the fields' own change callback. The
    // queued call reads `value_` when it runs, so after several quick edits it shows the latest
    // state.
    value_ = change.appliedTo(value_);
    QPointer<LinkWtrlSheet> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (self) self->wtrl_->setValue(self->value_);
        },
        Qt::QueuedConnection);
  });

  check_ = new QCheckBox(QStringLiteral("My Zwift ID is on this WTRL team's roster"));
  check_->setObjectName(QStringLiteral("wtrl-captain-check"));
  check_->setChecked(captain_);
  // Connected after `setChecked`, so the initial tick does not count as a touch. `sentCaptain`
  // relies on `captainTouched_` meaning that the box was changed after the sheet opened.
  connect(check_, &QCheckBox::toggled, this, [this](bool on) {
    captain_ = on;
    captainTouched_ = true;
  });
  QWidget* checkNote = taSmall(QStringLiteral("You confirm it yourself. WTRL's own check comes once WTRL allows it."));

  const int done = stepsDone(squad_.linkStatus);
  // Steps 1 and 2 are ticked when their number is at most `done`: with `done` at 1, step 1 gets
  // the check and step 2 the open circle. Step 3 shows the lock whatever the status is.
  auto step = [done](int n, const QString& text) -> QWidget* {
    TaGlyph* icon = nullptr;
    if (n == 3)
      icon = new TaGlyph(taLockIcon, 18);
    else if (n <= done)
      icon = new TaGlyph(kDoneIcon, 18, &QorColors::success);
    else
      icon = new TaGlyph(kOpenIcon, 18);
    icon->setObjectName(QStringLiteral("wtrl-step-icon-") + QString::number(n));
    return Row{gap(QorSpace::s8), align(icon, Qt::AlignTop),
               grow(qorParagraph(QString::number(n) + QStringLiteral(". ") + text, QorType::bodyStyle().font,
                                 &QorColors::textSecondary, QStringLiteral("wtrl-step")))}
        .widget();
  };

  errorLine_ = qorParagraph(QString(), QorType::font(13), &QorColors::error, QStringLiteral("wtrl-error"));
  saveButton_ = qorButton(QStringLiteral("Save the link"), QStringLiteral("wtrl-save"), QorButtonKind::filled);
  saveButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The lambda drops the bool that `clicked` carries, so it cannot be taken for the `unlink`
  // argument.
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(false); });
  // Without a stored address there is nothing to remove; `removeButton_` then stays null, which
  // the layout and `refresh()` both allow for.
  if (squad_.wtrlUrl) {
    removeButton_ = qorButton(QStringLiteral("Remove the link (the fields stay)"), QStringLiteral("wtrl-remove"),
                              QorButtonKind::text);
    connect(removeButton_, &QPushButton::clicked, this, [this] { save(true); });
  }

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         title,
         intro,
         Column{gap(QorSpace::s4), fieldLabel(urlLabel), url_},
         Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("WTRL team id (optional)")), teamId_},
         wtrl_,
         Column{gap(QorSpace::s4), check_, checkNote},
         taCaption(QStringLiteral("Link status")),
         step(1, QStringLiteral("Typed by a squad captain")),
         step(2, QStringLiteral("Captain check: the captain's Zwift ID is on the WTRL roster (self-confirmed)")),
         step(3, QStringLiteral("Automatic roster, sign-ups and results: waiting for WTRL's permission")),
         taSmall(QStringLiteral("Riders are never added from WTRL: invite each one with the team's invite.")),
         errorLine_,
         saveButton_,
         when(removeButton_ != nullptr, align(removeButton_, Qt::AlignLeft))}
      .into(this);
  setMinimumWidth(320);
  // Needs the error line and the buttons to exist, so it comes last; it also hides the still empty
  // error line.
  refresh();
}

std::optional<QString> LinkWtrlSheet::sentUrl(bool unlink) const {
  // A removal ignores whatever is typed in the address field.
  if (unlink) return std::nullopt;
  const QString url = url_->text().trimmed();
  // An empty field is no address, never the text "".
  if (url.isEmpty()) return std::nullopt;
  return url;
}

// The five competition facts are always present, with an explicit JSON null for an optional one
// that is not set. The team id differs: a blank field leaves its key out altogether. A removal
// sends these fields too.
QJsonObject LinkWtrlSheet::sentFields() const {
  QJsonObject fields;
  fields.insert(QStringLiteral("gender"), value_.gender);
  fields.insert(QStringLiteral("league_code"), value_.leagueCode ? QJsonValue(*value_.leagueCode) : QJsonValue());
  fields.insert(QStringLiteral("category"), value_.category ? QJsonValue(*value_.category) : QJsonValue());
  fields.insert(QStringLiteral("is_dev"), value_.isDev);
  fields.insert(QStringLiteral("division_no"), value_.divisionNo ? QJsonValue(*value_.divisionNo) : QJsonValue());
  const QString teamId = teamId_->text().trimmed();
  if (!teamId.isEmpty()) fields.insert(QStringLiteral("wtrl_team_id"), teamId);
  return fields;
}

// A ticked box is sent as it is. An unticked one still counts as confirmed when a verified link is
// saved with the box untouched and the address unchanged; editing the address, or ticking and
// unticking the box, ends that and sends false.
bool LinkWtrlSheet::sentCaptain(bool unlink) const {
  if (captain_) return true;
  if (unlink || captainTouched_ || squad_.linkStatus != WtrlLinkStatus::verified) return false;
  // Trimmed because `sentUrl` trims as well; otherwise a stray space in the stored address would
  // look like an edit. With no stored address and an empty field both sides are nullopt and count
  // as equal.
  const std::optional<QString> stored = squad_.wtrlUrl ? std::optional<QString>(squad_.wtrlUrl->trimmed()) : std::nullopt;
  return sentUrl(false) == stored;
}

void LinkWtrlSheet::save(bool unlink) {
  startDetached(runSave(QPointer<LinkWtrlSheet>(this), unlink));
}

// Static with a guarded pointer, because the sheet can be destroyed while the request is under way
// and a member coroutine would be left with a dangling `this`.
QCoro::Task<> LinkWtrlSheet::runSave(QPointer<LinkWtrlSheet> self, bool unlink) {
  // Disabled buttons stop clicks only; this check also stops a second `save()` call made from code
  // while one is running.
  if (!self || self->saving_) co_return;
  self->saving_ = true;
  self->error_.reset();
  self->refresh();
  // The form is read here, before the coroutine suspends, so typing during the request does not
  // alter what is sent.
  auto write = self->api_->linkWtrl(self->squad_.id, self->sentUrl(unlink), self->sentFields(),
                                    self->sentCaptain(unlink));
  const Settled<std::optional<Squad>> done = co_await settle(std::move(write));
  // The sheet may have been deleted during the wait, so this check must stay ahead of every use of
  // a member.
  if (!self) co_return;
  if (done.failure) {
    // Cleared before `refresh()`, which then enables the buttons again for another try; the input
    // fields are not touched.
    self->saving_ = false;
    self->error_ = friendlyErrorText(done.failure);
    self->refresh();
    co_return;
  }
  // `saving_` stays true after a success, so no second save can start while the sheet is closing.
  if (self->modal_) self->modal_->close(QVariant(true));
}

void LinkWtrlSheet::refresh() {
  errorLine_->setText(error_.value_or(QString()));
  errorLine_->setVisible(error_.has_value());
  saveButton_->setText(saving_ ? QStringLiteral("Saving…") : QStringLiteral("Save the link"));
  saveButton_->setEnabled(!saving_);
  if (removeButton_) removeButton_->setEnabled(!saving_);
}

QCoro::Task<std::optional<bool>> showLinkWtrlSheet(QWidget* context, Squad squad, TeamSquads squads,
                                                   TeamStatsApi* api) {
  // The squad data is moved into the builder and copied from there into the sheet, so the caller's
  // objects need not outlive the call.
  auto sheet =
      showQorSheet<bool>(context, [squad = std::move(squad), squads = std::move(squads), api](QorModal& modal) {
        return static_cast<QWidget*>(new LinkWtrlSheet(squad, squads, &modal, api));
      });
  const std::optional<bool> answer = co_await std::move(sheet);
  // A dismissed sheet gives nullopt, which does not equal true; an answer of false would also
  // become nullopt, so callers see true or nothing.
  co_return answer == true ? std::optional<bool>(true) : std::nullopt;
}

void openWtrl(QWidget* context, const std::optional<QString>& text) {
  const QString address = wtrlUri(text).value_or(wtrlZrlPage());
  QPointer<QWidget> view(context);
  // The launch runs first and `view` is tested afterwards, so a context that is gone or hidden by
  // then gets no failure message.
  if (!launchUrl(QUrl(address)) && view && view->isVisible())
    showOutsideLinkFailure(view, QUrl(address), QStringLiteral("WTRL"));
}

}  // namespace qor
