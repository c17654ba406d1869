#pragma once

#include "app/core/league/records/peloton_team_entry.h"
#include "app/core/league/records/team_requirement.h"
#include "app/core/team_identity/team_identity.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The views a team card is built from. Each takes only what the card hands
// it, paints in white and the team's colours over the card's own fill, and
// handles no taps.
namespace qor {

// The glyph of a card icon (a Material icon code point); none for `none`.
std::optional<char16_t> cardIconGlyph(CardIcon icon);
// A requirement's colour, made legible on the active palette.
QColor teamRequirementColor(TeamRequirement requirement);
QString teamRequirementLabel(TeamRequirement requirement);
// "X / Twitter", "@" and the like: what a social link's tooltip is made of.
QString cardSocialLabel(CardSocialPlatform platform);
QString cardSocialPrefix(CardSocialPlatform platform);

// The colour the parts write in, outside their dark pills: white over a
// team's colours. The plain card of a team without a look is filled with the
// palette background, where white would vanish in the light palette, so it
// builds its parts inside a scope of the palette's text colour.
class CardInkScope {
 public:
  explicit CardInkScope(QColor ink);
  ~CardInkScope();
  CardInkScope(const CardInkScope&) = delete;
  CardInkScope& operator=(const CardInkScope&) = delete;

 private:
  QColor previous_;
};
QColor cardInk(double opacity = 1);

// A view whose own paint is the ground the card parts inside it write on
// (the team card): the colours it shows under a rectangle of its own, as
// they show on screen. Without one above it, a part writes in the colour it
// was given.
class CardGround {
 public:
  virtual ~CardGround() = default;
  virtual QList<QColor> groundUnder(const QRect& box) const = 0;
};

// The contrast the parts' own-colour texts keep (the tag, "PTS"): the
// legible text's, with a little to spare so that the screen's rounding of a
// blended ground never takes them under it.
inline constexpr double kCardTextContrast = 4.7;
// The share of the ground under such a text, at its lightest and at its
// darkest, that does not count: the hairlines that cross it (a slash's lit
// edge, a pattern's lines).
inline constexpr double kCardHairlineShare = 0.1;

// `wanted` as it reads where `part` writes in `box` (the part's coordinates)
// on the card ground above it (qorReadableOn, kCardTextContrast,
// kCardHairlineShare); `veil`, when
// valid, is laid over the ground first (a part's own pill).
QColor cardReadable(const QWidget* part, const QRectF& box, const QColor& wanted, const QColor& veil = QColor());

// A font of the card at a pixel size and weight; emoji and flags fall back
// to the emoji families, as everywhere in the app.
QFont cardFont(int pixelSize, int weight = 400, bool italic = false);

// A Material glyph in a square of its size (nothing when the font lacks it).
class CardGlyph : public QWidget {
  Q_OBJECT
 public:
  CardGlyph(char16_t glyph, int size, QColor color, bool outlined = false, QWidget* parent = nullptr);
  char16_t glyph() const { return glyph_; }
  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  char16_t glyph_;
  int size_;
  QColor color_;
  bool outlined_;
};

// A first text cut to at most `maxLines` lines (the last ending in an
// ellipsis), then a second text after it on the last line's baseline: the
// team name and its bracketed tag.
class NameTagText : public QWidget {
  Q_OBJECT
 public:
  NameTagText(QString first, QFont firstFont, QColor firstColor, QString second, QFont secondFont,
              QColor secondColor, int maxLines, Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);
  // The first text's lines as drawn at the current width.
  QStringList shownLines() const { return linesFor(width()).lines; }
  const QString& second() const { return second_; }
  const QColor& firstColor() const { return firstColor_; }
  // Where the second text is drawn, and in which colour: the one given,
  // made to read on the card ground under it.
  QRectF secondRect() const;
  QColor shownSecondColor() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct Lines {
    QStringList lines;
    double lastWidth = 0;
  };
  Lines linesFor(int width) const;
  double secondWidth() const;
  // The left end of each drawn line and the baseline ascent.
  double lineStart(const Lines& lines, qsizetype i) const;

