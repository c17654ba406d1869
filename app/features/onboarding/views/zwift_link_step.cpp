/*
 * Builds the Zwift-link page and runs its two ways out, link and skip, through one shared path.
 * Both hand a task to start(), which marks the page busy, clears the old error and lets run() wait
 * for the end. run() then unlocks the page and shows a failure, if there was one. The flag busy_
 * guards link, skip and lookup, so one piece of work runs at a time. The work itself comes from
 * the caller's actions, and the page does not move on by itself.
 */
#include "app/features/onboarding/views/zwift_link_step.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/views/onboarding_kit.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kBike = 0xe52f;
// Spoken name of the button, with the single "&" that a screen reader should get; kLinkText is the
// drawn form of the same words.
const QString kLinkLabel = QStringLiteral("Link & finish");
// A button reads "&" as the mark of its shortcut letter; "&&" shows one.
const QString kLinkText = QStringLiteral("Link && finish");

// The race-rating site whose rating is read with the ZwiftPower category.
const QString kRatingSite = QStringLiteral("Zwift Racing");
const QString kRatingHost = QStringLiteral("zwiftracing.app");
const QString kZwiftPowerHost = QStringLiteral("zwiftpower.com");

}  // namespace

QString ZwiftLinkStep::defaultNote() {
  return QStringLiteral(
      "Your results count once your Zwift ID is checked: we match it to your name on ZwiftPower, or an admin checks "
      "it. Results from before you linked are added by an admin. Your Zwift ID is visible to everyone in the league. "
      "You need it to apply to or create a team.");
}

QString ZwiftLinkStep::dataNote() {
  return QStringLiteral("Once your Zwift ID is checked, Qorvane Dizuro reads your public ZwiftPower category and ") +
         kRatingSite + QStringLiteral(" rating for that ID from ") + kZwiftPowerHost + QStringLiteral(" and ") +
         kRatingHost +
         QStringLiteral(
             " (automatically, about once a week, once automatic reading starts; until then a league admin may enter "
             "them by hand). You, your team and league admins see them; the rest of the league only if you switch "
             "that on. FTP and weight are read only if you switch that on, and only you and your team's staff see "
             "them. Saving your Zwift ID means you agree; you can switch it all off under Settings → Zwift account.");
}

ZwiftLinkStep::ZwiftLinkStep(Actions actions, std::optional<QString> note, std::optional<QString> lookupName,
                             QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), lookupName_(std::move(lookupName)) {
  setObjectName(QStringLiteral("onboarding-zwift"));
  note_ = onboardingkit::lead(QString());
  note_->setObjectName(QStringLiteral("onboarding-zwift-note"));
  setNote(note);
  field_ = new GlassField(QStringLiteral("Zwift ID"), QStringLiteral("onboarding-zwift-field"), {.digitsOnly = true});
  // Without a lookup action no button is made and lookup_ stays null, which the column, the tab
  // order and setBusy() each allow for.
  if (actions_.lookup) {
    lookup_ = authkit::button(QStringLiteral("Not sure of your ID? Look me up"),
                              QStringLiteral("onboarding-zwift-lookup"), QorButtonKind::text);
    connect(lookup_, &QPushButton::clicked, this, [this] {
      // The name is read at the click, so a later setLookupName() counts. With no name the lookup
      // opens with an empty string.
      if (!busy_) actions_.lookup(lookupName_.value_or(QString()));
    });
  }
  error_ = new AuthErrorLine(QStringLiteral("onboarding-error"));
  link_ = onboardingkit::mainButton(kLinkText, QStringLiteral("onboarding-link"));
  link_->setAccessibleName(kLinkLabel);
  spinner_ = new QorSpinner(22, QorColors::onPrimary(), true);
  // The spinner sits in a layout inside the button, centred where the text is drawn. setBusy()
  // empties the text while the spinner shows, so the two do not overlap.
  auto* inButton = new QHBoxLayout(link_);
  inButton->setContentsMargins(0, 0, 0, 0);
  inButton->addWidget(spinner_, 0, Qt::AlignCenter);
  spinner_->hide();
  skip_ = authkit::button(QStringLiteral("Skip for now"), QStringLiteral("onboarding-skip"), QorButtonKind::text);

  // Enter in the field takes the same path as the button. The field stays enabled during work, so
  // disabling the buttons is not enough and link() has to test busy_ itself.
  connect(field_, &GlassField::submitted, this, [this] { link(); });
  connect(link_, &QPushButton::clicked, this, [this] { link(); });
  connect(skip_, &QPushButton::clicked, this, [this] { skip(); });

  using namespace ui;
  Column{gap(16),
         align(onboardingkit::icon(kBike, 48, [] { return QorColors::jerseyYellow(); }), Qt::AlignHCenter),
         onboardingkit::title(QStringLiteral("Link your Zwift account")),
         onboardingkit::lead(QStringLiteral(
             "Your Zwift ID is how Qorvane Dizuro finds your race results. Find it in the Zwift Companion app under "
             "your profile, or it is the number at the end of your ZwiftPower profile link (profile.php?z=…).")),
         note_,
         onboardingkit::smallNote(dataNote(), QStringLiteral("onboarding-zwift-data-note")),
         field_,
         when(lookup_ != nullptr, align(lookup_, Qt::AlignLeft)),
         error_,
         link_,
         align(skip_, Qt::AlignHCenter)}
      .into(this);
  // With no lookup button link_ takes its place, which keeps a null pointer out of the list.
  authkit::chainTabOrder({field_->edit(), lookup_ ? lookup_ : link_, link_, skip_});
}

