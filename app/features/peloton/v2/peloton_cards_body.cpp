// The views the "All Riders" tab places from the cards-view behaviour: the
// table/cards switch, the saved-views and chips rows, the table's extra
// columns and the list area with the cards grid and the compare tray.
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/peloton/v2/compare_tray.h"
#include "app/features/peloton/v2/peloton_card_blocks.h"
#include "app/features/peloton/v2/peloton_cards_grid.h"
#include "app/features/peloton/v2/peloton_cards_view.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// Code points of the icon font, as drawMaterialIcon, the pills and the buttons take them.
constexpr char16_t kListIcon = 0xe896;
constexpr char16_t kGridIcon = 0xe8f0;
constexpr char16_t kTuneIcon = 0xe429;
constexpr char16_t kPeopleIcon = 0xe7fb;
constexpr char16_t kPersonSearchIcon = 0xf106;
// This one marks a saved view without rider ids; kBookmarksIcon marks one that lists ids, and the
// shortlist chip.
constexpr char16_t kBookmarkIcon = 0xe866;
constexpr char16_t kBookmarksIcon = 0xe98b;
constexpr char16_t kAddIcon = 0xe145;
constexpr char16_t kCheckBoxBlank = 0xe835;

// Scales the colour's own alpha instead of replacing it, so a colour that is already half
// transparent, taken at 0.18, ends at 0.09.
QColor alphaOf(QColor color, double alpha) {
  color.setAlphaF(float(alpha * color.alphaF()));
  return color;
}

// One segment of the table/cards switch.
class ViewSegment : public QAbstractButton {
 public:
  // The selection and the text are fixed for the segment's life: there is no setter, so showing
  // another choice means building a new segment. As the button isn't checkable, the accessible
  // name carries the selected state. onTap has to be callable, because the click handler runs it
  // without testing it.
  ViewSegment(const QString& text, char16_t icon, bool selected, bool showText, std::function<void()> onTap,
              QWidget* parent)
      : QAbstractButton(parent), text_(text), icon_(icon), selected_(selected), showText_(showText) {
    setAccessibleName(text + QStringLiteral(" view") + (selected ? QStringLiteral(", selected") : QString()));
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
  }
  QSize sizeHint() const override {
    // 8 px padding, the 16 px icon and 8 px padding make 32; a label adds a 4 px gap and its own
    // width, so a label 40 px wide gives 76. paintEvent starts the text at 28 (8 + 16 + 4) and
    // uses the same font; change the two together or the label is cut off.
    int w = 8 + 16 + 8;
    if (showText_) w += 4 + int(QFontMetricsF(QorType::font(14, 600)).horizontalAdvance(text_));
    return {w, 36};
  }
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(alphaOf(QorColors::primary(), 0.18));
      painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QColor color = selected_ ? QorColors::primary() : QorColors::textMuted();
    drawMaterialIcon(painter, QRectF(8, (height() - 16) / 2.0, 16, 16), icon_, 16, color);
    if (showText_) {
      painter.setFont(QorType::font(14, 600));
      painter.setPen(selected_ ? QorColors::textPrimary() : QorColors::textMuted());
      painter.drawText(QRectF(28, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
    }
  }

 private:
  QString text_;
  char16_t icon_;
  bool selected_;
  bool showText_;
};

// The bordered box around the two segments.
class SegmentBox : public QWidget {
 public:
  explicit SegmentBox(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QorColors::border(), 1));
    painter.setBrush(QorColors::surface());
    // A 1 px pen is centred on its path, so the half-pixel inset puts the line on whole pixels
    // inside the widget instead of losing half of it at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }
};

