/*
 * Shows who has not answered an availability request and sends them reminders as direct messages.
 * The row leaves out the signed-in rider and opens a sheet holding a RemindList, where a click
 * starts a coroutine that marks the rider as sending, awaits the reminder and reports the outcome.
 * Two static collections, the keys under way and the living lists, link the lists with each other,
 * so a send can outlast the list that began it. Neither has a lock, so all of this must run on the
 * GUI thread.
 */
#include "app/features/team_message/views/remind_unanswered.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "lib/base/async.h"
#include "lib/base/instance.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace qor {

namespace {

using Shared = Instance<AvailabilityReminder, DmAvailabilityReminder>;

constexpr char16_t kSendIcon = 0xe163;
constexpr char16_t kCheckIcon = 0xe5ca;

// Reminders under way, by rider and label, and the lists that show them.
// A reminder outlives the sheet it was sent from; a list opened while it
// runs shows that rider as sending and learns how it ended.
QSet<QString>& underWay() {
  static QSet<QString> keys;
  return keys;
}
// Plain pointers that own nothing. The constructor adds a list and the destructor takes it out, so
// an entry does not outlive its widget.
std::vector<RemindList*>& livingLists() {
  static std::vector<RemindList*> lists;
  return lists;
}

}  // namespace

QList<RemindTarget> othersOnly(const QList<RemindTarget>& targets) {
  const std::optional<backend::User> me = SupabaseService::currentUser();
  if (!me) return targets;
  QList<RemindTarget> out;
  for (const RemindTarget& t : targets)
    if (t.riderId != me->id) out.append(t);
  return out;
}

QString reminderText(const QString& label) {
  return QStringLiteral("Can you race ") + label +
         QStringLiteral("? Please answer in Qorvane Dizuro (Home, Your turn) so we can pick the line-up. Thanks!");
}

AvailabilityReminder& AvailabilityReminder::instance() {
  return Shared::get();
}

void AvailabilityReminder::setInstanceForTesting(AvailabilityReminder* reminder) {
  Shared::setForTesting(reminder);
}

QCoro::Task<> DmAvailabilityReminder::remind(QString riderId, QString text) {
  QCoro::Task<QString> opening = DmService::instance().openOrCreate(std::move(riderId));
  // The message needs the conversation id, so opening must finish first. If it fails, the
  // exception leaves here and no message is sent.
  const QString conversationId = co_await std::move(opening);
  QCoro::Task<DmMessage> sending = DmService::instance().sendMessage(std::move(text), conversationId);
  co_await std::move(sending);
}

// ---- the row ----

UnansweredRemindRow::UnansweredRemindRow(QList<RemindTarget> targets, QString label, bool showSummary, QWidget* parent)
    : QWidget(parent), targets_(othersOnly(targets)), label_(std::move(label)) {
  using namespace ui;
  setObjectName(QStringLiteral("unanswered-remind-row"));
  // With nobody left to remind, the row gets no layout or button, just a fixed zero size.
  if (targets_.isEmpty()) {
    setFixedSize(0, 0);
    return;
  }
  QWidget* summary = nullptr;
  if (showSummary) {
    QLabel* line =
        qorFlowLabel(QStringLiteral("Not answered for ") + label_ + QStringLiteral(": ") + namesOf(targets_),
                     QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("unanswered-remind-summary"));
    summary = line;
  } else {
    // An empty widget fills the growing slot, so the row keeps the same layout with or without the
    // summary.
    summary = new QWidget;
  }
  QPushButton* open = qorButton(QStringLiteral("Remind"), QStringLiteral("unanswered-remind-open"), QorButtonKind::text,
                                QorButtonTone::accent, kSendIcon, 16);
  open->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
  connect(open, &QPushButton::clicked, this, [this] { openSheet(); });
  Row{gap(QorSpace::s8), grow(summary), open}.into(this);
}

QString UnansweredRemindRow::namesOf(const QList<RemindTarget>& targets) {
  QStringList names;
  for (qsizetype i = 0; i < targets.size() && i < 2; ++i) names << targets[i].name;
  QString text = names.join(u", ");
  // Two names are spelled out and the rest counted: five targets end in " +3", while one or two
  // get no suffix.
  if (targets.size() > 2) text += QStringLiteral(" +") + QString::number(targets.size() - 2);
  return text;
}

