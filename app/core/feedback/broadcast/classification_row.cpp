/*
 * Paints one classification row from its fields, working inwards from both edges: place box and
 * team bar on the left, time and an optional extra column on the right, the name and team in what
 * remains. The setters return early when nothing changed, which matters because the reveal calls
 * them on every animation step. A new time text also renews the accessible name, so assistive
 * technology reads the time that is shown.
 */
#include "app/core/feedback/broadcast/classification_row.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/text/tabular_text.h"

#include <QPainter>

namespace qor {

namespace {

// A place that parses to 1, 2 or 3.
std::optional<int> podiumPlace(const QString& place) {
  bool ok = false;
  const int n = place.toInt(&ok);
  // Text that is no number, such as "DNF", fails the parse and gets no podium box.
  if (!ok || n < 1 || n > 3) return std::nullopt;
  return n;
}

// Shortens the text with the painter's current font, so callers have to set the font before
// calling.
void drawElided(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align) {
  p.drawText(box, align | Qt::AlignVCenter, p.fontMetrics().elidedText(text, Qt::ElideRight, int(box.width())));
}

}  // namespace

ClassificationRow::ClassificationRow(Fields fields, QWidget* parent) : QWidget(parent), fields_(std::move(fields)) {
  setMinimumHeight(kMinHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(accessibleLine());
}

QString ClassificationRow::accessibleLine() const {
  QString line = fields_.place + QStringLiteral(", ") + fields_.name;
  // A missing or empty team is left out together with its comma: "2, Ann, s.t.".
  if (fields_.teamName && !fields_.teamName->isEmpty()) line += QStringLiteral(", ") + *fields_.teamName;
  return line + QStringLiteral(", ") + fields_.timeText;
}

void ClassificationRow::setTimeText(const QString& text) {
  if (text == fields_.timeText) return;
  fields_.timeText = text;
  setAccessibleName(accessibleLine());
  update();
}

void ClassificationRow::setCompact(bool compact) {
  if (compact == fields_.compact) return;
  // Only the painting depends on this, so the accessible name stays as it is.
  fields_.compact = compact;
  update();
}

void ClassificationRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Fields& f = fields_;
  const qreal h = height();
  QColor background = f.highlight ? f.teamColor : broadcast::rowBackground();
  // Only this local copy becomes translucent; the team bar further down still gets the full
  // colour.
  if (f.highlight) background.setAlphaF(0.18f);
  p.fillRect(rect(), background);

  // The place box.
  const qreal placeWidth = f.compact ? 36 : 40;
  const auto podium = podiumPlace(f.place);
  const bool first = f.place == QStringLiteral("1");
  if (podium) p.fillRect(QRectF(0, 0, placeWidth, h), first ? broadcast::gold() : broadcast::podium());
  QFont placeFont = QorType::bodyStyle(std::nullopt, 800).font;
  // Places of three or more characters, such as "100", drop to 12 px to suit the narrow box.
  if (f.place.size() >= 3) placeFont.setPixelSize(12);
  p.setFont(placeFont);
  // Both podium fills are light, so the place switches to dark text on them.
  p.setPen(podium ? broadcast::onPodium() : broadcast::mainText());
  drawTabularText(p, QRectF(0, 0, placeWidth, h), Qt::AlignCenter, f.place);

  // The team bar and the gap after it.
  p.fillRect(QRectF(placeWidth, 0, 4, h), f.teamColor);
  const qreal left = placeWidth + 4 + 8;

  const qreal timeWidth = f.compact ? 76 : 96;
  const bool extraColumn = !f.compact && f.extra && !f.extra->isEmpty();
  // The left edge of the right-hand columns. A 624 px row with an extra column gives 624 - 96 - 64
  // = 464, and the name box then runs from 52 to 456, 404 px wide.
  const qreal right = width() - timeWidth - (extraColumn ? 64 : 0);
  // On a very narrow row the columns would meet, and the lower limit of 0 keeps the width from
  // going negative.
  const QRectF nameBox(left, 4, std::max<qreal>(0, right - left - 8), h - 8);
  const bool hasTeam = f.teamName && !f.teamName->isEmpty();
  // Compact rows stack the team under the name. A wide row without a team also comes here and
  // shows the name alone, in its own case and over the full box.
  if (f.compact || !hasTeam) {
    const QorTextStyle name = QorType::bodyStyle(broadcast::mainText(), 700);
    const QorTextStyle team = QorType::captionStyle(broadcast::secondaryText());
    p.setFont(name.font);
    p.setPen(name.color);
    if (!hasTeam) {
      drawElided(p, nameBox, f.name, Qt::AlignLeft);
    } else {
      const qreal nameHeight = QFontMetrics(name.font).height();
      const qreal teamHeight = QFontMetrics(team.font).height();
      // Centres the two lines as one block; if they are taller than the box, top moves above it by
      // half the excess.
      const qreal top = nameBox.top() + (nameBox.height() - nameHeight - teamHeight) / 2;
      drawElided(p, QRectF(nameBox.left(), top, nameBox.width(), nameHeight), f.name, Qt::AlignLeft);
      p.setFont(team.font);
      p.setPen(team.color);
      drawElided(p, QRectF(nameBox.left(), top + nameHeight, nameBox.width(), teamHeight), *f.teamName, Qt::AlignLeft);
    }
  } else {
    // One line: the name in capitals over five parts of the width, the team over four.
    QFont nameFont = QorType::bodyStyle(std::nullopt, 700).font;
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    // Of a 404 px box the name's share is 224 px, the last 8 of them left free as a gap, and the
    // team gets the other 180.
    const qreal nameWidth = nameBox.width() * 5 / 9;
    p.setFont(nameFont);
    p.setPen(broadcast::mainText());
    drawElided(p, QRectF(nameBox.left(), nameBox.top(), nameWidth - 8, nameBox.height()), f.name.toUpper(),
               Qt::AlignLeft);
    p.setFont(QorType::bodyStyle().font);
    p.setPen(broadcast::secondaryText());
    drawElided(p, QRectF(nameBox.left() + nameWidth, nameBox.top(), nameBox.width() - nameWidth, nameBox.height()),
               *f.teamName, Qt::AlignLeft);
  }

  if (extraColumn) {
    p.setFont(QorType::captionStyle().font);
    p.setPen(broadcast::secondaryText());
    // Starts at right and is 64 px wide, so it ends exactly where the time cell begins.
    drawTabularText(p, QRectF(right, 0, 64, h), Qt::AlignCenter, *f.extra);
  }

  p.setFont(QorType::bodyStyle(std::nullopt, 700).font);
  p.setPen(first ? broadcast::mainText() : broadcast::secondaryText());
  // The cell is 8 px narrower than its column, which keeps the right-aligned time off the row's
  // edge.
  drawTabularText(p, QRectF(width() - timeWidth, 0, timeWidth - 8, h), Qt::AlignRight | Qt::AlignVCenter, f.timeText);
}

}  // namespace qor