// The list area: one content view filling it, the compare tray floating
// centred at its bottom, 8 px from the edges. The content is replaced in
// place, so the tray (and a grid that stays a grid) live on across repaints.
class CardsArea : public QWidget {
 public:
  // The area becomes the tray's parent and thereby its owner. The tray must not be null, and the
  // filter lets the area notice when the tray's own size changes.
  CardsArea(CompareTray* tray, QWidget* parent) : QWidget(parent), tray_(tray) {
    setObjectName(QStringLiteral("peloton-cards-area"));
    tray_->setParent(this);
    tray_->installEventFilter(this);
  }
  QWidget* content() const { return content_; }
  // Passing the current content again does nothing, which is how a kept grid stays untouched. A
  // replaced view is hidden at once but deleted only from the event loop, since the click that led
  // here may still be running inside it. A new view must not be null; the area becomes its parent.
  void setContent(QWidget* content) {
    if (content == content_) return;
    if (content_) {
      content_->hide();
      content_->deleteLater();
    }
    content_ = content;
    content_->setParent(this);
    content_->show();
    place();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A LayoutRequest reaches the tray when the size its layout needs has changed, so it is placed
    // again. The event still goes on to the tray.
    if (watched == tray_ && event->type() == QEvent::LayoutRequest) place();
    return QWidget::eventFilter(watched, event);
  }

 private:
  // Runs on each resize, on new content and when the tray's layout changes. In an area of 1000 by
  // 600 a tray hint of 400 by 56 lands at x 300, y 536; in one 360 wide the tray is cut to 344 and
  // starts at x 8.
  void place() {
    if (content_) content_->setGeometry(rect());
    // The width that counts here is the whole window's, not the area's. It is set before the size
    // hint is read, so that any change it makes to the hint is already included.
    tray_->setWide(window() && window()->width() >= 480);
    const QSize hint = tray_->sizeHint();
    const int w = qMin(hint.width(), width() - 16);
    tray_->setRestGeometry(QRect((width() - w) / 2, height() - 8 - hint.height(), w, hint.height()));
    // A child that was just given this parent lies on top of its siblings, so without this new
    // content would cover the tray.
    tray_->raise();
  }

  // Clears itself if the content is deleted elsewhere, so place() and setContent() can test it.
  QPointer<QWidget> content_;
  CompareTray* tray_;
};

// Clicks in the first (compare) column of a table's rows: they toggle
// compare instead of reaching the row's own tap.
class CompareColumnTaps : public QObject {
 public:
  // The list is the parent, so the filter lives exactly as long as the list it points to. It sits
  // on the viewport because that is the widget the mouse events of the rows go to.
  CompareColumnTaps(ui::PaintedList* list, std::function<QString(int)> riderIdAt, std::function<void(QString)> toggle)
      : QObject(list), list_(list), riderIdAt_(std::move(riderIdAt)), toggle_(std::move(toggle)) {
    list_->viewport()->installEventFilter(this);
  }

 protected:
  // Returning false hands the event on to the list, returning true ends it here. Only left presses
  // and releases inside the compare column are kept, and the toggle itself happens on the release.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint pos = mouse->position().toPoint();
    const int row = list_->indexAt(pos);
    // v2Columns puts the compare column at index 0. If the first visible column is another one,
    // the compare column isn't on screen and the click belongs to the row.
    if (row < 0 || list_->visibleColumns().empty() || list_->visibleColumns().front().column != 0) return false;
    const ui::ColumnSlot& slot = list_->visibleColumns().front();
    const QRect rowRect = list_->rowRect(row);
    // The slot's x is compared with a position counted from the row's left edge. For a slot at 0
    // that is 44 wide, 43 is still inside and 44 is the next column.
    const int x = pos.x() - rowRect.left();
    if (x < slot.x || x >= slot.x + slot.width) return false;
    if (event->type() == QEvent::MouseButtonRelease) {
      const QString id = riderIdAt_(row);
      // A row without a rider id toggles nothing, yet its click is still kept from the row.
      if (!id.isEmpty()) toggle_(id);
    }
    return true;  // the press and release are the column's, not the row's
  }

 private:
  ui::PaintedList* list_;
  std::function<QString(int)> riderIdAt_;
  std::function<void(QString)> toggle_;
};

