/*
 * Paints the whole line-up board in one widget and turns mouse, keyboard and accessibility input
 * into calls on the model. layoutFor() builds a flat list of elements with rectangles; painting,
 * hit tests, tool tips and accessible rows all read the copy kept in elements_. Edits go to the
 * model and their outcome to apply(), which reruns the checks, rebuilds the list and tells the
 * owner. As relayout() replaces elements_, pointers into it end there. Prompts for reasons and
 * instructions are coroutines that must check the view still exists when they resume.
 */
#include "app/features/lineup_board/views/lineup_board_view.h"

#include "app/core/discord/discord_availability.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zrl/availability_color.h"
#include "app/features/lineup_board/views/lineup_board_accessible.h"
#include "app/features/race_plan/race_plan_api.h"
#include "lib/base/unhandled.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>

#include <algorithm>

namespace qor {

namespace {

constexpr int kRowGap = QorSpace::s8;
constexpr int kBadge = 28;
constexpr int kAction = QorSize::tapTarget;
// A slot row narrower than this puts its buttons on a line of their own below the name, and
// paintSlot() leaves out the value line.
constexpr int kNarrowRow = 520;
constexpr char16_t kShield = 0xe8e8;  // verified user
constexpr char16_t kNotes = 0xe26c;   // notes
constexpr char16_t kHand = 0xe744;    // pan tool
constexpr char16_t kAdd = 0xe145;
constexpr char16_t kWarn = 0xe002;
constexpr char16_t kChat = 0xe0cb;  // chat bubble outline

QColor alpha(QColor c, double a) {
  c.setAlphaF(float(a));
  return c;
}

const QFont& captionFont() {
  static const QFont f = QorType::font(12, 600);
  return f;
}

// "unknown" takes in riders without an answer as well as those whose answer is unknown. A key that
// is none of the three, such as "all", lets everyone through.
bool matchesFilter(const LineupRider& r, const QString& filter) {
  if (filter == u"yes") return r.effective() == StageAvailability::yes;
  if (filter == u"maybe") return r.effective() == StageAvailability::maybe;
  if (filter == u"unknown") return !r.availability || r.effective() == StageAvailability::unknown;
  return true;
}

}  // namespace

LineupBoardView::LineupBoardView(LineupBoardModel* model, Options options, QWidget* parent)
    : QWidget(parent), model_(model), options_(std::move(options)) {
  installLineupBoardAccessibility();
  setObjectName(QStringLiteral("lineup-board"));
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is down. The hover attribute brings the
  // hover events from which event() learns whether the pointer is a mouse.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  setAttribute(Qt::WA_AcceptTouchEvents);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag a parent layout would not ask heightForWidth(), and the board's height
  // depends on its width through wrapped chips, the wrapped hint and the stacked columns.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  askInstructions_ = [this](QString current, QString name) {
    return showInstructionsSheet(this, current.isEmpty() ? std::nullopt : std::optional<QString>(current), name);
  };
  // The "Discord not linked" marks follow the team's Discord link.
  connect(&DiscordAvailability::instance().live(), &Notifier::changed, this, [this] { update(); });
  // Runs on its own, so the constructor does not wait for it; a change it brings arrives through
  // the connection made just before.
  startDetached(DiscordAvailability::instance().refresh());
  refresh();
}

// Call this after the draft changes, since the warnings are worked out from it. relayout() alone
// is enough when only the width, the filter or the held rider changed. The checks come first
// because the layout turns warnings_ into chips.
void LineupBoardView::refresh() {
  warnings_ = LineupChecks::run(model_->draft(), options_.kind, options_.rule, std::nullopt, options_.league);
  relayout();
}

void LineupBoardView::setEditable(bool editable) {
  if (options_.editable == editable) return;
  options_.editable = editable;
  // mouseReleaseEvent() removes a rider dropped on the pool without testing for editable, so a
  // drag under way has to end here.
  if (!editable) {
    dragRider_.reset();
    pressAt_.reset();
  }
  refresh();
}

void LineupBoardView::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  if (busy) {
    // A drag under way when the write starts ends without a drop.
    dragRider_.reset();
    pressAt_.reset();
    dropKey_.clear();
  }
  update();
}

void LineupBoardView::relayout() {
  // Before the widget has a width, the layout uses the 600 of sizeHint(). Element pointers taken
  // earlier are invalid from here on. updateGeometry() then makes the parent ask for the height
  // again, as rows may have come or gone.
  elements_ = layoutFor(width() > 0 ? width() : sizeHint().width());
  updateGeometry();
  update();
}

void LineupBoardView::resizeEvent(QResizeEvent*) {
  relayout();
}

QSize LineupBoardView::sizeHint() const {
  return {600, heightForWidth(600)};
}

int LineupBoardView::heightForWidth(int width) const {
  int bottom = 0;
  // QRect::bottom() is the last row inside the rectangle, so one is added: a chip at y 0 with
  // height 26 has bottom 25 and needs a height of 26. The trial layout leaves elements_ alone.
  for (const Element& e : layoutFor(width)) bottom = std::max(bottom, e.rect.bottom() + 1);
  return bottom;
}

QString LineupBoardView::hintText() const {
  if (!options_.editable) return QString();
  if (const std::optional<LineupRider> held = model_->held())
    return QStringLiteral("Holding ") + held->name + QStringLiteral(" — tap a slot to place, a filled slot to swap, or ") +
           held->name + QStringLiteral(" again to release.");
  return dragEnabled() ? QStringLiteral("Tap or drag a rider into a slot.")
                       : QStringLiteral("Tap a rider, then tap a slot.");
}

QList<LineupRider> LineupBoardView::pool() const {
  QList<LineupRider> riders = model_->unpicked();
  // Riders who cannot race go to the end and each group is ordered by name. The stable sort keeps
  // the model's order for riders of the same name.
  std::stable_sort(riders.begin(), riders.end(), [](const LineupRider& a, const LineupRider& b) {
    if (a.cannotRace() != b.cannotRace()) return !a.cannotRace();
    return a.name < b.name;
  });
  return riders;
}

