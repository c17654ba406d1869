#include "app/features/scouting/widgets/ai_scout_gap_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kHourglassBottom = 0xea5c;
constexpr char16_t kSearch = 0xe8b6;

// The gap's icon in a 34 px circle of its colour at 16 %.
class GapBadge : public QWidget {
 public:
  GapBadge(char16_t icon, QColor color, bool outlined) : icon_(icon), color_(std::move(color)), outlined_(outlined) {
    setFixedSize(34, 34);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    fill.setAlphaF(0.16f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(rect()));
    drawMaterialIcon(p, QRectF(rect()), icon_, 18, color_, outlined_);
  }

 private:
  char16_t icon_;
  QColor color_;
  bool outlined_;
};

}  // namespace

AiScoutGapCard::AiScoutGapCard(SquadGap gap, std::function<void(RiderSpecialty)> onFind, QWidget* parent)
    : QWidget(parent), gap_(std::move(gap)) {
  using namespace ui;
  setObjectName(QStringLiteral("ai-scout-gap"));
  const bool outlined = gap_.specialty && specialtyIcon(*gap_.specialty).outlined;
  auto* text = Column{ui::gap(QorSpace::s4),
                      qorFlowLabel(gap_.title, QorType::bodyStyle(QorColors::textPrimary(), 700),
                                   QStringLiteral("ai-scout-gap-title")),
                      qorFlowLabel(gap_.detail, QorType::bodyStyle(QorColors::textSecondary()),
                                   QStringLiteral("ai-scout-gap-detail"))}
                   .widget();
  Item find;
  if (gap_.specialty) {
    auto* button = new QPushButton(QStringLiteral("Find candidates"));
    button->setObjectName(QStringLiteral("ai-scout-find-") + specialtySqlValue(*gap_.specialty));
    button->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    qorSetButtonKind(button, QorButtonKind::text);
    setMaterialButtonIcon(button, kSearch, 18, QorColors::primary());
    const RiderSpecialty specialty = *gap_.specialty;
    connect(button, &QPushButton::clicked, this, [onFind, specialty] {
      if (onFind) onFind(specialty);
    });
    find = align(button, Qt::AlignLeft);
  }
  auto* content = Row{ui::gap(QorSpace::s12), align(new GapBadge(icon(), color(), outlined), Qt::AlignTop),
                      grow(Column{ui::gap(QorSpace::s4), text, find}.widget())}
                      .widget();
  auto* box = new QorTintedBox(content, {.fill = &QorColors::surface, .border = &QorColors::border});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, QorSpace::s8);
  column->addWidget(box);
}

char16_t AiScoutGapCard::icon() const {
  return gap_.specialty ? specialtyIcon(*gap_.specialty).codePoint : kHourglassBottom;
}

QColor AiScoutGapCard::color() const {
  return gap_.specialty ? specialtyColor(*gap_.specialty) : QorColors::textMuted();
}

}  // namespace qor
