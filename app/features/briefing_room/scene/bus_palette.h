#pragma once

#include <QColor>

#include <cstdint>

namespace qor {

class TeamIdentity;

// The colours of the team bus and of everything the briefing room draws in
// it: a fixed cabin set shared by every bus (static accessors) and five
// colours derived from one team (instance accessors).
//
// A value is built only by `of`, which makes a new one at every call; copies
// of one value are the same palette (`sameAs`), so painters can tell a
// rebuild with a fresh palette from a repaint with the one they hold.
// `==` compares the colours.
class BusPalette {
 public:
  static BusPalette of(const TeamIdentity& identity);

  // The team colour of light strips, glows and piping: the accent (or the
  // secondary when the accent is too grey or dark), calmed to a mid tone.
  const QColor& team() const { return team_; }
  const QColor& primary() const { return primary_; }
  // Black on a light primary, white otherwise.
  const QColor& onPrimary() const { return onPrimary_; }
  // The team's secondary colour, the app accent when the team has none.
  const QColor& secondary() const { return secondary_; }
  // A marker colour that reads on the whiteboard.
  const QColor& ink() const { return ink_; }

  bool sameAs(const BusPalette& other) const { return serial_ == other.serial_; }
  bool operator==(const BusPalette& other) const;

  // The cabin.
  static QColor panel();
  static QColor panelLight();
  static QColor panelEdge();
  static QColor leatherHi();
  static QColor seam();
  static QColor glass();
  static QColor metal();
  static QColor textFaint();
  static QColor metalLight();
  static QColor textDim();
  static QColor text();
  static QColor live();
  static QColor floor();
  static QColor ceiling();
  // The darkest depth: background, cavities, lockers.
  static QColor voidColor();
  static QColor leather();
  static QColor screen();
  // Outside the windows.
  static QColor skyTop();
  static QColor skyLow();
  static QColor bokeh();
  static QColor tent();
  // The whiteboard and its inks.
  static QColor boardWhite();
  static QColor boardShade();
  static QColor magnetFace();
  static QColor inkBlack();
  static QColor inkBlue();
  static QColor inkBlueFill();
  static QColor inkRed();
  static QColor inkGreen();
  static QColor inkMuted();

  // A colour from hue (degrees, taken modulo 360), saturation and lightness
  // (clamped to 0..1) and alpha, each channel rounded to the nearest step.
  static QColor hsl(double hue, double saturation, double lightness, double alpha = 1.0);
  // The colour with its saturation held to 0..0.75 and its lightness to
  // 0.45..0.7; hue and alpha kept.
  static QColor calm(const QColor& color);
  // `color` moved toward opaque black by `amount`, alpha included.
  static QColor towardBlack(const QColor& color, double amount);

  // HSL of an 8-bit colour: hue in degrees, saturation and lightness 0..1.
  struct Hsl {
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
  };
  static Hsl toHsl(const QColor& color);

 private:
  BusPalette() = default;

  QColor team_;
  QColor primary_;
  QColor onPrimary_;
  QColor secondary_;
  QColor ink_;
  std::uint64_t serial_ = 0;
};

}  // namespace qor