void UnansweredRemindRow::openSheet() {
  // The sheet's builder captures these copies and not the row, so building the list does not
  // depend on the row's members.
  const QList<RemindTarget> targets = targets_;
  const QString label = label_;
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Not answered yet");
  AdaptiveSheet::show(
      this, [targets, label](AdaptiveSheet*) -> QWidget* { return new RemindList(targets, label); }, options);
}

// ---- the list ----

RemindList::RemindList(QList<RemindTarget> targets, QString label, QWidget* parent)
    : QWidget(parent), targets_(std::move(targets)), label_(std::move(label)) {
  setObjectName(QStringLiteral("remind-list"));
  livingLists().push_back(this);
  // Filled before the first rebuild(), so a rider whose reminder another list started is drawn as
  // sending, with the button disabled, from the beginning.
  for (const RemindTarget& t : targets_)
    if (underWay().contains(keyOf(t.riderId))) state_.insert(t.riderId, Sent::sending);
  bodyLayout_ = new QVBoxLayout(this);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(0);
  rebuild();
}

RemindList::~RemindList() {
  std::erase(livingLists(), this);
}

// The newline keeps the two parts apart: without it rider "a1" with label "2" and rider "a" with
// label "12" would share the key "a12". As the label is part of the key, one rider can have
// reminders for two labels under way together.
QString RemindList::keyOf(const QString& riderId) const {
  return riderId + QLatin1Char('\n') + label_;
}

// The work runs in a static coroutine with a guarded pointer, because the list may be deleted
// while the send is awaited. A coroutine using this would then touch a dead object.
QCoro::Task<> RemindList::remind(RemindTarget target) {
  return runRemind(QPointer<RemindList>(this), std::move(target), label_);
}

QCoro::Task<> RemindList::remindAll() {
  return runRemindAll(QPointer<RemindList>(this));
}

QCoro::Task<> RemindList::runRemind(QPointer<RemindList> self, RemindTarget target, QString label) {
  if (!self) co_return;
  const Sent now = self->stateOf(target.riderId);
  const QString key = self->keyOf(target.riderId);
  // Idle and failed pass, so "Try again" works. No co_await lies between this check and the insert
  // below, so a second click finds the rider already sending and returns.
  if (now == Sent::sending || now == Sent::sent || underWay().contains(key)) co_return;
  self->state_.insert(target.riderId, Sent::sending);
  self->rebuild();
  underWay().insert(key);
  QCoro::Task<> sending = AvailabilityReminder::instance().remind(target.riderId, reminderText(label));
  // settle hands back an exception as a value, so the lines below run after a failure too.
  // Otherwise the key would stay in underWay() and block this rider and label until the program
  // ends. From here on self is not used, as the list may be gone.
  const Settled<> sent = co_await settle(std::move(sending));
  std::optional<QString> failure;
  if (sent.failure) failure = friendlyErrorText(sent.failure);
  underWay().remove(key);
  // Every list still shown for this rider and label learns the outcome (the
  // one it was sent from, or one opened again meanwhile).
  const std::vector<RemindList*> lists = livingLists();
  // Walks a copy, because ended() emits changed() and a slot connected to it may open or delete
  // lists. The search in the current registry skips a list deleted during the walk.
  for (RemindList* list : lists)
    if (std::find(livingLists().begin(), livingLists().end(), list) != livingLists().end()) list->ended(key, failure);
}

// Matches by key, which holds this list's own label, so a list for another label or without this
// rider changes nothing.
void RemindList::ended(const QString& key, const std::optional<QString>& failure) {
  for (const RemindTarget& t : targets_) {
    if (keyOf(t.riderId) != key) continue;
    state_.insert(t.riderId, failure ? Sent::failed : Sent::sent);
    if (failure) error_ = QStringLiteral("Could not remind ") + t.name + QStringLiteral(". ") + *failure;
    rebuild();
    return;
  }
}

