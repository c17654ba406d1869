/*
 * Builds the riders tab: a header with search and filter pills, a view bar with the sort button, a
 * slot for the estimate note, and a body that shows the riders as a table or as cards. The
 * constructor makes the lasting widgets once, then refresh() reads the state from the screen and
 * updates or replaces the rest. Clicks don't change the tab directly: they call the screen, and
 * the pills take their selected look from refresh(). The table's callbacks share the list of shown
 * riders with the tab, so a table that is kept reads the new rows after a refresh.
 */
#include "app/features/peloton/screens/peloton_riders_tab.h"

#include "app/core/errors/error_texts.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/shell/prefetch_on_hover.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/adaptive/adaptive_table.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_learn_more.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/peloton/screens/peloton_rider_columns.h"
#include "app/features/peloton/screens/peloton_screen.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kIconSearch = 0xe8b6;
constexpr char16_t kIconArrowDown = 0xe5db;
constexpr char16_t kIconArrowUp = 0xe5d8;
constexpr char16_t kIconBookmarks = 0xe98b;

// The label is both the pill's text and, in lower case, the end of its object name: "TT" gives
// "peloton-type-tt". The word is what the filter passes to the screen, here "time_trialist".
struct TypePill {
  const char* label;
  const char* word;  // null: every type
};
constexpr TypePill kTypePills[] = {
    {"ALL", nullptr},        {"TT", "time_trialist"}, {"CLM", "climber"},      {"PUN", "puncher"},
    {"CLA", "classics"},     {"BAR", "baroudeur"},    {"SR", "stage_racer"},   {"SPR", "sprinter"},
};

// A fill read from the palette each time it paints, so a palette switch
// needs no rebuild.
class PaletteFill : public QWidget {
 public:
  PaletteFill(std::function<QColor()> color, QWidget* parent = nullptr) : QWidget(parent), color_(std::move(color)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), color_());
  }

 private:
  std::function<QColor()> color_;
};

QWidget* line(QWidget* parent) {
  auto* l = new PaletteFill(&QorColors::borderSubtle, parent);
  l->setFixedHeight(1);
  return l;
}

// Wraps a row in a scroll area that takes ownership of it and returns the area, so callers add the
// result to their layout and not the row itself.
QWidget* sideways(QWidget* row) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the row grow to the full viewport width, so a stretch at its end has room to work; the
  // scroll bar appears only when the row's minimum width no longer fits.
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setFixedHeight(36);
  // The row scrolls sideways rather than widen the page.
  scroll->setMinimumWidth(60);
  scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  scroll->setWidget(row);
  scroll->viewport()->setAutoFillBackground(false);
  // Must come after setWidget(), which turns the row's background fill on; otherwise the row would
  // cover the tint of the bar behind it.
  row->setAutoFillBackground(false);
  return scroll;
}

std::vector<QorLegendEntry> legend() {
  const std::pair<const char*, const char*> terms[] = {
      {"ZRS", "Zwift Dizuro Score: how strong a rider races on Zwift (higher is stronger)."},
      {"TT", "Time trialist"},
      {"CLM", "Climber (in the attribute columns: climbing)"},
      {"PUN", "Puncheur: short, steep efforts"},
      {"CLA", "Classics rider"},
      {"BAR", "Baroudeur: the breakaway specialist"},
      {"SR", "Stage racer: all-rounder over a season"},
      {"SPR", "Sprinter (in the attribute columns: sprint)"},
      {"NAT", "Nationality"},
      {"EVAL", "Evaluation: stars from the rider's attributes"},
      {"QUAL", "Quality: what the rider is best at"},
      {"FIT", "Fitness (estimate)"},
      {"MOR", "Morale (estimate)"},
      {"CLASS", "Place in the general classification \u00b7 division"},
      {"PEAK", "Best fitness this season"},
      {"TIRED", "Tiredness after recent races"},
      {"FRESH", "Freshness: ready to race"},
      {"END", "Endurance"},
      {"ACC", "Acceleration"},
      {"REC", "Recovery"},
      {"DSC", "Descending"},
  };
  std::vector<QorLegendEntry> out;
  // The entry takes the meaning first and the term second, the reverse of the table above.
  // Meanings are read as UTF-8 because one holds a middle dot; the terms are plain ASCII.
  for (const auto& [term, meaning] : terms) out.push_back({QString::fromUtf8(meaning), QString::fromLatin1(term)});
  return out;
}

