/*
 * Checks the look that QorStyles derives from the active palette and accent, and that the proxy
 * style gives the same look to the toolkit's own widgets. Values are compared first: colours,
 * paddings, sizes and scroll bar geometry. Then boxes are painted into images and single pixels
 * are read to see corners, handles and focus rings. Most styles are read from process-wide palette
 * and accent state, so a test sets that state before it asks for a style. The last test counts the
 * theme change signals that a palette scope sends.
 */
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_proxy_style.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "lib/base/notifier.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace qor {
namespace {

using test::argb;

class QorStylesTest : public test::ThemeStateTest {};

TEST_F(QorStylesTest, StylesFollowThePaletteAndTheAccent) {
  for (const QorAccentTheme& accent : qorAccentThemes()) {
    // No scope runs here, so accent and palette are set by hand before any style is read.
    qorAccentNotifier().setValue(accent);
    for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
      QorColors::activate(*p);
      const QColor primary = p->isDark() ? accent.darkPrimary : accent.lightPrimary;
      SCOPED_TRACE(
          QString(accent.key + (p->isDark() ? QStringLiteral(" dark") : QStringLiteral(" light"))).toStdString());

      const QorCardStyle card = QorStyles::card();
      EXPECT_EQ(card.decoration.radius, 12);
      EXPECT_EQ(card.decoration.borderWidth, 1);
      EXPECT_EQ(card.decoration.borderColor, p->cardBorder());
      EXPECT_EQ(card.decoration.shadowColor, p->cardShadow());
      EXPECT_EQ(card.decoration.shadowOffset, QPointF(0, 8));
      EXPECT_EQ(card.decoration.shadowBlurRadius, 24);
      EXPECT_EQ(card.decoration.background, p->cardBg());
      EXPECT_EQ(card.padding, QMargins(16, 16, 16, 16));
      EXPECT_EQ(QorStyles::card({.accentBorder = true, .background = std::nullopt}).decoration.borderColor,
                p->accentBorder());

      const QorButtonStyle filled = QorStyles::button();
      EXPECT_EQ(filled.background, primary);
      EXPECT_EQ(filled.foreground, p->onPrimary());
      EXPECT_EQ(QorStyles::button(QorButtonKind::outlined).foreground, primary);
      EXPECT_EQ(QorStyles::button(QorButtonKind::outlined).border, p->border());
      EXPECT_EQ(QorStyles::button(QorButtonKind::text).background.alpha(), 0);
      // Fields and the disabled filled button are opaque: their tints laid over the content surface.
      const QColor ground = QorColors::contentSurface();
      // The ground has to be opaque: a tint laid over a translucent ground could not be relied on
      // to come out opaque.
      EXPECT_EQ(ground.alpha(), 255);
      const QorTextFieldStyle field = QorStyles::textField();
      EXPECT_EQ(field.focusedBorder, QorColors::laidOver(qorWithOpacity(primary, 0.6), ground));
      EXPECT_EQ(field.fill, QorColors::laidOver(qorWithOpacity(p->overlay(), p->isDark() ? 0.05 : 0.03), ground));
      EXPECT_EQ(field.border, QorColors::laidOver(qorWithOpacity(p->overlay(), 0.1), ground));
      // The disabled fill starts from the finished fill, not from the raw tint. In dark the fill
      // holds 0.05 of the overlay, and 0.6 of that over the ground leaves about 0.03.
      EXPECT_EQ(field.disabledFill, QorColors::laidOver(qorWithOpacity(field.fill, 0.6), ground));
      EXPECT_EQ(filled.disabledBackground, QorColors::laidOver(qorWithOpacity(p->textPrimary(), 0.12), ground));
      for (const QColor& c :
           {field.fill, field.border, field.disabledFill, field.disabledBorder, filled.disabledBackground}) {
        EXPECT_EQ(c.alpha(), 255) << c.name(QColor::HexArgb).toStdString();
      }
      const QorCardStyle surface = QorStyles::surface();
      EXPECT_EQ(surface.decoration.background, ground);
      EXPECT_EQ(surface.decoration.shadowColor.alpha(), 0);
      EXPECT_EQ(QorStyles::sectionHeader().color, p->textMuted());
      EXPECT_EQ(QorStyles::stateView().messageColor, p->textSecondary());
      EXPECT_EQ(QorStyles::scrollBar().handle, qorWithOpacity(p->overlay(), 0.22));
      // The banner's text and icon read on the light background; its fill keeps the tone.
      const QorBannerStyle banner = QorStyles::banner(p->warning());
      EXPECT_EQ(banner.tone, QorColors::legible(p->warning()));
      EXPECT_EQ(banner.background, qorWithOpacity(p->warning(), 0.10));

      // The toolkit theme of a palette draws with the same styles.
      const QorStyleSettings settings = QorTheme::forPalette(*p, accent).style;
      // Here palette and accent are passed in, while QorStyles reads the active ones; both were
      // set alike above, so buttons drawn by the toolkit and boxes painted by hand must match.
      EXPECT_EQ(settings.filledButton, filled);
      EXPECT_EQ(settings.field, QorStyles::textField());
      EXPECT_EQ(settings.buttonBackground, filled.background);
    }
  }
  // A basis for the other palette gives that palette's look without activating it.
  QorColors::activate(QorPalette::dark());
  const QorStyleBasis light = QorStyleBasis::of(QorPalette::light(), qorArcticAccent());
  EXPECT_EQ(QorStyles::button(QorButtonKind::filled, light).background, qorArcticAccent().lightPrimary);
  EXPECT_TRUE(QorColors::isDark());
}

