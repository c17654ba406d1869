/*
 * Turns a kind of leader jersey and an optional caption into the data that draws and stores it.
 * One palette table, indexed by the kind, feeds the generated kit; identity() wraps that kit and
 * the same colours in a JSON document and lets TeamIdentity::fromJson build the result. toKey and
 * fromKey carry a look through plain text and back, and the hash is taken over that same text. A
 * text that names no known kind or colour gives an empty optional, while leaderJerseyIdentity
 * turns an absent colour into yellow.
 */
#include "app/core/photoreal/leader_jersey_look.h"

#include "app/core/team_identity/team_colours.h"
#include "app/core/team_identity/team_identity.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// The palette texts are ours: a text that does not parse is a fault here.
QColor hex(const char* text) {
  const std::optional<QColor> c = hexToColor(QString::fromLatin1(text));
  Q_ASSERT(c.has_value());
  return c.value_or(QColor(Qt::black));
}

// Indexes the table by the enum's number, so the rows must stand in the order of LeaderKind:
// yellow is 0, zrl is 4. A new kind needs its row at the same place, or the index picks another
// jersey's colours or leaves the table. The table is built on the first call and then kept, so the
// returned reference stays valid.
const LeaderJerseyPalette& paletteOf(LeaderKind kind) {
  static const LeaderJerseyPalette palettes[] = {
      {hex("#F7CB15"), hex("#E5A900"), hex("#141414"), hex("#141414")},
      {hex("#14A04E"), hex("#0C7C3A"), hex("#10221A"), QColor(Qt::white)},
      {hex("#F8F8F6"), hex("#F8F8F6"), hex("#C8102E"), hex("#C8102E")},
      {hex("#F7F7F5"), hex("#E3E6EB"), hex("#1B2A4A"), hex("#1B2A4A")},
      {hex("#16233F"), hex("#22B8A8"), hex("#F2F2F2"), QColor(Qt::white)},
  };
  return palettes[int(kind)];
}

// With polka the pattern takes the secondary slot, which identity() fills with the trim: for the
// mountains jersey, #C8102E on #F8F8F6. Without it the pattern is JSON null.
QJsonObject sectionJson(bool polka) {
  return QJsonObject{{QStringLiteral("slot"), QStringLiteral("primary")},
                     {QStringLiteral("pattern"), polka ? QJsonValue(QStringLiteral("polka")) : QJsonValue()},
                     {QStringLiteral("pattern_slot"), polka ? QStringLiteral("secondary") : QStringLiteral("accent")},
                     {QStringLiteral("tiling"), 1},
                     {QStringLiteral("angle"), 0},
                     {QStringLiteral("opacity"), 1},
                     {QStringLiteral("symbol"), QJsonValue()},
                     {QStringLiteral("symbol_slot"), QStringLiteral("accent")},
                     {QStringLiteral("instances"), 1},
                     {QStringLiteral("scale"), 1},
                     {QStringLiteral("placement"), QStringLiteral("centre")}};
}

