/*
 * Draws the search panel and its sheet, and opens the route that is picked. Each edit goes through
 * changed, which waits for a pause before it starts run; run awaits the answer, stores it and
 * calls rebuild, which draws from loading_, sections_ and query_. The counter runs_ ties an answer
 * to the run that asked for it, so late answers are dropped. A tap or Enter ends in pick, whose
 * callback closes the sheet with the route as its result, and GlobalSearch::show then navigates
 * from the caller's widget.
 */
#include "app/features/search/global_search_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qor {
namespace {

constexpr char16_t kSearchIcon = 0xe8b6;  // search
constexpr char16_t kPersonIcon = 0xe7fd;  // person
constexpr char16_t kGroupIcon = 0xe7ef;   // group
constexpr char16_t kFlagIcon = 0xe153;    // flag
constexpr char16_t kPageIcon = 0xe413;    // photo_library: the pages found are the gallery
constexpr int kResultsHeight = 380;

// The hits' area asks for a steady height but shrinks in a short window.
class GlobalSearchResultsArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), kResultsHeight}; }
  QSize minimumSizeHint() const override { return {0, 80}; }
};

QIcon searchIcon() {
  QPixmap pm(18, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  drawMaterialIcon(p, QRectF(0, 0, 18, 18), kSearchIcon, 18, QorColors::textMuted());
  return QIcon(pm);
}

QString headingOf(SearchKind kind) {
  switch (kind) {
    case SearchKind::rider:
      return QStringLiteral("RIDERS");
    case SearchKind::team:
      return QStringLiteral("TEAMS");
    case SearchKind::race:
      return QStringLiteral("RACES");
    case SearchKind::page:
      return QStringLiteral("PAGES");
  }
  return {};
}

char16_t iconOf(SearchKind kind) {
  switch (kind) {
    case SearchKind::rider:
      return kPersonIcon;
    case SearchKind::team:
      return kGroupIcon;
    case SearchKind::race:
      return kFlagIcon;
    case SearchKind::page:
      return kPageIcon;
  }
  return kFlagIcon;
}

QString errorLine(const std::exception_ptr& error) {
  if (isConnectionError(error)) return QStringLiteral("Waiting for connection\u2026");
  return QStringLiteral("Could not search here. ") + friendlyErrorText(error);
}

// takeAt hands the item to the caller, and deleting it leaves its widget alive, so both are
// disposed of here. The widget is hidden at once because deleteLater waits for the event loop, and
// old rows would stay visible until then. Nested layouts are not handled, so body_ may hold only
// widgets.
void clearLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

}  // namespace

