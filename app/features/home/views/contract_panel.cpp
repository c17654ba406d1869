/*
 * Builds the contract and career grid and keeps it in step with the home summary, the league
 * settings and the theme. A load fills fields_ and the state flags, then rebuild() swaps the shown
 * widget for the error row or a grid made from those fields. Each load takes a ticket, and after
 * its await it touches the panel only if the panel still exists and the ticket is the newest.
 * loaded_ says that an attempt has ended, hasData_ that one has succeeded.
 */
#include "app/features/home/views/contract_panel.h"

#include "app/core/league/league_cache.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/home_load_error.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace qor {

namespace {

QLabel* styledLabel(const QString& text, int size, int weight, qreal spacing, const QColor& color, QWidget* parent,
                    bool wrap = false) {
  QFont font = QorType::font(size, weight);
  if (spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return homeLabel(text, QorTextStyle{font, color, std::nullopt}, parent, wrap);
}

QString cellName(const QString& label) {
  QString key = label.toLower();
  // Each character that is no letter or digit becomes its own dash and runs are not merged: "A &
  // B" gives "a---b". Changing a label therefore changes the object name.
  for (QChar& c : key)
    if (!c.isLetterOrNumber()) c = QLatin1Char('-');
  return QStringLiteral("home-career-") + key;
}

}  // namespace

ContractKV::ContractKV(KV kv, QWidget* parent) : QWidget(parent), kv_(std::move(kv)) {
  using namespace ui;
  // The cell stays in its row as a bare widget, so its neighbour still gets only half the width.
  // An absent label is a different case and draws a skeleton bar.
  if (kv_.label && kv_.label->isEmpty()) return;  // the filler cell
  if (kv_.label) setObjectName(cellName(*kv_.label));
  QWidget* label = kv_.label
                       ? static_cast<QWidget*>(styledLabel(*kv_.label, 12, 800, 1.2, QorColors::textMuted(), this))
                       : qorSkeletonBar({.width = 96, .height = 12, .radius = 4}, this);
  QWidget* value = nullptr;
  if (kv_.value) {
    // A long value (a team name, the dowry's note) wraps within its half.
    auto* text = styledLabel(*kv_.value, 14, 700, 0, QorColors::primary(), this, true);
    text->setObjectName(QStringLiteral("home-career-value"));
    value = text;
  } else {
    value = qorSkeletonBar({.widthFactor = 0.6, .height = 14, .radius = 4}, this);
  }
  // The stretch takes the spare height, so both labels of a row stay at the top when one value
  // wraps.
  Column{label, Space{QorSpace::s2}, value, Stretch{}}.into(this);
}

QWidget* contractCareerGridView(const QList<std::array<KV, 2>>& grid) {
  using namespace ui;
  auto* view = new QWidget;
  view->setObjectName(QStringLiteral("home-career-grid"));
  std::vector<Item> rows;
  for (const auto& [left, right] : grid) {
    auto* l = new ContractKV(left);
    auto* r = new ContractKV(right);
    // Each cell takes half the width, whatever its text asks for.
    for (QWidget* cell : {static_cast<QWidget*>(l), static_cast<QWidget*>(r)})
      cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows.push_back(Row{gap(12), grow(l, 1), grow(r, 1)});
  }
  Column{gap(QorSpace::s8), Item(std::move(rows))}.into(view);
  return view;
}

ContractCareerPanel::ContractCareerPanel(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("home-career-panel"));
  auto* heading = styledLabel(QStringLiteral("CONTRACT & CAREER"), 12, 800, 0.8, QorColors::textMuted(), this);
  auto* body = new QWidget(this);
  body_ = new QVBoxLayout(body);
  body_->setContentsMargins(0, 0, 0, 0);
  Column{heading, Space{10}, body}.into(this);
  revisit_ = new PageRevisit(this, [this] { onPageRevisited(); });
  connect(&LeagueCache::instance().changes(), &Notifier::changed, this, [this] { onCacheChanged(); });
  connect(&LeagueSettingsService::instance().settings(), &Notifier::changed, this, [this] { onSettings(); });
  // A palette or accent change: every colour is read anew.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this, heading] {
    // The heading is outside the widget that rebuild() replaces, so it is restyled in place, with
    // the same size, weight and spacing the constructor gave it.
    QFont font = QorType::font(12, 800);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    QorTextStyle{font, QorColors::textMuted(), std::nullopt}.applyTo(heading);
    rebuild();
  });
  // A summary the cache holds arrives before the first frame: the grid is
  // then built once, without the skeleton first.
  startDetached(load());
  // Signed out, load() has nothing to wait for and has also built the grid by now; only a read
  // still under way leaves shown_ empty.
  if (!shown_) rebuild();
}