// Where each of our columns landed among the cards view's (which adds its
// own around them), matched in order by label.
QList<int> ownColumns(const QList<AdaptiveColumn>& all, const QList<AdaptiveColumn>& mine) {
  // One forward pass, so `mine` must appear in `all` in the same relative order. With `all`
  // labelled X, A, B, Y, C and `mine` A, B, C the result is 1, 2, 4.
  QList<int> at;
  int from = 0;
  for (const AdaptiveColumn& c : mine) {
    while (from < all.size() && all[from].label != c.label) ++from;
    at.append(from < all.size() ? from : int(all.size()) - 1);
    // Steps past the match, so two columns with the same label get two different positions.
    ++from;
  }
  return at;
}

}  // namespace

// Both lists exist before any widget is built, and they are only ever refilled, never swapped for
// new ones. refresh() uses the slots, the pills and the sort button without null checks, so it
// must stay the last call here.
PelotonRidersTab::PelotonRidersTab(PelotonScreen& screen, QWidget* parent)
    : QWidget(parent),
      screen_(screen),
      shownViews_(std::make_shared<QList<PelotonRiderView>>()),
      shown_(std::make_shared<QList<PelotonRiderEntry>>()) {
  setObjectName(QStringLiteral("peloton-riders-tab"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildHeader());
  column->addWidget(line(this));
  tools_ = new QVBoxLayout;
  tools_->setContentsMargins(12, 4, 12, 0);
  column->addLayout(tools_);
  column->addWidget(buildViewBar());
  column->addWidget(line(this));
  noteSlot_ = new QVBoxLayout;
  noteSlot_->setContentsMargins(12, 8, 12, 0);
  column->addLayout(noteSlot_);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(body_, 1);
  followWindowClass(this, [this] { refresh(); });
  refresh();
}

// Refers to the live list, which the next refresh() overwrites; a caller that needs the rows for
// longer must copy them.
const QList<PelotonRiderEntry>& PelotonRidersTab::shown() const { return *shown_; }

void PelotonRidersTab::resizeEvent(QResizeEvent* event) {
  // The body remembers the expanded state it was built for, so a resize calls refresh() only when
  // that state differs. Before the first body exists there is nothing to rebuild.
  QWidget::resizeEvent(event);
  // The filter rail stands beside the riders only on expanded windows.
  if (cardsBody_ && isExpanded(this) != bodyExpanded_) refresh();
}

QWidget* PelotonRidersTab::buildHeader() {
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("peloton-riders-header"));
  auto* outer = new QVBoxLayout(header);
  outer->setContentsMargins(12, 8, 12, 8);
  outer->setSpacing(8);

  // Starts from the screen's current text, so a tab created while a search is active shows that
  // search.
  search_ = new QLineEdit(screen_.searchText());
  search_->setObjectName(QStringLiteral("peloton-rider-search"));
  search_->setPlaceholderText(QStringLiteral("Search riders\u2026"));
  search_->setFont(QorType::bodyStyle().font);
  search_->setMinimumHeight(36);
  if (auto font = materialIconFont(14)) {
    Q_UNUSED(font);
    search_->setTextMargins(4, 0, 0, 0);
  }
  new SearchTarget(search_);
  // textEdited fires for the user's typing but not for setText(), so filling the field from code
  // does not start a search.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { screen_.onSearchChanged(text); });

  // On a compact window the pills scroll sideways in their own row; wider
  // windows share the row with the search and the switches, so there the
  // pills wrap onto a second line rather than be cut off at its end.
  const bool compact = isCompact(this);
  auto* pills = new QWidget;
  QLayout* pillRow = nullptr;
  if (compact) {
    auto* box = new QHBoxLayout(pills);
    box->setSpacing(4);
    pillRow = box;
  } else {
    auto* flow = new ui::FlowLayout(pills);
    flow->setSpacings(4, 4);
    pillRow = flow;
  }
  pillRow->setContentsMargins(0, 0, 0, 0);
  for (const TypePill& t : kTypePills) {
    // The ALL pill carries an empty optional, which reaches the screen as "no specialty filter"
    // and matches the same empty value in refresh().
    const std::optional<QString> word = t.word ? std::optional<QString>(QString::fromLatin1(t.word)) : std::nullopt;
    // A function rather than a fixed colour. A word that riderSpecialtyFromSql() doesn't recognise
    // keeps the primary text colour.
    QorPill::Color color = &QorColors::textPrimary;
    if (word) {
      if (const auto specialty = riderSpecialtyFromSql(*word)) {
        const RiderSpecialty sp = *specialty;
        color = [sp] { return specialtyColor(sp); };
      }
    }
    auto* pill = new QorPill(QString::fromLatin1(t.label),
                             QStringLiteral("peloton-type-") + QString::fromLatin1(t.label).toLower(), color);
    connect(pill, &QorPill::clicked, this, [this, word] { screen_.v2SetSpecialty(word); });
    // The word is kept beside its pill so that refresh() can compare it with the screen's
    // specialty.
    typePills_.append({word, pill});
    pillRow->addWidget(pill);
  }
  following_ = new QorPill(QStringLiteral("FOLLOWING"), QStringLiteral("peloton-following-filter"), &QorColors::success);
  following_->setToolTip(QStringLiteral("Show only the riders you follow"));
  connect(following_, &QorPill::clicked, this, [this] { screen_.setFollowingOnly(!screen_.followingOnly()); });
  // Only the compact layout is a QHBoxLayout, so the cast tells the two cases apart. Spacing and
  // stretch are box layout features, which is why the flow needs a wrapper widget instead.
  if (auto* box = qobject_cast<QHBoxLayout*>(pillRow)) {
    box->addSpacing(8);
    box->addWidget(following_);
    box->addStretch(1);
  } else {
    // 8 pixels after the type pills: the flow's 4 and 4 of its own.
    auto* spaced = new QWidget;
    auto* l = new QHBoxLayout(spaced);
    l->setContentsMargins(4, 0, 0, 0);
    l->addWidget(following_);
    pillRow->addWidget(spaced);
  }

  count_ = new QLabel;
  count_->setObjectName(QStringLiteral("peloton-rider-count"));
  QFont countFont = QorType::font(12, QFont::Bold);
  countFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  count_->setFont(countFont);
  count_->setTextFormat(Qt::PlainText);
  countSkeleton_ = qorSkeletonBar({.width = 56, .height = 14, .radius = 4});
  countSkeleton_->setAccessibleName(QStringLiteral("Loading rider count"));

  // The count and its skeleton share one box and refresh() shows exactly one of them, so the box
  // keeps its place in the row while riders load.
  auto* countBox = new QWidget;
  auto* countRow = new QHBoxLayout(countBox);
  countRow->setContentsMargins(0, 0, 0, 0);
  countRow->addWidget(count_);
  countRow->addWidget(countSkeleton_);

  // The saved rider searches: the current search is saved there, and one
  // picked there brings back its text, type and sort.
  auto* saved = new QPushButton;
  saved->setObjectName(QStringLiteral("peloton-saved-searches"));
  saved->setFlat(true);
  saved->setCursor(Qt::PointingHandCursor);
  saved->setToolTip(QStringLiteral("Saved searches"));
  saved->setAccessibleName(QStringLiteral("Saved searches"));
  saved->setFixedSize(32, 32);
  setMaterialButtonIcon(saved, kIconBookmarks, 18, QorColors::textSecondary());
  if (!materialIconFont(18)) saved->setText(QStringLiteral("Saved"));
  connect(saved, &QPushButton::clicked, this, [this] { screen_.openSavedSearches(); });

  // Left empty here; refresh() puts the switches in. Both layouts below must add it, or the
  // switches would have no place in the header.
  switchSlot_ = new QHBoxLayout;
  switchSlot_->setContentsMargins(0, 0, 0, 0);
  if (compact) {
    auto* first = new QHBoxLayout;
    first->addWidget(search_, 1);
    first->addSpacing(8);
    first->addLayout(switchSlot_);
    outer->addLayout(first);
    auto* second = new QHBoxLayout;
    second->addWidget(sideways(pills), 1);
    second->addWidget(saved);
    second->addSpacing(8);
    second->addWidget(countBox);
    outer->addLayout(second);
  } else {
    auto* row = new QHBoxLayout;
    search_->setMinimumWidth(120);
    search_->setMaximumWidth(220);
    search_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(search_);
    row->addSpacing(12);
    // Ignoring the width hint lets the pills take just the space left over by the other items, so
    // the flow wraps them instead of pushing the row wider.
    pills->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(pills, 1);
    row->addSpacing(8);
    row->addLayout(switchSlot_);
    row->addSpacing(8);
    row->addWidget(saved);
    row->addSpacing(8);
    row->addWidget(countBox);
    outer->addLayout(row);
  }
  return header;
}

