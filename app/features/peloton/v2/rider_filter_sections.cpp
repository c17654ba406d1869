/*
 * Works out what the filter's groups show and builds their widgets. Free functions turn the filter
 * and the rider facts into values, counts and slider ends, and the three section classes draw
 * these from the shared context. A tap or a slider move calls the context's callback, and the
 * section shows the result once the context holds the new value and refresh() is called. What
 * sections write themselves is the open state and the search text. Rows are discarded and built
 * anew on a refresh, with the focus carried over by object name, while sliders stay in place as
 * long as their ends and the open state do.
 */
#include "app/features/peloton/v2/rider_filter_sections.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_range_slider.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr char16_t kExpandLess = 0xe5ce;
constexpr char16_t kExpandMore = 0xe5cf;
constexpr char16_t kCheckBoxBlank = 0xe835;
constexpr char16_t kSearch = 0xe8b6;

// A ZRL region as the filter offers it: the wire key, its note and colour.
struct RegionLook {
  const char* wire;
  const char* note;
  // A function rather than a colour, as the table below is built once and must still give the
  // current theme's colour later.
  QColor (*color)();
};
// The order here is also the order in which the region options are listed, since
// riderFacetSectionSpec copies the wire keys from it.
const std::array<RegionLook, 5>& regionLooks() {
  static const std::array<RegionLook, 5> looks{{
      {"red", "was APAC", &QorColors::error},
      {"yellow", "was Atlantic", &QorColors::warning},
      {"green", "was EMEA", &QorColors::success},
      {"blue", "was EMEA", &QorColors::info},
      {"purple", "Americas", &QorColors::secondary},
  }};
  return looks;
}
// Compares exactly, which suits the lower-case keys that regionKey writes into the facts. Gives
// null for other text, so callers must check. The pointer leads into the static table and stays
// valid.
const RegionLook* regionLook(const QString& value) {
  for (const RegionLook& look : regionLooks())
    if (value == QLatin1String(look.wire)) return &look;
  return nullptr;
}

// The colour of a ZwiftPower category letter (exact: "a" and " A" are no category).
QColor categoryColor(const QString& category) {
  if (category == u"A" || category == u"A+") return QorColors::error();
  if (category == u"B") return QorColors::success();
  if (category == u"C") return QorColors::info();
  if (category == u"D") return QorColors::warning();
  return QorColors::textMuted();
}

// The small square badge of a category letter that leads its option.
class CategoryMark : public QWidget {
 public:
  CategoryMark(QString category, int edge) : category_(std::move(category)), edge_(edge) {
    setFixedSize(edge, edge);
    setObjectName(QStringLiteral("option-category-mark"));
    // A saved filter may carry any text here.
    setPlainToolTip(this, QStringLiteral("ZwiftPower category ") + category_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // One colour in three strengths: faint for the fill, stronger for the border, full for the
    // letter.
    QColor c = categoryColor(category_);
    QColor fill = c, line = c;
    fill.setAlphaF(0.18f);
    line.setAlphaF(0.70f);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    // A 1 px pen centred on the half pixel covers whole pixels, and the side of `edge_ - 1` keeps
    // the border inside the widget.
    p.drawRoundedRect(QRectF(0.5, 0.5, edge_ - 1, edge_ - 1), 5, 5);
    QFont font = QorType::captionStyle().font;
    // The letter scales with the badge but not below 9 px: an edge of 18 gives 11, while an edge
    // of 12 would give 7 and is raised to 9.
    font.setPixelSize(std::max(9, edge_ * 11 / 18));
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.setPen(c);
    p.drawText(rect(), Qt::AlignCenter, category_);
  }

 private:
  QString category_;
  int edge_;
};

QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color,
                      const QString& key = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

QFont bodyFont(int weight = 400) {
  QFont f = QorType::bodyStyle().font;
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}
QFont captionFont(int weight = 400) {
  QFont f = QorType::captionStyle().font;
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

// Empties a box of the rows it holds. The rows go later: a rebuild may start
// from a tap on one of them.
void clearBox(QVBoxLayout* box) {
  // Deleting a layout item leaves its widget alive, so the widget is handled on its own. It is
  // hidden at once, or it would stay on screen beside its replacement until the event loop deletes
  // it.
  while (QLayoutItem* item = box->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    } else if (QLayout* l = item->layout()) {
      l->deleteLater();
    }
    delete item;
  }
}

// The name of the focused widget inside `scope`, so a rebuild can give the
// focus to the row of the same key.
QString focusedKeyIn(const QWidget* scope) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !scope->isAncestorOf(focus)) return {};
  // Climbs from the focused widget to the nearest one with a name, so focus on an unnamed part of
  // a row gives the row's key. The climb stops below `scope`, whose own name is not a row key.
  for (QWidget* w = focus; w && w != scope; w = w->parentWidget())
    if (!w->objectName().isEmpty()) return w->objectName();
  return {};
}
void refocus(QWidget* scope, const QString& key) {
  // An empty key means that the focus was elsewhere or on nothing named; it then stays where it
  // is.
  if (key.isEmpty()) return;
  for (QWidget* w : scope->findChildren<QWidget*>(key)) {
    // The old row was hidden on its way out; the new one waits for the
    // layout's queued show, which it gets now so it can take the focus.
    if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()) continue;
    if (scope->isVisible()) w->show();
    w->setFocus(Qt::OtherFocusReason);
    return;
  }
}

