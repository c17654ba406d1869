/*
 * Builds the detail column for one kit from top to bottom: preview, category, colour dots and
 * buttons. Everything is made once in the constructor from the kit passed in, so showing another
 * kit means making a new widget. The widget decides nothing itself: its buttons call the callbacks
 * it was given, and the caller chooses what using or requesting a kit does.
 */
#include "app/features/team_look/widgets/zwift_kit_picker/zwift_kit_detail.h"

#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/team_identity/team_colours.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {
namespace {

constexpr char16_t kBrushIcon = 0xe3ae;  // brush

// One colour of the kit as a 20 px disc with a thin border; a text that is no
// colour shows the surface colour.
class ColourDot : public QWidget {
 public:
  // The text is parsed once here; a text that is no colour leaves the optional empty, and painting
  // then falls back to the surface colour of the current palette.
  ColourDot(const QString& hex, QWidget* parent) : QWidget(parent), colour_(hexToColor(hex)) {
    setFixedSize(20, 20);
    setToolTip(QString());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(colour_.value_or(QorColors::surface()));
    // The half pixel inset centres the 1 px border inside the 20 px square, so the disc is not
    // clipped at its edges.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  std::optional<QColor> colour_;
};

}  // namespace

ZwiftKitDetail::ZwiftKitDetail(const TeamIdentity& identity, const ZwiftKit& kit, std::function<void()> onUse,
                               std::function<void()> onRequest, QWidget* parent)
    : QWidget(parent), kit_(kit) {
  setObjectName(QStringLiteral("kit-detail"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);

  KitHero::Options options;
  // The hero draws this kit as a preview, with the identity supplying the team's side of the
  // picture.
  options.preview = kit;
  options.showName = true;
  options.turnable = false;
  options.side = KitSide::front;
  // Kept small enough that the kit's buttons stay in sight in a compact
  // sheet; its row measures its height at the width it really gets.
  auto* heroRow = new QHBoxLayout();
  heroRow->setContentsMargins(0, 0, 0, 0);
  auto* hero = new KitHero(identity, options, this);
  hero->setMaximumWidth(168);
  heroRow->addStretch(1);
  // The large stretch against 1 on either side lets the hero take the width first, up to its
  // maximum of 168; the outer stretches then share what is left and keep it centred.
  heroRow->addWidget(hero, 100);
  heroRow->addStretch(1);
  column->addLayout(heroRow);

  QLabel* category = qorPlainLabel(label(kit.category), QorType::bodyStyle(QorColors::textMuted()),
                                   QStringLiteral("kit-detail-category"));
  category->setAlignment(Qt::AlignHCenter);
  column->addWidget(category);

  // A kit without colours gets no row at all, so the column shows no empty gap with spacing on
  // both sides.
  if (!kit.colors.isEmpty()) {
    auto* colours = new QWidget(this);
    colours->setObjectName(QStringLiteral("kit-detail-colours"));
    auto* row = new QHBoxLayout(colours);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(QorSpace::s6);
    row->addStretch(1);
    for (const QString& hex : kit.colors) row->addWidget(new ColourDot(hex, colours));
    row->addStretch(1);
    column->addWidget(colours);
  }

  QPushButton* use = qorButton(QStringLiteral("Use this kit"), QStringLiteral("kit-use"), QorButtonKind::filled);
  // The callback is copied into the connection, so it lives as long as the button. An empty one
  // makes the click do nothing.
  connect(use, &QPushButton::clicked, this, [onUse] {
    if (onUse) onUse();
  });
  column->addWidget(use);
  // The presence of the callback alone decides whether the button exists, so the click handler
  // need not test it again.
  if (onRequest) {
    QPushButton* request = qorButton(QStringLiteral("Request this kit"), QStringLiteral("kit-request"),
                                     QorButtonKind::outlined, QorButtonTone::accent, kBrushIcon);
    connect(request, &QPushButton::clicked, this, [onRequest] { onRequest(); });
    column->addWidget(request);
  }
  // Takes up spare height, so the content stays at the top when the surrounding scroll area is
  // taller.
  column->addStretch(1);
}

}  // namespace qor
