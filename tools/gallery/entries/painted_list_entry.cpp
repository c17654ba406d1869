// The painted list: sections with sticky headers, rows of varying height,
// one selected with focus and one under the pointer; and a row half way
// through leaving.
#include "tools/gallery/entries/gallery_list_style.h"
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/virtual_clock.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/painted_list.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace qor::gallery {
namespace {

constexpr int kPad = 16;

class SectionRow : public ui::ListRow {
 public:
  explicit SectionRow(QString title) : title_(std::move(title)) {}
  // The title is drawn on a single line, so the height does not depend on the width.
  int height(int) const override { return 32; }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState& state) const override {
    p.setFont(state.style->headerFont);
    p.setPen(state.style->headerText);
    // The capitals exist only in the painting; accessibleText() returns the title as it was
    // written.
    p.drawText(rect.adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, title_.toUpper());
  }
  QString accessibleText() const override { return title_; }
  // This is what sets the row apart from messages for the sticky headers switched on in
  // buildList().
  bool isSectionHeader() const override { return true; }

 private:
  QString title_;
};

// A message-like row: a sender line and a wrapped preview whose lines set the height.
class MessageRow : public ui::ListRow {
 public:
  MessageRow(QString from, QString preview, QString key)
      : from_(std::move(from)), preview_(std::move(preview)), key_(std::move(key)) {}
  // Must stay in step with paint(), which uses the same insets. At a width of 400 the preview
  // wraps within 400 - 32 - 40 = 328 pixels, and paint() arrives at the same width through kPad +
  // 40 on the left and kPad on the right. The height adds 12 above, the sender line, a gap of 4,
  // the wrapped preview and 12 below. A change to one method alone would cut the last line or
  // leave a gap.
  int height(int width) const override {
    const QFontMetrics body(QorType::bodyStyle().font);
    const QFontMetrics caption(QorType::captionStyle().font);
    const QRect text = caption.boundingRect(QRect(0, 0, width - 2 * kPad - 40, 1000), Qt::TextWordWrap, preview_);
    return 12 + body.height() + 4 + text.height() + 12;
  }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState& state) const override {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::primary());
    // The circle is 28 wide in a column of 40, which leaves 12 pixels before the text.
    p.drawEllipse(QRect(rect.left() + kPad, rect.top() + 12, 28, 28));
    p.setPen(QorColors::onPrimary());
    p.setFont(QorType::captionStyle(std::nullopt, 600).font);
    p.drawText(QRect(rect.left() + kPad, rect.top() + 12, 28, 28), Qt::AlignCenter, from_.left(1));
    const QRect text = rect.adjusted(kPad + 40, 12, -kPad, -12);
    // The line height comes from the regular weight although the sender is drawn at 600, because
    // height() measures it that way too and the two have to agree.
    const QFontMetrics body(QorType::bodyStyle().font);
    p.setFont(QorType::bodyStyle(std::nullopt, 600).font);
    p.setPen(state.style->text);
    p.drawText(QRect(text.left(), text.top(), text.width(), body.height()), Qt::AlignLeft | Qt::AlignVCenter, from_);
    p.setFont(QorType::captionStyle().font);
    p.setPen(state.style->mutedText);
    p.drawText(text.adjusted(0, body.height() + 4, 0, 0), Qt::TextWordWrap, preview_);
    // bottom() is the last pixel line inside the row, so the divider belongs to this row and is
    // not painted over by the next one. It starts at the text edge, not under the circle.
    p.fillRect(QRect(text.left(), rect.bottom(), rect.right() - text.left(), 1), state.style->divider);
  }
  QString accessibleText() const override { return from_ + QStringLiteral(": ") + preview_; }
  QString key() const override { return key_; }

 private:
  QString from_;
  QString preview_;
  QString key_;
};

QWidget* buildList() {
  auto* list = new ui::PaintedList;
  auto* model = new ui::ListModel(list);
  std::vector<ui::ListModel::RowPtr> rows;
  const QStringList previews{
      QStringLiteral("See you at the start line."),
      QStringLiteral("The team time trial moved to Thursday: warm up from 19:30, the start gates open at 19:50 and "
                     "the first wave rolls at 20:00 sharp."),
      QStringLiteral("Nice pull on the last climb!"),
      QStringLiteral("Can you swap into the B group this week? We are one rider short for the points race.")};
  const QStringList senders{QStringLiteral("Marta Quell"), QStringLiteral("Race office"), QStringLiteral("Ines Dor"),
                            QStringLiteral("Teo Brandt")};
  for (const QString& day : {QStringLiteral("Today"), QStringLiteral("Yesterday"), QStringLiteral("Earlier")}) {
    rows.push_back(std::make_unique<SectionRow>(day));
    // Adding the length of the day's name shifts the previews between groups: "Today" has 5
    // letters and starts at preview 1, "Earlier" has 7 and starts at preview 3. The key joins day
    // and sender, as in "Today:Race office", because the senders repeat under each day and would
    // not be unique alone.
    for (int i = 0; i < 4; ++i)
      rows.push_back(std::make_unique<MessageRow>(senders[i], previews[(i + day.size()) % 4], day + u':' + senders[i]));
  }
  model->setRows(std::move(rows));
  list->setListStyle(galleryListStyle());
  list->setStickyHeaders(true);
  list->setModel(model);
  // The header "Today" is row 0, so index 2 is the second message below it. This has to follow
  // setModel, since there is no row to select before that.
  list->setCurrentIndex(2);
  // The list is not visible yet; Qt remembers the request and gives it the focus once it is shown.
  list->setFocus();
  return list;
}

// Scrolled a little so the first header is stuck, with the pointer over a row.
QWidget* buildScrolledList() {
  auto* list = static_cast<ui::PaintedList*>(buildList());
  list->resize(400, 420);
  // The picture is thrown away: rendering the viewport is what matters, so that the list is laid
  // out at its new size. A scroll bar limits its value to its range, and without a range the next
  // line would have no effect.
  list->viewport()->grab();
  // The header is 32 high, so 60 moves its own place out of view and goes 28 pixels into the first
  // message.
  list->verticalScrollBar()->setValue(60);
  // Read after scrolling, because the row's position in the viewport depends on it.
  const QPoint at(120, list->rowRect(3).center().y());
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers the move before it returns, so the hover state is set when the list is
  // handed back, wherever the real pointer is.
  QApplication::sendEvent(list->viewport(), &move);
  return list;
}

// The second row of "Today" half way through leaving: faded and partly
// collapsed, the rows under it moved up. The gallery's clock stands still,
// so it is moved on by the time the picture wants.
QWidget* buildLeavingList() {
  auto* list = static_cast<ui::PaintedList*>(buildList());
  // The key must match the one put together in buildList() exactly; renaming the day or the sender
  // there means changing it here.
  list->model()->leave(QStringLiteral("Today:Race office"));
  // With any other clock the cast gives null and the time is not moved on, so the row would be
  // pictured at the start of its leaving.
  if (auto* frozen = dynamic_cast<VirtualClock*>(&clock())) {
    frozen->advance(std::chrono::milliseconds(0));
    frozen->advance(std::chrono::milliseconds(160));
  }
  return list;
}

// Each entry builds a list of its own, so scrolling one or removing a row from another does not
// show up here.
const GalleryRegistration list{QStringLiteral("painted-list"), buildList, 420};
const GalleryRegistration scrolled{QStringLiteral("painted-list-scrolled"), buildScrolledList, 420};
const GalleryRegistration leaving{QStringLiteral("painted-list-leaving"), buildLeavingList, 420};

}  // namespace
}  // namespace qor::gallery