QString selectionCountText(int count) {
  return count >= 1 ? QString::number(count) : QString();
}

}  // namespace

// Gives a group's fixed value order, its note and whether it can be searched. An empty order tells
// riderFacetRows to take the values from the loaded riders. A fixed order lists its values even
// when their count is 0.
RiderFacetSectionSpec riderFacetSectionSpec(RiderFacet facet) {
  switch (facet) {
    case RiderFacet::status:
      return {{QStringLiteral("free"), QStringLiteral("team")}, {}, false};
    case RiderFacet::category:
      return {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
              QStringLiteral("ZwiftPower category (Zwift data)"),
              false};
    case RiderFacet::league:
      return {{QStringLiteral("open"), QStringLiteral("women")},
              QStringLiteral("The team\u2019s ZRL league (riders on a team)"),
              false};
    case RiderFacet::region: {
      QStringList order;
      for (const RegionLook& look : regionLooks()) order << QString::fromLatin1(look.wire);
      return {order, {}, false};
    }
    case RiderFacet::division:
      return {{}, {}, false};
    case RiderFacet::nation:
    case RiderFacet::team:
      return {{}, {}, true};
  }
  return {};
}

// Picks the values a group lists, in steps whose order matters: gather and sort, add the picked
// ones, narrow by the search text, then cut a long list. The counts are taken before the search
// and do not depend on it.
RiderFacetRows riderFacetRows(const RiderFilter& filter, const QList<RiderFilterFacts>& riders, RiderFacet facet,
                              const QStringList& order, bool searchable, const QString& searchText,
                              const QHash<QString, QString>& teamNames) {
  RiderFacetRows rows;
  rows.counts = filter.counts(riders, facet);
  QStringList values = order;
  if (values.isEmpty()) {
    values = rows.counts.keys();  // by value first, so equal counts keep one order
    // Most riders first. Keys FI, NL, SE with counts 3, 5, 3 become NL, FI, SE: the stable sort
    // leaves FI ahead of SE.
    std::stable_sort(values.begin(), values.end(), [&rows](const QString& a, const QString& b) {
      return rows.counts.value(a) > rows.counts.value(b);
    });
  }
  const QStringList selected = filter.of(facet);
  // A picked value that no loaded rider has, as a saved filter may hold, is put at the end.
  // Without it the filter would apply with no row to unpick it.
  for (const QString& value : selected)
    if (!values.contains(value)) values << value;

  // The search looks in the label that the row shows, not in the stored value, and ignores case. A
  // picked value that does not match drops out of the list too, until the text is cleared.
  const QString needle = searchText.trimmed().toLower();
  if (!needle.isEmpty()) {
    QStringList kept;
    for (const QString& value : values)
      if (riderFacetLabel(facet, value, teamNames).toLower().contains(needle)) kept << value;
    values = kept;
  }
  // Any search text keeps the field, however few values are left. Otherwise typing a text that
  // narrows twelve teams to two would hide the field being typed in.
  rows.searchField = searchable && (!needle.isEmpty() || values.size() > kFacetRowsUnsearched);
  if (searchable && needle.isEmpty() && values.size() > kFacetRowsUnsearched) {
    // The first eight, and every picked value past them: a picked value stays
    // where it can be unpicked.
    QStringList shown = values.mid(0, kFacetRowsUnsearched);
    for (const QString& value : values.mid(kFacetRowsUnsearched))
      if (selected.contains(value)) shown << value;
    values = shown;
  }
  // Also true when a search finds nothing, not just when there are no values at all.
  rows.nothingToPick = values.isEmpty();
  rows.values = values;
  return rows;
}

