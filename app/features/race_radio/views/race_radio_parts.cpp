/*
 * Builds the widgets of the race radio page: marked-up text, tags, key caps, tiles, command lines,
 * steps, tables and sections. Small painted widgets at the top give the boxes, rich text and step
 * numbers, and the functions below arrange them in rows and columns. Colours are mostly passed as
 * functions or read while painting, so a palette change shows at the next paint. Copy buttons all
 * end in copyRadioText, which fills the clipboard and shows a message on the window.
 */
#include "app/features/race_radio/views/race_radio_parts.h"

#include "app/features/race_radio/models/race_radio_content.h"

#include "app/core/widgets/qor_plain_label.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/race_day_card.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractTextDocumentLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace qor {

namespace {

constexpr char16_t kCopy = 0xe14d;  // content_copy

// A rounded box in palette colours read at paint time, around one layout.
class RadioBox : public QWidget {
 public:
  // An empty `fill` or `border` function leaves that part undrawn; the functions are called at
  // each paint rather than once here.
  RadioBox(std::function<QColor()> fill, std::function<QColor()> border, qreal radius, QWidget* parent = nullptr)
      : QWidget(parent), fill_(std::move(fill)), border_(std::move(border)), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel outline on pixel centres, so it stays sharp and
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = QorRadius::clampTo(radius_, r.width(), r.height());
    p.setPen(border_ ? QPen(border_(), 1) : Qt::NoPen);
    p.setBrush(fill_ ? QBrush(fill_()) : Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
  }

 private:
  std::function<QColor()> fill_;
  std::function<QColor()> border_;
  qreal radius_;
};

// The faint primary colour is blended with the surface here; the dark palette takes a little more
// of it, 0.08 against 0.05.
QColor tint() {
  QColor c = QorColors::primary();
  c.setAlphaF(QorColors::isDark() ? 0.08 : 0.05);
  return QorColors::laidOver(c, QorColors::surface());
}

QColor tagBorder() {
  QColor c = QorColors::primary();
  c.setAlphaF(0.6);
  return c;
}

// A spacing of 0 leaves the type's own letter spacing as it is; other values are in pixels, not
// per cent.
QFont font(int px, int weight, qreal spacing = 0) {
  QFont f = QorType::font(px, weight);
  if (spacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return f;
}

// Escaping comes first, or the inserted line breaks would be escaped themselves and show as text.
QString escaped(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// "**bold**" and "*italic*" as HTML; every other character escaped.
QString markupHtml(const QString& text) {
  // The bold form is tried first, so that "**go**" is not taken for italics. An italic run may not
  // begin with a space, which leaves "2 * 3 * 4" as it is written.
  static const QRegularExpression marks(QStringLiteral("\\*\\*(.+?)\\*\\*|\\*([^*\\s][^*]*?)\\*"));
  QString html;
  qsizetype at = 0;
  for (QRegularExpressionMatchIterator it = marks.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // The text between two marks is escaped on its own, then the mark's content: "Say **go** now"
    // gives "Say ", a bold "go" and, after the loop, " now".
    html += escaped(text.mid(at, m.capturedStart() - at));
    // The start of group 1 is -1 when the italic alternative matched.
    if (m.capturedStart(1) >= 0)
      html += QStringLiteral("<b>") + escaped(m.captured(1)) + QStringLiteral("</b>");
    else
      html += QStringLiteral("<i>") + escaped(m.captured(2)) + QStringLiteral("</i>");
    at = m.capturedEnd();
  }
  return html + escaped(text.mid(at));
}

// Setting the layout also makes the widgets in it children of `box`, which then owns them.
QWidget* boxed(QWidget* box, QLayout* layout) {
  box->setLayout(layout);
  return box;
}

// Rich text laid out at the width it is given (height for width) and drawn
// in the active palette's text colour each time it paints. The text it
// holds is HTML built from escaped pieces.
class RadioMarkupLabel : public QLabel {
 public:
  // The base label only stores the HTML and the widget settings; measuring and drawing go through
  // the document of layoutAt.
  RadioMarkupLabel(const QString& html, bool secondary) : secondary_(secondary) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setText(html);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumWidth(0);
  }
  bool hasHeightForWidth() const override { return true; }
  // Rounded up, so that a fraction of a pixel does not cut off the last line.
  int heightForWidth(int width) const override { return int(std::ceil(layoutAt(width)->size().height())); }
  QSize sizeHint() const override {
    // Measures the text unwrapped, then caps the wish at 640 pixels and takes the height for that
    // width, so a long paragraph does not ask for one endless line.
    const int w = std::min(int(std::ceil(layoutAt(-1)->idealWidth())), 640);
    return {w, heightForWidth(w)};
  }
  // Before the first layout the width may be tiny; counting at least 120 keeps the minimum height
  // from growing to that of a one-word column.
  QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(width(), 120))}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Size queries may have left the shared document at another width, so it is brought back to
    // the real one before drawing.
    QTextDocument* doc = layoutAt(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, secondary_ ? QorColors::textSecondary() : QorColors::textPrimary());
    doc->documentLayout()->draw(&p, context);
  }
  void changeEvent(QEvent* event) override {
    // -2 is neither a real width nor the -1 for unwrapped text, so the next layoutAt has to lay
    // the text out again with the current type.
    if (event->type() == QEvent::FontChange) width_ = -2;
    QLabel::changeEvent(event);
  }

 private:
  // Keeps one document for the last width and text asked for, and lays it out again when either
  // differs; comparing with text() picks up a later setText. It is const because the size hints
  // call it, hence the mutable fields. The pointer stays owned by the label.
  QTextDocument* layoutAt(int width) const {
    if (!doc_) {
      doc_ = std::make_unique<QTextDocument>();
      doc_->setDocumentMargin(0);
    }
    if (width_ != width || html_ != text()) {
      QFont f = QorType::bodyStyle().font;
      doc_->setDefaultFont(f);
      html_ = text();
      doc_->setHtml(html_);
      // A text width of -1 tells the document not to wrap.
      doc_->setTextWidth(width < 0 ? -1 : width);
      width_ = width;
    }
    return doc_.get();
  }

  bool secondary_;
  mutable std::unique_ptr<QTextDocument> doc_;
  mutable QString html_;
  mutable int width_ = -2;
};