// Stands in for the cards while the first riders load: eight bars, in two rows of four, or in four
// rows of two when compact.
QWidget* loadingGrid(bool compact, QWidget* parent) {
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(8);
  const int columns = compact ? 2 : 4;
  for (int i = 0; i < 8; ++i) {
    QorSkeletonBarSpec spec;
    spec.height = 236;
    spec.radius = 12;
    SkeletonShape* bar = qorSkeletonBar(spec, grid);
    bar->setMaximumWidth(compact ? 200 : 240);
    layout->addWidget(bar, i / columns, i % columns);
  }
  // The row after the last bars (2, or 4 when compact) takes all spare height, so the bars stay at
  // the top instead of spreading out. This needs a column count that divides eight.
  layout->setRowStretch(8 / columns, 1);
  auto* skeleton = new QorSkeleton(grid, QStringLiteral("Loading riders"), parent);
  skeleton->setObjectName(QStringLiteral("peloton-cards-loading"));
  return skeleton;
}

}  // namespace

// The grid that fillArea placed last. It turns null once a table or a message has taken its place
// and the deferred deletion has run; until then it is still the outgoing grid.
PelotonCardsGrid* PelotonCardsView::grid() const {
  return grid_;
}
CompareTray* PelotonCardsView::tray() const {
  return tray_;
}