TEST_F(QorStylesTest, ChipsAndBadgesAreTintedByTheirToneAndFitTheirText) {
  const QColor tone = argb(0xFF4ADE80);
  const struct {
    const char* what;
    QorTextBoxStyle style;
    // Alpha out of 255: 38 is about 15 %, 128 half, 31 about 12 % and 89 about 35 % of the tone.
    int fillAlpha, borderAlpha;
  } cases[] = {{"chip", QorStyles::chip(tone), 38, 128},
               {"tag chip", QorStyles::tagChip(tone), 38, 128},
               {"badge", QorStyles::badge(tone), 31, 89}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.style.text, tone);
    EXPECT_EQ(c.style.fill.alpha(), c.fillAlpha);
    EXPECT_EQ(c.style.border.alpha(), c.borderAlpha);
    const QString label = QStringLiteral("Sprinter");
    const QSize size = c.style.sizeFor(label);
    // Measured on shownText, since the tag chip turns its label into capitals, which usually run
    // wider than the text passed in.
    const int textWidth = QFontMetrics(c.style.font).horizontalAdvance(c.style.shownText(label));
    EXPECT_GE(size.width(), textWidth + c.style.padding.left() + c.style.padding.right());
    EXPECT_GE(size.height(), QFontMetrics(c.style.font).height());
  }
  EXPECT_EQ(QorStyles::tagChip(tone).shownText(QStringLiteral("Gc")), QStringLiteral("GC"));
  EXPECT_EQ(QorStyles::tagChip(tone).sizeFor(QStringLiteral("x")).height(), 24);

  // A badge's ends are fully round at any height: its corner stays clear.
  QImage image(80, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    QorStyles::badge(tone).paint(p, QRectF(0, 0, 80, 20), QStringLiteral("BETA"));
  }
  // The rounded end has radius 10 and its centre at (10, 10). The middle of pixel (1, 1) is 8.5 px
  // away on both axes, about 12 px in all, so it lies outside; pixel (5, 10) lies inside.
  EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
  EXPECT_GT(qAlpha(image.pixel(5, 10)), 0);
  // A radius is held to half the shorter side: for 80 x 20 the limit is 10, so pill becomes 10
  // while md stays at its own 8.
  EXPECT_EQ(QorRadius::clampTo(QorRadius::pill, 80, 20), 10);
  EXPECT_EQ(QorRadius::clampTo(QorRadius::md, 80, 20), 8);
}

TEST_F(QorStylesTest, ProxyStyleGivesEveryButtonAndFieldTheTapTargetHeight) {
  QorProxyStyle style(QorTheme::forPalette(QorPalette::dark(), qorArcticAccent()).style);
  for (QorButtonKind kind : {QorButtonKind::filled, QorButtonKind::outlined, QorButtonKind::text}) {
    // One narrow letter, so that the minimum size and not the label decides both sides.
    QPushButton button(QStringLiteral("i"));
    button.setStyle(&style);
    qorSetButtonKind(&button, kind);
    EXPECT_EQ(qorButtonKind(&button), kind);
    EXPECT_GE(button.sizeHint().height(), QorSize::tapTarget) << int(kind);
    EXPECT_GE(button.sizeHint().width(), QorSize::tapTarget) << int(kind);
    button.setStyle(nullptr);
  }
  QPushButton flat(QStringLiteral("More"));
  // The flat flag alone makes it a text button; no kind was set on this one.
  flat.setFlat(true);
  EXPECT_EQ(qorButtonKind(&flat), QorButtonKind::text);

  QLineEdit field;
  field.setStyle(&style);
  // Fields are held to the control height, the buttons above to the tap target.
  EXPECT_GE(field.sizeHint().height(), QorSize::control);
  field.setStyle(nullptr);
}

