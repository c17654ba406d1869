#include "app/features/rider_cv/views/cv_kit.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

CvPanel::CvPanel(Look look, QWidget* content, QMargins padding, QWidget* parent)
    : QWidget(parent), look_(std::move(look)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(padding);
  box->setSpacing(0);
  if (content) box->addWidget(content);
}

void CvPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (look_.fillEnd) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, look_.fill());
    g.setColorAt(1, look_.fillEnd());
    p.setBrush(g);
  } else {
    p.setBrush(look_.fill ? look_.fill() : QColor(Qt::transparent));
  }
  if (look_.border)
    p.setPen(QPen(look_.border(), look_.borderWidth));
  else
    p.setPen(Qt::NoPen);
  p.drawRoundedRect(r, look_.radius, look_.radius);
}

CvPanel::Look cvSectionLook() {
  return CvPanel::Look{
      [] { return qorWithOpacity(QorColors::surface(), 0.55); }, {}, [] { return QorColors::borderSubtle(); }, 12, 1};
}

QWidget* cvText(const QString& text, const QorTextStyle& style, const QString& key, int maxLines) {
  auto* t = new QorElidedText(text, style, maxLines);
  if (!key.isEmpty()) t->setObjectName(key);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

QLabel* cvFlow(const QString& text, const QorTextStyle& style, const QString& key) {
  return qorFlowLabel(text, style, key);
}

QWidget* cvLockNote(const QString& note, const QString& key) {
  using namespace ui;
  auto* icon = new QorIconGlyph(cvicon::lock, 14, QorColors::textMuted());
  QLabel* text = cvFlow(note, QorType::captionStyle(QorColors::textSecondary(), 500), key);
  return Row{gap(4), align(icon, Qt::AlignTop), grow(text)}.widget();
}

QWidget* cvChip(const CvChipSpec& spec) {
  using namespace ui;
  const bool hi = spec.highlighted;
  const QorTextStyle style =
      QorType::captionStyle(hi ? QorColors::textPrimary() : QorColors::textSecondary(), hi ? 800 : 600);
  // One line at its own width: a chip is as wide as its text.
  auto* text = new QLabel(spec.text);
  text->setTextFormat(Qt::PlainText);
  style.applyTo(text);
  if (!spec.key.isEmpty()) text->setObjectName(spec.key + QStringLiteral("-text"));
  QWidget* inner = spec.icon ? Row{gap(4), new QorIconGlyph(*spec.icon, spec.stadium ? 14 : 12, QorColors::textMuted()),
                                   text}
                                   .widget()
                             : Row{text}.widget();
  CvPanel::Look look;
  if (hi) {
    const double fill = spec.stadium ? 0.18 : 0.16;
    const double border = spec.stadium ? 0.5 : 0.45;
    look.fill = [fill] { return qorWithOpacity(QorColors::accent(), fill); };
    look.border = [border] { return qorWithOpacity(QorColors::accent(), border); };
  } else {
    const bool stadium = spec.stadium;
    look.fill = [stadium] { return stadium ? QorColors::surface() : QorColors::surfaceLight(); };
    look.border = [] { return QorColors::borderSubtle(); };
  }
  const int height = text->sizeHint().height() + (spec.stadium ? 8 : 4);
  look.radius = spec.stadium ? height / 2.0 : 6;
  auto* chip = new CvPanel(look, inner, spec.stadium ? QMargins(8, 4, 8, 4) : QMargins(8, 2, 8, 2));
  chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  if (!spec.key.isEmpty()) chip->setObjectName(spec.key);
  if (!spec.toolTip.isEmpty()) setPlainToolTip(chip, spec.toolTip);
  chip->setAccessibleName(spec.text);
  return chip;
}

QWidget* cvSection(const QString& title, QWidget* content, CvAudience audience, const QString& key) {
  using namespace ui;
  auto* heading = qorPlainLabel(title.toUpper(), QorType::captionStyle(QorColors::textPrimary(), 800, 1.4),
                                key + QStringLiteral("-title"));
  heading->setAccessibleName(title);
  const std::optional<QString> note = cvAudienceNote(audience);
  std::vector<Item> noteRows;
  if (note) {
    noteRows.push_back(Item(Space{4}));
    noteRows.push_back(Item(cvLockNote(*note, key + QStringLiteral("-note"))));
  }
  QWidget* column = Column{heading, std::move(noteRows), Space{8}, content}.widget();
  auto* card = new CvPanel(cvSectionLook(), column, QMargins(16, 16, 16, 16));
  card->setObjectName(key);
  return card;
}

}  // namespace qor