QList<LineupWarning> LineupBoardView::riderWarnings(const QString& riderId) const {
  QList<LineupWarning> out;
  // A warning about the whole line-up has no rider id and so matches nobody here; layoutFor()
  // shows those as chips at the top instead.
  for (const LineupWarning& w : warnings_)
    if (w.riderId == riderId) out.append(w);
  return out;
}

const LineupPick* LineupBoardView::pickAt(bool reserve, int place) const {
  const QList<LineupPick>& list = reserve ? model_->draft().reserves : model_->draft().starters;
  // Places count from 1, so place 1 is list[0], and a place past the list means an empty slot and
  // gives null. The pointer leads into the model's own list: use it before the draft changes, or
  // copy what you need.
  return place >= 1 && place <= list.size() ? &list[place - 1] : nullptr;
}

std::vector<LineupBoardView::Element> LineupBoardView::layoutFor(int width) const {
  // The order of this list matters. Elements are painted in it, so what is added later lies on
  // top, and both the arrow keys and the accessible rows count through it.
  std::vector<Element> out;
  const QFontMetrics fm(captionFont());
  int y = 0;
  // Line-up warnings as chips in a wrapping row.
  int x = 0;
  bool anyChip = false;
  for (const LineupWarning& w : warnings_) {
    if (w.riderId) continue;
    // The sums match the insets in paintElement(): 8 on each side makes 16, and a warning that is
    // not soft adds 18 for its icon and gap, which makes 34.
    const int cw = fm.horizontalAdvance(w.text) + (w.soft ? 16 : 34);
    // With a width of 300, a second chip of 150 after one of 180 would end past 330, so it starts
    // a new line. The x > 0 test lets a chip wider than the board stay on the line it starts
    // instead of leaving an empty line above it.
    if (x > 0 && x + cw > width) {
      x = 0;
      y += 28 + QorSpace::s6;
    }
    out.push_back({Kind::chip, QStringLiteral("board-chip-") + w.code, QRect(x, y, cw, 26), w.text, {}, {}, false, 0,
                   Act::none, w.soft});
    x += cw + QorSpace::s6;
    anyChip = true;
  }
  if (anyChip) y += 26 + QorSpace::s12;
  if (options_.editable) {
    const QString hint = hintText();
    const QFontMetrics body(QorType::font(13));
    // The height of 1000 is only room to wrap in; the result is the height the text takes. The
    // font has to be the one paintElement() uses for hints, or the text could be cut off.
    const int h = body.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, hint).height();
    out.push_back({Kind::hint, QStringLiteral("board-hint"), QRect(0, y, width, h), hint,
                   model_->held() ? QorColors::primary() : QorColors::textMuted()});
    y += h + QorSpace::s12;
  }
  if (width >= kWide) {
    const int gap = QorSpace::s16;
    // The pool gets two fifths of what the gap leaves, rounded down: for a width of 1000 and a gap
    // of 16 that is 984 * 2 / 5 = 393. The slots take the rest.
    const int poolW = (width - gap) * 2 / 5;
    // Each column needs its own running y so that both start level. slotY is passed by reference
    // and carries on from the starters to the reserves below them.
    int poolY = y, slotY = y;
    addPool(out, 0, poolY, poolW);
    addSlots(out, false, poolW + gap, slotY, width - poolW - gap);
    addSlots(out, true, poolW + gap, slotY, width - poolW - gap);
  } else {
    addSlots(out, false, 0, y, width);
    addSlots(out, true, 0, y, width);
    y += QorSpace::s8;
    addPool(out, 0, y, width);
  }
  return out;
}

void LineupBoardView::addSlots(std::vector<Element>& out, bool reserve, int x, int& y, int w) const {
  const LineupDraft& d = model_->draft();
  const QList<LineupPick>& list = reserve ? d.reserves : d.starters;
  // Clamped while still 64 bits wide, so a negative limit becomes 0 and a huge one cannot overflow
  // the int or make endless rows.
  const int limit = int(std::clamp<qint64>(reserve ? d.reservePlaces : d.starterPlaces, 0,
                                           reserve ? kMostReservePlaces : kMostStarterPlaces));
  if (reserve && limit == 0 && list.isEmpty()) return;
  // Picks past a lowered limit are drawn as rows too, so they can be seen and removed.
  const int rows = std::max<int>(limit, int(list.size()));
  // The count is of picks, not of rows: ten picks with eight places read "10/8".
  out.push_back({Kind::label, {}, QRect(x, y, w, 18),
                 (reserve ? QStringLiteral("RESERVES ") : QStringLiteral("STARTERS ")) + QString::number(list.size()) +
                     QStringLiteral("/") + QString::number(limit),
                 QorColors::textMuted()});
  y += 18 + QorSpace::s6;
  const bool narrow = w < kNarrowRow;
  for (int place = 1; place <= rows; ++place) {
    const LineupPick* pick = pickAt(reserve, place);
    const bool actions = pick && options_.editable;
    // Heights depend on the content: 44 for an empty slot, 56 for a filled one, 18 more for the
    // instructions line and one button height more when the buttons go below. paintSlot() draws at
    // fixed offsets from the top and relies on this room.
    int h = pick ? 56 : 44;
    if (pick && pick->instructions) h += 18;
    if (actions && narrow) h += kAction;
    const QString key = QStringLiteral("board-slot-") + (reserve ? u'r' : u's') + QString::number(place);
    out.push_back({Kind::slot, key, QRect(x, y, w, h), {}, {}, pick ? pick->riderId() : QString(), reserve, place});
    if (pick) {
      // The rider's warning chips, beside the name.
      const QFontMetrics fm(captionFont());
      // This start has to agree with paintSlot(), which begins its tags one gap after the badge
      // and draws "In" before the chips. If only one side changes, chips and tags overlap.
      int cx = x + kBadge + 2 * QorSpace::s12;
      if (pick->rider.availability && pick->rider.effective() == StageAvailability::yes)
        cx += fm.horizontalAdvance(QStringLiteral("In")) + QorSpace::s8;
      const int cy = y + 32;
      for (const LineupWarning& warning : riderWarnings(pick->riderId())) {
        // The 30 covers the 22 that paintElement() leaves for the icon, the 6 at the right edge
        // and 2 to spare.
        const int cw = fm.horizontalAdvance(warning.text) + 30;
        // Several riders can have the same warning, so the key also carries the rider id. Keys
        // must tell elements apart because a tap is recognised by comparing them.
        out.push_back({Kind::slotChip, QStringLiteral("board-chip-") + warning.code + u'-' + pick->riderId(),
                       QRect(cx, cy, cw, 20), warning.text, {}, pick->riderId(), reserve, place});
        cx += cw + QorSpace::s4;
      }
    }
    if (actions) {
      std::vector<std::pair<Act, QString>> acts;
      // The reason button needs all three: a stage board, a prompt supplied by the owner and a
      // rider who cannot race.
      if (options_.kind == BoardKind::stage && options_.needsOverride && pick->rider.cannotRace())
        acts.push_back({Act::overrideEdit, QStringLiteral("override-edit-")});
      if (options_.rolesEditable) {
        acts.push_back({Act::role, QStringLiteral("role-")});
        acts.push_back({Act::instructions, QStringLiteral("instructions-")});
      }
      acts.push_back({Act::remove, QStringLiteral("remove-")});
      // The role menu's button is as wide as its label; the icons are tap targets.
      const auto actionWidth = [&](Act act) {
        return act == Act::role ? RaceRoleMenu::buttonSize(pick->role).width() : kAction;
      };
      // All widths are taken off the right edge first, then the buttons are laid out from left to
      // right, so the remove button ends flush with the row whatever the role button's width.
      int ax = x + w;
      for (const auto& entry : acts) ax -= actionWidth(entry.first);
      // On a narrow row the buttons start 56 or 74 below the top, under the texts; otherwise they
      // are centred in the row. paintSlot() tells the two cases apart by that distance.
      const int ay = narrow ? y + h - kAction : y + (h - kAction) / 2;
      for (const auto& [act, prefix] : acts) {
        out.push_back({Kind::action, prefix + pick->riderId(), QRect(ax, ay, actionWidth(act), kAction), {}, {},
                       pick->riderId(), reserve, place, act});
        ax += actionWidth(act);
      }
    }
    y += h + kRowGap;
  }
  y += QorSpace::s8;
}