TEST_F(QorStylesTest, ProxyScrollBarsAreThinWithoutArrows) {
  QorProxyStyle style(QorTheme::forPalette(QorPalette::light(), qorArcticAccent()).style);
  EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent), QorSize::scrollBar);
  QStyleOptionSlider bar;
  bar.orientation = Qt::Vertical;
  // A 400 px track with range 300 and page 100: the handle is 400 * 100 / (300 + 100) = 100 px
  // long and travels the other 300, so one value is one pixel and position 150 puts it at y = 150.
  bar.rect = QRect(0, 0, 10, 400);
  bar.minimum = 0;
  bar.maximum = 300;
  bar.pageStep = 100;
  const struct {
    int position;
    QRect slider;
  } cases[] = {{0, QRect(0, 0, 10, 100)}, {300, QRect(0, 300, 10, 100)}, {150, QRect(0, 150, 10, 100)}};
  for (const auto& c : cases) {
    bar.sliderPosition = bar.sliderValue = c.position;
    EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider), c.slider) << c.position;
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarAddLine).isEmpty());
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSubLine).isEmpty());
  }
  // A long content keeps the handle at its minimum length.
  bar.maximum = 100000;
  // In proportion the handle would be 400 * 100 / 100100, about 0.4 px, too small to see or grab.
  bar.sliderPosition = 0;
  EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider).height(),
            QorSize::scrollBarMinHandle);
  // A click in the track lands on the handle under the pointer.
  bar.maximum = 300;
  // The position is still 0, so the handle covers y 0 to 100: 50 is on it and 250 is in the track
  // below it.
  EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(5, 50)), QStyle::SC_ScrollBarSlider);
  EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(5, 250)), QStyle::SC_ScrollBarAddPage);

  // Drawn: a rounded handle in the palette's handle colour over a clear track.
  QScrollBar widget(Qt::Vertical);
  widget.setStyle(&style);
  widget.setRange(0, 300);
  widget.setPageStep(100);
  // The width comes from the style's extent by way of sizeHint; with height 400 the geometry is
  // that of the option above.
  widget.resize(widget.sizeHint().width(), 400);
  EXPECT_EQ(widget.width(), QorSize::scrollBar);
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // DrawChildren without DrawWindowBackground keeps the widget's own background out of the image,
  // so a clear track stays at alpha 0.
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // The handle is translucent, so its stored channels are scaled by alpha; they are scaled back
  // and compared without alpha.
  EXPECT_EQ(QColor::fromRgba(qUnpremultiply(image.pixel(5, 50))).rgb(), style.settings().scrollBar.handle.rgb());
  EXPECT_EQ(qAlpha(image.pixel(5, 250)), 0);
  EXPECT_EQ(qAlpha(image.pixel(0, 50)), 0);  // inset from the edge
  widget.setStyle(nullptr);
}

