/*
 * Builds one team's card with its initial, its name and an action: a button that morphs into a
 * pill, or plain words for a rider on a team. The state is fixed at construction, and a change is
 * shown by building a new card that also gets the state of the card before it. The constructor
 * prepares the old look, and the first show event starts the move to the new one. The dimming and
 * the morph therefore run once per card, and only if the two states differ.
 */
#include "app/features/joining/views/join_team_card.h"

#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_morph.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr int kAvatarRadius = 22;
constexpr double kDimmed = 0.5;

// The team's initial on the light surface, bold in the primary colour.
class TeamInitial : public QWidget {
 public:
  TeamInitial(const QString& name, QWidget* parent) : QWidget(parent) {
    const QString trimmed = name.trimmed();
    // " velo club" gives "V"; a name that is empty or only spaces gives "?", so the circle is
    // never blank.
    initial_ = trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
    setFixedSize(2 * kAvatarRadius, 2 * kAvatarRadius);
    setAccessibleName(QString());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surfaceLight());
    p.drawEllipse(rect());
    p.setFont(QorType::font(18, 700));
    p.setPen(QorColors::primary());
    p.drawText(rect(), Qt::AlignCenter, initial_);
  }

 private:
  QString initial_;
};

double opacityOf(JoinTeamCard::State state) {
  return state.onTeam ? kDimmed : 1.0;
}

}  // namespace

JoinTeamCard::JoinTeamCard(JoinTeam team, State state, std::optional<State> before, std::function<void()> onApply,
                           QWidget* parent)
    : QWidget(parent), team_(std::move(team)), state_(state), before_(before), dimming_(this, [this] {
        // Runs as the dimming advances. The check is needed because a card that is fully opaque in
        // both states has no effect object.
        if (dim_) dim_->setOpacity(opacity());
      }) {
  using namespace ui;
  setObjectName(QStringLiteral("join-team-") + team_.id);
  setAccessibleName(team_.name);

  QLabel* name = qorPlainLabel(team_.name, QorTextStyle{QorType::font(18, 700), QorColors::textPrimary(), {}},
                               QStringLiteral("join-team-name"));
  std::vector<Item> texts{name};
  if (team_.divisionName && !team_.divisionName->isEmpty()) {
    QLabel* division = qorPlainLabel(*team_.divisionName, QorTextStyle{QorType::font(14), QorColors::textMuted(), {}},
                                     QStringLiteral("join-team-division"));
    texts.push_back(division);
  }
  Row{padding(QorSpace::card), gap(QorSpace::s12), align(new TeamInitial(team_.name, this), Qt::AlignVCenter),
      grow(Column{gap(QorSpace::s2), texts}, 1), align(buildAction(std::move(onApply)), Qt::AlignVCenter)}
      .into(this);

  // Without an earlier state both ends are equal and nothing fades. A rider who has just got onto
  // a team gives 1.0 to 0.5, and one who has left gives 0.5 to 1.0.
  from_ = before_ ? opacityOf(*before_) : opacityOf(state_);
  to_ = opacityOf(state_);
  if (from_ != 1.0 || to_ != 1.0) {
    dim_ = new FadeEffect(this);
    dim_->setOpacity(from_);
    // The widget takes ownership of the effect.
    setGraphicsEffect(dim_);
  }
}

QWidget* JoinTeamCard::buildAction(std::function<void()> onApply) {
  // Being on a team wins over having applied. This branch makes no button, pill or morph, which is
  // why the other methods check for them before use.
  if (state_.onTeam) {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("apply-") + team_.id + QStringLiteral("-on-team"));
    box->setMinimumHeight(QorSize::tapTarget);
    QLabel* words = qorPlainLabel(QStringLiteral("On a team"), QorType::captionStyle(QorColors::textMuted(), 700));
    words->setWordWrap(false);
    words->setAlignment(Qt::AlignCenter);
    ui::Row{ui::padding(QorSpace::s8, 0), ui::align(words, Qt::AlignCenter)}.into(box);
    return box;
  }
  auto* pill =
      new QorResultPill(QStringLiteral("Applied"), std::nullopt, QStringLiteral("Application sent to ") + team_.name);
  pill->setObjectName(QStringLiteral("apply-") + team_.id + QStringLiteral("-applied"));
  // The pill would otherwise be free to announce on each show; the card announces it itself, and
  // only for a new application.
  pill->setAnnounceOnShow(false);
  pill_ = pill;
  auto* button = new QPushButton(QStringLiteral("Apply"));
  button->setObjectName(QStringLiteral("apply-") + team_.id + QStringLiteral("-button"));
  qorSetButtonKind(button, QorButtonKind::filled);
  button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  button->setAccessibleName(QStringLiteral("Apply to ") + team_.name);
  apply_ = button;
  // Once applied the button only fades out under the pill; it takes no more presses.
  button->setAttribute(Qt::WA_TransparentForMouseEvents, state_.applied);
  button->setEnabled(!state_.applied);
  connect(button, &QPushButton::clicked, this, [onApply = std::move(onApply)] {
    if (onApply) onApply();
  });
  // The morph starts from what the previous build showed and switches to the
  // new face when the card is first shown.
  wasApplied_ = before_ && !before_->onTeam ? before_->applied : state_.applied;
  morph_ = QorMicro::morph(wasApplied_, button, pill);
  morph_->setParent(this);
  morph_->setObjectName(QStringLiteral("apply-") + team_.id);
  return morph_;
}

void JoinTeamCard::setApplyEnabled(bool enabled) {
  // A caller that enables all cards again cannot revive the button of a team already applied to.
  if (apply_ && !state_.applied) apply_->setEnabled(enabled);
}

double JoinTeamCard::opacity() const {
  if (!started_) return from_;
  // Going from 1.0 to 0.5, progress 0.5 gives 0.75. With equal ends the progress does not matter.
  return from_ + (to_ - from_) * dimming_.progress();
}

void JoinTeamCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Later shows, such as coming back from another page, replay nothing.
  if (started_) return;
  // Must be set before opacity() is read below, which returns the old value until then.
  started_ = true;
  if (dim_ && from_ != to_) dimming_.start(qorMotion(this, 250ms));
  if (dim_) dim_->setOpacity(opacity());
  if (morph_) morph_->setFlag(state_.applied);
  // Only a change from not applied to applied is announced, so a card first built as applied stays
  // silent.
  if (pill_ && state_.applied && !wasApplied_) pill_->announce();
}

void JoinTeamCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  p.fillPath(path, QorColors::surface());
  p.setPen(QPen(QorColors::border(), QorSize::hairline));
  p.drawPath(path);
}

}  // namespace qor
