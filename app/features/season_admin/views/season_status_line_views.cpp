/*
 * Draws the compact status lines of a season card and keeps three of them filled from the admin
 * service. Two plain line widgets draw a value they are handed; the three status widgets load
 * theirs, on first show or when setSeason brings another season or revision. Each load takes a
 * ticket, waits for the service, stores the answer in the widget and calls rebuild, which makes a
 * new body from the held state and puts it in through swapBody. A theme change also calls rebuild,
 * so it redraws without reading again. The layout has to be set before the first rebuild, because
 * swapBody adds the body to it.
 */
#include "app/features/season_admin/views/season_status_line_views.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/season_admin/services/season_admin_service.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace seasonview;

// A view whose body is built again from its state: the old body goes at once.
QVBoxLayout* bodyLayout(QWidget* host) {
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// Puts `next` (or nothing) in place of the old body. With nothing held the
// line takes no space but stays shown, so that its first show still loads.
void swapBody(QWidget* host, QWidget*& body, QWidget* next) {
  // deleteLater leaves the old body alive until the event loop runs, so it is hidden first;
  // otherwise old and new would be visible together. The delay also lets a handler of the old body
  // finish if it was the one that led here.
  if (body) {
    body->hide();
    body->deleteLater();
  }
  body = next;
  if (body) host->layout()->addWidget(body);
  // QWIDGETSIZE_MAX is Qt's default maximum, so a body that arrives later lifts the cap of 0
  // again.
  host->setMaximumHeight(body ? QWIDGETSIZE_MAX : 0);
}

}  // namespace

// --- line views without loading --------------------------------------------