GlobalSearchPanel::GlobalSearchPanel(AppGlobalSearchSource source, Pick pick, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), pick_(std::move(pick)) {
  setObjectName(QStringLiteral("global-search-panel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 4, 16, 0);
  column->setSpacing(12);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("global-search-field"));
  field_->setPlaceholderText(QStringLiteral("Riders, teams, races"));
  field_->addAction(searchIcon(), QLineEdit::LeadingPosition);
  field_->setMinimumHeight(40);
  column->addWidget(field_);
  setFocusProxy(field_);  // the search starts in its field
  // The hits scroll under the field, in an area of steady height, so that
  // the sheet does not jump while the answers come and go.
  auto* scroll = new GlobalSearchResultsArea(this);
  scroll->setObjectName(QStringLiteral("global-search-results"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* results = new QWidget;
  auto* resultsColumn = new QVBoxLayout(results);
  resultsColumn->setContentsMargins(0, 0, 0, 0);
  // A column of its own, so that clearLayout can empty it and leave the stretch below in place,
  // which keeps a short list at the top.
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(4);
  resultsColumn->addLayout(body_);
  resultsColumn->addStretch(1);
  scroll->setWidget(results);
  results->setAutoFillBackground(false);  // setWidget turned it on
  column->addWidget(scroll, 1);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { changed(text); });
  connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
  rebuild();
}

GlobalSearchPanel::~GlobalSearchPanel() = default;

void GlobalSearchPanel::changed(const QString& text) {
  debounce_.cancel();
  // Whatever runs now was started for other text: its answer must not land.
  ++runs_;
  const QString trimmed = text.trimmed();
  if (visibleLength(trimmed) >= 2) {
    // Set before the pause is over, so the spinner shows from the edit on and submit knows that
    // the stored sections don't answer for the new text.
    loading_ = true;
    QPointer<GlobalSearchPanel> self(this);
    debounce_ = clock().singleShot(kDebounce, [self, trimmed] {
      if (self) startDetached(run(self, trimmed, false));
    });
  } else {
    // Too short to search: the earlier answer is dropped as well, and rebuild goes back to the
    // hint.
    query_ = trimmed;
    sections_.reset();
    loading_ = false;
  }
  rebuild();
}

void GlobalSearchPanel::submit() {
  if (picked_) return;
  const QString trimmed = field_->text().trimmed();
  if (visibleLength(trimmed) < 2) return;
  // A pending search (the pause still running or its answer not in yet)
  // answers for the text in the field: run it now and pick from its answer,
  // never from the hits of the text typed before.
  if (debounce_.isActive() || loading_ || query_ != trimmed) {
    debounce_.cancel();
    startDetached(run(QPointer<GlobalSearchPanel>(this), trimmed, true));
    return;
  }
  if (!sections_) return;
  for (const SearchSection& section : *sections_)
    if (!section.hits.isEmpty()) {
      pick(section.hits.front());
      return;
    }
}

// Lets one pick through in the panel's life: picked_ is set before the callback and is not
// cleared, so a double tap, or an Enter answer landing after a tap, does nothing.
void GlobalSearchPanel::pick(const SearchHit& hit) {
  if (picked_) return;
  picked_ = true;
  debounce_.cancel();
  if (pick_) pick_(hit.route);
}

// Static and given a QPointer because the panel can be destroyed while the search is awaited; a
// member coroutine would go on with a dangling this.
QCoro::Task<> GlobalSearchPanel::run(QPointer<GlobalSearchPanel> self, QString query, bool pickFirst) {
  if (!self) co_return;
  // The number of this run. If it is 3 and the user types again, changed makes runs_ 4, and the
  // check after the await drops this answer without touching the panel's state.
  const int mine = ++self->runs_;
  self->loading_ = true;
  self->rebuild();
  const AppGlobalSearchSource source = self->source_;
  QCoro::Task<QList<SearchSection>> answer = runGlobalSearch(source, query);
  QList<SearchSection> sections = co_await std::move(answer);
  if (!self || self->runs_ != mine) co_return;
  // Query and sections change together, because submit compares query_ with the field to tell
  // whether the sections answer for it.
  self->query_ = query;
  self->sections_ = std::move(sections);
  self->loading_ = false;
  self->rebuild();
  if (!pickFirst) co_return;
  for (const SearchSection& section : *self->sections_)
    if (!section.hits.isEmpty()) {
      // A copy, because the callback may lead to the panel's destruction, and a reference into
      // sections_ would go with it. For the same reason nothing of self is used after pick.
      const SearchHit first = section.hits.front();
      self->pick(first);
      co_return;
    }
}

// Loading wins over stored sections: an older answer may still be in sections_, but it stays
// unseen while a newer search is pending.
void GlobalSearchPanel::rebuild() {
  clearLayout(body_);
  if (loading_) {
    auto* spinner = new QorSpinner(20);
    spinner->setObjectName(QStringLiteral("global-search-loading"));
    body_->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  if (!sections_) {
    body_->addWidget(qorPlainLabel(QStringLiteral("Type at least 2 letters."),
                                   QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("global-search-empty")));
    return;
  }
  bool any = false;
  // A failed section counts as content, so "Nothing matches" appears only when each search
  // answered and found nothing.
  for (const SearchSection& s : *sections_) any = any || !s.hits.isEmpty() || s.error;
  if (!any) {
    QLabel* hint = qorPlainLabel(QStringLiteral("Nothing matches \"") + query_ + QStringLiteral("\"."),
                                 QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("global-search-empty"));
    hint->setWordWrap(true);
    body_->addWidget(hint);
    return;
  }
  for (const SearchSection& s : *sections_)
    if (!s.hits.isEmpty() || s.error) body_->addWidget(sectionView(s));
}

QWidget* GlobalSearchPanel::sectionView(const SearchSection& section) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("global-search-section-") + searchKindName(section.kind));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(2);
  column->addWidget(qorPlainLabel(headingOf(section.kind), QorType::captionStyle(QorColors::textMuted(), 700)));
  if (section.error) {
    QLabel* line = qorPlainLabel(errorLine(section.error), QorType::bodyStyle(QorColors::error()),
                                 QStringLiteral("global-search-error-") + searchKindName(section.kind));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  for (const SearchHit& hit : section.hits) {
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    auto* glyph = new MaterialIconView(iconOf(hit.kind), 20, QorColors::textSecondary());
    glyph->setFixedSize(24, 24);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    auto* title = new QorElidedText(hit.title, QorType::bodyStyle(QorColors::textPrimary(), 600), 1);
    title->setObjectName(QStringLiteral("global-search-hit-title"));
    // Ignored keeps the text's own width out of the layout, so a long title is cut to the row
    // instead of widening it; the area has no horizontal scroll bar to reach the rest.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    if (hit.subtitle && !hit.subtitle->isEmpty()) {
      auto* subtitle = new QorElidedText(*hit.subtitle, QorType::captionStyle(QorColors::textMuted()), 1);
      subtitle->setObjectName(QStringLiteral("global-search-hit-subtitle"));
      subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);
    row->setAlignment(texts, Qt::AlignVCenter);
    // The tap handler holds its own copy of the hit, since sections_ can be replaced while this
    // row still waits for deletion; the guard covers a panel that has gone.
    QPointer<GlobalSearchPanel> self(this);
    auto* target = new TapTarget(face, [self, hit] {
      if (self) self->pick(hit);
    }, QString(), hit.title);
    target->setFillsChild(true);
    target->setObjectName(QStringLiteral("global-search-hit-") + hit.route);
    column->addWidget(target);
  }
  return box;
}

void GlobalSearch::open(QWidget* context, const QString& route) {
  routing::Router* router = context ? routing::Router::of(context) : nullptr;
  if (!router) return;
  // Rider and team hits have "/peloton?" routes and take the first branch; stages, races and the
  // gallery are pushed.
  if (route.startsWith(QStringLiteral("/peloton")))
    router->go(route);
  else
    startDetached(router->push(route));
}

QCoro::Task<> GlobalSearch::show(QWidget* context, AppGlobalSearchSource source) {
  // The caller's widget may go away while the sheet is open, so it is checked again after the
  // await, before it is used to navigate.
  QPointer<QWidget> guard(context);
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Search");
  options.scrollable = false;  // the panel scrolls its hits below the field
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      context,
      [source](AdaptiveSheet* sheet) -> QWidget* {
        QPointer<AdaptiveSheet> owner(sheet);
        // Picking doesn't navigate here: the route becomes the sheet's result, and the code after
        // the await opens it from the context, not from the closing sheet.
        return new GlobalSearchPanel(source, [owner](const QString& route) {
          if (owner) owner->close(QVariant(route));
        });
      },
      options);
  if (!sheet) co_return;
  QCoro::Task<std::optional<QVariant>> answer = sheet->result();
  const std::optional<QVariant> picked = co_await std::move(answer);
  if (!picked || !guard) co_return;
  open(guard, picked->toString());
}

}  // namespace qor
