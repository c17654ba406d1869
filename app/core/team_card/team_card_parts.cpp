/*
 * Builds and paints the small pieces of a team card, from single glyphs and chips up to the top
 * and bottom bars composed of them. Constructors take finished values and fix texts, fonts and
 * colours; the paint handlers then lay out for the current size. Text outside the dark pills takes
 * a shared ink while a part is being constructed, so a CardInkScope has to be alive at that
 * moment. Texts in a team's own colour work the other way: when painting, they look up through
 * their parents for the card ground and adjust to it.
 */
#include "app/core/team_card/team_card_parts.h"

#include "app/core/team_card/team_card.h"
#include "app/core/team_card/team_requirement_x.h"

#include "app/core/kit/kit_image_loader.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// A team's ZRS total with its tenth only when it has one: "ZRS 1200", "ZRS 408.5";
// a ".0" says nothing. Written like every other ZRS figure, without grouping.
QString zrsTotalText(double total) {
  // Rounding to whole tenths comes first, so the test for a bare ".0" sees the figure that will be
  // shown: 1199.97 becomes 12000 tenths and prints "1200", while 408.46 becomes 4085 and prints
  // "408.5".
  const double tenths = std::round(total * 10.0);
  if (std::fmod(tenths, 10.0) == 0.0) return QString::number(qint64(tenths / 10.0));
  return QString::number(tenths / 10.0, 'f', 1);
}

// Material icon code points of the card's glyphs.
namespace glyph {
constexpr char16_t shield = 0xe9e0, bolt = 0xea0b, cup = 0xea23, landscape = 0xe564, flame = 0xef55,
                   starOutline = 0xe83a, gear = 0xe8b8, medal = 0xea3f, diamond = 0xead5;
constexpr char16_t leaderboard = 0xf20c, speed = 0xe9e4, clock = 0xe8b5, handshake = 0xebcb, people = 0xe7fb;
constexpr char16_t headsetMic = 0xe311, mic = 0xe029, globe = 0xe80b, calendarTick = 0xe614, chequered = 0xf06e;
constexpr char16_t cross = 0xe5cd, camera = 0xe412, playCircle = 0xe1c4, note = 0xe405, facebook = 0xf234;
}  // namespace glyph

QColor white(double opacity) {
  return qorWithOpacity(Qt::white, opacity);
}

// One ink for the whole process, handed out by reference so that CardInkScope can replace it.
// Parts copy it while they are constructed; changing it later does not recolour a part that
// already exists.
QColor& currentInk() {
  static QColor ink = Qt::white;
  return ink;
}

// What the parts write in outside the dark pills.
QColor ink(double opacity) {
  return qorWithOpacity(currentInk(), opacity);
}

// Size hints and paint handlers of both StatChip and PointsPill use these, so text keeps fitting
// its pill when they change.
constexpr double kPillPadX = 6, kPillPadY = 2, kPillGap = 4;

// Leaves the painter without a pen and with a black brush, so callers set their own pen before
// drawing text on the pill.
void paintPill(QPainter& p, const QRectF& box, double opacity = 0.42) {
  p.setPen(Qt::NoPen);
  p.setBrush(qorWithOpacity(Qt::black, opacity));
  p.drawRoundedRect(box, 4, 4);
}

}  // namespace