void LineupBoardView::addPool(std::vector<Element>& out, int x, int& y, int w) const {
  const QList<LineupRider> riders = pool();
  out.push_back({Kind::label, {}, QRect(x, y, w, 18), QStringLiteral("RIDERS ") + QString::number(riders.size()),
                 QorColors::textMuted()});
  y += 18 + QorSpace::s6;
  // The filter chips show on a narrow editable board only; the filter chosen
  // there applies on the wide board too.
  if (options_.editable && w < kWide && width() < kWide) {
    const QFontMetrics fm(captionFont());
    int fx = x;
    // The first strings are the keys matchesFilter() compares. They travel inside the element key,
    // from which activate() cuts them out again.
    const std::pair<const char*, const char*> filters[] = {
        {"all", "All"}, {"yes", "In"}, {"maybe", "Maybe"}, {"unknown", "Not answered"}};
    for (const auto& [key, label] : filters) {
      const int fw = fm.horizontalAdvance(QString::fromLatin1(label)) + 24;
      out.push_back({Kind::filter, QStringLiteral("board-filter-") + QLatin1String(key), QRect(fx, y, fw, 32),
                     QString::fromLatin1(label)});
      fx += fw + QorSpace::s6;
    }
    y += 32 + QorSpace::s8;
  }
  if (riders.isEmpty()) {
    // The note also keeps a place to drop on: poolAt() counts it as part of the pool, so a rider
    // can be dragged out of the line-up while the pool has no rows.
    out.push_back({Kind::note, {}, QRect(x, y, w, 24), QStringLiteral("Everyone is in the line-up.")});
    y += 24;
    return;
  }
  int shown = 0;
  for (const LineupRider& r : riders) {
    if (!matchesFilter(r, filter_)) continue;
    out.push_back({Kind::pool, QStringLiteral("board-pool-") + r.riderId, QRect(x, y, w, 52), r.name, {}, r.riderId});
    y += 52 + QorSpace::s6;
    ++shown;
  }
  if (shown == 0) {
    out.push_back({Kind::note, {}, QRect(x, y, w, 24), QStringLiteral("Nobody matches this filter.")});
    y += 24;
  }
}

QRect LineupBoardView::elementRect(const QString& key) const {
  for (const Element& e : elements_)
    if (e.key == key) return e.rect;
  return {};
}

QStringList LineupBoardView::elementKeys() const {
  QStringList keys;
  for (const Element& e : elements_)
    if (!e.key.isEmpty()) keys << e.key;
  return keys;
}

QString LineupBoardView::focusedSlot() const {
  int i = 0;
  // focusIndex_ counts slots only, starters before reserves, and the short-circuit moves i on for
  // slots alone. A negative index matches no slot.
  for (const Element& e : elements_)
    if (e.kind == Kind::slot && i++ == focusIndex_) return e.key;
  return QString();
}

// Buttons and chips lie inside their slot's rectangle, so they are tried first or the slot would
// catch their taps. A drag passes false to get the row under the button. Headings, hints and notes
// are not hit at all.
const LineupBoardView::Element* LineupBoardView::hit(const QPoint& point, bool actionsFirst) const {
  if (actionsFirst)
    for (const Element& e : elements_)
      if ((e.kind == Kind::action || e.kind == Kind::slotChip || e.kind == Kind::filter) && e.rect.contains(point))
        return &e;
  for (const Element& e : elements_)
    if ((e.kind == Kind::slot || e.kind == Kind::pool) && e.rect.contains(point)) return &e;
  return nullptr;
}

const LineupBoardView::Element* LineupBoardView::slotAt(const QPoint& point) const {
  for (const Element& e : elements_)
    if (e.kind == Kind::slot && e.rect.contains(point)) return &e;
  return nullptr;
}

// Joins the heading, rows and notes into one rectangle, so the gaps between rows and the filter
// chips among them count as pool too. The heading is recognised by its text, so a new wording in
// addPool() has to be matched here.
bool LineupBoardView::poolAt(const QPoint& point) const {
  QRect area;
  for (const Element& e : elements_)
    if (e.kind == Kind::pool || (e.kind == Kind::note) || (e.kind == Kind::label && e.text.startsWith(u"RIDERS")))
      area = area.united(e.rect);
  return area.contains(point);
}

