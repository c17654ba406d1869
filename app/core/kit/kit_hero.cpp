/*
 * Shows a team's kit as a widget: the drawing, optional Front and Back buttons, the name, a badge
 * and a confirmation line. The constructor creates the fixed children once, and rebuild() then
 * derives what they show from identity_, options_, shown_ and the current width. Resizing, a
 * change of side and a change of the catalogue all lead to rebuild(), so it must stay repeatable
 * and must not add widgets on each run.
 */
#include "app/core/kit/kit_hero.h"

#include "app/core/kit/kit_live.h"
#include "app/core/kit/kit_resolver.h"
#include "app/core/kit/not_drawn_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

// shown_ reads options_ and not the moved-from parameter, so the class must declare options_
// before shown_.
KitHero::KitHero(TeamIdentity identity, Options options, QWidget* parent)
    : QWidget(parent), identity_(std::move(identity)), options_(std::move(options)), shown_(options_.side) {
  setObjectName(QStringLiteral("kit-hero"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  // The kit box follows the available width, so it is placed by hand above
  // a spacer of its height rather than asking the layout for a width.
  box_ = new QWidget(this);
  box_->setObjectName(QStringLiteral("kit-hero-box"));
  boxSpace_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  // The layout takes ownership of the spacer; the pointer is kept so that rebuild() can change its
  // height.
  column->addItem(boxSpace_);
  // rebuild() tests front_ before it touches either button, so the two must be created together.
  if (options_.turnable) {
    column->addSpacing(4);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    front_ = new QPushButton(QStringLiteral("Front"), this);
    back_ = new QPushButton(QStringLiteral("Back"), this);
    for (QPushButton* b : {front_, back_}) {
      b->setCheckable(true);
      b->setMinimumHeight(44);
      // Ignoring the width hint lets the two buttons share the row equally, whatever their texts.
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      QorType::bodyStyle().applyTo(b);
      row->addWidget(b);
    }
    front_->setObjectName(QStringLiteral("kit-hero-front"));
    back_->setObjectName(QStringLiteral("kit-hero-back"));
    connect(front_, &QPushButton::clicked, this, [this] { showSide(KitSide::front); });
    connect(back_, &QPushButton::clicked, this, [this] { showSide(KitSide::back); });
    column->addLayout(row);
  }
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("kit-hero-name"));
  name_->setTextFormat(Qt::PlainText);
  // With the hint ignored, a long name cannot widen the hero; rebuild() shortens it to fit
  // instead.
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  name_->setAlignment(Qt::AlignCenter);
  QorType::bodyStyle(std::nullopt, 700).applyTo(name_);
  column->addWidget(name_);
  badge_ = new NotDrawnBadge(this);
  column->addWidget(badge_, 0, Qt::AlignHCenter);
  confirmed_ = new QLabel(this);
  confirmed_->setObjectName(QStringLiteral("kit-hero-confirmed"));
  confirmed_->setTextFormat(Qt::PlainText);
  confirmed_->setAlignment(Qt::AlignCenter);
  confirmed_->setWordWrap(true);
  confirmed_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QorType::captionStyle(QorColors::textSecondary()).applyTo(confirmed_);
  column->addWidget(confirmed_);
  // Passing this as the context ends the connection with the widget, so the lambda cannot run on a
  // destroyed hero.
  connect(&ZwiftKitCatalog::instance(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

QString KitHero::kitName() const {
  return name_->text();
}

void KitHero::showSide(KitSide side) {
  if (side == shown_) return;
  shown_ = side;
  rebuild();
}

void KitHero::resizeEvent(QResizeEvent*) {
  rebuild();
}

void KitHero::rebuild() {
  const KitSpec kit = kitSpecOf(identity_);
  KitRendition rendition;
  bool undrawn = false;
  QString name;
  // A preview replaces the rendition and the name only; logos, crest and sponsors still come from
  // the identity. Without a rendition of its own it shows the theme's undrawn kit and turns the
  // badge on.
  if (options_.preview) {
    undrawn = !options_.preview->rendition;
    rendition = options_.preview->rendition.value_or(undrawnKitForTheme());
    name = options_.preview->name;
  } else {
    const ResolvedKit resolved = resolveKitRendition(identity_);
    rendition = resolved.rendition;
    undrawn = resolved.undrawn;
    // The name falls back in steps: the resolved Zwift kit's name, then "Zwift kit " with the id,
    // then the label of the template.
    if (resolved.zwiftKit)
      name = resolved.zwiftKit->name;
    else if (kit.source == KitSource::zwift)
      name = QStringLiteral("Zwift kit ") + kit.zwiftKitId.value_or(QString());
    else
      name = label(kit.kitTemplate);
  }
  // Below 160 pixels the jersey is shown alone. The ratio 0.48 is the figure's 96 by 200 box.
  const bool figure = options_.figure && width() >= 160;
  const double ratio = figure ? 0.48 : 0.8;
  const int height = 400;
  // The box is at most 400 high and shrinks with the widget. At width 300 a figure is 192 by 400,
  // placed at x = 54; at width 150 the jersey is 150 by 187. The lower bound of 1 covers a widget
  // that has no width yet.
  const int boxWidth = std::min(int(height * ratio), std::max(1, width()));
  box_->setGeometry((width() - boxWidth) / 2, 0, boxWidth, int(boxWidth / ratio));
  // A changed spacer takes effect only once the layout is invalidated. The test avoids needless
  // layout passes, as this also runs on each resize.
  if (boxSpace_->sizeHint().height() != box_->height()) {
    boxSpace_->changeSize(0, box_->height(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout()->invalidate();
  }
  const QString team = identity_.name.trimmed().isEmpty() ? QStringLiteral("Team") : identity_.name;
  QString accessible = team + QStringLiteral(" kit");
  if (options_.turnable) accessible += shown_ == KitSide::front ? QStringLiteral(", front") : QStringLiteral(", back");
  box_->setAccessibleName(accessible);

  // Filled by position, so the order must match the fields of KitLiveSettings. The logo address is
  // passed only when the crest is the logo, the figure colours only when the whole rider is shown.
  KitLiveSettings settings{rendition,
                           kit.logos,
                           identity_.monogram(),
                           crestIsLogo(identity_) ? identity_.logoUrl : std::nullopt,
                           kitCrestOf(identity_),
                           shown_,
                           figure ? std::optional(resolveKitFigureColors(identity_, rendition)) : std::nullopt,
                           kit.sponsors,
                           kitSponsorPaletteOf(identity_, rendition)};
  // Created on the first run, as it needs settings to start with; later runs update the same child
  // of box_.
  if (!live_) {
    live_ = new KitLive(std::move(settings), box_);
  } else {
    live_->setSettings(std::move(settings));
  }
  live_->setGeometry(box_->rect());
  live_->show();
  if (front_) {
    front_->setChecked(shown_ == KitSide::front);
    back_->setChecked(shown_ == KitSide::back);
  }
  name_->setVisible(options_.showName);
  name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, std::max(1, width())));
  badge_->setVisible(undrawn);
  // The line speaks of the team's own kit, so a preview hides it.
  const bool confirmed = !options_.preview && kit.source == KitSource::zwift && kit.confirmedInGame;
  confirmed_->setVisible(confirmed);
  // Takes the full name, not the shortened one, because this label wraps.
  confirmed_->setText(QStringLiteral("\u2714 Matches our Zwift kit \u00b7 ") + name);
}

}  // namespace qor