// No glyph for CardIcon::none, which lets TopBar leave the icon out instead of reserving room for
// it.
std::optional<char16_t> cardIconGlyph(CardIcon icon) {
  switch (icon) {
    case CardIcon::none:
      return std::nullopt;
    case CardIcon::shield:
      return glyph::shield;
    case CardIcon::lightning:
      return glyph::bolt;
    case CardIcon::crown:
      return glyph::cup;
    case CardIcon::mountain:
      return glyph::landscape;
    case CardIcon::flame:
      return glyph::flame;
    case CardIcon::star:
      return glyph::starOutline;
    case CardIcon::gear:
      return glyph::gear;
    case CardIcon::trophy:
      return glyph::medal;
    case CardIcon::diamond:
      return glyph::diamond;
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // still warn when a new icon is not handled.
  return std::nullopt;
}

QColor teamRequirementColor(TeamRequirement r) {
  return TeamRequirementX::color(r);
}

QString teamRequirementLabel(TeamRequirement r) {
  return TeamRequirementX::label(r);
}

namespace {

// A code point and whether to draw it in the outlined style, for requirements and social platforms
// alike.
struct RequirementGlyph {
  char16_t glyph;
  bool outlined;
};

RequirementGlyph requirementGlyph(TeamRequirement r) {
  const TeamRequirementIcon icon = TeamRequirementX::icon(r);
  return {icon.glyph, icon.outlined};
}

RequirementGlyph socialGlyph(CardSocialPlatform platform) {
  switch (platform) {
    case CardSocialPlatform::twitter:
      return {glyph::cross, false};
    case CardSocialPlatform::instagram:
      return {glyph::camera, true};
    case CardSocialPlatform::youtube:
      return {glyph::playCircle, true};
    case CardSocialPlatform::zwift:
      return {glyph::chequered, true};
    case CardSocialPlatform::tiktok:
      return {glyph::note, true};
    case CardSocialPlatform::facebook:
      return {glyph::facebook, true};
    case CardSocialPlatform::website:
      return {glyph::globe, false};
  }
  return {glyph::globe, false};
}

}  // namespace

QString cardSocialLabel(CardSocialPlatform platform) {
  switch (platform) {
    case CardSocialPlatform::twitter:
      return QStringLiteral("X / Twitter");
    case CardSocialPlatform::instagram:
      return QStringLiteral("Instagram");
    case CardSocialPlatform::youtube:
      return QStringLiteral("YouTube");
    case CardSocialPlatform::zwift:
      return QStringLiteral("Zwift");
    case CardSocialPlatform::tiktok:
      return QStringLiteral("TikTok");
    case CardSocialPlatform::facebook:
      return QStringLiteral("Facebook");
    case CardSocialPlatform::website:
      return QStringLiteral("Website");
  }
  // A value outside the enumerators gives an empty label rather than a wrong platform name.
  return {};
}

QString cardSocialPrefix(CardSocialPlatform platform) {
  switch (platform) {
    case CardSocialPlatform::twitter:
    case CardSocialPlatform::instagram:
    case CardSocialPlatform::tiktok:
      return QStringLiteral("@");
    case CardSocialPlatform::youtube:
      return QStringLiteral("▶");
    case CardSocialPlatform::zwift:
    case CardSocialPlatform::facebook:
    case CardSocialPlatform::website:
      return QStringLiteral("/");
  }
  return {};
}

// The old ink is saved in the initialiser list, before the body overwrites it; the other order
// would save the new colour and lose the old one.
CardInkScope::CardInkScope(QColor ink) : previous_(currentInk()) {
  currentInk() = std::move(ink);
}

// Scopes must end in the reverse order of their creation, as local variables do; each one puts
// back the ink it found.
CardInkScope::~CardInkScope() {
  currentInk() = previous_;
}

// The ink itself is local to this source file, so code elsewhere reads it through here.
QColor cardInk(double opacity) {
  return ink(opacity);
}

// Takes the nearest ancestor that is a CardGround, asks it for the colours under `box` (in the
// part's coordinates) and adjusts `wanted` to be readable on them. Without a part, with an empty
// box or with no ground above the part, `wanted` comes back unchanged. The answer depends on
// parent and position, so ask when painting, not in a constructor.
QColor cardReadable(const QWidget* part, const QRectF& box, const QColor& wanted, const QColor& veil) {
  if (!part || box.isEmpty()) return wanted;
  for (const QWidget* w = part->parentWidget(); w; w = w->parentWidget()) {
    // A dynamic cast is needed because CardGround is not a QWidget: it is a second base class
    // beside it, as in TeamCard.
    const auto* ground = dynamic_cast<const CardGround*>(w);
    if (!ground) continue;
    // The ground answers in its own coordinates, in whole pixels. mapTo requires `w` to be an
    // ancestor of the part, which this walk guarantees.
    const QRect inGround(part->mapTo(w, box.topLeft().toPoint()), box.size().toSize());
    QList<QColor> colors = ground->groundUnder(inGround);
    // An invalid colour means there is no veil. PointsPill passes its translucent black here,
    // since the ground knows only what lies beneath the pill.
    if (veil.isValid())
      for (QColor& c : colors) c = QorColors::laidOver(veil, c);
    return qorReadableOn(wanted, colors, kCardTextContrast, kCardHairlineShare);
  }
  return wanted;
}

QFont cardFont(int pixelSize, int weight, bool italic) {
  QFont f = QorType::font(pixelSize, weight);
  f.setItalic(italic);
  return f;
}

// ---- CardGlyph ----

CardGlyph::CardGlyph(char16_t glyph, int size, QColor color, bool outlined, QWidget* parent)
    : QWidget(parent), glyph_(glyph), size_(size), color_(std::move(color)), outlined_(outlined) {
  // The widget is exactly as large as its glyph, so a layout can neither stretch nor squeeze it.
  setFixedSize(size_, size_);
  setAttribute(Qt::WA_TranslucentBackground);
}

void CardGlyph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, QRectF(rect()), glyph_, size_, color_, outlined_);
}