TEST_F(QorStylesTest, KeyboardFocusDrawsTheRingInsideTheButton) {
  const QorButtonStyle outlined = QorStyles::button(QorButtonKind::outlined);
  // Paints the same button into a fresh, clear image for each state, so that two images differ
  // only through the state.
  auto paint = [&](QStyle::State state) {
    QImage image(100, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    outlined.paintBox(p, QRectF(0, 0, 100, 44), state);
    return image;
  };
  const QStyle::State base = QStyle::State_Enabled;
  const QImage plain = paint(base);
  const QImage mouse = paint(base | QStyle::State_HasFocus);
  const QImage keyboard = paint(base | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
  // The middle of the top edge: the border without a ring, the accent ring
  // only when focus came from the keyboard.
  const QRgb ring = keyboard.pixel(50, 1);
  EXPECT_NE(ring, plain.pixel(50, 1));
  EXPECT_NE(ring, mouse.pixel(50, 1));
  EXPECT_GT(qAlpha(ring), 200);
  // Compared by hue with some slack, since scaling by alpha and smoothing can shift the channels a
  // little.
  EXPECT_NEAR(QColor::fromRgba(qUnpremultiply(ring)).hue(), outlined.focusRing.hue(), 3);
}

TEST_F(QorStylesTest, StandardButtonsShowTheRingOnlyForKeyboardFocus) {
  QorProxyStyle style(QorTheme::forPalette(QorPalette::dark(), qorArcticAccent()).style);
  const QColor ring = style.settings().outlinedButton.focusRing;
  for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
    SCOPED_TRACE(int(reason));
    QWidget window;
    window.setStyle(&style);
    // Activating a window can give the focus to its first button; this one takes it, so that the
    // other gets it from setFocus with the reason under test.
    auto* first = new QPushButton(QStringLiteral("First"), &window);
    auto* button = new QPushButton(QStringLiteral("Retry"), &window);
    for (QPushButton* b : {first, button}) {
      // A style set on a widget is not passed on to its children, so the buttons need it set on
      // them too.
      b->setStyle(&style);
      qorSetButtonKind(b, QorButtonKind::outlined);
    }
    button->move(0, 60);
    button->resize(120, 44);
    window.resize(200, 120);
    window.show();
    QApplication::setActiveWindow(&window);
    test::pumpEvents();
    button->setFocus(reason);
    // What a Tab press leaves on the window (the offscreen platform does not).
    window.setAttribute(Qt::WA_KeyboardFocusChange, reason == Qt::TabFocusReason);
    test::pumpEvents();
    ASSERT_TRUE(button->hasFocus());
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The ring covers the top two rows of the button exactly.
    const bool ringShown = image.pixel(60, 1) == ring.rgba();
    EXPECT_EQ(ringShown, reason == Qt::TabFocusReason);
    // The style outlives both passes, the widgets do not; they let go of it before they are
    // destroyed.
    for (QPushButton* b : {first, button}) b->setStyle(nullptr);
    window.setStyle(nullptr);
  }
}

// Paints one of each painted family on the palette's background, the way a
// view would, so the picture can be looked at and the painters' boxes checked.
class StyleSampler : public QWidget {
 public:
  StyleSampler() { resize(420, 260); }
  // Filled in by paintEvent, so they are empty until the sampler has been painted once.
  QRectF header, chip, badge, banner, card;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::background());
    const QorSectionHeaderStyle h = QorStyles::sectionHeader();
    header = QRectF(QPointF(16, 0), QSizeF(h.sizeFor(QStringLiteral("Standings"), width() - 32)));
    h.paint(p, header, QStringLiteral("Standings"));
    const QorCardStyle c = QorStyles::card();
    card = QRectF(16, header.bottom(), width() - 32, 120);
    c.paint(p, card);
    const QRectF inside = c.contentRect(card);
    const QorChipStyle ch = QorStyles::chip(QorColors::success());
    chip = QRectF(inside.topLeft(), QSizeF(ch.sizeFor(QStringLiteral("Sprinter"))));
    ch.paint(p, chip, QStringLiteral("Sprinter"));
    const QorBadgeStyle b = QorStyles::badge(QorColors::primary());
    badge = QRectF(QPointF(chip.right() + QorSpace::s8, chip.top()), QSizeF(b.sizeFor(QStringLiteral("BETA"))));
    b.paint(p, badge, QStringLiteral("BETA"));
    const QorBannerStyle band = QorStyles::banner(QorColors::warning());
    banner = QRectF(0, card.bottom() + QorSpace::s24, width(), 40);
    band.paint(p, banner);
    // The band is given no text to paint, so the message is drawn here with the font and tone that
    // the style carries.
    p.setFont(band.font);
    p.setPen(band.tone);
    p.drawText(banner.adjusted(band.padding.left(), 0, 0, 0), Qt::AlignVCenter,
               QStringLiteral("Couldn't load your profile"));
  }
};

TEST_F(QorStylesTest, PaintedFamiliesStayInsideTheirBoxes) {
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    StyleSampler sampler;
    // grab() runs paintEvent, which fills in the boxes read below, so it has to come first.
    const QImage image = sampler.grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::grabToPng(&sampler, palette->isDark() ? QStringLiteral("styles-dark") : QStringLiteral("styles-light"));
    const QRgb background = palette->background().rgb();
    // Nothing of the header's text above its top margin.
    for (int y = 0; y < QorStyles::sectionHeader().margins.top() - 1; ++y)
      for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), background) << x << "," << y;
    // The chip sits in the card's padding, 16 px in from its edge.
    EXPECT_EQ(sampler.chip.topLeft(), sampler.card.topLeft() + QPointF(16, 16));
    // The card runs from x = 16 to 404 in the 420 px wide sampler, so the badge must end by 388.
    EXPECT_LE(sampler.badge.right(), sampler.card.right() - 16);
    // The banner's band is tinted, not the page colour.
    EXPECT_NE(image.pixel(2, int(sampler.banner.center().y())), background);
  }
}

TEST_F(QorStylesTest, ThemeChangesAreToldOnlyOnRealChanges) {
  int told = 0;
  QObject context;
  QObject::connect(&qorThemeChanges(), &Notifier::changed, &context, [&] { ++told; });
  // Built after the connection, so a change told by the constructor would be counted; none is, as
  // the palette it resolves to is already active.
  QorPaletteScope scope(QorPaletteScope::Options{.applyToolkitTheme = false});
  EXPECT_EQ(told, 0);
  qorThemeModeNotifier().setValue(QorThemeMode::light);
  EXPECT_EQ(told, 1);
  qorPlatformBrightness().setValue(QorBrightness::light);  // the mode is not "system": nothing changes
  EXPECT_EQ(told, 1);
  qorAccentNotifier().setValue(accentNamed("dusk"));
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace qor