// A line to type: selectable plain text whose colour follows the palette.
class CommandText : public QLabel {
 public:
  explicit CommandText(const QString& text) : QLabel(text) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QColor ink = QorColors::textPrimary();
    // Setting a palette asks for another paint, so it is done only when the colour differs;
    // without the check the label would keep repainting itself.
    if (palette().color(QPalette::WindowText) != ink) {
      QPalette pal = palette();
      pal.setColor(QPalette::WindowText, ink);
      pal.setColor(QPalette::Text, ink);
      setPalette(pal);
    }
    QLabel::paintEvent(event);
  }
};

// A number in a thin outlined circle.
class StepNumber : public QWidget {
 public:
  // The fixed size keeps the circle round and the texts beside it in one column.
  explicit StepNumber(int n) : n_(n) { setFixedSize(24, 24); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QorColors::textSecondary());
    p.setFont(QorType::font(12, 600));
    p.drawText(rect(), Qt::AlignCenter, QString::number(n_));
  }

 private:
  int n_;
};

}  // namespace

// The text reaches the clipboard even when there is no page left to show the message on. `what`
// replaces the text in the message: "the command" reads "Copied the command", an empty one shows
// the copied text.
void copyRadioText(QWidget* page, const QString& text, const QString& what) {
  clipboard().setText(text);
  if (!page) return;
  hideSnackBar(page);
  showSnackBar(page, QStringLiteral("Copied ") + (what.isEmpty() ? text : what));
}

QLabel* radioMarkup(const QString& text, const QString& key, bool secondary) {
  auto* label = new RadioMarkupLabel(markupHtml(text), secondary);
  if (!key.isEmpty()) label->setObjectName(key);
  // Assistive tools get the source text without its bold marks rather than the HTML; the copy is
  // needed because remove() changes the string in place.
  label->setAccessibleName(QString(text).remove(QStringLiteral("**")));
  return label;
}