bool LineupBoardView::event(QEvent* event) {
  // Every pointer-down and hover says whether the pointer is a mouse; drag
  // and drop is for a mouse only.
  std::optional<bool> isMouse;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
      const auto* pe = static_cast<QSinglePointEvent*>(event);
      isMouse = pe->pointingDevice() == nullptr || pe->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
      // Qt delivers a tap on a touch screen as a mouse press as well; its source shows that it was
      // made from a touch, so it does not count as a mouse.
      if (event->type() == QEvent::MouseButtonPress &&
          static_cast<QMouseEvent*>(event)->source() != Qt::MouseEventNotSynthesized)
        isMouse = false;
      break;
    }
    case QEvent::TouchBegin: isMouse = false; break;
    default: break;
  }
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    showPlainToolTip(help->globalPos(), toolTipAt(help->pos()), this);
    return true;
  }
  // The hint mentions dragging only when dragEnabled() allows it, and a longer text can wrap onto
  // more lines, so a change of pointer needs a new layout and not just a repaint.
  if (isMouse && *isMouse != mouse_) {
    mouse_ = *isMouse;
    relayout();
  }
  if (event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate ||
      event->type() == QEvent::TouchEnd) {
    // Let Qt synthesize the taps as mouse events.
    event->ignore();
    return false;
  }
  return QWidget::event(event);
}

// Counts slots and pool rows together in layout order, and accessibleCount() has to test the same
// two kinds. On a wide board the pool comes first, on a narrow one the slots do, so an index can
// mean another row after a resize.
const LineupBoardView::Element* LineupBoardView::rowElement(int index) const {
  int i = 0;
  for (const Element& e : elements_)
    if (e.kind == Kind::slot || e.kind == Kind::pool)
      if (i++ == index) return &e;
  return nullptr;
}

int LineupBoardView::accessibleCount() const {
  int n = 0;
  for (const Element& e : elements_) n += e.kind == Kind::slot || e.kind == Kind::pool;
  return n;
}

QString LineupBoardView::accessibleLabel(int index) const {
  const Element* e = rowElement(index);
  if (!e) return QString();
  const bool held = accessibleHeld(index);
  if (e->kind == Kind::pool) {
    const std::optional<LineupRider> r = model_->rider(e->riderId);
    if (!r) return QString();
    const std::optional<StageAvailability> answer =
        r->availability ? std::optional<StageAvailability>(r->availability->effective) : std::nullopt;
    return r->name + QStringLiteral(", ") + boardAvailabilityLabel(answer) + (held ? QStringLiteral(", held") : QString());
  }
  // Spoken forms are, for example, "R1: Ada, Leader, held" for a held first reserve and "3: empty,
  // tap to place" for a free starter slot while someone is held.
  const QString label = (e->reserve ? QStringLiteral("R") : QString()) + QString::number(e->place);
  const LineupPick* pick = pickAt(e->reserve, e->place);
  if (!pick)
    return label + QStringLiteral(": empty") +
           (model_->heldId() && options_.editable ? QStringLiteral(", tap to place") : QString());
  return label + QStringLiteral(": ") + pick->rider.name +
         (pick->role ? QStringLiteral(", ") + raceRoleLabel(*pick->role) : QString()) +
         (held ? QStringLiteral(", held") : QString());
}

QRect LineupBoardView::accessibleRect(int index) const {
  const Element* e = rowElement(index);
  return e ? e->rect : QRect();
}

bool LineupBoardView::accessibleHeld(int index) const {
  const Element* e = rowElement(index);
  // Empty slots have an empty rider id, so they are ruled out before the comparison.
  return e && !e->riderId.isEmpty() && model_->heldId() == e->riderId;
}

void LineupBoardView::accessiblePress(int index) {
  if (const Element* e = rowElement(index)) {
    // Activation can rebuild elements_ and with it the element itself, so a copy is passed that
    // lasts through the call.
    const Element copy = *e;
    activate(copy);
  }
}

bool LineupBoardView::discordUnlinkedShown(const LineupRider& rider) const {
  // Only while the team's Discord link is live: otherwise no one gets a DM.
  return rider.discordLinked == false && DiscordAvailability::instance().live().value();
}

QString LineupBoardView::toolTipAt(const QPoint& point) const {
  // Slots and their chips have no tip. For a button the pick is looked up by place, so the text
  // reflects its present state, such as whether a reason is already given.
  for (const Element& e : elements_) {
    if (e.kind == Kind::pool && e.rect.contains(point)) {
      const std::optional<LineupRider> r = model_->rider(e.riderId);
      return r && discordUnlinkedShown(*r) ? QStringLiteral("Discord not linked: no DM for the call-up") : QString();
    }
    if (e.kind != Kind::action || !e.rect.contains(point)) continue;
    const LineupPick* pick = pickAt(e.reserve, e.place);
    if (!pick) return QString();
    const QString& name = pick->rider.name;
    switch (e.act) {
      case Act::overrideEdit:
        return pick->overrideReason ? QStringLiteral("Change the override reason")
                                    : QStringLiteral("Pick ") + name + QStringLiteral(" anyway (reason)");
      case Act::role: return QStringLiteral("Race role");
      case Act::instructions: return QStringLiteral("Instructions for ") + name;
      case Act::remove: return QStringLiteral("Remove ") + name;
      case Act::none: break;
    }
  }
  return QString();
}

void LineupBoardView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || busy_) return;
  const Element* e = hit(event->position().toPoint());
  // Pressing only records the point and the element's key; the action waits for the release. That
  // leaves room for the press to become a drag, or to be called off by sliding away.
  pressAt_ = event->position().toPoint();
  pressKey_ = e ? e->key : QString();
  if (e && e->kind == Kind::slot) {
    // focusIndex_ is a number among the slots, so the position of the pressed element has to be
    // counted out here.
    int i = 0;
    for (const Element& s : elements_)
      if (s.kind == Kind::slot) {
        if (&s == e) focusIndex_ = i;
        ++i;
      }
    setFocus(Qt::MouseFocusReason);
    update();
  }
}