// Counts, for each specialty word, the riders that pass the current filter. `views[i]` and
// `facts[i]` must be the same rider; if the lists differ in length, the surplus is ignored. Riders
// without a word count nowhere.
QHash<QString, int> riderTypeCounts(const RiderFilter& filter, const QList<PelotonRiderView>& views,
                                    const QList<RiderFilterFacts>& facts) {
  QHash<QString, int> counts;
  for (qsizetype i = 0; i < views.size() && i < facts.size(); ++i) {
    const std::optional<QString>& word = views[i].entry.specialty;
    if (!word || word->isEmpty()) continue;
    if (filter.matches(facts[i])) ++counts[*word];
  }
  return counts;
}

// Finds the lowest and highest value among the riders that have one. Ages 25, none, 31 and 48 give
// 25 to 48. If nobody has a value, or all share the same one, there is no span, as a slider from
// 30 to 30 could not be moved.
std::optional<RiderRangeSpan> riderRangeSpan(const QList<RiderFilterFacts>& riders, RiderRange range) {
  std::optional<RiderRangeSpan> span;
  for (const RiderFilterFacts& rider : riders) {
    const std::optional<int> value = RiderFilter::rangeValueOf(rider, range);
    if (!value) continue;
    if (!span)
      span = RiderRangeSpan{*value, *value};
    else
      span = RiderRangeSpan{std::min(span->lo, *value), std::max(span->hi, *value)};
  }
  if (!span || span->lo == span->hi) return std::nullopt;
  return span;
}

RiderFilter riderRangeMoved(const RiderFilter& filter, RiderRange range, RiderRangeSpan span, double start,
                            double end) {
  // The slider's ends hold ints, so the rounded thumbs fit one too.
  const int lo = static_cast<int>(std::llround(start));
  const int hi = static_cast<int>(std::llround(end));
  if (lo <= span.lo && hi >= span.hi) return filter.withRange(range, std::nullopt);
  return filter.withRange(range, RiderRangeBounds{lo, hi});
}

// Builds the line that opens and folds a group. Arrow, count and spoken label are fixed when it is
// built, so a change of any of them needs a new head. A count below 1 shows no number.
TapTarget* riderFilterGroupHead(const QString& groupKey, const QString& title, bool open, int count,
                                std::function<void()> onTap) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 4, 0);
  h->setSpacing(QorSpace::s8);
  auto* titleLine = textLine(title, bodyFont(700), &QorColors::textPrimary);
  titleLine->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  h->addWidget(titleLine);
  if (count >= 1)
    h->addWidget(
        textLine(selectionCountText(count), captionFont(700), &QorColors::primary, QStringLiteral("group-count")));
  h->addStretch(1);
  h->addWidget(new MaterialIconView(open ? kExpandLess : kExpandMore, QorSize::iconMd, QorColors::textMuted()));
  const QString label = title + QStringLiteral(", ") + (open ? QStringLiteral("open") : QStringLiteral("folded"));
  auto* head = new TapTarget(row, std::move(onTap), {}, label, QorRadius::md);
  head->setFillsChild(true);
  // Built from the group key alone, so that refocus finds the new head under the old one's name.
  head->setObjectName(QStringLiteral("peloton-facet-") + groupKey);
  head->setProperty("qorGroupOpen", open);
  return head;
}

