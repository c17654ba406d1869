/*
 * Builds the welcome page as one column of flag icon, title, frosted panel and button, and changes
 * nothing in it afterwards except the invite line. The constructor creates that line empty, lays
 * it out as the panel's first row and then hands the team to setInvitedBy(), which fills or hides
 * it and can be called again at a later time. A click on the button runs the caller's callback,
 * and the pane does no navigation of its own.
 */
#include "app/features/onboarding/views/welcome_pane.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/features/auth/auth_api.h"
#include "app/features/onboarding/views/frosted_panel.h"
#include "app/features/onboarding/views/onboarding_kit.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace qor {

namespace {

constexpr char16_t kFlag = 0xe153;
constexpr char16_t kCalendar = 0xe916;  // "date_range"
constexpr char16_t kGroup = 0xe7ef;
constexpr char16_t kPersonAdd = 0xe7fe;
constexpr char16_t kInfo = 0xe88e;

// A function rather than a constant, because the icons take its address and so receive a way to
// ask for the colour, not a fixed value.
QColor yellow() {
  return QorColors::jerseyYellow();
}

// An icon and a line of the pitch, top-aligned.
QWidget* bullet(char16_t icon, const QString& text) {
  auto* row = new QWidget;
  QLabel* line = authkit::label(text, [] { return QorType::bodyStyle(QorColors::textSecondary()); });
  using namespace ui;
  Row{gap(12), align(onboardingkit::icon(icon, 20, &yellow), Qt::AlignTop), grow(line)}.into(row);
  return row;
}

}  // namespace

WelcomePane::WelcomePane(std::optional<QString> invitedBy, std::function<void()> onNext, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("onboarding-welcome"));
  invited_ = authkit::label(
      QString(), [] { return QorType::bodyStyle(std::nullopt, 700); }, Qt::AlignLeft,
      QStringLiteral("onboarding-invited-by"));
  QLabel* title = authkit::label(
      QStringLiteral("Welcome to Qorvane Dizuro"), [] { return QorType::titleStyle(std::nullopt, 900); },
      Qt::AlignHCenter, QStringLiteral("onboarding-welcome-title"));
  next_ = onboardingkit::mainButton(QStringLiteral("Let's go"), QStringLiteral("onboarding-welcome-next"), 18, 900);
  // The callback moves into the connection and lives as long as the pane does. It is called
  // without a check, so the caller must pass a non-empty function; an empty one would throw on the
  // click.
  connect(next_, &QPushButton::clicked, this, [onNext = std::move(onNext)] { onNext(); });

  auto* panel = new FrostedPanel;
  using namespace ui;
  Column{padding(FrostedPanel::kInset),
         gap(14),
         invited_,
         authkit::label(QStringLiteral("Qorvane Dizuro is team racing on Zwift. Race weekly, manage your team, and "
                                       "grow with the season."),
                        [] { return QorType::bodyStyle(); }),
         bullet(kCalendar, QStringLiteral("Weekly stages on Zwift, scored automatically.")),
         bullet(kGroup, QStringLiteral("Team management — recruit, contracts, transfers.")),
         bullet(kPersonAdd, QStringLiteral("Pick a rider name, link Zwift, then join or create a team.")),
         bullet(kInfo, QStringLiteral("Qorvane Dizuro is in beta and free to use. It will become a paid service "
                                      "later. You will be told at least 30 days before anything costs money, and "
                                      "nothing is ever charged without you choosing it."))}
      .into(panel);
  Column{gap(20), align(onboardingkit::icon(kFlag, 48, &yellow), Qt::AlignHCenter), title, panel, next_}.into(this);
  // Comes after both columns are laid out, since setInvitedBy() reaches the panel through the
  // label's parent, which the label does not have before.
  setInvitedBy(invitedBy);
}

void WelcomePane::setInvitedBy(const std::optional<QString>& team) {
  // A name of nothing but spaces counts as no invite. The trim serves this test only: the sentence
  // shows the name as it was given.
  const bool named = team && !team->trimmed().isEmpty();
  invited_->setText(
      named ? *team + QStringLiteral(" invited you to join their team. A few quick steps and you are on the roster.")
            : QString());
  invited_->setVisible(named);
  // Shown before the page is, the line would not count in the layout's
  // cached heights otherwise.
  invited_->updateGeometry();
  if (QWidget* panel = invited_->parentWidget(); panel && panel->layout()) panel->layout()->invalidate();
}

}  // namespace qor
