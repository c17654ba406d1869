/*
 * Draws the milestone rows twice over: at once in their plain form, then again when the device
 * memory has said which keys are new. That answer reaches applyFresh(), which stores the fresh
 * keys, rebuilds the rows with their effects and may ask the moment ledger for a big moment. Each
 * rebuild throws the old view away and makes a new one from milestones_ and fresh_, so those two
 * members are the whole state of the display. A generation counter lets only the latest check
 * change it.
 */
#include "app/features/career/views/career_milestones_card.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_art.h"
#include "app/core/moments/device_memory.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/career/views/career_frame.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QVBoxLayout>

namespace qor {

// The rows are built before the check starts, so the card has its content without waiting for the
// device memory.
CareerMilestonesCard::CareerMilestonesCard(QString riderId, QList<CareerMilestone> milestones, QWidget* parent)
    : QWidget(parent), riderId_(std::move(riderId)), milestones_(std::move(milestones)) {
  setObjectName(QStringLiteral("career-milestones-view"));
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  startCheck();
}

CareerMilestonesCard::~CareerMilestonesCard() = default;

// The sizes are compared before the move, as milestones_ holds the old list only until then. The
// rows are redrawn in any case, with the fresh keys already known.
void CareerMilestonesCard::setMilestones(QList<CareerMilestone> milestones) {
  const bool recount = milestones.size() != milestones_.size();
  milestones_ = std::move(milestones);
  rebuild();
  if (recount) startCheck();
}

// The keys are copied into a list of their own, so the check doesn't depend on milestones_, which
// may be replaced while it waits.
void CareerMilestonesCard::startCheck() {
  QStringList keys;
  for (const CareerMilestone& m : milestones_) keys << m.key;
  startDetached(check(QPointer<CareerMilestonesCard>(this), ++generation_, riderId_, keys));
}

QCoro::Task<> CareerMilestonesCard::check(QPointer<CareerMilestonesCard> self, quint64 generation, QString riderId,
                                          QStringList keys) {
  const QSet<QString> fresh = co_await DeviceMemory::instance().newSince(QStringLiteral("cv:") + riderId, keys);
  // Only the newest check speaks; the device memory has stored every one.
  if (!self || generation != self->generation_) co_return;
  self->applyFresh(fresh);
}

// An empty answer returns early and leaves fresh_ as it was, so a second check that finds nothing
// new doesn't take the rings off rows marked by the first. Any other answer replaces the set as a
// whole.
void CareerMilestonesCard::applyFresh(const QSet<QString>& fresh) {
  if (fresh.isEmpty()) return;
  fresh_ = fresh;
  rebuild();
  const auto podium = std::find_if(milestones_.cbegin(), milestones_.cend(),
                                   [](const CareerMilestone& m) { return m.key == u"first_podium"; });
  // A podium this device already knew is in the list but not in the set, and asks for nothing.
  if (podium == milestones_.cend() || !fresh_.contains(podium->key)) return;
  const bool othersFresh = std::any_of(milestones_.cbegin(), milestones_.cend(), [this](const CareerMilestone& m) {
    return m.key != u"first_podium" && fresh_.contains(m.key);
  });
  const QorBigMomentRequest request = podiumRequest(riderId_, *podium);
  const QString rider = riderId_;
  // Captures copies and not the card, so the callback itself never reaches into a card that is
  // gone. The user is compared when it runs, not when it is set up, because the wait leaves time
  // for a change of user.
  auto fire = [request, rider] {
    // Meant for this rider only: after a change of user it is dropped.
    if (SupabaseService::currentUserId() != rider) return;
    startDetached(MomentLedger::instance().requestBig(request));
  };
  // With the podium and another key both fresh, the request waits 1200 ms so that it doesn't cover
  // what the other row plays. With the podium alone it goes out at once. The handle is kept in a
  // member, which is also what podiumRequestPending() reads.
  if (othersFresh)
    podiumTimer_ = clock().singleShot(std::chrono::duration_cast<Micros>(kPodiumDelay), fire);
  else
    fire();
}

// Builds the request from its arguments alone, with no state of the card, so it can be called
// without one. The once key is made from the rider id, which keeps two riders on one device apart.
QorBigMomentRequest CareerMilestonesCard::podiumRequest(const QString& riderId, const CareerMilestone& podium) {
  QorBigMomentRequest request;
  request.spec = moment::cvFirstPodium;
  request.onceKey = moment::cvFirstPodium.onceKey(riderId);
  request.title = QStringLiteral("Your first podium");
  QString subtitle = podium.label;
  const QString lead = QStringLiteral("First podium · ");
  // The title already says it is the first podium, so the same words are cut from the label:
  // "First podium · Stage 4" becomes "Stage 4". A label that starts differently is used whole.
  if (subtitle.startsWith(lead)) subtitle = subtitle.mid(lead.size());
  request.subtitle = subtitle;
  request.eyebrow = QStringLiteral("Career");
  request.awayLabel = QStringLiteral("Your first podium");
  request.awayRoute = QStringLiteral("/career");
  Trophy trophy;
  trophy.id = QStringLiteral("cv-podium");
  trophy.title = QStringLiteral("First podium");
  trophy.placement = podium.position;
  trophy.category = QStringLiteral("custom");
  trophy.form = QStringLiteral("medal");
  // The hero is built later, when this function has returned, so the lambda holds its own copy of
  // the trophy.
  request.hero = [trophy](QWidget* parent) -> QWidget* { return new TrophyHero(trophy, QorColors::primary(), parent); };
  return request;
}

// Replaces the whole view. The old one is hidden at once, so the two are never seen together, and
// destroyed later from the event loop. With no milestones nothing is put in its place and the card
// stays empty.
void CareerMilestonesCard::rebuild() {
  using namespace ui;
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  if (milestones_.isEmpty()) {
    shown_ = nullptr;
    return;
  }
  std::vector<Item> rows;
  int index = 0;
  QStringList played;
  std::optional<QorMomentSpec> lastSpec;
  for (const CareerMilestone& m : milestones_) {
    const bool fresh = fresh_.contains(m.key);
    QWidget* mark = fresh ? static_cast<QWidget*>(new QorCheckRing(20, QorColors::success()))
                          : new MaterialIconView(m.icon, 20, QorColors::textSecondary());
    mark->setFixedSize(20, 20);
    auto* label = qorParagraph(m.label, QorType::font(14, fresh ? 800 : 600), &QorColors::textPrimary,
                               QStringLiteral("milestone-label-") + m.key);
    QWidget* row = Row{gap(10), align(mark, Qt::AlignVCenter), grow(label)}.widget();
    // Both figures move by 0.1 a row: the first row gets 0.2 and 0.55, the third 0.4 and 0.75. The
    // index counts every row, fresh or not, so the figures follow the place in the list. The
    // wrapper replaces the row here, before the object name is set, so the name ends up on the
    // outer widget.
    if (fresh) row = new QorMomentRise(row, 0.2 + 0.1 * index, 0.55 + 0.1 * index);
    row->setObjectName(QStringLiteral("milestone-") + m.key);
    rows.push_back(Item(row));
    // The podium is left out because applyFresh() asks for a big moment for it. Of the other fresh
    // rows the last one decides the small moment, while the announcement names them all, as in
    // "Milestone: A, B".
    if (fresh && m.key != u"first_podium") {
      played << m.label;
      lastSpec = m.moment;
    }
    ++index;
  }
  auto* frame = new CareerFrame(10);
  Column{padding(12), gap(8), std::move(rows)}.into(frame);
  frame->setObjectName(QStringLiteral("career-milestones"));
  QWidget* view = frame;
  if (lastSpec) {
    QorSmallMoment::Options options;
    options.spec = *lastSpec;
    options.active = true;
    options.announce = QStringLiteral("Milestone: ") + played.join(QStringLiteral(", "));
    options.onceKey = lastSpec->onceKey(riderId_);
    // The same radius as the frame, so the corners match.
    options.ribbonRadius = 10;
    view = new QorSmallMoment(frame, options);
    view->setObjectName(QStringLiteral("career-milestones-moment"));
  }
  // Holds the outermost widget, with or without the small moment around the frame, as that is what
  // the next rebuild has to remove.
  shown_ = view;
  root_->addWidget(view);
  view->show();
}

}  // namespace qor
