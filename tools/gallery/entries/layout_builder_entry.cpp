// The layout builder: a page of a title, a row, a wrap of chips and a grid of
// cards, composed in one expression.
#include "tools/gallery/gallery_registry.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace qor::gallery {
namespace {

// A card whose wrapped text sets its height for a width.
class DemoCard : public QWidget {
 public:
  DemoCard(QString title, QString text) : title_(std::move(title)), text_(std::move(text)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The policy flag and the hasHeightForWidth override say the same thing, so a layout gets one
    // answer whichever of the two it asks. Keep them together.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  bool hasHeightForWidth() const override { return true; }
  // Measures the wrapped text in the width left between the paddings, then adds up the card from
  // top to bottom. At width 240 the text gets 240 - 32 = 208, and the height is 16 + heading + 8 +
  // text + 16. The 10000 is only room to wrap in; the rectangle returned has the height of the
  // text itself. paintEvent repeats these sums, so a changed gap or padding has to change in both.
  int heightForWidth(int width) const override {
    const QFontMetrics body(QorType::bodyStyle().font);
    const QFontMetrics head(QorType::headingStyle().font);
    const QRect text = body.boundingRect(QRect(0, 0, width - 2 * kPad, 10000), Qt::TextWordWrap, text_);
    return kPad + head.height() + 8 + text.height() + kPad;
  }
  // The height is worked out for the hinted width, so the two numbers describe one real card and
  // not two separate guesses.
  QSize sizeHint() const override { return {240, heightForWidth(240)}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the centre of the one-pixel outline on pixel centres. Without it,
    // half of the stroke would fall outside the widget and be clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, QorColors::cardBg());
    p.setPen(QorColors::cardBorder());
    // Drawn after the fill, so that the fill does not cover the inner half of the outline. No
    // brush is set, so this call only strokes.
    p.drawPath(path);
    const auto head = QorType::headingStyle();
    p.setFont(head.font);
    p.setPen(QorColors::textPrimary());
    const QFontMetrics hm(head.font);
    p.drawText(QRect(kPad, kPad, width() - 2 * kPad, hm.height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
    p.setFont(QorType::bodyStyle().font);
    p.setPen(QorColors::textSecondary());
    // The top edge and the width match what heightForWidth measured; with another width the lines
    // would break elsewhere and the measured height would no longer fit.
    p.drawText(QRect(kPad, kPad + hm.height() + 8, width() - 2 * kPad, height()), Qt::TextWordWrap, text_);
  }

 private:
  static constexpr int kPad = 16;
  QString title_;
  QString text_;
};

class DemoChip : public QWidget {
 public:
  // The fixed policy holds a chip to its size hint, so it is as wide as its own text and does not
  // stretch to fill a line.
  explicit DemoChip(QString text) : text_(std::move(text)) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }
  QSize sizeHint() const override {
    const QFontMetrics m(QorType::captionStyle().font);
    // The text is painted centred, so the extra 24 and 12 come out as 12 on the left and right and
    // 6 above and below.
    return {m.horizontalAdvance(text_) + 24, m.height() + 12};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QorColors::surfaceLight());
    p.setPen(QorColors::border());
    // A radius of half the height turns the short sides into half circles: a chip 28 high gets a
    // radius of 14.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    p.setFont(QorType::captionStyle().font);
    p.setPen(QorColors::textPrimary());
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

QLabel* label(const QString& text, const QorTextStyle& style) {
  auto* l = new QLabel(text);
  // With plain text set, QLabel does not guess at rich text, and a string that looks like markup
  // is shown as written.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  style.applyTo(l);
  return l;
}

QWidget* buildPage() {
  using namespace qor::ui;
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  const QStringList tags{QStringLiteral("Sprint"),       QStringLiteral("Climb"),     QStringLiteral("Time trial"),
                         QStringLiteral("Gravel"),       QStringLiteral("Team race"), QStringLiteral("Points race"),
                         QStringLiteral("Hill repeats"), QStringLiteral("Recovery")};
  const QStringList cards{QStringLiteral("Short and sharp: four laps of the harbour circuit."),
                          QStringLiteral("The long climb to the pass, timed from the bridge to the summit banner, "
                                         "with a sprint point halfway up."),
                          QStringLiteral("Flat and fast."),
                          QStringLiteral("Three gravel sectors decide it; the rest is a long drag back to town.")};
  // Captured by reference in the grid's lambda and raised before use, so the cards are numbered
  // from "Segment 1". It is declared outside the expression because it has to outlive every call
  // of that lambda.
  int n = 0;
  // In the row, grow() gives the spare width to the climb label, which pushes the start time to
  // the right edge. In the grid, two columns of at least 220 with a gap of 16 need 456 inside the
  // padding, or a page 504 wide; the long second text makes the cards' heights differ.
  Column{padding(24),
         gap(16),
         label(QStringLiteral("Stage 4 — Harbour loop"), QorType::titleStyle()),
         Row{gap(8), label(QStringLiteral("42.6 km"), QorType::bodyStyle(QorColors::textSecondary())),
             label(QStringLiteral("·"), QorType::bodyStyle(QorColors::textMuted())),
             grow(label(QStringLiteral("612 m up"), QorType::bodyStyle(QorColors::textSecondary()))),
             label(QStringLiteral("Sat 18:00"), QorType::bodyStyle(QorColors::textSecondary()))},
         Wrap{gap(8, 8), each(tags, [](const QString& t) { return new DemoChip(t); })},
         Grid{minColumnWidth(220), gap(16),
              each(cards, [&n](const QString& t) { return new DemoCard(QStringLiteral("Segment %1").arg(++n), t); })},
         Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration registration{QStringLiteral("layout-builder"), buildPage};

}  // namespace
}  // namespace qor::gallery