void ZwiftLinkStep::setNote(const std::optional<QString>& note) {
  note_->setText(note.value_or(defaultNote()));
}

// Checks the trimmed text before any work starts, so a refused ID never makes the page busy or
// records a consent. The check must also precede toLongLong(), which gives 0 for text it cannot
// read as a number.
void ZwiftLinkStep::link() {
  if (busy_) return;
  const QString text = field_->text().trimmed();
  if (const std::optional<QString> refusal = validateZwiftId(text)) {
    error_->setError(*refusal);
    return;
  }
  start(linkWithConsent(actions_.recordConsent, actions_.link, text.toLongLong()));
}

void ZwiftLinkStep::skip() {
  if (busy_) return;
  // The busy test stands before this call because calling the action may already begin its work.
  start(actions_.skip());
}

// QCoro tasks start running when they are created, so the work may be under way before this body
// is entered. What starts here is the waiting for its end, detached from the caller.
void ZwiftLinkStep::start(QCoro::Task<> work) {
  setBusy(true);
  error_->setError(QString());
  startDetached(run(this, std::move(work)));
}

// Static, with both functions and the ID taken by value, so the coroutine owns what it needs and
// can finish after the page is destroyed. An absent consent action is passed over.
QCoro::Task<> ZwiftLinkStep::linkWithConsent(std::function<QCoro::Task<>()> recordConsent,
                                             std::function<QCoro::Task<>(qint64)> link, qint64 zwiftId) {
  try {
    if (recordConsent) co_await recordConsent();
  } catch (...) {
    // The consent is asked again wherever the Zwift data is switched on.
  }
  // Stands outside the try block so that a failure of the link itself leaves the task and reaches
  // run(), while a failed consent does not.
  co_await link(zwiftId);
}

// Holds the page by QPointer because it can be closed while the work runs; after the wait a null
// pointer means there is nothing left to update. settle() turns an exception into a value, so the
// page is unlocked after a failure as well as a success.
QCoro::Task<> ZwiftLinkStep::run(QPointer<ZwiftLinkStep> self, QCoro::Task<> work) {
  const std::exception_ptr failure = (co_await settle(std::move(work))).failure;
  if (!self) co_return;
  self->setBusy(false);
  if (failure) self->error_->setError(zwiftIdErrorMessage(failure));
}

void ZwiftLinkStep::setBusy(bool busy) {
  busy_ = busy;
  link_->setEnabled(!busy);
  link_->setText(busy ? QString() : kLinkText);
  // Set again after each text change, so the button keeps its spoken name while its text is empty.
  link_->setAccessibleName(kLinkLabel);
  spinner_->setVisible(busy);
  skip_->setEnabled(!busy);
  if (lookup_) lookup_->setEnabled(!busy);
}

QString ZwiftLinkStep::shownError() const {
  return error_->error();
}

}  // namespace qor
