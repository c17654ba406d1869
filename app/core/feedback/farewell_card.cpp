/*
 * Mirrors the farewell note held by MomentTrigger: each change empties the layout and builds the
 * card again, or hides the widget when there is no note. The buttons do not touch the card; they
 * dismiss the farewell in the trigger, and its change signal brings the card up to date.
 */
#include "app/core/feedback/farewell_card.h"

#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QPointer>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kShield = 0xe9e0;

QCoro::Task<> leaveForJoin(QPointer<routing::Router> router) {
  // The dismissal is awaited before the page opens. The router is held by a QPointer because it
  // may be gone by the time this resumes.
  co_await MomentTrigger::instance().dismissFarewell();
  if (router) co_await router->push(QStringLiteral("/join"));
}

}  // namespace

FarewellCard::FarewellCard(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("farewell"));
  layout_->setContentsMargins(0, 0, 0, QorSpace::s8);  // apart from what follows it
  layout_->setSpacing(0);
  connect(&MomentTrigger::instance().farewellNote(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

FarewellCard::~FarewellCard() = default;

void FarewellCard::rebuild() {
  while (QLayoutItem* item = layout_->takeAt(0)) {
    // Deleted later, since the rebuild may have been set off by a button inside this very card.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const std::optional<FarewellNote>& note = MomentTrigger::instance().farewellNote().value();
  if (!note) {
    hide();
    return;
  }
  QStringList lines;
  // A tenure without numbers leaves just the sentence below as the body.
  if (auto numbers = note->numbers()) lines.append(*numbers);
  lines.append(QStringLiteral("Your races with them stay on your CV. When you are ready, a new team is a tap away."));
  QorQuietNote::Options options;
  options.title = QStringLiteral("Thank you for riding for ") + note->teamName;
  options.body = lines.join(QStringLiteral("\n"));
  options.leading = new QorIconGlyph(kShield, QorSize::iconLg, QorColors::textMuted());
  options.actionLabel = QStringLiteral("Find a team");
  // The router is looked up before the coroutine starts, so the coroutine needs nothing from this
  // card afterwards.
  options.onAction = [this] { startDetached(leaveForJoin(routing::Router::of(this))); };
  options.onClose = [] { startDetached(MomentTrigger::instance().dismissFarewell()); };
  auto* card = new QorQuietNote(std::move(options), this);
  card->setObjectName(QStringLiteral("farewell-card"));
  layout_->addWidget(card);
  show();
}

}  // namespace qor
