/*
 * Searches the kit catalogue and shows the matches as a grid of cards, with the chosen kit's
 * detail beside it or in a sheet. Search text, category and the drawn filter are the inputs; a
 * change to one of them, or to the catalogue, runs refresh, which pushes the state into the chips,
 * count, grid and panel. A tap only selects and previews; the pick callback runs when the detail's
 * use button is pressed. The window class decides between panel and sheet. Sheets are awaited in
 * coroutines that hold guarded pointers, because the picker can be destroyed while one is open.
 */
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_picker.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_look/widgets/zwift_kit_picker/kit_look_controls.h"
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_card.h"
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_detail.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace qor {
namespace {

constexpr char16_t kSearchIcon = 0xe8b6;  // search
constexpr int kGap = 8;

const QString& licenceText() {
  static const QString text = QStringLiteral(
      "Kit names are Zwift's; renditions are Qorvane Dizuro approximations, not official artwork; Qorvane Dizuro "
      "is not affiliated with Zwift.");
  return text;
}

// One value for the whole process, kept until it is replaced. While it is empty, requests go to
// the router.
ZwiftKitPicker::Navigate& navigateOverride() {
  static ZwiftKitPicker::Navigate navigate;
  return navigate;
}

// The list sets the order of the chips, and a category left out of it gets no chip.
const QList<ZwiftKitCategory>& categories() {
  static const QList<ZwiftKitCategory> all{ZwiftKitCategory::defaultKit, ZwiftKitCategory::level,
                                           ZwiftKitCategory::unlock,     ZwiftKitCategory::event,
                                           ZwiftKitCategory::club,       ZwiftKitCategory::team,
                                           ZwiftKitCategory::country,    ZwiftKitCategory::leader,
                                           ZwiftKitCategory::other};
  return all;
}

QIcon searchIcon() {
  // Twice the logical size with a pixel ratio of 2, so the icon is drawn in 18 by 18 units yet
  // stays sharp on dense screens.
  QPixmap pm(18 * 2, 18 * 2);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  drawMaterialIcon(p, QRectF(0, 0, 18, 18), kSearchIcon, 18, QorColors::textMuted());
  return QIcon(pm);
}

}  // namespace

// The cards of the results, at most 132 wide and 176 high, 8 apart. Cards are
// made once per kit and kept while the picker lives, so a new search only
// shows, hides and moves them.
class ZwiftKitPicker::Grid : public QWidget {
 public:
  // The owner is not the parent: the grid starts without one and is handed to the scroll area,
  // which then owns it. The owner pointer serves for the identity and for reporting taps.
  Grid(ZwiftKitPicker* owner) : QWidget(nullptr), owner_(owner) {
    setObjectName(QStringLiteral("kit-picker-grid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }

  // Brings the grid to exactly these kits in their given order, reusing cards by id. It can delete
  // cards, so it must not run from a card's own click; a tap goes through select instead.
  void showKits(const QList<ZwiftKit>& kits, const std::optional<QString>& selectedId) {
    shown_.clear();
    for (const ZwiftKit& kit : kits) {
      // Indexing adds a null entry for a new id, and the reference lets the code below fill or
      // replace that entry in place.
      ZwiftKitCard*& card = cards_[kit.id];
      // A catalogue change can bring other data under the same id; a card copies its kit when
      // made, so it has to be made again.
      if (card && card->kit() != kit) {
        delete card;
        card = nullptr;
      }
      if (!card) {
        card = new ZwiftKitCard(kit, owner_->identity_, this);
        // The click handler outlives this call and the list, so it needs its own copy of the kit.
        const ZwiftKit tapped = kit;
        QObject::connect(card, &QAbstractButton::clicked, owner_, [o = owner_, tapped] { o->onTap(tapped); });
      }
      card->setSelected(selectedId && *selectedId == kit.id);
      shown_ << card;
    }
    for (ZwiftKitCard* card : std::as_const(cards_))
      if (!shown_.contains(card)) card->hide();
    // Cards get their places before they are shown, so a new one does not flash at the top left
    // corner. Widgets added to a visible parent stay hidden until shown.
    arrange();
    for (ZwiftKitCard* card : std::as_const(shown_)) card->show();
    updateGeometry();
  }
  // Moves the selection without touching layout or lifetime. Hidden cards are updated too, so they
  // are right when a later search brings them back.
  void select(const std::optional<QString>& id) {
    for (ZwiftKitCard* card : std::as_const(cards_)) card->setSelected(id && card->kit().id == *id);
  }

  bool hasHeightForWidth() const override { return true; }
  // Rows are rounded up, with gaps only between them. Seven cards at width 412 make 3 columns and
  // 3 rows: 3 * 176 + 2 * 8 = 544.
  int heightForWidth(int w) const override {
    if (shown_.isEmpty()) return 0;
    const int cols = columnsFor(w);
    const int rows = int((shown_.size() + cols - 1) / cols);
    return rows * ZwiftKitCard::kHeight + (rows - 1) * kGap;
  }
  QSize sizeHint() const override { return {3 * ZwiftKitCard::kMaxWidth + 2 * kGap, heightForWidth(width())}; }
  // A resizable scroll area does not shrink its widget below this minimum, so giving the height of
  // all rows here is what makes the grid scroll. The small width lets it narrow with the window.
  QSize minimumSizeHint() const override { return {ZwiftKitCard::kMaxWidth / 2, heightForWidth(width())}; }

 protected:
  void resizeEvent(QResizeEvent*) override { arrange(); }

 private:
  // Rounds (w + 8) / 140 up, as each column takes 132 plus a gap and the last needs no gap. Width
  // 412 gives 3 columns of exactly 132; width 413 gives 4 of about 97. The result is at least 1,
  // so callers can divide by it.
  static int columnsFor(int w) {
    // As few columns as keep every cell at most 132 wide.
    return std::max(1, (std::max(1, w) + kGap + ZwiftKitCard::kMaxWidth + kGap - 1) / (ZwiftKitCard::kMaxWidth + kGap));
  }
  // Must use the same column count as heightForWidth, or the last rows would fall outside the
  // grid. At width 428 there are 4 columns of 101, so the card at index 5 goes to row 1, column 1,
  // at x 109 and y 184.
  void arrange() {
    const int cols = columnsFor(width());
    const double cell = std::min<double>(ZwiftKitCard::kMaxWidth, (width() - (cols - 1) * kGap) / double(cols));
    for (int i = 0; i < shown_.size(); ++i) {
      const int r = i / cols;
      const int c = i % cols;
      shown_[i]->setGeometry(int(c * (cell + kGap)), r * (ZwiftKitCard::kHeight + kGap), int(cell),
                             ZwiftKitCard::kHeight);
    }
  }

  ZwiftKitPicker* owner_;
  // Every card made so far by kit id, shown or not; shown_ is the ordered part of it that matches
  // now.
  QHash<QString, ZwiftKitCard*> cards_;
  QList<ZwiftKitCard*> shown_;
};

ZwiftKitPicker::ZwiftKitPicker(TeamIdentity identity, std::optional<QString> selectedId,
                               std::function<void(const QString&)> onPick, QWidget* parent)
    : QWidget(parent), identity_(std::move(identity)), onPick_(std::move(onPick)), selectedId_(std::move(selectedId)) {
  setObjectName(QStringLiteral("zwift-kit-picker"));

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("kit-picker-search"));
  search_->setPlaceholderText(QStringLiteral("Search kits"));
  search_->addAction(searchIcon(), QLineEdit::LeadingPosition);
  connect(search_, &QLineEdit::textChanged, this, [this] { refresh(); });

  auto* chips = new QWidget();
  auto* chipRow = new QHBoxLayout(chips);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(QorSpace::s6);
  all_ = new KitChoiceChip(QStringLiteral("All"), QStringLiteral("kit-filter-all"), true);
  connect(all_, &QAbstractButton::clicked, this, [this] { setCategory(std::nullopt); });
  chipRow->addWidget(all_);
  for (ZwiftKitCategory c : categories()) {
    auto* chip = new KitChoiceChip(label(c), QStringLiteral("kit-filter-") + jsonName(c), true);
    connect(chip, &QAbstractButton::clicked, this, [this, c] { setCategory(c); });
    categoryChips_.insert(int(c), chip);
    chipRow->addWidget(chip);
  }
  drawn_ = new KitChoiceChip(QStringLiteral("Drawn only"), QStringLiteral("kit-filter-drawn"));
  // The chip does not toggle itself; the flag is flipped here and refresh shows it on the chip.
  connect(drawn_, &QAbstractButton::clicked, this, [this] {
    drawnOnly_ = !drawnOnly_;
    refresh();
  });
  chipRow->addWidget(drawn_);
  chipRow->addStretch(1);
  auto* chipScroll = new QScrollArea(this);
  chipScroll->setObjectName(QStringLiteral("kit-picker-filters"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setWidget(chips);
  // Set after setWidget, which turns the background fill on for the widget it is given.
  chips->setAutoFillBackground(false);
  // Resizable: the row is never narrower than its chips, so none is cut.
  chipScroll->setWidgetResizable(true);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipScroll->viewport()->setAutoFillBackground(false);
  // Room for the bar is always kept, so the row never jumps when it comes and goes.
  chipScroll->setFixedHeight(chips->sizeHint().height() + chipScroll->horizontalScrollBar()->sizeHint().height());

  count_ = qorPlainLabel(QString(), QorType::captionStyle(QorColors::textMuted()), QStringLiteral("kit-picker-count"));

  grid_ = new Grid(this);
  gridScroll_ = new QScrollArea(this);
  gridScroll_->setObjectName(QStringLiteral("kit-picker-grid-scroll"));
  gridScroll_->setFrameShape(QFrame::NoFrame);
  gridScroll_->setWidgetResizable(true);
  gridScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The bar's room is always kept, so the grid's columns do not change as results come and go.
  gridScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  gridScroll_->viewport()->setAutoFillBackground(false);
  gridScroll_->setWidget(grid_);
  grid_->setAutoFillBackground(false);  // the sheet's surface shows through

  licence_ = qorFlowLabel(licenceText(), QorType::captionStyle(QorColors::textMuted()),
                          QStringLiteral("kit-picker-licence"));

  auto* left = new QVBoxLayout();
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(QorSpace::s8);
  left->addWidget(search_);
  left->addWidget(chipScroll);
  left->addWidget(count_);
  left->addWidget(gridScroll_, 1);
  left->addWidget(licence_);

  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("kit-picker-panel"));
  panel_->setFixedWidth(kPanelWidth);
  auto* panelColumn = new QVBoxLayout(panel_);
  panelColumn->setContentsMargins(0, 0, 0, 0);
  panelHint_ = qorFlowLabel(QStringLiteral("Tap a kit to preview it"), QorType::bodyStyle(QorColors::textMuted()),
                            QStringLiteral("kit-picker-hint"));
  panelHint_->setAlignment(Qt::AlignCenter);
  panelColumn->addWidget(panelHint_, 1);
  panelScroll_ = new QScrollArea(panel_);
  panelScroll_->setObjectName(QStringLiteral("kit-picker-detail-scroll"));
  panelScroll_->setFrameShape(QFrame::NoFrame);
  panelScroll_->setWidgetResizable(true);
  panelScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panelScroll_->viewport()->setAutoFillBackground(false);
  panelColumn->addWidget(panelScroll_, 1);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(QorSpace::s16, QorSpace::s8, QorSpace::s16, QorSpace::s16);
  row->setSpacing(QorSpace::s16);
  row->addLayout(left, 1);
  row->addWidget(panel_);

  // The catalogue fills the grid when its load finishes; the connection ends with the picker.
  connect(&ZwiftKitCatalog::instance(), &Notifier::changed, this, [this] {
    // The chosen id may be the same while its data is new, so the panel has to be rebuilt even
    // though the id comparison would skip it.
    panelStale_ = true;
    refresh();
  });
  followWindowClass(this, [this] { placePanel(); });
  // Started after the connection above, so a load that finishes at once is still noticed. Until
  // then the first refresh shows the loading text.
  startDetached(ZwiftKitCatalog::instance().ensureLoaded());
  refresh();
  // Comes last: wide_ is still empty until the first measurement, and until then refreshPanel only
  // marks the panel stale. This call measures the window and fills the panel if there is room.
  placePanel();
}

ZwiftKitPicker::~ZwiftKitPicker() = default;

QString ZwiftKitPicker::kitRequestTitle(const ZwiftKit& kit) {
  return QStringLiteral("Kit rendition request: ") + kit.name + QStringLiteral(" (") + kit.id + u')';
}

QString ZwiftKitPicker::kitRequestLocation(const ZwiftKit& kit) {
  return QStringLiteral("/feedback/submit?type=feature_request&title=") +
         QString::fromLatin1(QUrl::toPercentEncoding(kitRequestTitle(kit)));
}

void ZwiftKitPicker::setNavigateForTesting(Navigate navigate) {
  navigateOverride() = std::move(navigate);
}

QList<ZwiftKit> ZwiftKitPicker::results() const {
  return ZwiftKitCatalog::instance().search(search_->text(), category_, drawnOnly_);
}

// Looked up afresh in the catalogue each time, so an id given before the load finishes can start
// to resolve later. The id itself is kept meanwhile.
std::optional<ZwiftKit> ZwiftKitPicker::selected() const {
  return ZwiftKitCatalog::instance().byId(selectedId_);
}

bool ZwiftKitPicker::showsSidePanel() const {
  return wide_.value_or(false);
}

// No category means all kits. Tapping the selected category again keeps it; only the "All" chip
// clears it.
void ZwiftKitPicker::setCategory(std::optional<ZwiftKitCategory> category) {
  category_ = category;
  refresh();
}

// The one place that copies the filter state into the controls. The chips ignore their own clicks,
// so a handler that changes a filter must end here or the chip keeps its old look.
void ZwiftKitPicker::refresh() {
  all_->setSelected(!category_);
  for (auto it = categoryChips_.cbegin(); it != categoryChips_.cend(); ++it)
    it.value()->setSelected(category_ && int(*category_) == it.key());
  drawn_->setSelected(drawnOnly_);

  const ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance();
  const QList<ZwiftKit> kits = results();
  QString count;
  // A catalogue without data reads as loading, also after a failed load.
  if (!catalog.isLoaded())
    count = QStringLiteral("Loading kits…");
  else if (kits.isEmpty())
    count = QStringLiteral("No kit matches");
  else
    count = QString::number(kits.size()) + (kits.size() == 1 ? QStringLiteral(" kit") : QStringLiteral(" kits"));
  count_->setText(count);
  grid_->showKits(kits, selectedId_);
  refreshPanel();
}

void ZwiftKitPicker::refreshPanel() {
  // The panel is made only where it shows; it is brought up to date when it comes back.
  if (!wide_.value_or(false)) {
    panelStale_ = true;
    return;
  }
  const std::optional<ZwiftKit> kit = selected();
  const std::optional<QString> shows = kit ? std::optional(kit->id) : std::nullopt;
  // Typing in the search also leads here; without this test each keystroke would rebuild the
  // detail and lose its scroll position.
  if (!panelStale_ && shows == panelShows_) return;
  panelStale_ = false;
  panelShows_ = shows;
  panelHint_->setVisible(!kit);
  panelScroll_->setVisible(bool(kit));
  if (!kit) {
    // takeWidget hands ownership back, so the old detail must be deleted here. It returns null
    // when there is none, and deleting null does nothing.
    delete panelScroll_->takeWidget();
    return;
  }
  const ZwiftKit chosen = *kit;
  std::function<void()> request;
  // Left empty for a kit that has a drawing, which is how the detail knows to leave out the
  // request button.
  if (!chosen.rendition) request = [this, chosen] { requestKit(chosen); };
  auto* detail = new ZwiftKitDetail(
      identity_, chosen,
      [this] {
        if (selectedId_ && onPick_) onPick_(*selectedId_);
      },
      request);
  delete panelScroll_->takeWidget();
  panelScroll_->setWidget(detail);
  // Again after setWidget, since that call switches the fill on.
  detail->setAutoFillBackground(false);
}

// Called on every resize and window class change, but acts only when the answer flips or on the
// first call. Going compact marks the panel stale, so going wide again rebuilds it with the latest
// selection.
void ZwiftKitPicker::placePanel() {
  const bool wide = !isCompact(this);
  if (wide_ && wide == *wide_) return;
  wide_ = wide;
  panel_->setVisible(wide);
  refreshPanel();
}

void ZwiftKitPicker::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePanel();
}

void ZwiftKitPicker::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) restyle();
}

void ZwiftKitPicker::restyle() {
  // The labels got their colour when they were made, so a new palette reaches them only by
  // applying the styles again.
  QorType::captionStyle(QorColors::textMuted()).applyTo(count_);
  QorType::captionStyle(QorColors::textMuted()).applyTo(licence_);
  QorType::bodyStyle(QorColors::textMuted()).applyTo(panelHint_);
}

// The selection is stored in both layouts, so a kit tapped in a compact window appears in the
// panel once the window widens. There refreshPanel only marks the panel stale, and the sheet shows
// the kit.
void ZwiftKitPicker::onTap(const ZwiftKit& kit) {
  selectedId_ = kit.id;
  grid_->select(selectedId_);
  refreshPanel();
  if (isCompact(this)) startDetached(openDetailSheet(QPointer<ZwiftKitPicker>(this), kit));
}

// Static, with its arguments by value, because it goes on after a wait that the picker may not
// survive. The copies live with the coroutine, and self turns null when the picker is destroyed.
QCoro::Task<> ZwiftKitPicker::openDetailSheet(QPointer<ZwiftKitPicker> self, ZwiftKit kit) {
  AdaptiveSheetOptions options;
  options.title = kit.name;
  const bool offerRequest = !kit.rendition;
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      self,
      [self, kit, offerRequest](AdaptiveSheet* s) -> QWidget* {
        QPointer<AdaptiveSheet> sheet(s);
        std::function<void()> request;
        if (offerRequest)
          request = [self, kit] {
            if (self) self->requestKit(kit);
          };
        auto* detail = new ZwiftKitDetail(
            self ? self->identity_ : TeamIdentity(), kit,
            [sheet, id = kit.id] {
              if (sheet) sheet->close(QVariant(id));
            },
            request);
        detail->setContentsMargins(QorSpace::s16, 0, QorSpace::s16, QorSpace::s16);
        return detail;
      },
      options);
  // Remembered so that requestKit can close this sheet before the form opens.
  if (self) self->detailSheet_ = sheet;
  const std::optional<QVariant> value = co_await sheet->result();
  // The picker is tested again after the wait. A sheet dismissed without an id gives no value or
  // an empty text, and neither reaches the callback.
  if (!self || !value) co_return;
  const QString id = value->toString();
  if (!id.isEmpty() && self->onPick_) self->onPick_(id);
}

