/*
 * Paints the mention pick list as one widget rather than a child widget per row, so painting and
 * hit testing have to agree on the same geometry. setTargets stores new targets, fixes the height
 * through wantedHeight and repaints; paintEvent and rowAt then both work from targets_, kMargin
 * and kRowHeight. A left click goes through rowAt and leaves as the picked signal, which
 * MentionTextField connects to its own pick. Placing, showing and hiding the list is left to that
 * field.
 */
#include "app/core/messaging/views/mention_suggestion_list.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

constexpr int kMargin = 4;
constexpr int kRadius = 10;
constexpr int kAvatar = 28;

}  // namespace

MentionSuggestionList::MentionSuggestionList(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("mention-suggestions"));
  // A click that took the focus would fire the field's focusOutEvent, which closes the list before
  // the mouse release could pick a row.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedWidth(kWidth);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(qorWithOpacity(Qt::black, 0.4));
  shadow->setOffset(0, 6);
  shadow->setBlurRadius(14);
  setGraphicsEffect(shadow);
}

void MentionSuggestionList::setTargets(QList<MentionTarget> targets) {
  targets_ = std::move(targets);
  setFixedHeight(wantedHeight());
  update();
}

int MentionSuggestionList::wantedHeight() const {
  // Two targets need 2 * 48 + 8 = 104; six would need 296 and are held at 280, so the sixth row is
  // cut off at the bottom. An empty list is still 8 high.
  return std::min(kMaxHeight, int(targets_.size()) * kRowHeight + 2 * kMargin);
}

int MentionSuggestionList::rowAt(QPoint point) const {
  // Integer division rounds toward zero, so without this test y = 2 would give (2 - 4) / 48 = 0
  // and hit the first row.
  if (point.y() < kMargin) return -1;
  const int row = (point.y() - kMargin) / kRowHeight;
  return row < targets_.size() ? row : -1;
}

void MentionSuggestionList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  p.fillPath(outline, QorColors::surface());
  p.setPen(QPen(QorColors::border(), 1));
  p.drawPath(outline);
  // Keeps the row highlight and the text from painting over the rounded corners.
  p.setClipPath(outline);

  const QColor primary = QorColors::primary();
  for (int i = 0; i < targets_.size(); ++i) {
    const MentionTarget& t = targets_[i];
    const QRect row(0, kMargin + i * kRowHeight, width(), kRowHeight);
    if (row.top() > height()) break;
    if (i == 0) p.fillRect(row, qorWithOpacity(primary, 0.1));

    const QRect circle(row.left() + 12, row.center().y() - kAvatar / 2, kAvatar, kAvatar);
    p.setPen(Qt::NoPen);
    p.setBrush(t.isGroup ? qorWithOpacity(primary, 0.18) : QorColors::surfaceLight());
    p.drawEllipse(circle);
    if (const auto iconFont = materialIconFont(14)) {
      p.setFont(*iconFont);
      p.setPen(t.isGroup ? primary : QorColors::textSecondary());
      p.drawText(circle, Qt::AlignCenter, t.icon);
    }

    const int textLeft = circle.right() + 10;
    const int textWidth = row.right() - 12 - textLeft;
    const QFont nameFont = QorType::font(14, 700);
    const QFont handleFont = QorType::font(12, 600);
    const QFontMetrics nameMetrics(nameFont);
    const bool twoLines = t.description.has_value();
    const int nameBaseline = twoLines ? row.top() + 20 : row.center().y() + nameMetrics.ascent() / 2 - 1;
    // The name may use at most two thirds of the text width, so the handle drawn after it keeps
    // some room.
    const QString name = nameMetrics.elidedText(t.displayName, Qt::ElideRight, textWidth * 2 / 3);
    p.setFont(nameFont);
    p.setPen(QorColors::textPrimary());
    p.drawText(textLeft, nameBaseline, name);
    const int handleLeft = textLeft + nameMetrics.horizontalAdvance(name) + 6;
    p.setFont(handleFont);
    p.setPen(primary);
    p.drawText(handleLeft, nameBaseline,
               QFontMetrics(handleFont).elidedText(t.handle, Qt::ElideRight, row.right() - 12 - handleLeft));
    if (twoLines) {
      const QFont descriptionFont = QorType::font(12);
      p.setFont(descriptionFont);
      p.setPen(QorColors::textMuted());
      p.drawText(textLeft, row.top() + 38,
                 QFontMetrics(descriptionFont).elidedText(*t.description, Qt::ElideRight, textWidth));
    }
  }
}

void MentionSuggestionList::mouseReleaseEvent(QMouseEvent* event) {
  const int row = rowAt(event->position().toPoint());
  if (row >= 0 && event->button() == Qt::LeftButton) Q_EMIT picked(targets_[row]);
}

}  // namespace qor
