/*
 * Shows a team's points as a card that is thrown away and built anew on each change. The
 * constructor and setTeam start a detached read; its answer goes into summary_, and rebuild()
 * turns that into widgets. A theme change calls rebuild() alone, without a new read. Because a
 * read can outlast the card or the team it was started for, fetch() checks both before it stores
 * anything. Without a summary the widget stays in place but holds no frame and no margins.
 */
#include "app/features/qualification/views/qualification_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_learn_more.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/qualification/services/qualification_service.h"
#include "app/features/qualification/views/card_frame.h"
#include "app/features/qualification/views/qual_text.h"
#include "app/features/qualification/views/team_change.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QVBoxLayout>

namespace qor {

namespace {

// "qual-" and the label in lower case with its spaces as hyphens.
QString figureKey(const QString& label) {
  // "This season" becomes "qual-this-season".
  return QStringLiteral("qual-") + label.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// Label and number share one text line: "Balance" with 12 reads "Balance 12" under the key
// "qual-balance".
QWidget* figure(const QString& label, int value, const QColor& color) {
  return qualLine(label + QLatin1Char(' ') + QString::number(value), QorType::bodyStyle(std::nullopt, 700).font, color,
                  figureKey(label));
}

}  // namespace

QorExplainer QualificationCard::explainer() {
  return QorExplainer{
      .title = QStringLiteral("Qualification points"),
      .lead = QStringLiteral("Points your club earns in weekday opens."),
      .paragraphs = {QStringLiteral("Your club's best finisher in a weekday open earns points when they finish in the "
                                    "top 5 of a race with at least 5 finishers.")},
      .bullets = {QStringLiteral("They buy above-tier race entries."),
                  QStringLiteral("They pay for a one-tier step-up at season setup.")},
      .actionLabel = QStringLiteral("Open the rules"),
      .route = QStringLiteral("/rules?topic=qualification"),
  };
}

QualificationCard::QualificationCard(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("qualification-card-view"));
  outer_ = new QVBoxLayout(this);
  outer_->setSpacing(0);
  outer_->setContentsMargins(0, 0, 0, 0);
  // The children get their colours when they are built, so new theme colours need new children.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  load();
}

// Compares the owner's values with the ones held in options_. Only a new team clears the card
// first, so that one team's points never stand under another; a mere new revision goes straight to
// load() and leaves the old figures up until the answer comes.
void QualificationCard::setTeam(const QString& teamId, int reloadRevision) {
  const TeamChange change = followTeam(options_.teamId, options_.reloadRevision, teamId, reloadRevision);
  if (change == TeamChange::none) return;
  if (change == TeamChange::newTeam) {
    summary_.reset();
    rebuild();
  }
  load();
}

void QualificationCard::logReadFailure(const std::exception& e) {
  qor::log("Qualification", QStringLiteral("summary read failed: ") + errorText(e));
}

void QualificationCard::load() {
  startDetached(fetch(QPointer<QualificationCard>(this), options_.teamId));
}

// Static, with a guarded pointer and its own copy of the team id, so that nothing after the wait
// depends on the card still existing. The failure path needs no such check, as logReadFailure is
// static too.
QCoro::Task<> QualificationCard::fetch(QPointer<QualificationCard> self, QString teamId) {
  try {
    QualificationSummary summary = co_await QualificationService::instance().teamSummary(teamId);
    // Drops the answer when the card is gone or has moved to another team during the wait; a slow
    // answer for the former team would otherwise overwrite the new one's.
    if (!self || self->options_.teamId != teamId) co_return;
    self->summary_ = std::move(summary);
    self->rebuild();
    // Comes after rebuild(), so receivers find the new frame in place.
    Q_EMIT self->summaryShown();
  } catch (const std::exception& e) {
    // The card keeps what it shows; the roster around it has its own error line.
    logReadFailure(e);
  }
}

void QualificationCard::rebuild() {
  // Deleting the frame also takes it out of outer_ and clears the QPointer, so on the early return
  // below frame_ is already null and the next call deletes nothing.
  delete frame_;
  if (!summary_) {
    // Without this the outer padding of an earlier summary would remain as an empty gap.
    outer_->setContentsMargins(0, 0, 0, 0);
    updateGeometry();
    return;
  }
  using namespace ui;
  const QualificationSummary& s = *summary_;
  outer_->setContentsMargins(options_.outerPadding);
  auto* frame = new CardFrame(CardFrame::Look::card);
  frame->setObjectName(QStringLiteral("qualification-card"));

  auto* heading = qualLine(QStringLiteral("QUALIFICATION POINTS"), QorType::bodyStyle(std::nullopt, 800).font,
                           QorColors::textMuted());
  // Ignored drops the text's own width from the layout's reckoning: a narrow card cuts the heading
  // instead of being forced wider by it.
  heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* dot = new QorInfoDot(explainer(), 16);
  dot->setObjectName(QStringLiteral("qualification-info"));

  std::vector<Item> events;
  // With 7 events a compact card shows min(7, 3) = 3 and a full one min(7, 10) = 7. They are taken
  // from the front in the order the summary gives, with no sorting here.
  const int shown = std::min<int>(s.events.size(), options_.compact ? kCompactEvents : kFullEvents);
  for (int i = 0; i < shown; ++i) {
    const QualificationEvent& e = s.events.at(i);
    // A change of exactly 0 takes the success colour, like a gain.
    auto* line = qualLine(qualificationEventLabel(e), QorType::font(14, 400),
                          e.delta >= 0 ? QorColors::success() : QorColors::textSecondary(),
                          QStringLiteral("qpe-") + QString::number(i));
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    events.push_back(Space{QorSpace::s2});
    events.push_back(line);
  }

  // Read before the move below: the order in which the arguments of when() are evaluated is not
  // fixed, so a test written there could see a vector already emptied.
  const bool hasEvents = !events.empty();
  Column{padding(QorSpace::s16),
         gap(QorSpace::s8),
         Row{gap(QorSpace::s8), grow(heading), dot},
         Wrap{gap(QorSpace::s16, QorSpace::s4), figure(QStringLiteral("Balance"), s.balance, QorColors::primary()),
              figure(QStringLiteral("This season"), s.earnedThisSeason, QorColors::textPrimary()),
              figure(QStringLiteral("Lifetime"), s.lifetimeEarned, QorColors::textSecondary())},
         when(s.isUntouched(),
              qualParagraph(QStringLiteral("0 pts yet: earned in weekday opens."), QorType::bodyStyle().font,
                            QorColors::textSecondary(), QStringLiteral("qualification-explainer"))),
         when(hasEvents, Column{std::move(events)})}
      .into(frame);
  frame_ = frame;
  outer_->addWidget(frame);
  updateGeometry();
}

}  // namespace qor