ContractCareerPanel::~ContractCareerPanel() = default;

QList<std::array<KV, 2>> ContractCareerPanel::grid() const {
  LeagueSettingsService& settings = LeagueSettingsService::instance();
  // Known once read in this run: a save turns the held value's flag off to
  // have recovery read the row again, but the window's value stays known.
  const bool known = settings.settings().value().loaded || settings.loadedThisRun();
  // A window not read yet is passed as nothing, which keeps "unknown" apart from "closed".
  return contractCareerGrid(fields_, loaded_,
                            known ? std::optional<bool>(settings.transferWindowOpen()) : std::nullopt);
}

QCoro::Task<void> ContractCareerPanel::load() {
  return runLoad(QPointer<ContractCareerPanel>(this), loads_.take());
}

// Static, with a QPointer in place of this, because the panel can be destroyed while the read
// waits.
QCoro::Task<void> ContractCareerPanel::runLoad(QPointer<ContractCareerPanel> self, LoadTicket ticket) {
  // The read: nothing changes while nobody is signed in.
  if (SupabaseService::isAuthenticated()) {
    try {
      const HomeSummary summary = co_await LeagueCache::instance().homeSummary();
      if (!self || !ticket.isNewest()) co_return;
      self->fields_ = ContractCareerFields::from(summary);
      self->loaded_ = true;
      self->hasData_ = true;
      self->error_ = nullptr;
      self->rebuild();
      // Only a good read marks the page as loaded; a failed or signed-out attempt does not.
      self->revisit_->markPageLoaded();
    } catch (...) {
      if (!self || !ticket.isNewest()) co_return;
      // A failure after a good read keeps the last values and says nothing.
      if (!self->hasData_) self->error_ = std::current_exception();
    }
  }
  if (!self || !ticket.isNewest()) co_return;
  // A good read has set loaded_ and drawn its result by now. This ends the skeleton for an attempt
  // that failed or ran signed out.
  if (!self->loaded_) {
    self->loaded_ = true;
    self->rebuild();
  }
}

QCoro::Task<void> ContractCareerPanel::runCacheReload(QPointer<ContractCareerPanel> self) {
  // Stays set across the await, so cache changes that arrive during the read start no second
  // reload. runLoad() catches a failed read, so the flag is cleared after a failure too.
  self->busy_ = true;
  co_await self->load();
  if (self) self->busy_ = false;
}

void ContractCareerPanel::onCacheChanged() {
  // A change while the page is hidden starts nothing here; onPageRevisited() decides about a
  // reload later.
  if (busy_ || !revisit_->pageVisible()) return;
  startDetached(runCacheReload(QPointer<ContractCareerPanel>(this)));
}

void ContractCareerPanel::onSettings() {
  rebuild();
}

void ContractCareerPanel::onPageRevisited() {
  if (revisit_->pageNeedsReload()) startDetached(load());
}

void ContractCareerPanel::retry() {
  // Both flags are cleared and the skeleton drawn before the read starts; with error_ still set,
  // rebuild() would show the error row again.
  error_ = nullptr;
  loaded_ = false;
  rebuild();
  startDetached(load());
}

void ContractCareerPanel::rebuild() {
  using namespace ui;
  // Deleted later, not at once: retry() is called from the error row, which is the very widget
  // being replaced, and its callback must be able to finish.
  if (shown_) shown_->deleteLater();
  if (shown_) shown_->hide();
  QWidget* next = nullptr;
  if (error_ && !hasData_) {
    QPointer<ContractCareerPanel> self(this);
    auto* error = new HomeLoadError(QStringLiteral("Could not load your contract and career."), [self] {
      if (self) self->retry();
    });
    error->setObjectName(QStringLiteral("home-career-error"));
    next = error;
  } else {
    next = loadingBlock(contractCareerGridView(grid()), QStringLiteral("Loading contract and career"), loaded_);
  }
  shown_ = next;
  body_->addWidget(next);
}

}  // namespace qor