QWidget* radioPoints(const QStringList& points, const QString& key) {
  using namespace ui;
  std::vector<Item> rows;
  for (const QString& point : points) {
    QorStateText* dot = raceDayText(QStringLiteral("\u2022"), QorType::bodyStyle().font, &QorColors::textSecondary);
    // A fixed width for the bullet lines up the texts of all points; top alignment keeps it beside
    // the first line of a wrapped one.
    dot->setFixedWidth(14);
    dot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rows.push_back(Row{gap(QorSpace::s4), align(dot, Qt::AlignTop), grow(radioMarkup(point))}.widget());
  }
  QWidget* list = Column{gap(QorSpace::s6), std::move(rows)}.widget();
  if (!key.isEmpty()) list->setObjectName(key);
  return list;
}

QWidget* radioCaption(const QString& text, const QString& key) {
  QorTextLine* line = raceDayLine(text, font(12, 800, 1.2), &QorColors::textSecondary, key);
  return line;
}

QWidget* radioTag() {
  auto* box = new RadioBox({}, &tagBorder, QorRadius::xs);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(6, 1, 6, 1);
  QorStateText* word = raceDayText(QStringLiteral("Staff").toUpper(), font(11, 800, 1.1), &QorColors::primary);
  word->setWordWrap(false);
  row->addWidget(word);
  box->setObjectName(QStringLiteral("radio-tag"));
  // Fixed in both directions, so that a row with spare room does not stretch the outline away from
  // its word.
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return boxed(box, row);
}

// `key` goes to the text inside, not to the box around it.
QWidget* keyCap(const QString& text, const QString& key) {
  auto* box = new RadioBox(&QorColors::surfaceLight, &QorColors::border, QorRadius::sm);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(8, 3, 8, 3);
  QorStateText* line = raceDayText(text, font(13, 700), &QorColors::textPrimary, key);
  line->setWordWrap(false);
  row->addWidget(line);
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return boxed(box, row);
}

QWidget* radioTile(QWidget* content) {
  auto* box = new RadioBox(&tint, &QorColors::borderSubtle, QorRadius::md);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(content);
  return box;
}

QWidget* wordTile(const QString& word, const QString& meaning) {
  using namespace ui;
  auto* box = new RadioBox(&tint, &QorColors::borderSubtle, QorRadius::md);
  QorStateText* w = raceDayText(word, font(14, 700), &QorColors::textPrimary);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QorStateText* m = raceDayText(meaning, QorType::captionStyle().font, &QorColors::textSecondary);
  m->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The stretch takes up spare height, so both texts stay at the top when the tile is made taller
  // than they need.
  Column{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s2), w, m, Stretch{}}.into(box);
  box->setObjectName(QStringLiteral("radio-word-") + word);
  return box;
}

QWidget* radioCopyButton(const QString& tooltip, std::function<void()> copy, const QString& key) {
  return TapTarget::icon(kCopy, std::move(copy), tooltip, std::nullopt, key, 18);
}

QWidget* radioDivider() {
  auto* line = new RadioBox(&QorColors::borderSubtle, {}, 0);
  line->setFixedHeight(1);
  return line;
}