// Builds one option row. `lead` may be null, and otherwise becomes part of the row. Without a
// `count` the number is missing both on screen and in the spoken label, which differs from a count
// of 0. `key` becomes the object name, so it must stay the same across rebuilds for the focus to
// return.
TapTarget* riderFilterOption(std::optional<int> count, const QString& key, const QString& label, QWidget* lead,
                             bool selected, std::function<void()> onTap, const QString& suffix) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 4, 0);
  h->setSpacing(0);
  h->addWidget(new MaterialIconView(selected ? materialicon::checkCircle : kCheckBoxBlank, QorSize::iconMd,
                                    selected ? QorColors::primary() : QorColors::textMuted()));
  h->addSpacing(QorSpace::s8);
  if (lead) {
    h->addWidget(lead, 0, Qt::AlignVCenter);
    h->addSpacing(QorSpace::s8);
  }
  auto* text = textLine(label, bodyFont(), selected ? &QorColors::textPrimary : &QorColors::textSecondary,
                        QStringLiteral("option-label"));
  // A long team name is cut, never widening the rail; the suffix follows
  // the label and the free space comes after both.
  text->setMaximumWidth(text->sizeHint().width());
  // Lets the layout squeeze the label below its text width, but not under the minimum set next.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  text->setMinimumWidth(QorSpace::s24);
  h->addWidget(text, 1);
  if (!suffix.isEmpty()) {
    auto* tail = textLine(QStringLiteral(" \u00b7 ") + suffix, captionFont(), &QorColors::textMuted,
                          QStringLiteral("option-suffix"));
    h->addWidget(tail);
  }
  // Takes only what the label, at its full width, leaves.
  h->addStretch(0);
  if (count) {
    h->addSpacing(QorSpace::s8);
    h->addWidget(textLine(QString::number(*count), captionFont(600), &QorColors::textSecondary,
                          QStringLiteral("option-count")));
  }
  QString spoken = label;
  if (count) spoken += QStringLiteral(", ") + formatCount(*count, QStringLiteral("rider"), QStringLiteral("riders"));
  if (selected) spoken += QStringLiteral(", selected");
  auto* target = new TapTarget(row, std::move(onTap), {}, spoken, QorRadius::md);
  target->setFillsChild(true);
  target->setObjectName(key);
  target->setProperty("qorSelected", selected);
  return target;
}

// ---- facet section ----

RiderFacetSection::RiderFacetSection(RiderFacet facet, RiderFilterPanelContext* context, QWidget* parent)
    : QWidget(parent), facet_(facet), spec_(riderFacetSectionSpec(facet)), context_(context) {
  setObjectName(QStringLiteral("peloton-facet-group-") + riderFacetName(facet));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, QorSpace::s4);
  column->setSpacing(QorSpace::s4);
  // Head and rows have boxes of their own, so that clearing them spares the note and the search
  // field between them. The field must live on, as each keystroke rebuilds the rows while the user
  // goes on typing.
  headBox_ = new QVBoxLayout;
  headBox_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(headBox_);
  if (!spec_.note.isEmpty()) {
    note_ = textLine(spec_.note, captionFont(), &QorColors::textMuted);
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(note_);
  }
  if (spec_.searchable) {
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("peloton-facet-search-") + riderFacetName(facet));
    search_->setPlaceholderText(QStringLiteral("Find a ") +
                                (facet == RiderFacet::team ? QStringLiteral("team") : QStringLiteral("country")) +
                                QStringLiteral("\u2026"));
    search_->setFont(QorType::bodyStyle().font);
    search_->setMinimumHeight(36);
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    {
      // The inner block ends the painter before the pixmap is handed to the icon.
      QPainter ip(&icon);
      drawMaterialIcon(ip, QRectF(0, 0, 16, 16), kSearch, 16, QorColors::textMuted());
    }
    search_->addAction(QIcon(icon), QLineEdit::LeadingPosition);
    column->addWidget(search_);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
      // The text is stored before the rebuild, which reads it from the state. As field and state
      // then agree, rebuildRows does not set the text again.
      context_->state.facetSearch[facet_] = text;
      rebuildRows();
    });
  }
  rowsBox_ = new QVBoxLayout;
  rowsBox_->setContentsMargins(0, 0, 0, 0);
  rowsBox_->setSpacing(0);
  column->addLayout(rowsBox_);
  refresh();
}

void RiderFacetSection::refresh() {
  // Read before anything is cleared, because hiding the focused widget moves the focus away from
  // it.
  const QString focused = focusedKeyIn(this);
  clearBox(headBox_);
  const int selected = static_cast<int>(context_->filter.of(facet_).size());
  const QString key = riderFacetName(facet_);
  // rebuildRows asks the same question with the same answer about picked values, so head and rows
  // agree on whether the group is open.
  const bool open = context_->state.isOpen(key, selected > 0);
  // The tap runs inside the very head that refresh() clears, which works because clearBox deletes
  // it later and not at once.
  headBox_->addWidget(riderFilterGroupHead(key, riderFacetGroupLabel(facet_), open, selected, [this, key] {
    context_->state.toggleOpen(key);
    refresh();
  }));
  if (note_) note_->setVisible(open);
  rebuildRows();
  // rebuildRows brings the focus back to a row; this call is the one that brings it back to the
  // new head.
  refocus(this, focused);
}