void LineupBoardView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (dragRider_) {
    dragPoint_ = at;
    QString target;
    // The rider's own slot is no target, and neither is the pool for a rider who is not picked,
    // since such a drop would change nothing. The target serves only as a highlight;
    // mouseReleaseEvent() works it out afresh from the release point.
    if (const Element* s = slotAt(at); s && s->riderId != *dragRider_) target = s->key;
    else if (poolAt(at) && model_->draft().isPicked(*dragRider_)) target = QStringLiteral("pool");
    dropKey_ = target;
    update();
    return;
  }
  if (!pressAt_ || !(event->buttons() & Qt::LeftButton) || !dragEnabled() || busy_) return;
  // Below Qt's drag distance the press still counts as a tap, so a slightly unsteady click does
  // not pick a rider up.
  if ((at - *pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  // Looks under the point of the press, since the pointer may have left that row by now. The
  // element is read before the relayout() below replaces it.
  const Element* e = hit(*pressAt_, false);
  if (!e || e->riderId.isEmpty()) return;
  dragRider_ = e->riderId;
  dragPoint_ = at;
  model_->setHeldId(e->riderId);  // a drag holds its rider
  relayout();
}

void LineupBoardView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (dragRider_) {
    // The drag is cleared before anything is placed, so the repaint and a possible prompt for a
    // reason do not find it still running.
    const QString rider = *std::exchange(dragRider_, std::nullopt);
    dropKey_.clear();
    pressAt_.reset();
    // A drop on another slot places the rider, and one on the pool takes a picked rider out of the
    // line-up. Elsewhere the rider is let go, unless a prompt for a reason is open:
    // placeAfterOverride() then decides what happens to the held rider.
    if (const Element* s = slotAt(at); s && s->riderId != rider) {
      placeAt(s->reserve, s->place, rider);
    } else if (poolAt(at) && model_->draft().isPicked(rider)) {
      apply(model_->remove(rider));
    } else if (!awaitingOverride_) {
      model_->release();  // a drag that ends nowhere lets go
      relayout();
    }
    return;
  }
  const Element* e = hit(at);
  // Keys are compared instead of pointers because a relayout between press and release replaces
  // the elements. A press on empty ground leaves an empty key, which matches nothing that hit()
  // can return.
  const bool same = e && e->key == pressKey_;
  pressAt_.reset();
  if (same) activate(*e);
}

void LineupBoardView::activate(const Element& e) {
  // Taps and accessible presses both pass this gate, so on a read-only or busy board even the
  // filter chips do nothing.
  if (!options_.editable || busy_) return;
  switch (e.kind) {
    case Kind::filter:
      filter_ = e.key.mid(QStringLiteral("board-filter-").size());
      relayout();
      return;
    case Kind::pool: apply(model_->tapRider(e.riderId)); return;
    case Kind::slot: placeAt(e.reserve, e.place); return;
    case Kind::slotChip:
      // On a stage board with a prompt, a chip opens the reason for a rider who cannot race and
      // does nothing for others. On other boards it acts as a tap on the slot beneath it.
      if (options_.kind == BoardKind::stage && options_.needsOverride) {
        if (const LineupPick* pick = pickAt(e.reserve, e.place); pick && pick->rider.cannotRace())
          startDetached(editOverride(this, pick->rider, pick->overrideReason));
        return;
      }
      placeAt(e.reserve, e.place);
      return;
    case Kind::action: {
      const LineupPick* pick = pickAt(e.reserve, e.place);
      if (!pick) return;
      switch (e.act) {
        case Act::overrideEdit: startDetached(editOverride(this, pick->rider, pick->overrideReason)); return;
        case Act::role: openRoleMenu(pick->riderId(), e.rect); return;
        case Act::instructions:
          startDetached(editInstructions(this, pick->riderId(), pick->instructions.value_or(QString()), pick->rider.name));
          return;
        case Act::remove: apply(model_->remove(pick->riderId())); return;
        case Act::none: return;
      }
      return;
    }
    default: return;
  }
}

void LineupBoardView::placeAt(bool reserve, int place, std::optional<QString> dropped) {
  // Drops and the keyboard come here without passing activate(), so the checks are repeated. While
  // a reason is being asked for, further placements are ignored and cannot start a second prompt.
  if (!options_.editable || awaitingOverride_ || busy_) return;
  if (dropped) model_->setHeldId(*dropped);
  // A drop names its rider, who becomes the held one, so from here on drop and tap are the same.
  // The prompt is for riders held from the pool; one who already has a reason that is not blank,
  // or for whom one is pending, goes straight in.
  const std::optional<LineupRider> held = model_->held();
  // A rider taken from the pool who cannot race needs a reason first.
  if (held && model_->heldFrom() == HeldFrom::pool && options_.needsOverride && options_.kind == BoardKind::stage &&
      held->cannotRace() && held->overrideReason.value_or(QString()).trimmed().isEmpty() &&
      !model_->pendingOverride()) {
    // Nothing is placed yet; the coroutine makes the same slot tap itself once the reason is
    // given.
    startDetached(placeAfterOverride(this, reserve, place, *held));
    return;
  }
  apply(reserve ? model_->tapReserve(place) : model_->tapStarter(place));
}

QCoro::Task<> LineupBoardView::placeAfterOverride(QPointer<LineupBoardView> self, bool reserve, int place,
                                                  LineupRider rider) {
  // The flag keeps placeAt() shut during the wait. The owner may destroy the view before the
  // answer comes, so self has to be tested right after the co_await, before any member is used.
  // The rider is held by value for the same reason.
  self->awaitingOverride_ = true;
  const std::optional<QString> reason = co_await self->options_.needsOverride(rider);
  if (!self) co_return;
  self->awaitingOverride_ = false;
  // No answer means the placement is called off: the rider is let go and the draft stays as it
  // was.
  if (!reason) {
    self->model_->release();
    self->refresh();
    co_return;
  }
  // The held rider may have changed during the prompt, so it is set again. The reason has to be in
  // the model before the tap that places the rider.
  self->model_->setHeldId(rider.riderId);
  self->model_->setPendingOverride(*reason);
  self->apply(reserve ? self->model_->tapReserve(place) : self->model_->tapStarter(place));
}