// Either a folding section or a plain card, both around the same content. fold_ is set for the
// folding kind alone, and the other methods tell the two apart by it.
RadioSection::RadioSection(RadioSectionOptions options, bool folds, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  if (!options.key.isEmpty()) setObjectName(options.key);
  // Copied out of the options because the content function can be kept by the fold and run after
  // this constructor has returned.
  const std::optional<QString> intro = options.intro;
  auto body = options.body;
  // Each run makes new widgets: the introduction, if there is one, in the secondary colour, then
  // whatever `body` returns.
  auto content = [intro, body]() -> QWidget* {
    std::vector<Item> items;
    if (intro) items.push_back(radioMarkup(*intro, {}, true));
    if (body)
      for (QWidget* w : body()) items.push_back(w);
    return Column{gap(QorSpace::s12), std::move(items)}.widget();
  };
  if (folds) {
    QorCollapsibleOptions o;
    o.title = options.title;
    o.subtitle = radioSectionSummary(intro);
    if (options.icon) o.leadingIcon = options.icon;
    if (options.staffTag) o.trailing = [] { return radioTag(); };
    // The fold receives the function itself, while the plain card below calls it at once.
    o.body = content;
    o.card = true;
    fold_ = new QorCollapsibleSection(o);
    fold_->setObjectName(QStringLiteral("radio-fold-") + options.title);
    Column{fold_}.into(this);
    return;
  }
  auto* glyph = new MaterialIconView(options.icon, 20);
  QorTextLine* title = raceDayLine(options.title, QorType::headingStyle().font, &QorColors::textPrimary);
  QWidget* header = Row{gap(QorSpace::s8), glyph, grow(title), when(options.staffTag, radioTag())}.widget();
  RaceDayCard* card = new RaceDayCard(Column{gap(QorSpace::s12), header, content()}.widget(), options.key + "-card");
  Column{card}.into(this);
}

void RadioSection::setOpenDemand(std::optional<bool> open) {
  // A repeated demand is not passed on to the fold again; an empty demand counts as a value of its
  // own.
  if (open == demand_) return;
  demand_ = open;
  if (fold_) fold_->setParentOpen(open);
}

bool RadioSection::isOpen() const {
  // A plain card has nothing to fold, so it counts as open.
  return fold_ ? fold_->isOpen() : true;
}

KeyComboRow::KeyComboRow(const QString& action, const QString& hint, const QString& combination, bool staff,
                         const QString& key, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  if (!key.isEmpty()) setObjectName(key);
  QorStateText* a = raceDayText(action, QorType::bodyStyle(std::nullopt, 600).font, &QorColors::textPrimary);
  a->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QorStateText* h = raceDayText(hint, QorType::captionStyle().font, &QorColors::textSecondary);
  h->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  texts_ = Column{gap(QorSpace::s2), Row{gap(QorSpace::s8), grow(a), when(staff, radioTag())}, h}.widget();
  // The copy callback holds a guarded pointer, so it finds null rather than a deleted row and
  // copyRadioText then skips the message.
  QPointer<QWidget> self(this);
  QWidget* copy = radioCopyButton(QStringLiteral("Copy ") + combination,
                                  [self, combination] { copyRadioText(self ? self->window() : nullptr, combination); });
  combo_ = Row{gap(QorSpace::s4), keyCap(combination), copy}.widget();
  combo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // Has to be known before the first place(), which picks the arrangement from it.
  compact_ = isCompact(this);
  place();
  followWindowClass(this, [this] {
    // Window changes that do not cross the compact limit keep the layout they have.
    if (isCompact(this) == compact_) return;
    compact_ = !compact_;
    place();
  });
}

void KeyComboRow::place() {
  // A widget takes one layout at a time, so the old one goes first. Deleting it leaves texts_ and
  // combo_ alive, as they are children of the row, and on the first call there is nothing to
  // delete.
  delete layout();
  if (compact_) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(QorSpace::s4);
    column->addWidget(texts_);
    column->addWidget(combo_, 0, Qt::AlignLeft);
    // Takes back the 44 pixels that the wide arrangement may have set before.
    setMinimumHeight(0);
  } else {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(QorSpace::s12);
    row->addWidget(texts_, 1);
    row->addWidget(combo_, 0, Qt::AlignVCenter);
    setMinimumHeight(44);
  }
}

QWidget* commandLine(const QString& text, const QString& kind) {
  auto* box = new RadioBox(&QorColors::surfaceLight, &QorColors::borderSubtle, QorRadius::md);
  box->setObjectName(QStringLiteral("radio-command"));
  auto* label = new CommandText(text);
  // Plain text shows characters such as "<" as they are to be typed, instead of reading them as
  // markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QorType::bodyStyle(QorColors::textPrimary(), 600).applyTo(label);
  qorLetLabelFlow(label);
  QPointer<QWidget> anchor(box);
  // The message names the kind, not the text: with the kind "command" it reads "Copied the
  // command".
  QWidget* copy = radioCopyButton(QStringLiteral("Copy ") + kind, [anchor, text, kind] {
    copyRadioText(anchor ? anchor->window() : nullptr, text, QStringLiteral("the ") + kind);
  });
  auto* row = new QHBoxLayout;
  row->setContentsMargins(QorSpace::s12, 0, 0, 0);
  row->setSpacing(QorSpace::s4);
  row->addWidget(label, 1);
  row->addWidget(copy, 0, Qt::AlignVCenter);
  return boxed(box, row);
}