void RiderFacetSection::rebuildRows() {
  const QString focused = focusedKeyIn(this);
  clearBox(rowsBox_);
  const QString key = riderFacetName(facet_);
  const QStringList selected = context_->filter.of(facet_);
  const bool open = context_->state.isOpen(key, !selected.isEmpty());
  const QString searchText = context_->state.searchOf(facet_);
  const RiderFacetRows rows = riderFacetRows(context_->filter, context_->facts, facet_, spec_.order,
                                             spec_.searchable, searchText, context_->teamNames);
  if (search_) {
    // Setting the same text again would move the cursor to the end, so it is set only when it
    // differs. The blocker keeps textChanged from starting another rebuild inside this one.
    if (search_->text() != searchText) {
      const QSignalBlocker quiet(search_);
      search_->setText(searchText);
    }
    search_->setVisible(open && rows.searchField);
  }
  // A folded group holds no option rows, so its rows are built when it opens.
  if (!open) return;
  if (rows.nothingToPick) {
    const bool zrl = facet_ == RiderFacet::league || facet_ == RiderFacet::region || facet_ == RiderFacet::division;
    auto* empty = textLine(zrl ? QStringLiteral("No team has a ZRL round with this yet.")
                               : QStringLiteral("Nothing to pick in this list."),
                           captionFont(), &QorColors::textMuted, QStringLiteral("peloton-facet-empty-") + key);
    empty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    empty->setMinimumHeight(28);
    rowsBox_->addWidget(empty);
  }
  // Each row keeps a copy of the filter it was drawn from, and a tap toggles its value in that
  // copy. A new filter reaches the rows because refresh() replaces them.
  const RiderFilter built = context_->filter;
  for (const QString& value : rows.values) {
    const RiderFacet facet = facet_;
    RiderFilterPanelContext* ctx = context_;
    rowsBox_->addWidget(riderFilterOption(
        rows.counts.value(value, 0), QStringLiteral("peloton-facet-") + key + QStringLiteral("-") + value,
        riderFacetLabel(facet_, value, context_->teamNames), leadFor(value), selected.contains(value),
        [ctx, built, facet, value] {
          if (ctx->onChanged) ctx->onChanged(built.toggle(facet, value));
        },
        suffixFor(value)));
  }
  refocus(this, focused);
}

// Makes a new widget on each call, for the option row to take over. A category gets a badge
// whatever its text is, while a region outside the table gets no dot.
QWidget* RiderFacetSection::leadFor(const QString& value) const {
  if (facet_ == RiderFacet::category) return new CategoryMark(value, 18);
  if (facet_ == RiderFacet::region) {
    if (const RegionLook* look = regionLook(value)) return new QorDot(look->color(), 10);
  }
  return nullptr;
}

// For example "was APAC" for "red". An empty text makes riderFilterOption leave out the tail
// together with its separating dot.
QString RiderFacetSection::suffixFor(const QString& value) const {
  if (facet_ != RiderFacet::region) return {};
  const RegionLook* look = regionLook(value);
  return look ? QString::fromLatin1(look->note) : QString();
}

// ---- rider type ----

RiderTypeSection::RiderTypeSection(RiderFilterPanelContext* context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("peloton-facet-group-type"));
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 0, 0, QorSpace::s4);
  box_->setSpacing(0);
  refresh();
}