// Rider and reason are taken by value, since the pick they came from may be removed while the
// prompt is open. The prompt receives the rider with the current reason filled in.
QCoro::Task<> LineupBoardView::editOverride(QPointer<LineupBoardView> self, LineupRider rider,
                                            std::optional<QString> current) {
  const std::optional<QString> reason = co_await self->options_.needsOverride(rider.copyWith(current));
  // An answer is dropped if the view is gone, the prompt was cancelled or a write has started in
  // the meantime.
  if (!self || !reason || self->busy_) co_return;
  self->apply(self->model_->setOverride(rider.riderId, *reason));
}

QCoro::Task<> LineupBoardView::editInstructions(QPointer<LineupBoardView> self, QString riderId, QString current,
                                                QString name) {
  const std::optional<QString> text = co_await self->askInstructions_(current, name);
  // No value means cancelled and changes nothing, whereas an empty text is passed on to the model
  // like any other.
  if (!self || !text || self->busy_) co_return;
  self->apply(self->model_->setInstructions(riderId, *text));
}

void LineupBoardView::openRoleMenu(const QString& riderId, const QRect& at) {
  const LineupPick* pick = nullptr;
  for (const QList<LineupPick>* list : {&model_->draft().starters, &model_->draft().reserves})
    for (const LineupPick& p : *list)
      if (!pick && p.riderId() == riderId) pick = &p;
  if (!pick) return;
  // The menu can still call back after the board is gone or has become busy, so the callback holds
  // a guarded pointer and the rider's id, not the pick.
  QPointer<LineupBoardView> self(this);
  // The race plan's role menu, opened under the painted role button; it goes
  // with its list.
  auto* menu = new RaceRoleMenu(pick->role, [self, riderId](std::optional<RaceRole> role) {
    if (self && !self->busy_) self->apply(self->model_->setRole(riderId, role));
  }, allRaceRoles(), this);
  // Only the popup is wanted; the board paints the button itself, so this widget must not show
  // over it.
  menu->hide();
  // The queued call puts deletion off until control is back in the event loop, so a chosen role
  // can still be reported before the menu object goes.
  connect(menu->menu(), &QMenu::aboutToHide, menu, &QObject::deleteLater, Qt::QueuedConnection);
  menu->menu()->popup(mapToGlobal(at.bottomLeft()));
}

void LineupBoardView::apply(const BoardOutcome& outcome) {
  // The view catches up before the owner hears of the change, so onChanged() finds warnings and
  // layout up to date. Callers must not use elements or picks they looked up earlier once this has
  // run. A message can be shown whether or not the change succeeded; onChanged() needs success.
  refresh();
  if (outcome.message) {
    showSnackBar(this, *outcome.message);
    Q_EMIT messageShown(*outcome.message);
  }
  if (outcome.ok && options_.onChanged) options_.onChanged();
}

bool LineupBoardView::focusNextPrevChild(bool next) {
  // The board is one stop for Tab; the arrows walk its slots.
  return QWidget::focusNextPrevChild(next);
}

void LineupBoardView::keyPressEvent(QKeyEvent* event) {
  std::vector<const Element*> slotList;
  for (const Element& e : elements_)
    if (e.kind == Kind::slot) slotList.push_back(&e);
  if (slotList.empty()) return QWidget::keyPressEvent(event);
  if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
    const int n = int(slotList.size());
    // The first arrow key goes to slot 0, later ones wrap around. With ten slots, Up from 0 gives
    // (0 + 9) % 10 = 9 and Down from 9 gives 0. Adding n - 1 instead of taking 1 away keeps the
    // remainder from going negative.
    focusIndex_ = focusIndex_ < 0 ? 0 : (focusIndex_ + (event->key() == Qt::Key_Down ? 1 : n - 1)) % n;
    update();
    return;
  }
  // The index can lie past the end when rows have gone since it was set. The arrows are handled
  // above this test, so they walk the slots of a read-only or busy board too.
  if (focusIndex_ < 0 || focusIndex_ >= int(slotList.size()) || !options_.editable) return QWidget::keyPressEvent(event);
  // While the owner's write runs the keys change nothing (the reload after it would wipe the edit).
  if (busy_) return;
  const Element& slot = *slotList[focusIndex_];
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    placeAt(slot.reserve, slot.place);
    return;
  }
  const LineupPick* pick = pickAt(slot.reserve, slot.place);
  if (!pick) return QWidget::keyPressEvent(event);
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
    apply(model_->remove(pick->riderId()));
    return;
  }
  const QString text = event->text();
  if (options_.rolesEditable && text.size() == 1 && text[0].isDigit()) {
    // Digits 1 to 8 choose the role at that position in allRaceRoles(), so 1 takes index 0, and
    // that list must have at least eight roles. 0 clears the role, and 9 is swallowed.
    const int digit = text[0].digitValue();
    if (digit == 9) return;
    // Copied because setRole() changes the draft that pick points into.
    const QString id = pick->riderId();
    apply(model_->setRole(id, digit == 0 ? std::nullopt : std::optional<RaceRole>(allRaceRoles().at(digit - 1))));
    return;
  }
  QWidget::keyPressEvent(event);
}

void LineupBoardView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Slots come before their chips and buttons in the list, so those are painted over them. The
  // dragged card follows last and covers everything.
  for (const Element& e : elements_) paintElement(p, e);
  if (dragRider_) {
    if (const std::optional<LineupRider> r = model_->rider(*dragRider_)) {
      const QFont f = QorType::font(14, 700);
      const int w = QFontMetrics(f).horizontalAdvance(r->name) + 24;
      const QRect card(dragPoint_ + QPoint(8, 8), QSize(w, 36));
      p.setPen(QPen(QorColors::primary(), 2));
      p.setBrush(QorColors::surface());
      p.drawRoundedRect(card, QorRadius::md, QorRadius::md);
      p.setFont(f);
      p.setPen(QorColors::textPrimary());
      p.drawText(card, Qt::AlignCenter, r->name);
    }
  }
}