// ---- NameTagText ----

NameTagText::NameTagText(QString first, QFont firstFont, QColor firstColor, QString second, QFont secondFont,
                         QColor secondColor, int maxLines, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent),
      first_(std::move(first)),
      second_(std::move(second)),
      firstFont_(std::move(firstFont)),
      secondFont_(std::move(secondFont)),
      firstColor_(std::move(firstColor)),
      secondColor_(std::move(secondColor)),
      maxLines_(std::max(1, maxLines)),
      alignment_(alignment) {
  setAccessibleName(second_.isEmpty() ? first_ : first_ + u' ' + second_);
  // The height depends on how many lines the first text wraps to. Without the height-for-width
  // flag a layout would not ask heightForWidth, and a narrow card would cut off the later lines.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Includes the gap of 4 before the second text, and is 0 without one. secondRect and paintEvent
// add the same 4 when they place it, so the three must change together.
double NameTagText::secondWidth() const {
  return second_.isEmpty() ? 0 : QFontMetricsF(secondFont_).horizontalAdvance(second_) + 4;
}

// Breaks the first text into at most maxLines_ lines. With a width of 200 and 50 for the tag,
// earlier lines may use 200 but the last allowed one only 150; with a single line, 150 applies at
// once.
NameTagText::Lines NameTagText::linesFor(int width) const {
  // The last line keeps room for the tag, so the tag is never pushed off.
  const QFontMetricsF fm(firstFont_);
  // Both widths stay at 1 or more, even when the widget is narrower than the tag: a width of 30
  // with a tag of 50 gives 30 and 1, not -20.
  const double full = std::max(1, width), last = std::max(1.0, full - secondWidth());
  Lines out;
  QTextLayout layout(first_, firstFont_);
  layout.beginLayout();
  int start = 0;
  while (out.lines.size() < maxLines_) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    const bool lastAllowed = out.lines.size() == maxLines_ - 1;
    line.setLineWidth(lastAllowed ? last : full);
    const QString rest = first_.mid(line.textStart());
    // True when text remains after this line's break.
    const bool more = line.textStart() + line.textLength() < first_.size();
    // Elides everything that is left, not just the words the layout put on this line, so the
    // ellipsis comes as late as the width allows. The width test also catches a single long word,
    // which the layout leaves overflowing with no text after it.
    if (lastAllowed && (more || fm.horizontalAdvance(rest.trimmed()) > last)) {
      out.lines.append(fm.elidedText(rest.trimmed(), Qt::ElideRight, last));
      break;
    }
    if (!more && fm.horizontalAdvance(first_.mid(line.textStart()).trimmed()) > last && !lastAllowed) {
      // The last words fit the width but not beside the tag: give them a line of their own.
      line.setLineWidth(last);
    }
    // The length is read only now because the line may just have been narrowed: with widths 200
    // and 150, a closing text of 180 is broken again at 150 and its remaining words go to the next
    // line. Trimming drops the space at the break, which would shift centred lines.
    out.lines.append(first_.mid(line.textStart(), line.textLength()).trimmed());
    start = line.textStart() + line.textLength();
    if (start >= first_.size()) break;
  }
  layout.endLayout();
  // Callers index the last line without checking, so there is at least one, if only an empty one.
  if (out.lines.isEmpty()) out.lines.append(QString());
  out.lastWidth = fm.horizontalAdvance(out.lines.last());
  return out;
}

// The first line is as tall as the taller font and each further line adds one line spacing:
// heights of 20 and 15 with a spacing of 22 give 42 for two lines.
int NameTagText::heightForWidth(int width) const {
  const QFontMetricsF fm(firstFont_), sm(secondFont_);
  const qsizetype n = linesFor(width).lines.size();
  return int(std::ceil(std::max(fm.height(), sm.height()) + (n - 1) * fm.lineSpacing()));
}

// Asks for the width that holds name and tag on one line; the extra pixel keeps rounding from
// causing a wrap or an ellipsis.
QSize NameTagText::sizeHint() const {
  const double w = QFontMetricsF(firstFont_).horizontalAdvance(first_) + secondWidth();
  const int width = int(std::ceil(w)) + 1;
  return {width, heightForWidth(width)};
}

// The whole second text plus 24 pixels for the first: the name gives way, not the tag.
QSize NameTagText::minimumSizeHint() const {
  return {int(std::ceil(secondWidth())) + 24, heightForWidth(int(secondWidth()) + 24)};
}

