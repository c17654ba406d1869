/*
 * Draws one pinned message as a tappable row. The row joins author and content once, hands that
 * text to a private widget that wraps and cuts it for the width it gets, and wraps both in a tap
 * target. Measuring and painting use the same line breaker, so the height asked for fits the lines
 * drawn.
 */
#include "app/features/discord/views/team_discord_panel_pin_row.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/discord/views/team_discord_panel_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr int kMaxLines = 2;

// Plain text on at most two lines, the second cut with an ellipsis; asks
// for no width of its own so a long pin never widens the card.
class PinText : public QWidget {
 public:
  // The Ignored policy lets the layout give any width, whatever the text's length. The accessible
  // name keeps the full text, even where the painted text is cut.
  explicit PinText(QString text) : text_(std::move(text)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAccessibleName(text_);
  }
  const QString& text() const { return text_; }
  bool hasHeightForWidth() const override { return true; }
  // The height follows from the wrapped lines: two lines at a spacing of 15 px ask for 30 px.
  int heightForWidth(int width) const override { return int(lines(width).size()) * fontMetrics().lineSpacing(); }
  // Measures at 200 px or more, so a widget that is still very narrow does not ask for a height
  // based on that width: at 120 px it measures for 200, at 300 px for 300.
  QSize sizeHint() const override { return {0, heightForWidth(std::max(width(), 200))}; }
  QSize minimumSizeHint() const override { return {0, fontMetrics().lineSpacing()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setFont(font());
    p.setPen(QorColors::textPrimary());
    int y = 0;
    for (const QString& line : lines(width())) {
      p.drawText(QRect(0, y, width(), fontMetrics().lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
      y += fontMetrics().lineSpacing();
    }
  }

 private:
  QStringList lines(int width) const {
    QStringList out;
    // There is nothing to wrap into at this width, so the text counts as one line.
    if (width <= 0) return {text_};
    // Line breaks become spaces, so a message of many short lines fills the two lines instead of
    // showing its first two.
    const QString flat = QString(text_).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font());
    layout.beginLayout();
    while (true) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // The width must be set before textStart() and textLength() are read, as it decides where
      // the line ends.
      line.setLineWidth(width);
      // With one line already out, the last one takes all the remaining text, not just what the
      // layout would fit, so that the ellipsis appears when something is left over.
      if (out.size() == kMaxLines - 1) {
        out << fontMetrics().elidedText(flat.mid(line.textStart()), Qt::ElideRight, width);
        break;
      }
      out << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
  }
  QString text_;
};

}  // namespace

QString TeamDiscordPinRow::textOf(const TeamPin& pin) {
  return pin.author ? *pin.author + QStringLiteral(": ") + pin.content : pin.content;
}

TeamDiscordPinRow::TeamDiscordPinRow(const TeamPin& pin, Open open, QWidget* parent)
    : QWidget(parent), text_(textOf(pin)), open_(std::move(open)) {
  using namespace ui;
  auto* text = new PinText(text_);
  text->setFont(QorType::captionStyle().font);
  auto* inner = Row{padding(QorSpace::s4, QorSpace::s4), gap(QorSpace::s8),
                    align(Item(new MaterialIconView(discord_icons::kPin, 16, QorColors::textSecondary())),
                          Qt::AlignTop),
                    grow(Item(text), 1)}
                    .widget();
  TapTarget::Action action;
  // Tests the member, as the parameter was moved from in the initialiser list. Without an opener
  // the action stays empty.
  if (open_) action = [this] { press(); };
  auto* target = new TapTarget(inner, std::move(action), QString(), text_);
  target->setFillsChild(true);
  target->setObjectName(QStringLiteral("team-discord-pin"));
  target->setMinimumHeight(44);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(target);
  setMinimumHeight(44);
}

void TeamDiscordPinRow::press() {
  if (open_) open_(this);
}

}  // namespace qor