QWidget* PelotonRidersTab::buildViewBar() {
  // Uses the surface colour at a quarter of full opacity, worked out again at each paint.
  auto* bar = new PaletteFill([] {
    QColor tint = QorColors::surface();
    tint.setAlphaF(0.25);
    return tint;
  });
  bar->setObjectName(QStringLiteral("peloton-view-bar"));
  bar->setMinimumHeight(44);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 4);
  row->setSpacing(4);
  auto* pills = new QWidget;
  auto* pillRow = new QHBoxLayout(pills);
  pillRow->setContentsMargins(0, 0, 0, 0);
  pillRow->setSpacing(4);
  for (PelotonRidersView view : kPelotonRidersViews) {
    auto* pill = new QorPill(ridersViewLabel(view), QStringLiteral("peloton-view-") + ridersViewName(view));
    connect(pill, &QorPill::clicked, this, [this, view] { screen_.setRidersView(view); });
    viewPills_.append({view, pill});
    pillRow->addWidget(pill);
  }
  pillRow->addStretch(1);
  row->addWidget(sideways(pills), 1);
  sortButton_ = new QPushButton;
  sortButton_->setObjectName(QStringLiteral("peloton-sort-btn"));
  sortButton_->setFlat(true);
  sortButton_->setCursor(Qt::PointingHandCursor);
  sortButton_->setFont(QorType::font(12, QFont::Bold));
  connect(sortButton_, &QPushButton::clicked, this, [this] { openSortSheet(); });
  row->addWidget(sortButton_);
  row->addWidget(new QorLegendButton(legend(),
                                     QStringLiteral("Fitness, morale and tiredness are estimates while the form model "
                                                    "is rebuilt.")));
  return bar;
}