// The last line is aligned together with its tag. Centred in 200, a name of 100 with a tag of 50
// starts at 25, while an earlier line of 100 starts at 50.
double NameTagText::lineStart(const Lines& lines, qsizetype i) const {
  const QFontMetricsF fm(firstFont_);
  const bool last = i == lines.lines.size() - 1;
  const double lineWidth = fm.horizontalAdvance(lines.lines[i]) + (last ? secondWidth() : 0);
  if (alignment_ & Qt::AlignHCenter) return (width() - lineWidth) / 2;
  if (alignment_ & Qt::AlignRight) return width() - lineWidth;
  return 0;
}

// Where paintEvent draws the second text. It repeats that geometry so that the colour is chosen
// for the pixels really behind the tag; a change to one needs the same change in the other.
QRectF NameTagText::secondRect() const {
  if (second_.isEmpty()) return {};
  const Lines lines = linesFor(width());
  const QFontMetricsF fm(firstFont_), sm(secondFont_);
  const double ascent = std::max(fm.ascent(), sm.ascent());
  const qsizetype last = lines.lines.size() - 1;
  const double baseline = ascent + double(last) * fm.lineSpacing();
  const double x = lineStart(lines, last) + fm.horizontalAdvance(lines.lines[last]) + 4;
  return QRectF(x, baseline - sm.ascent(), sm.horizontalAdvance(second_), sm.height());
}

QColor NameTagText::shownSecondColor() const {
  return cardReadable(this, secondRect(), secondColor_);
}

void NameTagText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  const Lines lines = linesFor(width());
  const QFontMetricsF fm(firstFont_), sm(secondFont_);
  const double ascent = std::max(fm.ascent(), sm.ascent());
  for (qsizetype i = 0; i < lines.lines.size(); ++i) {
    const QString& text = lines.lines[i];
    const bool last = i == lines.lines.size() - 1;
    const double x = lineStart(lines, i);
    // Text drawn at a point sits on its baseline, so the larger of the two ascents lets both fonts
    // share one line without cutting off the taller one.
    const double baseline = ascent + i * fm.lineSpacing();
    p.setFont(firstFont_);
    p.setPen(firstColor_);
    p.drawText(QPointF(x, baseline), text);
    if (last && !second_.isEmpty()) {
      p.setFont(secondFont_);
      p.setPen(shownSecondColor());
      p.drawText(QPointF(x + fm.horizontalAdvance(text) + 4, baseline), second_);
    }
  }
}

// ---- DivisionBadge ----

namespace {
QFont divisionFont() {
  return cardFont(12, 800);
}
}  // namespace

// A missing name and an empty one both show the placeholder, which is upper-cased along with real
// names.
DivisionBadge::DivisionBadge(const std::optional<QString>& divisionName, QColor tierColor, QWidget* parent)
    : QWidget(parent),
      text_((divisionName && !divisionName->isEmpty() ? *divisionName : QStringLiteral("No Division")).toUpper()),
      color_(std::move(tierColor)) {
  setObjectName(QStringLiteral("team-card-division"));
  setAccessibleName(text_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The 9 is the bar of 3 plus a gap of 6 and matches the text's offset in paintEvent. The height
// never falls below the bar's 12.
QSize DivisionBadge::sizeHint() const {
  const QFontMetricsF fm(divisionFont());
  return {int(std::ceil(9 + fm.horizontalAdvance(text_))), int(std::ceil(std::max(12.0, fm.height())))};
}

// Leaves 31 pixels for the text after the bar; paintEvent elides a longer name.
QSize DivisionBadge::minimumSizeHint() const {
  return {40, sizeHint().height()};
}

void DivisionBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRectF(0, (height() - 12) / 2.0, 3, 12), color_);
  p.setFont(divisionFont());
  p.setPen(color_);
  const QRectF box(9, 0, width() - 9, height());
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(divisionFont()).elidedText(text_, Qt::ElideRight, box.width()));
}

// ---- RecruitingBadge ----

namespace {
const QString kRecruiting = QStringLiteral("RECRUITING");
}

RecruitingBadge::RecruitingBadge(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("team-card-recruiting"));
  setAccessibleName(kRecruiting);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RecruitingBadge::sizeHint() const {
  const QFontMetricsF fm(cardFont(12, 800));
  return {int(std::ceil(12 + fm.horizontalAdvance(kRecruiting))) + 2, int(std::ceil(fm.height()))};
}

void RecruitingBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor green = QorColors::success();
  // With its centre at 4 and a radius of 6 the glow ends at 10, just short of the text at 12.
  const QPointF centre(4, height() / 2.0);
  // The glow: a soft halo of the dot's colour at 60 %, fading outwards.
  QRadialGradient glow(centre, 6);
  glow.setColorAt(0, qorWithOpacity(green, 0.6));
  glow.setColorAt(1, qorWithOpacity(green, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(centre, 6, 6);
  // Drawn after the glow, so the solid dot lies on top of it.
  p.setBrush(green);
  p.drawEllipse(centre, 3, 3);
  p.setFont(cardFont(12, 800));
  p.setPen(green);
  p.drawText(QRectF(12, 0, width() - 12, height()), Qt::AlignLeft | Qt::AlignVCenter, kRecruiting);
}

// ---- TeamNameRow ----

namespace {
// An empty result makes NameTagText leave out the tag along with its gap.
QString bracketed(const std::optional<QString>& tag) {
  return tag && !tag->isEmpty() ? u'[' + *tag + u']' : QString();
}
}  // namespace

// Limited to one line, so a long name is elided in front of its tag instead of wrapping. The
// name's ink is the one in force at construction.
TeamNameRow::TeamNameRow(const QString& name, const std::optional<QString>& tag, QColor secondary, bool compact,
                         QWidget* parent)
    : NameTagText(name, cardFont(compact ? 13 : 16, 900), ink(1), bracketed(tag), cardFont(compact ? 10 : 12, 700),
                  std::move(secondary), 1, Qt::AlignLeft, parent) {
  setObjectName(QStringLiteral("team-card-name"));
}

// ---- LogoCircle ----

LogoCircle::LogoCircle(int diameter, QColor color, std::optional<QByteArray> logoBytes,
                       std::optional<QString> logoUrl, QWidget* parent)
    : QWidget(parent), diameter_(diameter), color_(std::move(color)) {
  setObjectName(QStringLiteral("team-card-logo"));
  setFixedSize(diameter_, diameter_);
  // Picked bytes win even when they cannot be decoded: the shield then stays, and the address is
  // not tried.
  if (logoBytes) {
    // A picked logo is shown from memory; the address is not asked for.
    if (auto image = decodeKitImage(*logoBytes)) setImage(*image);
  } else if (logoUrl && !logoUrl->isEmpty()) {
    // The load runs on its own and may outlive the widget, so it gets a guarded pointer and its
    // own copy of the address.
    startDetached(load(QPointer<LogoCircle>(this), *logoUrl));
  }
}

void LogoCircle::setImage(const QImage& image) {
  // Kept at twice the diameter, never at the stored size.
  const int pixels = int(std::lround(2.0 * diameter_));
  // Expanding makes the shorter side fill the square: for a diameter of 28, a 200 by 100 picture
  // becomes 112 by 56. The excess is cropped when painting.
  image_ = image.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  update();
}

QCoro::Task<> LogoCircle::load(QPointer<LogoCircle> self, QString url) {
  std::optional<QImage> image;
  try {
    image = co_await loadKitImage(url);
  } catch (...) {
    // The shield stays.
  }
  // The widget may have been destroyed during the wait, so the pointer is tested after it and
  // before any use.
  if (!self || !image || image->isNull()) co_return;
  self->setImage(*image);
}

void LogoCircle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Inset by half the pen's 1.5, so the ring's outer edge falls exactly on the widget's edge
  // instead of being cut off.
  const QRectF circle(0.75, 0.75, diameter_ - 1.5, diameter_ - 1.5);
  if (image_.isNull()) {
    const int glyphSize = int(std::lround(0.6 * diameter_));
    drawMaterialIcon(p, QRectF(rect()), glyph::shield, glyphSize, color_, true);
    return;
  }
  QPainterPath clip;
  clip.addEllipse(QRectF(rect()));
  p.save();
  p.setClipPath(clip);
  const QSizeF img = image_.size();
  // The larger ratio covers the circle. A 112 by 56 picture in a diameter of 28 has ratios 0.25
  // and 0.5, so it is drawn 56 by 28, starting at x = -14 to stay centred.
  const double k = std::max(diameter_ / img.width(), diameter_ / img.height());
  const QSizeF shown = img * k;
  p.drawImage(QRectF(QPointF((diameter_ - shown.width()) / 2, (diameter_ - shown.height()) / 2), shown), image_);
  // Ends the clipping before the ring is drawn over the picture's edge.
  p.restore();
  p.setPen(QPen(qorWithOpacity(color_, 0.5), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(circle);
}

// ---- StatChip, JerseyChip ----

namespace {
QFont chipFont() {
  return cardFont(12, 600);
}
}  // namespace

StatChip::StatChip(std::optional<char16_t> glyph, QColor glyphColor, QString text, QWidget* parent)
    : QWidget(parent), glyph_(glyph), glyphColor_(std::move(glyphColor)), text_(std::move(text)) {
  setObjectName(QStringLiteral("team-card-stat"));
  setAccessibleName(text_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Zero means no lead: sizeHint then leaves out the gap as well, and paintEvent does not call
// paintLead.
double StatChip::leadWidth() const {
  return glyph_ ? 9 : 0;
}

void StatChip::paintLead(QPainter& p, const QRectF& box) const {
  if (glyph_) drawMaterialIcon(p, box, *glyph_, 9, glyphColor_);
}

// A text of 50 with a lead of 9 needs 12 + 9 + 4 + 50 = 75; without a lead it needs 62.
QSize StatChip::sizeHint() const {
  const QFontMetricsF fm(chipFont());
  const double lead = leadWidth();
  return {int(std::ceil(2 * kPillPadX + (lead > 0 ? lead + kPillGap : 0) + fm.horizontalAdvance(text_))),
          int(std::ceil(fm.height() + 2 * kPillPadY))};
}

void StatChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintPill(p, QRectF(rect()));
  double x = kPillPadX;
  const double lead = leadWidth();
  if (lead > 0) {
    paintLead(p, QRectF(x, (height() - lead) / 2, lead, lead));
    x += lead + kPillGap;
  }
  p.setFont(chipFont());
  // White rather than the card's ink, because the pill behind the text is dark on any card.
  p.setPen(Qt::white);
  p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

JerseyChip::JerseyChip(QColor jersey, QWidget* parent)
    : StatChip(std::nullopt, Qt::white, QStringLiteral("JERSEY"), parent), jersey_(std::move(jersey)) {
  setObjectName(QStringLiteral("team-card-jersey"));
}

// Replaces the glyph with a disc in the jersey's colour; paintEvent passes a square box, so the
// ellipse is round.
void JerseyChip::paintLead(QPainter& p, const QRectF& box) const {
  p.setPen(Qt::NoPen);
  p.setBrush(jersey_);
  p.drawEllipse(box);
}

// ---- StatBadgeRow ----

StatBadgeRow::StatBadgeRow(const PelotonTeamEntry& team, const QList<CardStat>& stats, QColor statColor,
                           QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("team-card-stats"));
  std::vector<ui::Item> chips;
  // Chips follow the order of `stats`. A stat the team has no value for is skipped without leaving
  // a gap.
  for (CardStat stat : stats) {
    switch (stat) {
      case CardStat::rank:
        if (team.position) chips.push_back(new StatChip(glyph::leaderboard, statColor, u'#' + QString::number(*team.position)));
        break;
      case CardStat::zrs:
        if (team.zrsTotal > 0)
          chips.push_back(new StatChip(glyph::speed, statColor,
                                       QStringLiteral("ZRS ") + zrsTotalText(team.zrsTotal)));
        break;
      case CardStat::evaluation:
        // One star character per star, at most five: 7 gives five, and 0 or less gives no chip.
        if (team.stars >= 1) chips.push_back(new StatChip(std::nullopt, statColor, QString(std::clamp(team.stars, 1, 5), QChar(0x2605))));
        break;
      case CardStat::jersey:
        if (team.kitColor) chips.push_back(new JerseyChip(hexColor(*team.kitColor)));
        break;
      case CardStat::commitment:
        if (team.commitment && !team.commitment->isEmpty())
          chips.push_back(new StatChip(glyph::clock, white(0.54), team.commitment->toUpper()));
        break;
    }
  }
  // With no chips the row gets no layout and takes no height. A widget hidden explicitly also
  // stays hidden when its parent is shown.
  if (chips.empty()) {
    setFixedHeight(0);
    hide();
    return;
  }
  using namespace ui;
  Wrap{gap(4, 4), chips}.into(this);
}

QStringList StatBadgeRow::texts() const {
  QStringList out;
  // Looks at direct children only, so it relies on the chips sitting in the row itself, not in a
  // wrapper widget.
  for (const StatChip* chip : findChildren<StatChip*>(Qt::FindDirectChildrenOnly)) out.append(chip->text());
  return out;
}

// ---- SponsorNamesRow ----

SponsorNamesRow::SponsorNamesRow(const QStringList& sponsors, QWidget* parent)
    : QWidget(parent), text_(sponsors.mid(0, 3).join(QStringLiteral("  ·  "))) {
  // Shows at most the first three sponsors. Unlike the stats row it does not hide itself, so an
  // empty list still leaves the handshake glyph standing.
  setObjectName(QStringLiteral("team-card-sponsors"));
  auto* line = new QorTextLine(text_);
  line->setTextFont(cardFont(12));
  line->setColor(ink(0.55));
  using namespace ui;
  Row{gap(6), align(new CardGlyph(glyph::handshake, 10, ink(0.45)), Qt::AlignVCenter), grow(line)}.into(this);
}

// ---- RequirementsRow ----

RequirementsRow::RequirementsRow(const QList<TeamRequirement>& requirements, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("team-card-requirements"));
  if (requirements.isEmpty()) {
    setFixedHeight(0);
    hide();
    return;
  }
  std::vector<ui::Item> items;
  // Only the first five requirements are shown, in the order given.
  for (TeamRequirement r : requirements.mid(0, 5)) {
    const RequirementGlyph g = requirementGlyph(r);
    auto* label = new QorTextLine(teamRequirementLabel(r));
    label->setTextFont(cardFont(12));
    label->setColor(ink(0.78));
    labels_.append(label->text());
    // Glyph and label share a widget of their own, so the wrap moves them to the next line as a
    // pair.
    auto* item = new QWidget;
    ui::Row{ui::gap(3), ui::align(new CardGlyph(g.glyph, 10, teamRequirementColor(r), g.outlined), Qt::AlignVCenter),
            label}
        .into(item);
    items.push_back(item);
  }
  using namespace ui;
  Wrap{gap(8, 2), items}.into(this);
}

// ---- SocialLinksRow ----

SocialLinksRow::SocialLinksRow(const QList<CardSocialLink>& links, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("team-card-social"));
  std::vector<ui::Item> items;
  for (const CardSocialLink& link : links.mid(0, 6)) {
    const RequirementGlyph g = socialGlyph(link.platform());
    auto* icon = new CardGlyph(g.glyph, 12, ink(0.85), g.outlined);
    // The icon alone carries no text, so the tooltip names the account: the Instagram handle "abc"
    // reads "Instagram: @abc".
    setPlainToolTip(icon, cardSocialLabel(link.platform()) + QStringLiteral(": ") + cardSocialPrefix(link.platform()) +
                              link.handle());
    items.push_back(icon);
  }
  // Takes up the spare width, keeping the icons together at the left.
  items.push_back(ui::Stretch{});
  using namespace ui;
  Row{gap(8), items}.into(this);
}

QStringList SocialLinksRow::tooltips() const {
  QStringList out;
  for (const CardGlyph* g : findChildren<CardGlyph*>()) out.append(toolTipShownText(g->toolTip()));
  return out;
}

// ---- BottomBar ----

PointsPill::PointsPill(qint64 points, QColor secondary, QWidget* parent)
    : QWidget(parent), points_(QString::number(points)), secondary_(std::move(secondary)) {
  setObjectName(QStringLiteral("team-card-points"));
  setAccessibleName(points_ + QStringLiteral(" PTS"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {
const QString kPts = QStringLiteral("PTS");
// Used both for painting the pill and for fill(), so the contrast of "PTS" is worked out against
// the darkness really painted.
constexpr double kPointsPillOpacity = 0.45;
QFont pointsFont() {
  return cardFont(14, 800);
}
QFont ptsFont() {
  return cardFont(12, 700);
}
}  // namespace

// The height comes from the larger font of the figure alone; "PTS" stands on the same baseline and
// adds only width.
QSize PointsPill::sizeHint() const {
  const QFontMetricsF a(pointsFont()), b(ptsFont());
  return {int(std::ceil(2 * kPillPadX + a.horizontalAdvance(points_) + 3 + b.horizontalAdvance(kPts))),
          int(std::ceil(a.height() + 2 * kPillPadY))};
}

QColor PointsPill::fill() {
  return qorWithOpacity(Qt::black, kPointsPillOpacity);
}

// In a pill 24 high, a figure 20 high with an ascent of 16 has its baseline at 2 + 16 = 18; an
// ascent of 13 then puts the top of "PTS" at 5. paintEvent uses the same baseline formula, and the
// two must agree.
QRectF PointsPill::ptsRect() const {
  const QFontMetricsF a(pointsFont()), b(ptsFont());
  const double baseline = (height() - a.height()) / 2 + a.ascent();
  return QRectF(kPillPadX + a.horizontalAdvance(points_) + 3, baseline - b.ascent(), b.horizontalAdvance(kPts),
                b.height());
}

QColor PointsPill::ptsColor() const {
  return cardReadable(this, ptsRect(), secondary_, fill());
}

void PointsPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintPill(p, QRectF(rect()), kPointsPillOpacity);
  const QFont big = pointsFont(), small = ptsFont();
  const QFontMetricsF a(big);
  const double baseline = (height() - a.height()) / 2 + a.ascent();
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QPointF(kPillPadX, baseline), points_);
  p.setFont(small);
  p.setPen(ptsColor());
  p.drawText(QPointF(ptsRect().left(), baseline), kPts);
}

// ---- CardOwnColourLine ----

CardOwnColourLine::CardOwnColourLine(QString text, QFont font, QColor color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), font_(std::move(font)), color_(std::move(color)) {
  setAccessibleName(text_);
  // The width hint is ignored, so a long text cannot widen the card; it is elided when painted.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize CardOwnColourLine::sizeHint() const {
  const QFontMetricsF fm(font_);
  return {int(std::ceil(fm.horizontalAdvance(text_))), int(std::ceil(fm.height()))};
}

QSize CardOwnColourLine::minimumSizeHint() const {
  return {0, sizeHint().height()};
}

// Only the part the text covers, so ground beside it does not influence the colour: a text of 100
// in a width of 300 gives x = 100, and in a width of 80 it gives the full 80.
QRectF CardOwnColourLine::textRect() const {
  const QFontMetricsF fm(font_);
  const double w = std::min(double(width()), fm.horizontalAdvance(text_));
  return QRectF((width() - w) / 2, (height() - fm.height()) / 2, w, fm.height());
}

QColor CardOwnColourLine::shownColor() const {
  return cardReadable(this, textRect(), color_);
}

void CardOwnColourLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font_);
  p.setPen(shownColor());
  const QString shown = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width());
  p.drawText(QRectF(rect()), Qt::AlignCenter, shown);
}