// Builds the row from the state at the time of the call: the selected segment, the compact form
// with icons only and the filter badge don't update themselves, so a change needs a new row. The
// Filters button is left out when expanded, because v2Body then shows the filter panel in its
// rail.
QWidget* PelotonCardsView::v2Switches(bool expanded, QWidget* parent) {
  const bool compact = isCompact(host_.hostWidget());
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("peloton-view-switches"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* box = new SegmentBox(row);
  auto* segments = new QHBoxLayout(box);
  segments->setContentsMargins(2, 2, 2, 2);
  segments->setSpacing(0);
  const bool cards = isCards();
  // The buttons belong to the parent widget and may outlive this view, so each handler checks the
  // guarded pointer before it uses it.
  QPointer<PelotonCardsView> self(this);
  auto* table = new ViewSegment(
      QStringLiteral("Table"), kListIcon, !cards, !compact,
      [self] {
        if (self) self->setCards(false);
      },
      box);
  table->setObjectName(QStringLiteral("peloton-view-table"));
  auto* grid = new ViewSegment(
      QStringLiteral("Cards"), kGridIcon, cards, !compact,
      [self] {
        if (self) self->setCards(true);
      },
      box);
  grid->setObjectName(QStringLiteral("peloton-view-cards"));
  segments->addWidget(table);
  segments->addWidget(grid);
  layout->addWidget(box);
  if (!expanded) {
    auto* filters = new PelotonButton(
        QStringLiteral("Filters"), kTuneIcon, false,
        [self] {
          if (self && self->filterSheetOpener_)
            self->filterSheetOpener_(self->host_.hostWidget(), self->filterRequest());
        },
        compact, row);
    filters->setObjectName(QStringLiteral("peloton-rider-filters-btn"));
    // Without an active group there is no badge at all, rather than a "0".
    if (const int active = filter_.value().activeGroups(); active >= 1) filters->setBadge(QString::number(active));
    // With no opener set the button keeps its place but loses its action. The handler tests the
    // opener again, since it is read at the time of the tap.
    if (!filterSheetOpener_) filters->setAction({});
    layout->addWidget(filters);
  }
  layout->addStretch(1);
  return row;
}

// Builds both rows from the current state. The saved views are present at all times, while the
// chips row is added only if there is a filter chip or a shortlist. Like the switches, the result
// is a snapshot to be rebuilt when the filter, the shortlist or the saved views change.
QWidget* PelotonCardsView::v2ViewsAndChips(QWidget* parent) {
  auto* column = new QWidget(parent);
  column->setObjectName(QStringLiteral("peloton-views-and-chips"));
  auto* rows = new QVBoxLayout(column);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(4);
  QPointer<PelotonCardsView> self(this);

  // First row, scrolling sideways.
  auto* scroll = new QScrollArea(column);
  scroll->setObjectName(QStringLiteral("peloton-saved-views"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The strip fills the width when the pills fit, with the stretch at its end keeping them to the
  // left, and scrolls when they need more room.
  scroll->setWidgetResizable(true);
  scroll->setFixedHeight(48);
  auto* strip = new QWidget;
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  stripLayout->setSpacing(4);
  // Captures by reference, so it may be used only while this method runs. The tap handlers outlive
  // it and therefore capture the guarded pointer by value.
  auto pill = [&](const QString& key, const QString& label, char16_t icon, bool selected, std::function<void()> tap) {
    PelotonPillSpec spec{label, selected ? QorColors::primary() : QorColors::textSecondary(), icon, selected, false};
    auto* p = new PelotonPill(spec, std::move(tap), {}, {}, strip);
    p->setObjectName(key);
    p->setProperty("qorSelected", selected);
    stripLayout->addWidget(p);
  };
  pill(QStringLiteral("peloton-saved-all"), QStringLiteral("All riders"), kPeopleIcon, allRidersSelected(), [self] {
    if (self) self->selectAllRiders();
  });
  pill(QStringLiteral("peloton-saved-free"), QStringLiteral("Free agents"), kPersonSearchIcon, freeAgentsSelected(),
       [self] {
         if (self) self->toggleFreeAgents();
       });
  // Each handler holds its own copy of the saved view, because savedViews_ can be reloaded while
  // the pills still exist.
  for (const SavedRiderView& saved : savedViews_) {
    pill(QStringLiteral("peloton-saved-") + saved.id, saved.name,
         saved.ids().isEmpty() ? kBookmarkIcon : kBookmarksIcon, activeSavedViewId_ == saved.id, [self, saved] {
           if (self) self->applySavedView(saved);
         });
  }
  if (savedSource_) {
    auto* save = new QPushButton(QStringLiteral("Save this view"), strip);
    qorSetButtonKind(save, QorButtonKind::text);
    setMaterialButtonIcon(save, kAddIcon, 16, QorColors::primary());
    save->setAccessibleName(QStringLiteral("Save this view"));
    QObject::connect(save, &QPushButton::clicked, save, [self] {
      // The source is tested once more, since the tap can come long after the button was built.
      if (!self || !self->savedSource_) return;
      // The view to save is the captured spec without its rider ids and with the filter as it is
      // now. An empty filter removes the key, as leaving it would save the filters of the captured
      // spec: a spec with ids and old filters, saved with no filter active, ends up with neither
      // key.
      QJsonObject spec = self->captureSpec_ ? self->captureSpec_() : QJsonObject();
      spec.remove(QStringLiteral("ids"));
      const QJsonObject filters = self->filter_.value().toJson();
      if (filters.isEmpty()) {
        spec.remove(QStringLiteral("filters"));
      } else {
        spec.insert(QStringLiteral("filters"), filters);
      }
      self->savedSource_->openSheet(
          self->host_.hostWidget(), spec,
          [self](QJsonObject picked) {
            if (!self) return;
            SavedRiderView view;
            view.spec = std::move(picked);
            // Read before applySavedView, which may change it. The repaint comes last, so that
            // whatever it draws sees the restored id.
            const std::optional<QString> active = self->activeSavedViewId_;
            self->applySavedView(view);
            self->activeSavedViewId_ = active;  // the sheet leaves the active pill as it was
            self->repaint();
          },
          [self] {
            if (self) startDetached(self->loadSavedViews());
          });
    });
    save->setObjectName(QStringLiteral("peloton-save-view"));
    stripLayout->addWidget(save);
  }
  stripLayout->addStretch(1);
  scroll->setWidget(strip);
  rows->addWidget(scroll);

  // Second row: the shortlist and the filter's chips.
  const QHash<QString, QString> names = teamNames();
  const QList<RiderFilterChip> chips = filter_.value().chips(
      [&names](RiderFacet facet, const QString& value) { return riderFacetLabel(facet, value, names); });
  // A shortlist that is set but holds no riders still counts, and shows as "Shortlist · 0" so that
  // it can be removed.
  if (!chips.isEmpty() || shortlistIds_) {
    auto* wrap = new QWidget(column);
    wrap->setObjectName(QStringLiteral("peloton-filter-chips"));
    auto* flow = new ui::FlowLayout(wrap);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacings(4, 4);
    if (shortlistIds_) {
      PelotonPillSpec spec{QStringLiteral("Shortlist · %1").arg(shortlistIds_->size()), QorColors::primary(),
                           kBookmarksIcon, false, true};
      auto* p = new PelotonPill(
          spec, {},
          [self] {
            if (self) self->removeShortlist();
          },
          QStringLiteral("Remove"), wrap);
      p->setObjectName(QStringLiteral("peloton-chip-shortlist"));
      flow->addWidget(p);
    }
    for (int i = 0; i < chips.size(); ++i) {
      // The complete filter that is left once this chip is gone, not just the removed part: with
      // chips A and B, removing A sets a filter of B alone. It is fixed when the chip is built, so
      // the chips must be rebuilt after every filter change, or a tap would bring back older
      // settings.
      const RiderFilter without = chips[i].without;
      PelotonPillSpec spec{chips[i].text, QorColors::primary(), std::nullopt, false, true};
      auto* p = new PelotonPill(
          spec, {},
          [self, without] {
            if (self) self->filter_.setValue(without);
          },
          QStringLiteral("Remove"), wrap);
      p->setObjectName(QStringLiteral("peloton-chip-%1").arg(i));
      flow->addWidget(p);
    }
    auto* clear = new QPushButton(QStringLiteral("Clear all"), wrap);
    qorSetButtonKind(clear, QorButtonKind::text);
    QObject::connect(clear, &QPushButton::clicked, clear, [self] {
      if (self) self->clearAll();
    });
    clear->setObjectName(QStringLiteral("peloton-filters-clear"));
    flow->addWidget(clear);
    rows->addWidget(wrap);
  }
  return column;
}

// Copies the rows, so these cells keep showing the riders of this call. Use the other overload
// with a list the caller goes on updating when the table is to stay.
QList<AdaptiveColumn> PelotonCardsView::v2Columns(bool generalView, QList<AdaptiveColumn> columns,
                                                  const QList<PelotonRiderView>& rows) const {
  return v2Columns(generalView, std::move(columns), std::make_shared<const QList<PelotonRiderView>>(rows));
}

// Puts the compare column first and keeps the given columns in their order. In the general view
// CAT and vELO follow NAT: NAME, NAT, AGE become compare, NAME, NAT, CAT, vELO, AGE. Without a NAT
// column the two come right after compare. The row number a cell gets is used as an index into the
// shared list, so that list must have the table's row order.
QList<AdaptiveColumn> PelotonCardsView::v2Columns(bool generalView, QList<AdaptiveColumn> columns,
                                                  std::shared_ptr<const QList<PelotonRiderView>> rowsOf) const {
  // The cells read the rows and the compare picks as they are when they
  // paint, so a table that stays keeps showing the current ones.
  const PelotonCardsView* self = this;
  AdaptiveColumn compare;
  compare.label = QString();
  compare.width = 44;
  compare.flex = 1;
  compare.priority = 0;
  compare.alignment = Qt::AlignLeft | Qt::AlignVCenter;
  compare.paintCell = [rowsOf, self](QPainter& painter, const QRect& cell, int row) {
    const QList<PelotonRiderView>& rows = *rowsOf;
    // The list is read live and may by now be shorter than the table's row count, so a row beyond
    // its end is left blank.
    if (row < 0 || row >= rows.size()) return;
    const bool in = self->compareIds_.contains(rows[row].entry.id);
    drawMaterialIcon(painter, QRectF(cell.left() + 4, cell.center().y() - 9, 18, 18),
                     in ? materialicon::checkCircle : kCheckBoxBlank, 18,
                     in ? QorColors::primary() : QorColors::textMuted());
  };
  // Compare has to stay at index 0: CompareColumnTaps recognises its column by that number.
  QList<AdaptiveColumn> out{compare};
  qsizetype natAt = -1;
  for (qsizetype i = 0; i < columns.size(); ++i)
    if (columns[i].label == u"NAT") natAt = i;
  auto extras = [&] {
    AdaptiveColumn cat;
    cat.label = QStringLiteral("CAT");
    cat.width = 44;
    cat.priority = 1;
    cat.alignment = Qt::AlignCenter;
    cat.paintCell = [rowsOf](QPainter& painter, const QRect& cell, int row) {
      const QList<PelotonRiderView>& rows = *rowsOf;
      if (row < 0 || row >= rows.size()) return;
      paintPelotonCatBadge(painter, QRectF(cell.center().x() - 10, cell.center().y() - 10, 20, 20), rows[row].category);
    };
    AdaptiveColumn velo;
    velo.label = QStringLiteral("vELO");
    velo.width = 52;
    velo.priority = 2;
    velo.alignment = Qt::AlignRight | Qt::AlignVCenter;
    velo.paintCell = [rowsOf](QPainter& painter, const QRect& cell, int row) {
      const QList<PelotonRiderView>& rows = *rowsOf;
      if (row < 0 || row >= rows.size()) return;
      // Only an absent value becomes the muted dash; a value of 0 is printed as a number.
      const std::optional<int> value = rows[row].velo;
      painter.setPen(value ? QorColors::textPrimary() : QorColors::textMuted());
      painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, value ? QString::number(*value) : QStringLiteral("—"));
    };
    out.append(cat);
    out.append(velo);
  };
  // This call and the one in the loop exclude each other, so the two columns are added at most
  // once.
  if (generalView && natAt < 0) extras();
  for (qsizetype i = 0; i < columns.size(); ++i) {
    out.append(columns[i]);
    if (generalView && i == natAt) extras();
  }
  return out;
}

// Chooses what the list area shows, for a new body as well as for a refresh: the table, or in
// cards mode the loading bars, the empty message or the grid. The loading bars need an empty list,
// so a reload with riders on screen keeps their cards. It does nothing when the area is gone.
void PelotonCardsView::fillArea(bool cards, const QString& emptyText, QWidget* table,
                                const QList<PelotonRiderView>& shown, bool loading) {
  // The cast holds because v2Body is where area_ is set, and it sets a CardsArea.
  auto* area = static_cast<CardsArea*>(area_.data());
  if (!area) return;
  const bool compact = isCompact(host_.hostWidget());
  QWidget* content = nullptr;
  if (!cards) {
    // setContent needs a widget, so a missing table is replaced by a blank one.
    content = table ? table : new QWidget;
  } else if (shown.isEmpty() && loading) {
    content = loadingGrid(compact, nullptr);
  } else if (shown.isEmpty()) {
    auto* empty = new QLabel(emptyText);
    empty->setObjectName(QStringLiteral("peloton-cards-empty"));
    // The message is shown letter by letter; a "<" in it isn't read as markup.
    empty->setTextFormat(Qt::PlainText);
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    empty->setContentsMargins(24, 24, 24, 24);
    QPalette palette = empty->palette();
    palette.setColor(QPalette::WindowText, QorColors::textSecondary());
    empty->setPalette(palette);
    content = empty;
  } else {
    // A grid that stays a grid keeps its scroll position.
    PelotonCardsGrid* grid = area->content() == grid_.data() && grid_ ? grid_.data() : new PelotonCardsGrid;
    grid->setCompact(compact);
    // Compare mark, actions and busy state are copied into the entries here, so a change to any of
    // them reaches the tiles only with the next fill.
    QList<PelotonCardEntry> entries;
    for (const PelotonRiderView& view : shown)
      entries.append({view, compareIds_.contains(view.entry.id), tileActions(view), host_.followBusy(view.entry.id)});
    grid->setCards(std::move(entries));
    grid_ = grid;
    content = grid;
  }
  // In cards mode a table handed in isn't used. One without a parent has no owner who would delete
  // it, so it is dropped here; one with a parent is left to that parent.
  if (table && content != table && !table->parent()) table->deleteLater();
  area->setContent(content);
  if (tray_) tray_->setRiders(compareViews());
}

// Builds the lasting frame, with the rail if expanded, the area and the tray, and then fills it.
// Later changes can go through v2RefreshBody, which exchanges only the content.
QWidget* PelotonCardsView::v2Body(bool cards, const QString& emptyText, bool expanded, QWidget* table,
                                  const QList<PelotonRiderView>& shown, bool loading, QWidget* parent) {
  QPointer<PelotonCardsView> self(this);
  CompareTray::Actions trayActions;
  trayActions.onRemove = [self](const QString& id) {
    if (self) self->removeFromCompare(id);
  };
  trayActions.onOpen = [self] {
    if (self) self->openCompare();
  };
  trayActions.onClear = [self] {
    if (self) self->clearCompare();
  };
  auto* tray = new CompareTray(std::move(trayActions));
  // tray_ and area_ must both be set before fillArea runs, because it works through them and not
  // through its arguments.
  tray_ = tray;

  auto* body = new QWidget(parent);
  body->setObjectName(QStringLiteral("peloton-riders-body"));
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (expanded) {
    auto* rail = new QWidget(body);
    rail->setObjectName(QStringLiteral("peloton-filter-rail"));
    rail->setFixedWidth(264);
    auto* railLayout = new QVBoxLayout(rail);
    railLayout->setContentsMargins(0, 0, 1, 0);
    if (filterPanelFactory_) {
      if (QWidget* panel = filterPanelFactory_(filterRequest(), rail)) railLayout->addWidget(panel);
    } else {
      railLayout->addStretch(1);
    }
    row->addWidget(rail);
    auto* border = new QWidget(body);
    border->setFixedWidth(1);
    // A plain QWidget doesn't paint its palette's Window colour unless this is on; without it the
    // divider would be invisible.
    border->setAutoFillBackground(true);
    QPalette palette = border->palette();
    palette.setColor(QPalette::Window, QorColors::borderSubtle());
    border->setPalette(palette);
    row->addWidget(border);
  }
  auto* area = new CardsArea(tray, body);
  area_ = area;
  row->addWidget(area, 1);
  fillArea(cards, emptyText, table, shown, loading);
  return body;
}

// Call it with a table whose first column is the compare column from v2Columns. riderIdAt is asked
// at the time of the click, so it should answer for the rows then shown. Nothing is kept here, as
// the list owns the new filter object.
void PelotonCardsView::v2WireCompareColumn(AdaptiveTable* table, std::function<QString(int row)> riderIdAt) {
  if (!table || !table->list()) return;
  QPointer<PelotonCardsView> self(this);
  new CompareColumnTaps(table->list(), std::move(riderIdAt), [self](QString id) {
    if (self) self->toggleCompare(id);
  });
}

// Returns false if there is no body to refresh, and the caller then has to build one with v2Body.
// In that case the table hasn't been touched and is still the caller's; after true it has been
// placed or dealt with.
bool PelotonCardsView::v2RefreshBody(bool cards, const QString& emptyText, QWidget* table,
                                     const QList<PelotonRiderView>& shown, bool loading) {
  if (!area_) return false;
  fillArea(cards, emptyText, table, shown, loading);
  return true;
}

}  // namespace qor