// The sheet lists the options for the view and sort as they were when it was opened, because both
// are captured by value. The guarded pointer covers the case where the tab is destroyed while the
// sheet is still up.
void PelotonRidersTab::openSortSheet() {
  QPointer<PelotonRidersTab> self(this);
  const PelotonRidersView view = screen_.ridersView();
  const PelotonSort sort = screen_.sort();
  AdaptiveSheet::show(
      this,
      [self, view, sort](AdaptiveSheet* sheet) -> QWidget* {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const auto& [key, label] : sortOptionsFor(view)) {
          const bool current = key == sort.key;
          QString text = label;
          // Only the current key gets an arrow and a tick: down for descending, up for ascending.
          if (current) text += sort.descending ? QStringLiteral("  \u2193  \u2713") : QStringLiteral("  \u2191  \u2713");
          auto* rowButton = new QPushButton(text);
          rowButton->setObjectName(QStringLiteral("peloton-sort-") + sortKeyName(key));
          rowButton->setFlat(true);
          rowButton->setMinimumHeight(44);
          rowButton->setFont(QorType::font(14, current ? QFont::Bold : QFont::Normal));
          rowButton->setStyleSheet(QStringLiteral("text-align: left; padding: 0 16px; color: %1;")
                                       .arg((current ? QorColors::accent() : QorColors::textPrimary()).name()));
          // Captured by value because the list from sortOptionsFor() is gone by the time a button
          // is clicked.
          const SortKey chosen = key;
          // With the sheet as context, the connection ends when the sheet is destroyed.
          QObject::connect(rowButton, &QPushButton::clicked, sheet, [self, sheet, chosen] {
            sheet->close();
            if (self) self->screen_.handleSort(chosen);
          });
          column->addWidget(rowButton);
        }
        return list;
      },
      AdaptiveSheetOptions{.title = QStringLiteral("Sort riders")});
}