void ZwiftKitPicker::requestKit(const ZwiftKit& kit) {
  // Built before any sheet closes: kit can refer to the copy held by the detail's own callback, so
  // it is not read again once closing has begun.
  const QString location = kitRequestLocation(kit);
  // The form opens as a page: the sheets over it (the kit's detail and the
  // picker's own) close first, or they would cover it.
  QPointer<QWidget> from(this);
  // A sheet already on its way out is not closed a second time. The detail goes first, as it lies
  // over the picker's sheet.
  if (detailSheet_ && !detailSheet_->isClosing()) detailSheet_->close();
  if (QorModal* own = QorModal::of(this); own && !own->isClosing()) own->close();
  // From here the picker may be gone, so the guarded pointer is passed on rather than this.
  if (const Navigate& navigate = navigateOverride()) {
    navigate(from, location);
    return;
  }
  if (routing::Router* router = routing::Router::of(from)) startDetached(router->push(location));
}

// Wraps the picker in a sheet and turns its pick into the awaited result. Using a kit closes the
// sheet with that id; any other way of closing yields none.
QCoro::Task<std::optional<QString>> ZwiftKitPicker::show(QPointer<QWidget> context, TeamIdentity identity,
                                                         std::optional<QString> selectedId) {
  if (!context) co_return std::nullopt;
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Zwift kit");
  // The picker scrolls its grid and detail itself, so the sheet does not scroll around it.
  options.scrollable = false;
  options.maxWidth = 860;
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      context,
      [identity, selectedId](AdaptiveSheet* s) -> QWidget* {
        QPointer<AdaptiveSheet> sheet(s);
        // The callback holds a guarded pointer to the sheet, so a pick that arrives after the
        // sheet is gone does nothing.
        return new ZwiftKitPicker(identity, selectedId, [sheet](const QString& id) {
          if (sheet) sheet->close(QVariant(id));
        });
      },
      options);
  const std::optional<QVariant> value = co_await sheet->result();
  if (!value || value->toString().isEmpty()) co_return std::nullopt;
  co_return value->toString();
}

}  // namespace qor