QCoro::Task<> RemindList::runRemindAll(QPointer<RemindList> self) {
  if (!self) co_return;
  // Copied so that the loop does not read from a list deleted during an await.
  const QList<RemindTarget> targets = self->targets_;
  for (const RemindTarget& target : targets) {
    // Tested again before each rider, since the sheet may have been closed during the previous
    // send. That send still finishes, but the riders after it are not reminded.
    if (!self || !self->isVisible()) co_return;
    // Riders already sent or sending return at once, and a failed send is recorded without
    // throwing, so the loop goes on to the next rider.
    co_await runRemind(self, target, self->label_);
  }
}

// Replaces the whole body with one built from targets_, state_, label_ and error_, so these must
// be up to date before the call.
void RemindList::rebuild() {
  using namespace ui;
  if (body_) {
    body_->hide();
    // Deleted later and not at once, because a rebuild can run inside the click handler of a
    // button in this very body. It is hidden first so that the old and new bodies do not show
    // together.
    body_->deleteLater();
  }
  body_ = new QWidget;
  std::vector<Item> items;
  items.push_back(qorFlowLabel(label_ + QStringLiteral(": a short message in Mail asks each one to answer."),
                               QorType::captionStyle(QorColors::textMuted())));
  items.push_back(Space{QorSpace::s8});
  // Starts false for an empty list, which would otherwise read "Everyone reminded". One rider who
  // is idle, sending or failed is enough to turn it false.
  bool everyoneSent = !targets_.isEmpty();
  for (const RemindTarget& t : targets_) {
    const Sent s = stateOf(t.riderId);
    everyoneSent = everyoneSent && s == Sent::sent;
    QLabel* name = qorFlowLabel(t.name, QorTextStyle{QorType::font(14, 400), QorColors::textPrimary(), {}});
    QWidget* end = nullptr;
    if (s == Sent::sent) {
      auto* done = new QWidget;
      done->setObjectName(QStringLiteral("remind-sent-") + t.riderId);
      Row{gap(QorSpace::s4), new QorIconGlyph(kCheckIcon, 16, QorColors::success()),
          qorPlainLabel(QStringLiteral("Reminded"), QorTextStyle{QorType::font(12, 600), QorColors::success(), {}})}
          .into(done);
      end = done;
    } else {
      QPushButton* b = qorButton(s == Sent::failed ? QStringLiteral("Try again") : QStringLiteral("Remind"),
                                 QStringLiteral("remind-") + t.riderId, QorButtonKind::text);
      b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
      b->setEnabled(s != Sent::sending);
      // The click comes after this loop has ended, so the lambda keeps its own copy of the target.
      const RemindTarget target = t;
      connect(b, &QPushButton::clicked, this, [this, target] { startDetached(remind(target)); });
      end = b;
    }
    auto* line = new QWidget;
    line->setMinimumHeight(QorSize::tapTarget);
    Row{gap(QorSpace::s8), grow(name), end}.into(line);
    items.push_back(line);
  }
  if (error_) {
    items.push_back(Space{QorSpace::s4});
    items.push_back(qorFlowLabel(*error_, QorType::captionStyle(QorColors::error()), QStringLiteral("remind-error")));
  }
  items.push_back(Space{QorSpace::s8});
  // The number counts all targets, not those still open: with three riders and one already
  // reminded it reads "Remind all 3", and runRemind skips the one.
  QPushButton* all = qorButton(everyoneSent ? QStringLiteral("Everyone reminded")
                                            : QStringLiteral("Remind all ") + QString::number(targets_.size()),
                               QStringLiteral("remind-all"), QorButtonKind::filled, QorButtonTone::accent, kSendIcon);
  all->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  all->setMinimumHeight(QorSize::tapTarget);
  all->setEnabled(!everyoneSent);
  connect(all, &QPushButton::clicked, this, [this] { startDetached(remindAll()); });
  items.push_back(all);
  items.insert(items.begin(), padding(QorSpace::s16, 0, QorSpace::s16, 0));
  Column{items}.into(body_);
  bodyLayout_->addWidget(body_);
  // The constructor's first rebuild emits this before anyone can have connected, so listeners hear
  // only of later rebuilds.
  Q_EMIT changed();
}

}  // namespace qor