// The mountains jersey's pattern is set in two places, for the sleeves here and for the one
// section through sectionJson; both must follow the same flag, or the two would no longer match.
QJsonObject layersJson(bool kom) {
  QJsonObject sleeves{{QStringLiteral("slot"), QStringLiteral("primary")},
                      {QStringLiteral("pattern"), kom ? QJsonValue(QStringLiteral("polka")) : QJsonValue()},
                      {QStringLiteral("pattern_slot"), kom ? QStringLiteral("secondary") : QStringLiteral("accent")},
                      {QStringLiteral("tiling"), 1},
                      {QStringLiteral("angle"), 0}};
  QJsonObject sides{{QStringLiteral("slot"), QJsonValue()},
                    {QStringLiteral("pattern"), QJsonValue()},
                    {QStringLiteral("pattern_slot"), QStringLiteral("accent")},
                    {QStringLiteral("tiling"), 1},
                    {QStringLiteral("angle"), 0}};
  QJsonObject parts{{QStringLiteral("sleeves"), sleeves},
                    {QStringLiteral("collar"), QJsonObject{{QStringLiteral("slot"), QStringLiteral("secondary")}}},
                    {QStringLiteral("sides"), sides},
                    {QStringLiteral("cuffs"), QJsonObject{{QStringLiteral("slot"), QStringLiteral("secondary")}}}};
  return QJsonObject{{QStringLiteral("v"), 1},
                     {QStringLiteral("partition"), QStringLiteral("plain")},
                     {QStringLiteral("angle"), 0},
                     {QStringLiteral("size"), 1},
                     {QStringLiteral("sections"), QJsonArray{sectionJson(kom)}},
                     {QStringLiteral("parts"), parts},
                     {QStringLiteral("back"), QJsonValue()}};
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a kind is added. The empty return is left for a value outside the enum.
QString leaderKindLabel(LeaderKind kind) {
  switch (kind) {
    case LeaderKind::yellow: return QStringLiteral("Yellow jersey");
    case LeaderKind::green: return QStringLiteral("Green jersey");
    case LeaderKind::kom: return QStringLiteral("Mountains jersey");
    case LeaderKind::white: return QStringLiteral("White jersey");
    case LeaderKind::zrl: return QStringLiteral("ZRL jersey");
  }
  return {};
}

QString leaderKindLine(LeaderKind kind) {
  switch (kind) {
    case LeaderKind::yellow: return QStringLiteral("GENERAL CLASSIFICATION");
    case LeaderKind::green: return QStringLiteral("POINTS CLASSIFICATION");
    case LeaderKind::kom: return QStringLiteral("MOUNTAINS CLASSIFICATION");
    case LeaderKind::white: return QStringLiteral("BEST YOUNG RIDER");
    case LeaderKind::zrl: return QStringLiteral("ZWIFT RACING LEAGUE");
  }
  return {};
}

// toKey begins with this text and fromKey cuts at the first line feed, so no key may contain one.
// Changing a text makes keys written with the old one unreadable.
QString leaderKindKey(LeaderKind kind) {
  switch (kind) {
    case LeaderKind::yellow: return QStringLiteral("yellow");
    case LeaderKind::green: return QStringLiteral("green");
    case LeaderKind::kom: return QStringLiteral("kom");
    case LeaderKind::white: return QStringLiteral("white");
    case LeaderKind::zrl: return QStringLiteral("zrl");
  }
  return {};
}

// Asks leaderKindKey for each kind instead of keeping a second table, so the two directions cannot
// drift apart. The match is exact: "Yellow" or an empty text gives none. A new kind must join this
// list too, or its key is written but not read back.
std::optional<LeaderKind> leaderKindFromKey(QStringView key) {
  for (LeaderKind k : {LeaderKind::yellow, LeaderKind::green, LeaderKind::kom, LeaderKind::white, LeaderKind::zrl})
    if (key == leaderKindKey(k)) return k;
  return std::nullopt;
}

std::optional<LeaderJerseyColour> leaderJerseyColourFromText(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  if (*text == u"yellow") return LeaderJerseyColour::yellow;
  if (*text == u"green") return LeaderJerseyColour::green;
  if (*text == u"red") return LeaderJerseyColour::red;
  return std::nullopt;
}

const LeaderJerseyPalette& LeaderJerseyLook::palette() const { return paletteOf(kind); }

// Both the painter and identity() call this, so the texture and the stored kit describe one
// design. The palette's ink is not passed on; the painter takes it from the look.
KitV3 LeaderJerseyLook::kit() const {
  const LeaderJerseyPalette& p = palette();
  KitV3Pattern pattern = KitV3Pattern::sidePanels;
  if (kind == LeaderKind::kom) pattern = KitV3Pattern::plain;
  if (kind == LeaderKind::zrl) pattern = KitV3Pattern::chevron;
  KitV3Options options;
  options.scale = kind == LeaderKind::zrl ? 0.8 : 1.0;
  options.chest = KitV3ChestMark::none;
  options.back = KitV3BackMark::none;
  return KitV3(pattern, {p.body, p.shade}, p.trim, options);
}

// Maps body to primary, trim to secondary and shade to accent, unlike the generated kit, whose
// accent is the trim. The green jersey gets primary #14A04E, secondary #10221A and accent #0C7C3A.
TeamIdentity LeaderJerseyLook::identity() const {
  const LeaderJerseyPalette& p = palette();
  const bool kom = kind == LeaderKind::kom;
  const QJsonObject zones{{QStringLiteral("body"), QStringLiteral("primary")},
                          {QStringLiteral("sleeves"), QStringLiteral("secondary")},
                          {QStringLiteral("collar"), QStringLiteral("secondary")},
                          {QStringLiteral("sides"), QStringLiteral("primary")},
                          {QStringLiteral("pattern"), QStringLiteral("accent")}};
  // The kit is written in three forms at once: the zones of a solid template, the generated design
  // under "v3", and the layers. A change to a jersey's design has to be carried into each of them.
  const QJsonObject kitJson{
      {QStringLiteral("source"), QStringLiteral("custom")},
      {QStringLiteral("template"), QStringLiteral("solid")},
      {QStringLiteral("zones"), zones},
      {QStringLiteral("params"),
       QJsonObject{{QStringLiteral("angle"), 0}, {QStringLiteral("scale"), 1}, {QStringLiteral("opacity"), 1}}},
      {QStringLiteral("logos"), QJsonObject{{QStringLiteral("chest"), QStringLiteral("none")},
                                            {QStringLiteral("sleeve"), QStringLiteral("none")},
                                            {QStringLiteral("back"), QStringLiteral("none")}}},
      {QStringLiteral("sponsors"), QJsonArray()},
      {QStringLiteral("confirmed_in_game"), false},
      {QStringLiteral("v3"), kit().toJson()},
      {QStringLiteral("layers"), layersJson(kom)}};
  const QJsonObject crest{{QStringLiteral("mode"), QStringLiteral("logo")},
                          {QStringLiteral("shape"), QStringLiteral("circle")},
                          {QStringLiteral("field"), QStringLiteral("primary")},
                          {QStringLiteral("field_split"), QStringLiteral("none")},
                          {QStringLiteral("field_second"), QStringLiteral("secondary")},
                          {QStringLiteral("emblem"), QStringLiteral("monogram")},
                          {QStringLiteral("emblem_color"), QStringLiteral("accent")},
                          {QStringLiteral("monogram_style"), QStringLiteral("block")},
                          {QStringLiteral("emblem2"), QStringLiteral("none")},
                          {QStringLiteral("emblem2_color"), QStringLiteral("accent")},
                          {QStringLiteral("arrangement"), QStringLiteral("single")},
                          {QStringLiteral("border"), QStringLiteral("accent")},
                          {QStringLiteral("border_width"), 1}};
  const QJsonObject json{
      {QStringLiteral("version"), 2},
      {QStringLiteral("template"), QJsonValue()},
      {QStringLiteral("colors"), QJsonObject{{QStringLiteral("primary"), colorToHex(p.body).toUpper()},
                                             {QStringLiteral("secondary"), colorToHex(p.trim).toUpper()},
                                             {QStringLiteral("accent"), colorToHex(p.shade).toUpper()}}},
      {QStringLiteral("kit"), kitJson},
      {QStringLiteral("crest"), crest},
      {QStringLiteral("background"), QStringLiteral("dark")},
      {QStringLiteral("pattern"),
       QJsonObject{{QStringLiteral("kind"), QStringLiteral("none")}, {QStringLiteral("opacity"), 0.15}}},
      {QStringLiteral("icon"), QStringLiteral("none")},
      {QStringLiteral("layout"), QStringLiteral("standard")},
      {QStringLiteral("motto_style"), QJsonObject{{QStringLiteral("weight"), QStringLiteral("bold")},
                                                  {QStringLiteral("case"), QStringLiteral("as_typed")},
                                                  {QStringLiteral("tracking"), 0}}},
      {QStringLiteral("sponsors"), QJsonArray()},
      {QStringLiteral("social_links"), QJsonArray()},
      {QStringLiteral("kit_presets"), QJsonArray()},
      {QStringLiteral("visible_stats"),
       QJsonArray{QStringLiteral("rank"), QStringLiteral("zrs"), QStringLiteral("evaluation")}}};
  TeamRowValues row;
  row.tag = QStringLiteral("QV");
  return TeamIdentity::fromJson(json, QStringLiteral("Qorvane Dizuro"), row);
}

// An empty caption still adds the line feed, so it keeps a key of its own, just as operator==
// tells it from an absent caption.
QString LeaderJerseyLook::toKey() const {
  QString key = leaderKindKey(kind);
  if (caption) key += QLatin1Char('\n') + *caption;
  return key;
}

// Cuts at the first line feed, so a caption may hold further ones and still come back whole. For
// "kom", a line feed and "2024" the cut is at 3: the left 3 characters give the kind, and the text
// from 4 on is the caption.
std::optional<LeaderJerseyLook> LeaderJerseyLook::fromKey(const QString& key) {
  const qsizetype at = key.indexOf(QLatin1Char('\n'));
  const std::optional<LeaderKind> kind = leaderKindFromKey(at < 0 ? QStringView(key) : QStringView(key).left(at));
  if (!kind) return std::nullopt;
  LeaderJerseyLook look{*kind, std::nullopt};
  if (at >= 0) look.caption = key.mid(at + 1);
  return look;
}

// Starts from the season and changes it only for a valid date. With a date in 2025, "Season 5"
// becomes "Season 5 · 2025", "Spring 2025" stays as it is, and no season gives "2025". The year's
// digits may stand anywhere in the season.
LeaderJerseyLook LeaderJerseyLook::won(LeaderKind kind, const std::optional<QString>& season,
                                      const std::optional<QDateTime>& date) {
  LeaderJerseyLook look{kind, season};
  if (date && date->isValid()) {
    const QString year = QString::number(date->date().year());
    if (!season)
      look.caption = year;
    else if (!season->contains(year))
      look.caption = *season + QStringLiteral(" · ") + year;
  }
  return look;
}

// Equal looks have the same key and the same caption presence, so they hash alike, as QHash
// requires.
size_t qHash(const LeaderJerseyLook& look, size_t seed) {
  return ::qHash(look.toKey(), seed ^ size_t(look.caption.has_value()));
}

TeamIdentity leaderJerseyIdentity(std::optional<LeaderJerseyColour> jersey) {
  // An empty optional compares unequal to each colour, so it passes both tests and keeps yellow.
  LeaderKind kind = LeaderKind::yellow;
  if (jersey == LeaderJerseyColour::green) kind = LeaderKind::green;
  if (jersey == LeaderJerseyColour::red) kind = LeaderKind::kom;
  return LeaderJerseyLook{kind, std::nullopt}.identity();
}

}  // namespace qor
