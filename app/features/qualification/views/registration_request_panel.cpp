/*
 * Shows where a team stands with a race and lets it ask for entry. reload() and the button each
 * start a detached coroutine, fetch() or spendPoints(), which waits for the service and hands
 * value or failure to loaded() or requested(). Those update the members and call rebuild(), which
 * replaces the whole body from loading_, failure_, eligibility_ and busy_. Members therefore have
 * to be set before rebuild() runs, and settled() is emitted after it. Both coroutines hold the
 * panel by QPointer and stop if it was destroyed during the wait.
 */
#include "app/features/qualification/views/registration_request_panel.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/qualification/services/qualification_service.h"
#include "app/features/qualification/views/card_frame.h"
#include "app/features/qualification/views/qual_button.h"
#include "app/features/qualification/views/qual_text.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// The panel's tinted band: the tone at 10 % behind, a 1 px border at 50 %.
class ToneBand : public QWidget {
 public:
  explicit ToneBand(QColor tone) : tone_(tone) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(qorWithOpacity(tone_, 0.5), 1));
    painter.setBrush(qorWithOpacity(tone_, 0.1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }

 private:
  QColor tone_;
};

}  // namespace

RegistrationRequestPanel::RegistrationRequestPanel(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("registration-request-panel"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  // Rebuilds from the state already held; no new read is started.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  reload();
}

// A gap of 1 gives "1 tier above", a gap of 3 gives "3 tiers above"; a missing gap takes the
// singular form.
QString RegistrationRequestPanel::blockedText(std::optional<int> tierGap) {
  const int gap = tierGap.value_or(1);
  return QStringLiteral("This race is ") + QString::number(gap) + QStringLiteral(" tier") +
         (gap >= 2 ? QStringLiteral("s") : QString()) +
         QStringLiteral(" above your division. You can request entry with qualification points.");
}

void RegistrationRequestPanel::reload() {
  loading_ = true;
  // loaded() does not clear failure_ on success, and rebuild() tests it before eligibility_, so an
  // old error left here would hide the new answer.
  failure_ = nullptr;
  rebuild();
  startDetached(fetch(QPointer<RegistrationRequestPanel>(this)));
}

QCoro::Task<> RegistrationRequestPanel::fetch(QPointer<RegistrationRequestPanel> self) {
  // Copied before the first wait, while the panel is still there: the coroutine runs at once up to
  // its first suspension. The ids then stay valid for the call even if the panel is destroyed.
  const Options o = self->options_;
  // settle() hands a failure back as a value instead of letting it throw here, so success and
  // failure both go through loaded().
  Settled<RaceEligibility> eligibilityRead =
      co_await settle(QualificationService::instance().eligibility(o.raceId, o.riderId, o.teamId));
  std::optional<RaceEligibility> eligibility = std::move(eligibilityRead.value);
  std::exception_ptr failure = eligibilityRead.failure;
  if (!self) co_return;
  self->loaded(eligibility, failure);
}

// A failure leaves the eligibility of an earlier read in place, yet the error is what shows, since
// rebuild() looks at failure_ first.
void RegistrationRequestPanel::loaded(std::optional<RaceEligibility> eligibility, std::exception_ptr failure) {
  if (failure) {
    qor::log("Qualification", QStringLiteral("eligibility read failed: ") + friendlyErrorText(failure));
    failure_ = failure;
  } else {
    eligibility_ = eligibility;
  }
  // Must drop before rebuild(), which would otherwise draw the spinner again.
  loading_ = false;
  rebuild();
  Q_EMIT settled();
}

QCoro::Task<> RegistrationRequestPanel::spendPoints(QPointer<RegistrationRequestPanel> self) {
  const Options o = self->options_;
  // Taken before the wait, so the outcome can be shown on the window where the click happened;
  // guarded because that window may close meanwhile.
  QPointer<QWidget> messenger = self->window();
  // The rebuild that follows draws the button disabled, which keeps a second click from sending
  // the request twice. requested() lowers the flag again for either outcome.
  self->busy_ = true;
  self->rebuild();
  Settled<RequestResult> resultRead =
      co_await settle(QualificationService::instance().requestEntry(o.raceId, o.riderId, o.teamId));
  std::optional<RequestResult> result = std::move(resultRead.value);
  std::exception_ptr failure = resultRead.failure;
  if (!self) co_return;
  self->requested(result, failure, messenger);
}

// Expects a result whenever failure is null, as it reads it unchecked past the failure branch.
// eligibility_ is not touched, so the blocked view comes back with its button enabled.
void RegistrationRequestPanel::requested(std::optional<RequestResult> result, std::exception_ptr failure,
                                         QPointer<QWidget> messenger) {
  busy_ = false;
  rebuild();
  // Falls back to the panel itself when the window has gone.
  QWidget* bar = messenger ? messenger.data() : this;
  if (failure) {
    qor::log("Qualification", QStringLiteral("entry request failed: ") + friendlyErrorText(failure));
    showSnackBar(bar, QStringLiteral("The request was not sent. ") + friendlyErrorText(failure));
    Q_EMIT settled();
    return;
  }
  // The two outcomes quote different numbers: an approval names the points actually spent, as in
  // "Approved — spent 4 points.", while an open request names the points it will require.
  const QString line = result->isApproved() ? QStringLiteral("Approved — spent ") +
                                                  QString::number(result->pointsSpent) + QStringLiteral(" points.")
                                            : QStringLiteral("Request submitted — awaiting admin (") +
                                                  QString::number(result->pointsRequired) + QStringLiteral(" pts).");
  QorMomentLine::show(this, moment::leagueRequestSent, line, bar);
  // The callback belongs to the owner, who may reload the page and destroy this panel in doing so;
  // the guard keeps settled() from being emitted on a dead object.
  QPointer<RegistrationRequestPanel> self(this);
  if (options_.onRequested) options_.onRequested(*result);
  if (self) Q_EMIT settled();
}

QWidget* RegistrationRequestPanel::banner(const QColor& tone, char16_t icon, const QString& text,
                                          const QString& key) const {
  using namespace ui;
  auto* band = new ToneBand(tone);
  band->setObjectName(key);
  // The text gets a key of its own, derived from the band's: "registration-request-pending" gives
  // "registration-request-pending-text".
  auto* words = qualParagraph(text, QorType::font(12, 600), tone, key + QStringLiteral("-text"));
  Row{padding(10), gap(6), align(new QorIconGlyph(icon, 18, tone), Qt::AlignTop), grow(words)}.into(band);
  return band;
}

// Needs eligibility_ to be set; rebuild() calls it only from inside that branch. canPay() picks
// the tone, the label and the balance colour, but not the action: both labels lead to the same
// spendPoints(), and the service's answer decides whether the entry was approved or waits for an
// admin.
QWidget* RegistrationRequestPanel::blockedView() {
  using namespace ui;
  const RaceEligibility& e = *eligibility_;
  const bool canPay = e.canPay();
  const QColor tone = canPay ? QorColors::accent() : QorColors::warning();
  auto* box = new CardFrame(CardFrame::Look::surface, qorWithOpacity(tone, 0.5));
  box->setObjectName(QStringLiteral("registration-request-blocked"));
  auto* sentence = qualParagraph(blockedText(e.tierGap), QorType::font(12, 400), QorColors::textPrimary(),
                                 QStringLiteral("registration-request-sentence"));
  auto* cost = new QorChip(QStringLiteral("Cost: ") + QString::number(e.pointCost), tone);
  cost->setObjectName(QStringLiteral("registration-request-cost"));
  auto* balance = new QorChip(QStringLiteral("Balance: ") + QString::number(e.pointBalance),
                              canPay ? QorColors::success() : QorColors::textSecondary());
  balance->setObjectName(QStringLiteral("registration-request-balance"));
  const QString label =
      canPay ? QStringLiteral("Spend ") + QString::number(e.pointCost) + QStringLiteral(" points to request entry")
             : QStringLiteral("Submit pending request (admin review)");
  auto* button = qualButton(label, QorButtonKind::filled, canPay ? QorButtonTone::accent : QorButtonTone::warning,
                            qualicon::flag, 16);
  button->setObjectName(QStringLiteral("request-entry-btn"));
  // Derived from busy_ on each build, so a theme change in the middle of a request does not bring
  // back a clickable button.
  button->setEnabled(!busy_);
  connect(button, &QPushButton::clicked, this,
          [this] { startDetached(spendPoints(QPointer<RegistrationRequestPanel>(this))); });
  Column{padding(QorSpace::s12), gap(QorSpace::s8),
         Row{gap(6), align(new QorIconGlyph(qualicon::lock, 18, tone), Qt::AlignTop), grow(sentence)},
         Row{gap(6), cost, balance, Stretch{}}, align(button, Qt::AlignLeft)}
      .into(box);
  return box;
}

// The tests run in order of precedence: a running load hides everything, then an error hides any
// older eligibility, and only then does the status choose the body.
void RegistrationRequestPanel::rebuild() {
  using namespace ui;
  delete body_;
  QWidget* body = nullptr;
  if (loading_) {
    body = new CardFrame(CardFrame::Look::surface);
    body->setObjectName(QStringLiteral("registration-request-loading"));
    Row{padding(12, 14, 12, 14), Stretch{}, new QorSpinner(18, std::nullopt, false), Stretch{}}.into(body);
  } else if (failure_) {
    body = new CardFrame(CardFrame::Look::surface);
    body->setObjectName(QStringLiteral("registration-request-error"));
    const QString text = loadErrorText(
        failure_, QStringLiteral("Could not check whether your team can enter. ") + friendlyErrorText(failure_));
    auto* words = qualParagraph(text, QorType::bodyStyle().font, QorColors::textSecondary(),
                                QStringLiteral("registration-request-error-text"));
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    retry->setObjectName(QStringLiteral("registration-request-retry"));
    qorSetButtonKind(retry, QorButtonKind::text);
    retry->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    // Retry goes through reload(), which clears the error and shows the spinner before it asks
    // again.
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    Row{padding(12, 14, 12, 14), gap(QorSpace::s8), grow(words), retry}.into(body);
  } else if (eligibility_) {
    switch (eligibility_->status) {
      case EntryStatus::hasRequest:
        body = banner(QorColors::success(), qualicon::verified,
                      QStringLiteral("Approved — your team has been granted entry to this race."),
                      QStringLiteral("registration-request-approved"));
        break;
      case EntryStatus::openRequest:
        body = banner(QorColors::warning(), qualicon::hourglass,
                      QStringLiteral("Request submitted — awaiting admin approval."),
                      QStringLiteral("registration-request-pending"));
        break;
      case EntryStatus::categoryBlocked:
        body = blockedView();
        break;
      case EntryStatus::noDivision:
        body = banner(QorColors::warning(), qualicon::block,
                      QStringLiteral("Your team has no division this season: division-limited races are closed to it."),
                      QStringLiteral("registration-request-no-division"));
        break;
      // Any other status leaves body null, so the panel stays in the layout but draws nothing.
      default:
        break;
    }
  }
  // Set even when null, so that body_ matches what is shown.
  body_ = body;
  if (body) outer_->addWidget(body);
  // The new body may differ in height from the old one, so the parent layout is told to ask for
  // the size again.
  updateGeometry();
}

}  // namespace qor