// Works like a facet group, but holds one choice at a time, and that choice lies in the context's
// `specialty` rather than in the filter. The head's count is therefore 1 or nothing.
void RiderTypeSection::refresh() {
  const QString focused = focusedKeyIn(this);
  clearBox(box_);
  const std::optional<QString>& chosen = context_->specialty;
  const bool open = context_->state.isOpen(QStringLiteral("type"), chosen.has_value());
  box_->addWidget(riderFilterGroupHead(QStringLiteral("type"), QStringLiteral("Rider type"), open, chosen ? 1 : 0,
                                       [this] {
                                         context_->state.toggleOpen(QStringLiteral("type"));
                                         refresh();
                                       }));
  if (open) {
    const QHash<QString, int> counts = riderTypeCounts(context_->filter, context_->views, context_->facts);
    for (RiderSpecialty specialty : allRiderSpecialties()) {
      const QString word = specialtySqlValue(specialty);
      const bool isChosen = chosen && *chosen == word;
      // With no type chosen, each option shows its count, 0 included. Once one is chosen, that one
      // alone keeps a number and the others show none.
      const std::optional<int> count =
          (!chosen || isChosen) ? std::optional<int>(counts.value(word, 0)) : std::nullopt;
      RiderFilterPanelContext* ctx = context_;
      box_->addWidget(riderFilterOption(count, QStringLiteral("peloton-facet-type-") + word,
                                        specialtyLabel(specialty), new QorDot(specialtyColor(specialty), 10),
                                        isChosen, [ctx, word, isChosen] {
                                          if (!ctx->onSpecialty) return;
                                          // A tap on the chosen type clears it, and a tap on
                                          // another replaces it.
                                          ctx->onSpecialty(isChosen ? std::nullopt : std::optional<QString>(word));
                                        }));
    }
  }
  refocus(this, focused);
}

// ---- ranges ----

RiderRangesSection::RiderRangesSection(RiderFilterPanelContext* context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("peloton-facet-group-ranges"));
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 0, 0, QorSpace::s4);
  box_->setSpacing(QorSpace::s4);
  refresh();
}

// Null for a range that has no span, and while the group is folded, since the slots then carry no
// slider.
QorRangeSlider* RiderRangesSection::slider(RiderRange range) const {
  auto it = slots_.find(range);
  return it == slots_.end() ? nullptr : it->second.slider.data();
}

// Compares what should be shown with what was last built, and rebuilds only on a difference. A
// drag reaches this method through its own callback, so replacing the slider here would cut the
// drag off.
void RiderRangesSection::refresh() {
  const bool open = context_->state.isOpen(QStringLiteral("ranges"), !context_->filter.ranges().isEmpty());
  QList<RiderRange> ranges;
  bool sameSpans = true;
  for (RiderRange range : kRiderRanges) {
    const std::optional<RiderRangeSpan> span = riderRangeSpan(context_->facts, range);
    if (!span) continue;
    ranges << range;
    auto it = slots_.find(range);
    // A slider gets its ends when it is made, so ages going from 18 to 60 to 18 to 62 need a new
    // one. A range that has dropped out altogether is caught by comparing the lists.
    if (it == slots_.end() || it->second.span.lo != span->lo || it->second.span.hi != span->hi) sameSpans = false;
  }
  // Two empty lists compare equal here without asking Qt, whose compare hands
  // a null array to memcmp when one of them was never allocated.
  const bool sameRanges = (ranges.isEmpty() && shownRanges_.isEmpty()) || ranges == shownRanges_;
  // `built_` forces the first call, from the constructor, to build even if there are no ranges and
  // nothing else differs.
  if (built_ && open == shownOpen_ && sameRanges && sameSpans) {
    // Same sliders: move them in place, so a drag in progress goes on.
    // Only the head's count may have changed.
    if (QLayoutItem* first = box_->itemAt(0)) {
      if (QWidget* old = first->widget()) {
        const QString focused = focusedKeyIn(old);
        box_->removeWidget(old);
        old->hide();
        old->deleteLater();
        // Goes in at index 0 to stay above the sliders. The head is replaced because its count
        // cannot be changed once built.
        box_->insertWidget(0, riderFilterGroupHead(QStringLiteral("ranges"), QStringLiteral("Age \u00b7 ZRS \u00b7 vELO ranges"),
                                                   open, static_cast<int>(context_->filter.ranges().size()), [this] {
                                                     context_->state.toggleOpen(QStringLiteral("ranges"));
                                                     refresh();
                                                   }));
        refocus(this, focused);
      }
    }
    for (RiderRange range : ranges) showValues(range);
    return;
  }
  rebuild();
}