BottomBar::BottomBar(const QList<CardSocialLink>& links, int riderCount, qint64 points, QColor secondary,
                     QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("team-card-bottom"));
  auto* riders = new QorTextLine(QString::number(riderCount));
  riders->setObjectName(QStringLiteral("team-card-riders"));
  riders->setTextFont(cardFont(12));
  riders->setColor(ink(0.65));
  using namespace ui;
  // The stretch between the rider count and the pill pushes the points to the right edge.
  Column{gap(2), when(!links.isEmpty(), Item(new SocialLinksRow(links))),
         Row{gap(4), align(new CardGlyph(glyph::people, 11, ink(0.45)), Qt::AlignVCenter),
             align(riders, Qt::AlignVCenter), Stretch{}, new PointsPill(points, secondary)}}
      .into(this);
}

// ---- TopBar ----

TopBar::TopBar(const Inputs& in, QWidget* parent) : QWidget(parent) {
  // `in.team` must not be null: its language and recruiting flag are read whatever the other
  // inputs hold.
  setObjectName(QStringLiteral("team-card-top"));
  std::vector<ui::Item> group;
  // The logo takes the place of the division badge; the two are never shown together here.
  if (in.hasLogo)
    group.push_back(new LogoCircle(28, in.secondary, in.logoBytes, in.logoUrl));
  else
    group.push_back(ui::grow(new DivisionBadge(in.team->divisionName, in.tierColor)));
  group.push_back(ui::align(new KitSwatch(in.kitIdentity, KitSwatchSize::s), Qt::AlignVCenter));
  const QString flag = languageToFlag(in.team->language);
  // No language means no flag text, and then no empty label that would add a second gap.
  if (!flag.isEmpty()) {
    auto* f = new QorTextLine(flag);
    f->setObjectName(QStringLiteral("team-card-flag"));
    f->setTextFont(cardFont(14));
    group.push_back(ui::align(f, Qt::AlignVCenter));
  }
  // The division badge grows to fill the group, but the logo has a fixed size; without this
  // stretch nothing would take up the spare width beside it.
  if (in.hasLogo) group.push_back(ui::Stretch{});
  auto* left = new QWidget;
  ui::Row{ui::gap(6), group}.into(left);
  // The left group grows, which pushes the identity's icon and the recruiting badge to the right
  // edge.
  std::vector<ui::Item> row{ui::grow(left)};
  if (in.identity)
    if (auto g = cardIconGlyph(in.identity->icon()))
      row.push_back(ui::align(new CardGlyph(*g, 15, ink(0.7), true), Qt::AlignVCenter));
  if (in.team->isRecruiting) row.push_back(ui::align(new RecruitingBadge, Qt::AlignVCenter));
  ui::Row{ui::gap(6), row}.into(this);
}

}  // namespace qor