  QString first_, second_;
  QFont firstFont_, secondFont_;
  QColor firstColor_, secondColor_;
  int maxLines_;
  Qt::Alignment alignment_;
};

// A small upright bar in the tier colour, then the division in capitals
// ("NO DIVISION" without one).
class DivisionBadge : public QWidget {
  Q_OBJECT
 public:
  DivisionBadge(const std::optional<QString>& divisionName, QColor tierColor, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  QColor color() const { return color_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  QColor color_;
};

// A glowing green dot and "RECRUITING".
class RecruitingBadge : public QWidget {
  Q_OBJECT
 public:
  explicit RecruitingBadge(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// The team's name and, with a tag, "[TAG]" after it on one baseline.
class TeamNameRow : public NameTagText {
  Q_OBJECT
 public:
  TeamNameRow(const QString& name, const std::optional<QString>& tag, QColor secondary, bool compact,
              QWidget* parent = nullptr);
};

// The team's logo in a circle: picked bytes, else the address loaded through
// the kit's image loader at twice the diameter; an outlined shield while
// there is none or when it fails.
class LogoCircle : public QWidget {
  Q_OBJECT
 public:
  LogoCircle(int diameter, QColor color, std::optional<QByteArray> logoBytes, std::optional<QString> logoUrl,
             QWidget* parent = nullptr);
  const QImage& image() const { return image_; }
  QSize sizeHint() const override { return {diameter_, diameter_}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  static QCoro::Task<> load(QPointer<LogoCircle> self, QString url);
  void setImage(const QImage& image);

  int diameter_;
  QColor color_;
  QImage image_;
};

// A dark pill with an optional glyph (in the chip's colour) and white text.
class StatChip : public QWidget {
  Q_OBJECT
 public:
  StatChip(std::optional<char16_t> glyph, QColor glyphColor, QString text, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  virtual double leadWidth() const;
  virtual void paintLead(QPainter& p, const QRectF& box) const;

 private:
  std::optional<char16_t> glyph_;
  QColor glyphColor_;
  QString text_;
};

// The stat pill with a dot of the team's jersey colour and "JERSEY".
class JerseyChip : public StatChip {
  Q_OBJECT
 public:
  explicit JerseyChip(QColor jersey, QWidget* parent = nullptr);
  QColor jersey() const { return jersey_; }

 protected:
  double leadWidth() const override { return 8; }
  void paintLead(QPainter& p, const QRectF& box) const override;

 private:
  QColor jersey_;
};

// One chip per chosen stat the team has a figure for, wrapping; no space
// when none is left.
class StatBadgeRow : public QWidget {
  Q_OBJECT
 public:
  StatBadgeRow(const PelotonTeamEntry& team, const QList<CardStat>& stats, QColor statColor,
               QWidget* parent = nullptr);
  // The chips' texts in order ("#3", "ZRS 1200.0", "★★★", "JERSEY", ...).
  QStringList texts() const;
};

// A handshake and the first three sponsors.
class SponsorNamesRow : public QWidget {
  Q_OBJECT
 public:
  explicit SponsorNamesRow(const QStringList& sponsors, QWidget* parent = nullptr);
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The first five requirements, each a coloured glyph and its label, wrapping.
class RequirementsRow : public QWidget {
  Q_OBJECT
 public:
  explicit RequirementsRow(const QList<TeamRequirement>& requirements, QWidget* parent = nullptr);
  QStringList labels() const { return labels_; }

 private:
  QStringList labels_;
};

// The first six social links as glyphs with the platform and handle as tooltip.
class SocialLinksRow : public QWidget {
  Q_OBJECT
 public:
  explicit SocialLinksRow(const QList<CardSocialLink>& links, QWidget* parent = nullptr);
  QStringList tooltips() const;
};

// A centred line of one text in the given colour, made to read on the card
// ground under it (the centred layout's tag).
class CardOwnColourLine : public QWidget {
  Q_OBJECT
 public:
  CardOwnColourLine(QString text, QFont font, QColor color, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  QRectF textRect() const;
  QColor shownColor() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  QFont font_;
  QColor color_;
};

// The points and "PTS" on one baseline, on a dark pill; "PTS" in the given
// colour, made to read on the pill over the card ground under it.
class PointsPill : public QWidget {
  Q_OBJECT
 public:
  PointsPill(qint64 points, QColor secondary, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // The pill's own fill, laid over what lies under it.
  static QColor fill();
  QRectF ptsRect() const;
  QColor ptsColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString points_;
  QColor secondary_;
};

// The social links (when there are any) above the rider count and the points pill.
class BottomBar : public QWidget {
  Q_OBJECT
 public:
  BottomBar(const QList<CardSocialLink>& links, int riderCount, qint64 points, QColor secondary,
            QWidget* parent = nullptr);
};

// The standard layout's head: division badge or logo, kit, flag; then the
// card icon and the recruiting badge.
class TopBar : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    const PelotonTeamEntry* team = nullptr;
    std::optional<TeamIdentity> identity;
    TeamIdentity kitIdentity;
    QColor tierColor;
    QColor secondary;
    std::optional<QByteArray> logoBytes;
    std::optional<QString> logoUrl;
    bool hasLogo = false;
  };
  explicit TopBar(const Inputs& in, QWidget* parent = nullptr);
};

}  // namespace qor