void RiderRangesSection::rebuild() {
  const QString focused = focusedKeyIn(this);
  clearBox(box_);
  // The slots point into the widgets just cleared, so they go together with them.
  slots_.clear();
  shownRanges_.clear();
  built_ = true;
  const bool open = context_->state.isOpen(QStringLiteral("ranges"), !context_->filter.ranges().isEmpty());
  shownOpen_ = open;
  box_->addWidget(riderFilterGroupHead(QStringLiteral("ranges"), QStringLiteral("Age \u00b7 ZRS \u00b7 vELO ranges"),
                                       open, static_cast<int>(context_->filter.ranges().size()), [this] {
                                         context_->state.toggleOpen(QStringLiteral("ranges"));
                                         refresh();
                                       }));
  for (RiderRange range : kRiderRanges) {
    const std::optional<RiderRangeSpan> span = riderRangeSpan(context_->facts, range);
    if (!span) continue;
    shownRanges_ << range;
    Slot slot;
    slot.span = *span;
    // When folded, the slot is still stored with its span alone, so that the next refresh() can
    // tell whether the ends have changed.
    if (open) {
      auto* block = new QWidget;
      auto* column = new QVBoxLayout(block);
      column->setContentsMargins(0, QorSpace::s4, 0, 0);
      column->setSpacing(0);
      auto* head = new QHBoxLayout;
      head->setSpacing(QorSpace::s8);
      auto* label = textLine(riderRangeLabel(range), QorType::font(14, 400), &QorColors::textSecondary);
      head->addWidget(label);
      head->addStretch(1);
      slot.value = textLine({}, QorType::font(12, 600), &QorColors::textPrimary,
                            QStringLiteral("peloton-range-value-") + riderRangeName(range));
      head->addWidget(slot.value);
      column->addLayout(head);
      slot.slider = new QorRangeSlider(span->lo, span->hi);
      slot.slider->setObjectName(QStringLiteral("peloton-range-") + riderRangeName(range));
      column->addWidget(slot.slider);
      RiderFilterPanelContext* ctx = context_;
      const RiderRangeSpan s = *span;
      // Reads the filter at the moment of the move, so edits made since the slider was built are
      // kept. The span is a copy, as `slots_` may be cleared, and it matches the ends this slider
      // was made with.
      connect(slot.slider, &QorRangeSlider::valuesChanged, this, [ctx, range, s](double start, double end) {
        if (ctx->onChanged) ctx->onChanged(riderRangeMoved(ctx->filter, range, s, start, end));
      });
      slot.block = block;
      box_->addWidget(block);
    }
    slots_[range] = slot;
    // Looks the slot up in `slots_`, so it must come after the slot is stored.
    showValues(range);
  }
  if (open && shownRanges_.isEmpty()) {
    auto* none = textLine(QStringLiteral("Not enough riders with these numbers yet."), captionFont(),
                          &QorColors::textMuted, QStringLiteral("peloton-ranges-empty"));
    none->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    none->setMinimumHeight(28);
    box_->addWidget(none);
  }
  refocus(this, focused);
}

// Writes the chosen or full range into the text and the slider. With a span of 18 to 60 and a
// filter of 10 to 45, text and thumbs show 18 to 45, while the thumb labels keep the filter's own
// 10 and 45. Without a slot it does nothing.
void RiderRangesSection::showValues(RiderRange range) {
  auto it = slots_.find(range);
  if (it == slots_.end()) return;
  Slot& slot = it->second;
  const RiderRangeSpan span = slot.span;
  const std::optional<RiderRangeBounds> chosen = context_->filter.range(range);
  const int min = chosen ? chosen->min : span.lo;
  const int max = chosen ? chosen->max : span.hi;
  // The clamp needs `lo` to be no greater than `hi`, which riderRangeSpan ensures. A filter wholly
  // below the span, such as 5 to 10 against 18 to 60, puts both thumbs at 18.
  const int shownMin = std::clamp(min, span.lo, span.hi);
  const int shownMax = std::clamp(max, span.lo, span.hi);
  if (slot.value) slot.value->setText(QString::number(shownMin) + QStringLiteral("\u2013") + QString::number(shownMax));
  if (slot.slider) {
    // During a drag the thumbs are left alone, as a thumb at 44.6 would otherwise jump to the
    // rounded 45. Its label still follows.
    if (!slot.slider->isDragging()) slot.slider->setValues(shownMin, shownMax);
    slot.slider->setThumbLabels(QString::number(min), QString::number(max));
  }
}

}  // namespace qor