void LineupBoardView::paintElement(QPainter& p, const Element& e) const {
  switch (e.kind) {
    case Kind::chip: {
      const QColor c = e.soft ? QorColors::textMuted() : QorColors::legible(QorColors::warning());
      p.setPen(QPen(alpha(c, 0.5), 1));
      p.setBrush(alpha(c, 0.12));
      // The inset of half a pixel centres the one-pixel outline on whole pixels; on the bare edge
      // it would blur across two and be partly clipped.
      p.drawRoundedRect(QRectF(e.rect).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
      QRect text = e.rect.adjusted(8, 0, -8, 0);
      if (!e.soft) {
        drawMaterialIcon(p, QRectF(text.left(), text.center().y() - 7, 14, 14), kWarn, 14, c);
        text.setLeft(text.left() + 18);
      }
      p.setFont(captionFont());
      p.setPen(c);
      p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, e.text);
      return;
    }
    case Kind::hint:
      p.setFont(QorType::font(13));
      p.setPen(e.color);
      p.drawText(e.rect, Qt::TextWordWrap | Qt::AlignLeft, e.text);
      return;
    case Kind::label:
      p.setFont(captionFont());
      p.setPen(e.color);
      p.drawText(e.rect, Qt::AlignVCenter | Qt::AlignLeft, e.text);
      return;
    case Kind::note:
      p.setFont(QorType::font(13));
      p.setPen(QorColors::textMuted());
      p.drawText(e.rect, Qt::AlignVCenter | Qt::AlignLeft, e.text);
      return;
    case Kind::filter: {
      // The chip's key ends in its filter's key, so with the filter "yes" only "board-filter-yes"
      // is lit.
      const bool on = e.key.endsWith(u'-' + filter_);
      p.setPen(QPen(on ? QorColors::primary() : QorColors::borderSubtle(), 1));
      p.setBrush(on ? alpha(QorColors::primary(), 0.15) : Qt::transparent);
      p.drawRoundedRect(QRectF(e.rect).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
      p.setFont(captionFont());
      p.setPen(on ? QorColors::primary() : QorColors::textSecondary());
      p.drawText(e.rect, Qt::AlignCenter, e.text);
      return;
    }
    case Kind::pool: paintPool(p, e); return;
    case Kind::slot: paintSlot(p, e); return;
    case Kind::slotChip: {
      const QColor c = QorColors::legible(QorColors::warning());
      p.setPen(QPen(alpha(c, 0.5), 1));
      p.setBrush(alpha(c, 0.12));
      p.drawRoundedRect(QRectF(e.rect).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
      drawMaterialIcon(p, QRectF(e.rect.left() + 6, e.rect.center().y() - 6, 12, 12), kWarn, 12, c);
      p.setFont(QorType::font(11, 600));
      p.setPen(c);
      p.drawText(e.rect.adjusted(22, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, e.text);
      return;
    }
    case Kind::action: {
      // The cross stays for the remove button, the one action with no branch below.
      char16_t icon = 0xe5cd;  // close
      QColor c = QorColors::textSecondary();
      if (e.act == Act::overrideEdit) {
        icon = kShield;
        c = QorColors::legible(QorColors::warning());
      } else if (e.act == Act::role) {
        const LineupPick* pick = pickAt(e.reserve, e.place);
        RaceRoleMenu::paintButton(p, e.rect, pick ? pick->role : std::nullopt, false);
        return;
      } else if (e.act == Act::instructions) {
        icon = kNotes;
      }
      drawMaterialIcon(p, QRectF(e.rect.center().x() - 10, e.rect.center().y() - 10, 20, 20), icon, 20, c);
      return;
    }
  }
}

void LineupBoardView::paintPool(QPainter& p, const Element& e) const {
  const std::optional<LineupRider> r = model_->rider(e.riderId);
  if (!r) return;
  const bool held = model_->heldId() == e.riderId;
  const bool dragged = dragRider_ == e.riderId;
  p.save();
  if (dragged) p.setOpacity(0.35);
  p.setPen(held ? QPen(QorColors::primary(), 2) : QPen(QorColors::borderSubtle(), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(e.rect).adjusted(1, 1, -1, -1), QorRadius::md, QorRadius::md);
  // On an editable board the extra 28 at the right keeps name and tags clear of the hand or plus
  // icon drawn at the end.
  const QRect inner = e.rect.adjusted(QorSpace::s12, 6, -QorSpace::s12 - (options_.editable ? 28 : 0), -6);
  p.setFont(QorType::font(14, 600));
  p.setPen(QorColors::textPrimary());
  p.drawText(QRect(inner.left(), inner.top(), inner.width(), 20), Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(p.font()).elidedText(r->name, Qt::ElideRight, inner.width()));
  int x = inner.left();
  const int y = inner.top() + 22;
  // Tags run from left to right, the answer first. One that does not fit whole is left out without
  // moving x, so a shorter one after it may still be drawn.
  auto tag = [&](const QString& text, const QColor& c, const QString&) {
    p.setFont(captionFont());
    p.setPen(c);
    const int w = QFontMetrics(p.font()).horizontalAdvance(text);
    if (x + w > inner.right()) return;
    p.drawText(QRect(x, y, w + 1, 18), Qt::AlignVCenter | Qt::AlignLeft, text);
    x += w + QorSpace::s8;
  };
  const std::optional<StageAvailability> answer =
      r->availability ? std::optional<StageAvailability>(r->availability->effective) : std::nullopt;
  tag(boardAvailabilityLabel(answer), availabilityColor(answer), {});
  if (r->availability && r->availability->doubtful()) tag(QStringLiteral("doubtful"), QorColors::legible(QorColors::warning()), {});
  if (const std::optional<QString> value = valueLine(*r)) tag(*value, QorColors::textSecondary(), {});
  if (options_.showSpecialty && r->specialty) tag(specialtyLabelFromSql(*r->specialty), QorColors::textSecondary(), {});
  if (options_.zwiftCats.contains(r->riderId)) tag(QStringLiteral("Cat ") + options_.zwiftCats.value(r->riderId), QorColors::textSecondary(), {});
  if (options_.kind == BoardKind::zrl && r->hasZwiftId == false) tag(QStringLiteral("No Zwift ID"), QorColors::legible(QorColors::warning()), {});
  if (discordUnlinkedShown(*r)) {
    // A muted chat mark: the call-up cannot reach this rider by DM.
    const QString text = QStringLiteral("Discord not linked");
    p.setFont(captionFont());
    // Icon, gap and text are measured as one piece, so the mark appears complete or not at all.
    const int w = 16 + QorSpace::s4 + QFontMetrics(p.font()).horizontalAdvance(text);
    if (x + w <= inner.right()) {
      drawMaterialIcon(p, QRectF(x, y + 1, 16, 16), kChat, 16, QorColors::textMuted());
      p.setPen(QorColors::textMuted());
      p.drawText(QRect(x + 16 + QorSpace::s4, y, w - 16 - QorSpace::s4 + 1, 18), Qt::AlignVCenter | Qt::AlignLeft, text);
      x += w + QorSpace::s8;
    }
  }
  if (options_.editable)
    drawMaterialIcon(p, QRectF(e.rect.right() - 32, e.rect.center().y() - 10, 20, 20), held ? kHand : kAdd, 20,
                     held ? QorColors::primary() : QorColors::textMuted());
  p.restore();
}

void LineupBoardView::paintSlot(QPainter& p, const Element& e) const {
  const LineupPick* pick = pickAt(e.reserve, e.place);
  const bool held = pick && model_->heldId() == pick->riderId();
  const bool someoneHeld = model_->heldId().has_value();
  const bool dragged = pick && dragRider_ == pick->riderId();
  // Finds which slot number this element has, to compare it with focusIndex_. The addresses match
  // only if e refers into elements_ itself; with a copy the focus ring would not appear.
  int focusI = 0, myI = -1;
  for (const Element& s : elements_)
    if (s.kind == Kind::slot) {
      if (&s == &e) myI = focusI;
      ++focusI;
    }
  p.save();
  if (dragged) p.setOpacity(0.35);
  // Later rules win: a held rider gets the strong border, an empty slot a faint one while someone
  // is held, and the slot under a drag the strong border in any case.
  QPen border(QorColors::borderSubtle(), 1);
  if (held) border = QPen(QorColors::primary(), 2);
  else if (!pick && someoneHeld && options_.editable) border = QPen(alpha(QorColors::primary(), 0.5), 1);
  if (dropKey_ == e.key) border = QPen(QorColors::primary(), 2);
  p.setPen(border);
  p.setBrush(pick ? alpha(QorColors::surfaceLight(), 0.5) : Qt::transparent);
  p.drawRoundedRect(QRectF(e.rect).adjusted(1, 1, -1, -1), QorRadius::md, QorRadius::md);
  if (hasFocus() && myI == focusIndex_) {
    p.setPen(QPen(alpha(QorColors::primary(), 0.8), 2, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(e.rect).adjusted(3, 3, -3, -3), QorRadius::sm, QorRadius::sm);
  }
  const QRect badge(e.rect.left() + QorSpace::s12, e.rect.top() + 8, kBadge, kBadge);
  const QColor badgeColor = e.reserve ? QorColors::textMuted() : QorColors::primary();
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(badgeColor, 0.15));
  p.drawRoundedRect(badge, QorRadius::sm, QorRadius::sm);
  p.setFont(QorType::font(12, 700));
  p.setPen(badgeColor);
  p.drawText(badge, Qt::AlignCenter, (e.reserve ? QStringLiteral("R") : QString()) + QString::number(e.place));
  const int left = badge.right() + QorSpace::s12;
  int actionsW = 0;
  // Only buttons beside the name take room from it. On a narrow row they start at least 56 below
  // the top, fail the test of 30, and the name gets the full width.
  for (const Element& a : elements_)
    if (a.kind == Kind::action && a.riderId == e.riderId && a.rect.top() < e.rect.top() + 30) actionsW += a.rect.width();
  const int right = e.rect.right() - QorSpace::s12 - actionsW;
  if (!pick) {
    p.setFont(QorType::font(13));
    const bool target = someoneHeld && options_.editable;
    p.setPen(target ? QorColors::primary() : QorColors::textMuted());
    p.drawText(QRect(left, e.rect.top(), right - left, e.rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
               target ? QStringLiteral("Tap to place here") : QStringLiteral("Empty"));
    p.restore();
    return;
  }
  p.setFont(QorType::font(14, 700));
  p.setPen(QorColors::textPrimary());
  p.drawText(QRect(left, e.rect.top() + 8, right - left, 20), Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(p.font()).elidedText(pick->rider.name, Qt::ElideRight, right - left));
  int x = left;
  const int y = e.rect.top() + 32;
  auto tag = [&](const QString& text, const QColor& c) {
    p.setFont(captionFont());
    p.setPen(c);
    const int w = QFontMetrics(p.font()).horizontalAdvance(text);
    if (x + w > right) return;
    p.drawText(QRect(x, y, w + 1, 20), Qt::AlignVCenter | Qt::AlignLeft, text);
    x += w + QorSpace::s8;
  };
  if (pick->rider.effective() == StageAvailability::yes && pick->rider.availability) tag(QStringLiteral("In"), QorColors::success());
  // The chips are elements of their own, already placed by addSlots() and painted separately. x
  // jumps past the last one so the tags that follow do not run into them.
  for (const Element& chip : elements_)
    if (chip.kind == Kind::slotChip && chip.riderId == pick->riderId()) x = std::max(x, chip.rect.right() + QorSpace::s8);
  if (pick->rider.availability && pick->rider.availability->doubtful()) tag(QStringLiteral("doubtful"), QorColors::legible(QorColors::warning()));
  if (e.rect.width() >= kNarrowRow)
    if (const std::optional<QString> value = valueLine(pick->rider)) tag(*value, QorColors::textSecondary());
  // A read-only board has no role button, so the role is written out as a tag here.
  if (!options_.editable && pick->rider.autoPick) tag(QStringLiteral("Auto"), QorColors::textMuted());
  if (!options_.editable && pick->role) tag(raceRoleLabel(*pick->role), QorColors::textSecondary());
  if (pick->overrideReason && !pick->overrideReason->trimmed().isEmpty())
    tag(QStringLiteral("Override: ") + *pick->overrideReason, QorColors::textSecondary());
  // The line begins 52 below the top, in the 18 that addSlots() adds under the same condition. If
  // the two tests differed, the text would run out of the row or leave a gap.
  if (pick->instructions) {
    p.setFont(QorType::font(12));
    p.setPen(QorColors::textSecondary());
    p.drawText(QRect(left, y + 20, right - left, 18), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(*pick->instructions, Qt::ElideRight, right - left));
  }
  p.restore();
}

}  // namespace qor