QWidget* numberedSteps(const QList<QWidget*>& steps, const QString& key) {
  using namespace ui;
  std::vector<Item> rows;
  int n = 0;
  for (QWidget* step : steps) {
    // Counted up before use, so the first step is 1.
    auto* circle = new StepNumber(++n);
    rows.push_back(Row{gap(QorSpace::s12), align(circle, Qt::AlignTop), grow(step)}.widget());
  }
  QWidget* list = Column{gap(QorSpace::s12), std::move(rows)}.widget();
  if (!key.isEmpty()) list->setObjectName(key);
  return list;
}

// The order is fixed: the instruction, its commands, then the note in the secondary colour.
QWidget* radioStep(const QString& text, const QList<QWidget*>& commands, const std::optional<QString>& note) {
  using namespace ui;
  std::vector<Item> items;
  items.push_back(radioMarkup(text));
  for (QWidget* c : commands) items.push_back(c);
  if (note) items.push_back(radioMarkup(*note, {}, true));
  return Column{gap(QorSpace::s8), std::move(items)}.widget();
}

// The first heading stands over the controls, so action c belongs under heading c + 1. Actions
// beyond the last heading are dropped, and a row with fewer leaves its last cells empty.
QWidget* controlTable(const QStringList& headings, const QList<ControlRow>& rows, int firstWidth, const QString& key) {
  auto* table = new QWidget;
  if (!key.isEmpty()) table->setObjectName(key);
  auto* grid = new QGridLayout(table);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(QorSpace::s12);
  grid->setVerticalSpacing(QorSpace::s6);
  grid->setColumnMinimumWidth(0, firstWidth);
  // Starts at 1: the control column stays out of the stretch and the action columns share the
  // spare width evenly.
  for (int c = 1; c < headings.size(); ++c) grid->setColumnStretch(c, 1);
  for (int c = 0; c < headings.size(); ++c) {
    QorStateText* h = raceDayText(headings[c].toUpper(), font(12, 800, 1.1), &QorColors::textSecondary);
    h->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(h, 0, c);
  }
  int r = 1;
  for (const ControlRow& row : rows) {
    // Each entry takes two grid rows, a divider across all columns and then its cells: the first
    // uses rows 1 and 2, the second 3 and 4, below the headings in row 0.
    grid->addWidget(radioDivider(), r++, 0, 1, int(headings.size()));
    grid->addWidget(keyCap(row.control), r, 0, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < row.actions.size() && c + 1 < headings.size(); ++c) {
      QorStateText* a = raceDayText(row.actions[c], QorType::bodyStyle().font, &QorColors::textPrimary);
      a->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      grid->addWidget(a, r, c + 1);
    }
    ++r;
  }
  return table;
}

}  // namespace qor

namespace qor {

RadioTintCard::RadioTintCard(const QString& key, QWidget* parent) : QWidget(parent) {
  setObjectName(key);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(QorSpace::card, QorSpace::card, QorSpace::card, QorSpace::card);
  column->setSpacing(0);
}

void RadioTintCard::setContent(QWidget* content) {
  // The cast holds because the constructor installs a QVBoxLayout; a change of layout there has to
  // be made here too.
  replaceCardContent(static_cast<QVBoxLayout*>(layout()), content_, content);
}

void RadioTintCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor border = QorColors::primary();
  border.setAlphaF(0.5);
  p.setPen(QPen(border, 1));
  // The fill comes from the same tint as the tiles, with a half-transparent primary outline to set
  // the card apart.
  p.setBrush(tint());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