// Brings the whole tab in line with the screen's state and can be called repeatedly. The rider
// lists are filled first, since the count, the table and the body all read them.
void PelotonRidersTab::refresh() {
  PelotonCardsView& cards = screen_.cards();
  *shownViews_ = cards.v2Views(screen_.sortedRiders());
  // Built in the same order as the views, so a row number means the same rider in both lists.
  QList<PelotonRiderEntry> rows;
  rows.reserve(shownViews_->size());
  for (const PelotonRiderView& v : *shownViews_) rows.append(v.entry);
  *shown_ = rows;
  const bool expanded = isExpanded(this);
  // deleteLater() lets a handler of the old widget that is still running finish before the widget
  // goes; the pointer is replaced straight away.
  if (switches_) switches_->deleteLater();
  switches_ = cards.v2Switches(expanded, this);
  switchSlot_->addWidget(switches_);
  if (chips_) chips_->deleteLater();
  chips_ = cards.v2ViewsAndChips(this);
  tools_->addWidget(chips_);
  // Two empty optionals compare equal, so ALL is selected when no specialty is set.
  for (auto& [word, pill] : typePills_) pill->setSelected(word == screen_.specialty());
  following_->setSelected(screen_.followingOnly());
  const bool loading = screen_.ridersLoading();
  count_->setVisible(!loading);
  countSkeleton_->setVisible(loading);
  count_->setText(formatCount(rows.size(), QStringLiteral("rider"), QStringLiteral("riders")));
  for (auto& [view, pill] : viewPills_) pill->setSelected(view == screen_.ridersView());
  const PelotonSort sort = screen_.sort();
  // With the label ZRS, descending, the button reads "↓ ZRS" on a compact window and "↓ Sorted by
  // ZRS" on a wider one.
  const QString label = pelotonSortLabel(screen_.ridersView(), sort.key);
  sortButton_->setText((sort.descending ? QStringLiteral("\u2193 ") : QStringLiteral("\u2191 ")) +
                       (isCompact(this) ? label : QStringLiteral("Sorted by ") + label));
  // The note depends only on the view, so it is rebuilt only when the view changes. noteView_
  // starts empty, which makes the first refresh build one.
  if (noteView_ != screen_.ridersView()) {
    noteView_ = screen_.ridersView();
    // takeAt() hands over the layout item but does not delete its widget, so both have to be
    // deleted here.
    while (QLayoutItem* item = noteSlot_->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    EstimatedNote* note = nullptr;
    if (*noteView_ == PelotonRidersView::attributes) {
      note = new EstimatedNote(QStringLiteral("TT and END have no race data behind them yet."),
                               QStringLiteral("Estimated: no race data behind this value yet."));
      note->setObjectName(QStringLiteral("peloton-attributes-estimated"));
    } else if (*noteView_ == PelotonRidersView::fitness) {
      note = new EstimatedNote(QStringLiteral("Every number in this view: the form model is being rebuilt."),
                               QStringLiteral("Estimated \u2014 the form model is being rebuilt."));
      note->setObjectName(QStringLiteral("peloton-form-estimated"));
    } else {
      note = new EstimatedNote(QStringLiteral("Fitness and morale: the form model is being rebuilt."),
                               QStringLiteral("Estimated \u2014 the form model is being rebuilt."));
      note->setObjectName(QStringLiteral("peloton-form-estimated"));
    }
    noteSlot_->addWidget(note);
  }
  // While a load is running an earlier error does not count, so a retry removes the error view and
  // brings the body back in its loading state.
  const bool failed = screen_.ridersError() && !loading;
  if (failed) {
    // Kept across refreshes for as long as the failure lasts, so it isn't added to the body twice.
    if (!error_) {
      error_ = new LoadErrorView(screen_.ridersError(), QStringLiteral("the riders"),
                                 [this] { startDetached(screen_.loadRiders(false)); });
      error_->setObjectName(QStringLiteral("peloton-riders-error"));
      body_->addWidget(error_, 1);
    }
    // The riders are hidden rather than deleted, and the early return leaves the table and body
    // untouched until a refresh without a failure.
    if (cardsBody_) cardsBody_->hide();
    return;
  }
  if (error_) {
    error_->deleteLater();
    error_ = nullptr;
  }
  const bool showCards = cards.isCards();
  // The columns depend on the view, so a new view needs a new table. In card mode this is put off:
  // tableView_ still names the old view, and the rebuild happens when the table is next shown.
  if (!showCards && (!table_ || tableView_ != screen_.ridersView())) rebuildTable();
  // An existing table is refilled even while cards are shown.
  if (table_) refreshTable();
  const QString empty = pelotonEmptyRidersText(screen_.followingOnly(), !screen_.followedIds().isEmpty());
  const bool loadingRows = screen_.ridersLoading();
  AdaptiveTable* table = showCards ? nullptr : table_.data();
  // The body is reused only if it was built for the same expanded state and the cards view reports
  // that it could update it. The order matters: v2RefreshBody() is not called on a body that is
  // about to be replaced.
  if (cardsBody_ && bodyExpanded_ == expanded &&
      cards.v2RefreshBody(showCards, empty, table, *shownViews_, loadingRows)) {
    cardsBody_->show();
    return;
  }
  // Deletion waits for the event loop, so a table that is a child of the old body is still alive
  // when v2Body() receives it. An immediate delete would destroy that table as well.
  if (cardsBody_) cardsBody_->deleteLater();
  bodyExpanded_ = expanded;
  cardsBody_ = cards.v2Body(showCards, empty, expanded, table, *shownViews_, loadingRows, this);
  body_->addWidget(cardsBody_, 1);
}

// Creates the table for the current view together with textsOf_, the function that fills its
// cells. The two must be replaced together, because textsOf_ holds column positions that fit only
// this table.
void PelotonRidersTab::rebuildTable() {
  // A table with a parent is deleted by that parent; one without a parent has no other owner, so
  // it is removed here.
  if (table_ && !table_->parent()) table_->deleteLater();
  const PelotonRidersView view = screen_.ridersView();
  tableView_ = view;
  const QList<PelotonRiderColumn> riderColumns = pelotonRiderColumns(view);
  QList<AdaptiveColumn> columns;
  // The callbacks hold this shared pointer rather than the tab, so the list lives as long as they
  // do. The screen is held as a plain pointer and must outlive the table.
  const std::shared_ptr<QList<PelotonRiderEntry>> shown = shown_;
  PelotonScreen* screen = &screen_;
  for (const PelotonRiderColumn& rc : riderColumns) {
    AdaptiveColumn c = rc.column;
    // A column without a paint function gets no paintCell.
    if (rc.paint) {
      const auto paint = rc.paint;
      c.paintCell = [shown, screen, paint](QPainter& p, const QRect& r, int row) {
        // refresh() replaces the list before refreshTable() gives the table its new row count, so
        // a row number may for a moment lie past the end of a shorter list.
        if (row < 0 || row >= shown->size()) return;
        const PelotonRiderEntry& e = (*shown)[row];
        paint(p, r, e, screen->statsOf(e));
      };
    }
    columns << c;
  }
  // The cards view adds the compare column (and, in the general view, CAT and vELO).
  const QList<AdaptiveColumn> all =
      screen_.cards().v2Columns(view == PelotonRidersView::general, columns, shownViews_);
  const QList<int> mine = ownColumns(all, columns);
  table_ = new AdaptiveTable(all, 12);
  table_->setObjectName(QStringLiteral("peloton-riders-table"));
  table_->setRowHeight(ridersViewRowHeight(view));
  table_->setKeepAllColumns(view == PelotonRidersView::attributes);
  // Each view has its own storage id, so what is stored for one view's columns is not applied to
  // another's.
  table_->setStorageId(QStringLiteral("peloton-riders-") + ridersViewName(view));
  table_->setRowKey([shown](int row) {
    // The key follows the rider and not the position, so it stays the same after a sort: id "42"
    // gives "rider-row-42" in any row.
    return row >= 0 && row < shown->size() ? QStringLiteral("rider-row-") + (*shown)[row].id : QString();
  });
  table_->setTapCallback([shown, screen](int row) {
    if (row < 0 || row >= shown->size()) return;
    // A copy, not a reference, so the three values stay valid if opening the profile leads to a
    // refresh that overwrites the list.
    const PelotonRiderEntry e = (*shown)[row];
    screen->openRiderProfile(e.id, e.displayName, e.avatarUrl);
  });
  const auto shownEntries = shown_;
  screen_.cards().v2WireCompareColumn(table_, [shownEntries](int row) {
    return row >= 0 && row < shownEntries->size() ? (*shownEntries)[row].id : QString();
  });
  // The cells read the shown list, which refresh() replaces in place.
  const auto texts = std::make_shared<const QList<PelotonRiderColumn>>(riderColumns);
  const int count = int(all.size());
  textsOf_ = [texts, shown, screen, mine, count](int row) {
    QStringList cells;
    if (row < 0 || row >= shown->size()) return cells;
    const PelotonRiderEntry& e = (*shown)[row];
    const PelotonRiderStats& s = screen->statsOf(e);
    cells.reserve(count);
    // Starts with one blank cell for each table column, then fills in only our own. With five
    // columns and positions 1, 2 and 4, cells 0 and 3 stay blank for the columns the cards view
    // added.
    for (int i = 0; i < count; ++i) cells << QString();
    for (qsizetype k = 0; k < texts->size(); ++k) cells[mine[k]] = (*texts)[k].text(e, s);
    return cells;
  };
}

// Needs an existing table, which refresh() checks before the call. It updates the rows and states
// but leaves the columns as rebuildTable() set them.
void PelotonRidersTab::refreshTable() {
  table_->setLoading(screen_.ridersLoading(), 10, QStringLiteral("Loading riders"));
  table_->setEmptyText(pelotonEmptyRidersText(screen_.followingOnly(), !screen_.followedIds().isEmpty()));
  // The table knows sort keys by name, so they are converted both ways; a name that matches no key
  // is ignored.
  table_->setSorting(sortKeyName(screen_.sort().key), screen_.sort().descending, [screen = &screen_](QString key) {
    if (const auto k = sortKeyFromName(key)) screen->handleSort(*k);
  });
  table_->setRows(int(shown_->size()), textsOf_, {});
}

}  // namespace qor