SeasonSetupStatusLine::SeasonSetupStatusLine(SeasonSetupCounts counts, QWidget* parent)
    : QWidget(parent), counts_(counts) {
  setObjectName(QStringLiteral("season-setup-status-line"));
  // The lambda below holds its own copy of the tone, so it stays valid after this constructor has
  // returned.
  const SeasonLineTone tone = counts_.tone();
  auto* line = text(counts_.text(), QorType::font(12, 600), [tone] { return toneColor(tone); },
                    QStringLiteral("season-setup-status-text"));
  bodyLayout(this)->addWidget(line);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

SeasonMovementLine::SeasonMovementLine(SeasonMovement movement, std::function<void()> onApply,
                                       std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent), movement_(std::move(movement)) {
  using namespace ui;
  setObjectName(QStringLiteral("season-movement-line"));
  const SeasonLineTone tone = movementTone(movement_);
  // A state other than "pending" and "applied", an unknown one included, falls through to the
  // remove-circle icon.
  const char16_t icon = movement_.state == u"pending"   ? kErrorOutline
                        : movement_.state == u"applied" ? kCheckCircle
                                                        : kRemoveCircleOutline;
  auto* glyph = new QorIconGlyph(icon, 16, toneColor(tone));
  glyph->setObjectName(QStringLiteral("season-movement-icon"));
  auto* summary = text(movement_.summary(), QorType::font(12), &QorColors::textSecondary,
                       QStringLiteral("season-movement-summary"));
  // Stays null unless the movement is pending. The two callbacks are moved into buttons only in
  // that case; otherwise they end with the constructor's parameters.
  QWidget* actions = nullptr;
  if (movement_.isPending()) {
    // The ceremony's own colour, the leader's jersey, is the kit's warning tone.
    QPushButton* apply = smallButton(QStringLiteral("Promo / Rel"), QStringLiteral("season-movement-apply"), kGavel,
                                     std::move(onApply), this, QorButtonTone::warning);
    QPushButton* skip = smallButton(QStringLiteral("Skip promo / rel\u2026"), QStringLiteral("season-movement-skip"),
                                    kBlock, std::move(onSkip), this);
    actions = Wrap{gap(QorSpace::s8, QorSpace::s4), apply, skip}.widget();
  }
  Column{gap(QorSpace::s8), Row{gap(QorSpace::s8), align(Item(glyph), Qt::AlignTop), grow(summary)},
         when(actions != nullptr, Item(actions))}
      .into(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// --- set-up status ------------------------------------------------------------

SeasonSetupStatus::SeasonSetupStatus(QString seasonId, int revision, QWidget* parent)
    : QWidget(parent), seasonId_(std::move(seasonId)), revision_(revision) {
  setObjectName(QStringLiteral("season-setup-status-") + seasonId_);
  bodyLayout(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // With `this` as the context object, Qt drops the connection when the view is destroyed, so no
  // rebuild reaches a dead view.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  // Nothing is held yet, so this first call just sets the height to 0 until a load lands.
  rebuild();
}

SeasonSetupStatus::~SeasonSetupStatus() = default;

// Qt sends this at every show; `started_` lets only the first one load. setSeason sets the flag
// too, so a view given another season before it was shown does not load a second time here.
void SeasonSetupStatus::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  startDetached(load(QPointer<SeasonSetupStatus>(this), loads_.take(), seasonId_));
}

// The same season and revision is a no-op. Going from ("s1", 3) to ("s1", 4) keeps the old counts
// on screen until the new answer lands, while going to ("s2", 4) empties the line at once.
void SeasonSetupStatus::setSeason(const QString& seasonId, int revision) {
  if (seasonId == seasonId_ && revision == revision_) return;
  if (seasonId != seasonId_) {
    // Another season's counts are never shown for this one.
    answer_.reset();
    rebuild();
  }
  seasonId_ = seasonId;
  revision_ = revision;
  setObjectName(QStringLiteral("season-setup-status-") + seasonId_);
  started_ = true;
  // Taking a new ticket makes every earlier load of this view out of date, even one still waiting
  // for its answer.
  startDetached(load(QPointer<SeasonSetupStatus>(this), loads_.take(), seasonId_));
}

// Static, with its arguments by value, so the coroutine owns all it needs across the wait. The
// view is reached only through `self`, which turns null when the view is destroyed.
QCoro::Task<> SeasonSetupStatus::load(QPointer<SeasonSetupStatus> self, LoadTicket ticket, QString seasonId) {
  auto read = SeasonAdminService::instance().setupStatus(seasonId);
  Settled<QJsonObject> got = co_await settle(std::move(read));
  // Must come right after the wait and before any use of `self`. A slow answer for "s1" that
  // arrives after setSeason has moved on to "s2" stops here and cannot overwrite the newer state.
  if (!self || !ticket.isNewest()) co_return;
  // A failure drops what was held (the service has logged it).
  self->answer_ = got.failure ? std::nullopt : got.value;
  self->rebuild();
}

void SeasonSetupStatus::rebuild() {
  swapBody(this, body_, answer_ ? new SeasonSetupStatusLine(SeasonSetupCounts::fromAnswer(*answer_)) : nullptr);
}

// --- readiness line -------------------------------------------------------------

SeasonReadinessLine::SeasonReadinessLine(QString seasonId, int revision, std::function<void()> onOpen,
                                         QWidget* parent)
    : QWidget(parent), seasonId_(std::move(seasonId)), revision_(revision), onOpen_(std::move(onOpen)) {
  setObjectName(QStringLiteral("season-readiness-line-") + seasonId_);
  bodyLayout(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

SeasonReadinessLine::~SeasonReadinessLine() = default;

void SeasonReadinessLine::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  startDetached(load(QPointer<SeasonReadinessLine>(this), loads_.take(), seasonId_));
}

void SeasonReadinessLine::setSeason(const QString& seasonId, int revision) {
  if (seasonId == seasonId_ && revision == revision_) return;
  if (seasonId != seasonId_) {
    readiness_.reset();
    // Runs while `seasonId_` is still the old id; that does no harm, since rebuild uses the id
    // only when a readiness is held.
    rebuild();
  }
  seasonId_ = seasonId;
  revision_ = revision;
  setObjectName(QStringLiteral("season-readiness-line-") + seasonId_);
  started_ = true;
  startDetached(load(QPointer<SeasonReadinessLine>(this), loads_.take(), seasonId_));
}

QCoro::Task<> SeasonReadinessLine::load(QPointer<SeasonReadinessLine> self, LoadTicket ticket, QString seasonId) {
  auto read = SeasonAdminService::instance().seasonReadiness(seasonId);
  Settled<SeasonReadiness> got = co_await settle(std::move(read));
  if (!self || !ticket.isNewest()) co_return;
  // A failure is stored as "none held", so it looks the same as a line that has not loaded yet.
  self->readiness_ = got.failure ? std::nullopt : got.value;
  self->rebuild();
}

void SeasonReadinessLine::rebuild() {
  using namespace ui;
  QWidget* next = nullptr;
  if (readiness_) {
    const SeasonReadinessLineText line = SeasonReadinessLineText::of(*readiness_);
    // Only the error and warning tones have icons of their own; whatever else comes gets the check
    // circle.
    const char16_t icon = line.tone == SeasonLineTone::error     ? kErrorOutline
                          : line.tone == SeasonLineTone::warning ? kPauseCircleOutline
                                                                 : kCheckCircle;
    auto* glyph = new QorIconGlyph(icon, 16, toneColor(line.tone));
    glyph->setObjectName(QStringLiteral("season-readiness-icon"));
    auto* row = Row{padding(0, QorSpace::s4, 0, QorSpace::s4), gap(QorSpace::s8), align(Item(glyph), Qt::AlignTop),
                    grow(text(line.text, QorType::font(12), &QorColors::textSecondary,
                              QStringLiteral("season-readiness-text")))}
                    .widget();
    // The tap handler keeps a copy of the callback and does not touch this view through `this`.
    const std::function<void()> open = onOpen_;
    QWidget* tap = tappable(
        row,
        [open] {
          // Calling an empty std::function throws, so a missing callback makes the tap do nothing.
          if (open) open();
        },
        QStringLiteral("season-readiness-") + seasonId_, {}, line.accessible, 4);
    next = tap;
  }
  swapBody(this, body_, next);
}

// --- movement status ----------------------------------------------------------------

SeasonMovementStatus::SeasonMovementStatus(QString seasonId, int revision, std::function<void()> onApply,
                                           std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent),
      seasonId_(std::move(seasonId)),
      revision_(revision),
      onApply_(std::move(onApply)),
      onSkip_(std::move(onSkip)) {
  setObjectName(QStringLiteral("season-movement-status-") + seasonId_);
  bodyLayout(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

SeasonMovementStatus::~SeasonMovementStatus() = default;

void SeasonMovementStatus::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  startDetached(load(QPointer<SeasonMovementStatus>(this), loads_.take(), seasonId_));
}

void SeasonMovementStatus::setSeason(const QString& seasonId, int revision) {
  if (seasonId == seasonId_ && revision == revision_) return;
  if (seasonId != seasonId_) {
    movement_.reset();
    // Cleared together with the movement: rebuild looks at `failed_` first, so a leftover failure
    // would show the fallback button for a season that has not been read yet.
    failed_ = false;
    rebuild();
  }
  seasonId_ = seasonId;
  revision_ = revision;
  setObjectName(QStringLiteral("season-movement-status-") + seasonId_);
  started_ = true;
  startDetached(load(QPointer<SeasonMovementStatus>(this), loads_.take(), seasonId_));
}

QCoro::Task<> SeasonMovementStatus::load(QPointer<SeasonMovementStatus> self, LoadTicket ticket, QString seasonId) {
  auto read = SeasonAdminService::instance().seasonMovement(seasonId);
  Settled<SeasonMovement> got = co_await settle(std::move(read));
  if (!self || !ticket.isNewest()) co_return;
  if (got.failure) {
    // The movement is left as it was, so after a failed reload movement() can still give the
    // earlier value while failed() is true.
    self->failed_ = true;
  } else {
    self->failed_ = false;
    self->movement_ = got.value;
  }
  self->rebuild();
}

// Three cases in order: a failure shows the single button, a held movement shows its line, and
// neither leaves the view without height. The failure goes first because an older movement may
// still be held.
void SeasonMovementStatus::rebuild() {
  QWidget* next = nullptr;
  if (failed_) {
    // The admin can still act: the ceremony reads the movement itself.
    const std::function<void()> apply = onApply_;
    auto* button = smallButton(
        QStringLiteral("Promo / Rel"), QStringLiteral("season-promo-rel-") + seasonId_, kGavel,
        [apply] {
          if (apply) apply();
        },
        this);
    // The stretch takes up the rest of the row beside the button.
    next = ui::Row{ui::Item(button), ui::Stretch{}}.widget();
  } else if (movement_) {
    const std::function<void()> apply = onApply_;
    const std::function<void()> skip = onSkip_;
    next = new SeasonMovementLine(*movement_, apply, skip);
  }
  swapBody(this, body_, next);
}

}  // namespace qor
