#include "app/features/infirmary/views/injury_row.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/economy/economy_api.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace qor {

namespace {

constexpr int kCollapsedLines = 2;

QColor healthToneColor(HealthTone tone) {
  switch (tone) {
    case HealthTone::fit:
      return QorColors::success();
    case HealthTone::doubtful:
      return QorColors::warning();
    case HealthTone::out:
      return QorColors::error();
  }
  return QorColors::success();
}

// The status chip: the label in capitals in the tone, on the tone at 14 %, bordered at 50 %.
class StatusChip : public QWidget {
 public:
  StatusChip(QString label, QColor tone) : label_(std::move(label)), tone_(tone) {
    setObjectName(QStringLiteral("infirmary-status"));
    setAccessibleName(label_);
    font_ = QorType::font(11, 800);
    const QFontMetrics fm(font_);
    setFixedSize(fm.horizontalAdvance(label_) + 2 * QorSpace::s8, fm.height() + QorSpace::s8);
  }
  const QString& label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = tone_, border = tone_;
    fill.setAlphaF(0.14);
    border.setAlphaF(0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    p.setFont(font_);
    p.setPen(tone_);
    p.drawText(rect(), Qt::AlignCenter, label_);
  }

 private:
  QString label_;
  QColor tone_;
  QFont font_;
};

}  // namespace

InjuryNoteText::InjuryNoteText(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setObjectName(QStringLiteral("infirmary-note"));
  font_ = QorType::font(12, 400);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setAccessibleName(text_);
}

void InjuryNoteText::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  updateGeometry();
  update();
}

QStringList InjuryNoteText::shownLines(int width) const {
  QStringList lines;
  if (width <= 0) return lines;
  const QFontMetrics fm(font_);
  const QStringList paragraphs = text_.split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) {
    QTextLayout layout(paragraph, font_);
    layout.beginLayout();
    while (true) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (paragraph.isEmpty()) lines << QString();
  }
  if (expanded_ || lines.size() <= kCollapsedLines) return lines;
  QStringList cut = lines.mid(0, kCollapsedLines);
  // The second line ends in an ellipsis: the rest of the note follows it.
  cut.last() = fm.elidedText(cut.last() + QStringLiteral(" ") + lines.mid(kCollapsedLines).join(QLatin1Char(' ')),
                             Qt::ElideRight, width);
  return cut;
}

int InjuryNoteText::heightForWidth(int width) const {
  return int(shownLines(width).size()) * QFontMetrics(font_).lineSpacing();
}

QSize InjuryNoteText::sizeHint() const {
  const int w = width() > 0 ? width() : 320;
  return QSize(w, heightForWidth(w));
}

QSize InjuryNoteText::minimumSizeHint() const {
  return QSize(0, QFontMetrics(font_).lineSpacing());
}

void InjuryNoteText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font_);
  p.setPen(QorColors::textMuted());
  const int step = QFontMetrics(font_).lineSpacing();
  int y = 0;
  for (const QString& line : shownLines(width())) {
    p.drawText(QRect(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    y += step;
  }
}

InjuryRow::InjuryRow(InjuryEntry entry, QWidget* parent) : QWidget(parent), entry_(std::move(entry)) {
  using namespace ui;
  setObjectName(QStringLiteral("infirmary-row-") + entry_.riderId);
  RiderCondition condition;
  condition.availability = entry_.availability;
  condition.notes = entry_.notes;
  const HealthStatus status = healthStatusFor(condition);
  auto* avatar = new AvatarCircle(QString(), entry_.displayName, entry_.riderId, 40);
  auto* name = economyLine(entry_.displayName, QorType::font(14, 800), &QorColors::textPrimary,
                           QStringLiteral("infirmary-name"));
  auto* team = economyLine(entry_.teamName.value_or(QStringLiteral("Free agent")), QorType::font(12, 500),
                           &QorColors::textMuted, QStringLiteral("infirmary-team"));
  std::vector<Item> items{Row{gap(QorSpace::s12), avatar, grow(Column{gap(QorSpace::s2), name, team}),
                              new StatusChip(status.label.toUpper(), healthToneColor(status.tone))}};
  const QString note = status.note.value_or(QString()).trimmed();
  if (!note.isEmpty()) {
    note_ = new InjuryNoteText(note);
    auto* tap = new TapTarget(note_, [this] { toggle(); }, QStringLiteral("Show the whole note"));
    tap->setFillsChild(true);
    tap->setMinimumHeight(QorSize::tapTarget);
    items.push_back(tap);
  }
  Column{padding(QorSpace::s12, QorSpace::s16), gap(QorSpace::s4), std::move(items)}.into(this);
}

void InjuryRow::toggle() {
  if (note_) note_->setExpanded(!note_->isExpanded());
}

}  // namespace qor
