/*
 * Looks up or builds the face of a Stream Deck key and paints it as a square picture. Named keys
 * read their faces from a table built once, while call keys get theirs from the parsed word and
 * target plus the call settings. Painting turns the style into colours, then lays background,
 * ring, mark, caption and title over one another in that order. The PNG step runs the same
 * painting on an image of its own. Text is set in Inter by family name, so the bundled fonts have
 * to be registered before the first face is painted.
 */
#include "app/features/race_radio/services/stream_deck_key_art.h"

#include "app/features/race_radio/models/stream_deck_layout.h"
#include "app/features/race_radio/models/stream_deck_team.h"
#include "lib/ui/text/bundled_fonts.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace qor::streamdeck {

namespace {

// The centre x of 72, the baselines and the ring corners below are plain numbers for this side, so
// changing it alone does not scale the picture.
constexpr int kSide = 144;

// Without a ring, none is drawn and the title gets more room.
struct Look {
  QColor background, title, caption, mark;
  std::optional<QColor> ring;
};

// alertOn leaves the switch for the last return, so a value outside the enum would get that red
// look too.
Look lookOf(DeckFaceStyle style) {
  const QColor ink(0x0D, 0x11, 0x17);
  const QColor paper(0xE6, 0xED, 0xF3);
  const QColor grey(0x8B, 0x94, 0x9E);
  const QColor red(0xF8, 0x51, 0x49);
  switch (style) {
    case DeckFaceStyle::plain:
      return {ink, paper, grey, paper, std::nullopt};
    case DeckFaceStyle::hold:
      return {ink, paper, grey, paper, paper};
    case DeckFaceStyle::holdAlert:
      return {ink, paper, red, paper, red};
    case DeckFaceStyle::alert:
      return {ink, red, grey, paper, std::nullopt};
    case DeckFaceStyle::on:
      return {paper, ink, QColor(0x30, 0x36, 0x3D), ink, std::nullopt};
    case DeckFaceStyle::alertOn:
      break;
  }
  return {red, Qt::white, Qt::white, Qt::white, std::nullopt};
}

DeckFace face(const char16_t* title, const char16_t* subtitle, DeckFaceStyle style = DeckFaceStyle::plain) {
  return DeckFace{QString::fromUtf16(title), QString::fromUtf16(subtitle), style};
}

// The list order is the key's state: for "mute" index 0 is the face with the microphone on and
// index 1 the muted one. The table is a function static, so the returned reference stays valid.
const QHash<QString, QList<DeckFace>>& faceTable() {
  static const QHash<QString, QList<DeckFace>> table = [] {
    using S = DeckFaceStyle;
    QHash<QString, QList<DeckFace>> t{
        {QStringLiteral("talk"), {face(u"TALK", u"HOLD", S::hold)}},
        {QStringLiteral("priority"), {face(u"PRIORITY", u"HOLD \u00b7 STAFF", S::holdAlert)}},
        {QStringLiteral("mute"), {face(u"MUTE", u"MIC ON"), face(u"MUTED", u"MIC OFF", S::alertOn)}},
        {QStringLiteral("deafen"), {face(u"DEAFEN", u"SOUND ON"), face(u"DEAFENED", u"SOUND OFF", S::alertOn)}},
        {QStringLiteral("team_radio"), {face(u"TEAM\nRADIO", u"JOIN"), face(u"TEAM\nRADIO", u"TAP TO LEAVE", S::on)}},
        {QStringLiteral("radio_1to1"), {face(u"RADIO\n1:1", u"JOIN"), face(u"RADIO\n1:1", u"TAP TO LEAVE", S::on)}},
        {QStringLiteral("lounge"), {face(u"LOUNGE", u"AFTER RACE"), face(u"LOUNGE", u"TAP TO LEAVE", S::on)}},
        {QStringLiteral("general"), {face(u"#GENERAL", u"OPENS DISCORD")}},
        {QStringLiteral("staff"), {face(u"#STAFF", u"OPENS DISCORD")}},
        {QStringLiteral("radio_check"), {face(u"RADIO\nCHECK", u"VOLUME 100%")}},
        {QStringLiteral("vol_down"), {face(u"VOL \u2212", u"DISCORD")}},
        {QStringLiteral("vol_up"), {face(u"VOL +", u"DISCORD")}},
        {QStringLiteral("to_ds"), {face(u"DS \u203a", u"PAGE")}},
        {QStringLiteral("to_rider"), {face(u"\u2039 RIDER", u"PAGE")}},
        {QStringLiteral("page_next"), {face(u"NEXT \u203a", u"PAGE")}},
        {QStringLiteral("page_prev"), {face(u"\u2039 BACK", u"PAGE")}}};
    // The prefix keeps sound keys apart from the fixed names above: the sound "call_crash" is
    // found as "sound_call_crash", and it alone gets the alert look.
    for (const StreamDeckSound& sound : streamDeckSounds())
      t.insert(QStringLiteral("sound_") + sound.key, {DeckFace{sound.faceTitle, QStringLiteral("SOUNDBOARD"),
                                                               sound.key == u"call_crash" ? S::alert : S::plain}});
    return t;
  }();
  return table;
}

// Words that need a space or a line break have an entry; the rest are upper-cased, so "crash"
// becomes "CRASH".
QString wordLabel(const QString& word) {
  static const QHash<QString, QString> labels{{QStringLiteral("sit_in"), QStringLiteral("SIT IN")},
                                              {QStringLiteral("move_up"), QStringLiteral("MOVE\nUP")},
                                              {QStringLiteral("lead_out"), QStringLiteral("LEAD\nOUT")},
                                              {QStringLiteral("power_up"), QStringLiteral("POWER\nUP")},
                                              {QStringLiteral("get_ready"), QStringLiteral("GET\nREADY")}};
  return labels.value(word, word.toUpper());
}

QString roleLabel(const QString& role) {
  static const QHash<QString, QString> labels{{QStringLiteral("leader"), QStringLiteral("LEADER")},
                                              {QStringLiteral("sprinter"), QStringLiteral("SPRINTERS")},
                                              {QStringLiteral("climber"), QStringLiteral("CLIMBERS")},
                                              {QStringLiteral("rouleur"), QStringLiteral("ROULEURS")},
                                              {QStringLiteral("domestique"), QStringLiteral("DOMESTIQUES")},
                                              {QStringLiteral("breakaway"), QStringLiteral("BREAKAWAY")},
                                              {QStringLiteral("road_captain"), QStringLiteral("ROAD CAPT.")},
                                              {QStringLiteral("free"), QStringLiteral("FREE")}};
  return labels.value(role, role.toUpper());
}

// A pixel size keeps the text independent of the device's resolution, and hinting is off so that
// glyph widths scale evenly between the title sizes tried.
QFont keyFont(int weight, qreal pixelSize) {
  QFont font(QStringLiteral("Inter"));
  font.setWeight(QFont::Weight(weight));
  font.setPixelSize(int(pixelSize));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

// The product mark: a chevron with a dot under its apex.
void paintMark(QPainter& p, const QColor& color) {
  // Lengths are written over 29: the apex lies at y = 458 / 29, about 15.8, and the feet about
  // 11.2 to either side of the centre at y = 33.7.
  constexpr qreal cx = 72;
  QPen pen(color, 104.0 / 29.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPointF apex(cx, 458.0 / 29.0);
  p.drawLine(QPointF(cx - 325.0 / 29.0, 978.0 / 29.0), apex);
  p.drawLine(QPointF(cx + 325.0 / 29.0, 978.0 / 29.0), apex);
  // No pen for the dot, or the stroke would add to its radius.
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  const qreal r = 65.0 / 29.0;
  p.drawEllipse(QPointF(cx, 848.0 / 29.0), r, r);
}

// One line centred on x = 72 at its baseline, squeezed to `room` when wider.
void paintLine(QPainter& p, const QFont& font, const QColor& color, const QString& line, qreal baseline, qreal room) {
  const qreal width = QFontMetricsF(font).horizontalAdvance(line);
  p.save();
  p.setFont(font);
  p.setPen(color);
  p.translate(72, baseline);
  if (width > room && width > 0) p.scale(room / width, 1);
  p.drawText(QPointF(-width / 2, 0), line);
  p.restore();
}

}  // namespace

// The separator keeps the parts apart: "A" with "BC" and "AB" with "C" would otherwise give the
// same key.
QString DeckFace::cacheKey() const {
  return title + u'\x1f' + subtitle + u'\x1f' + QString::number(int(style));
}

QList<DeckFace> streamDeckFaces(const QString& keyName) {
  return faceTable().value(keyName);
}

DeckFace callFace(const QString& keyName, const StreamDeckCalls& calls) {
  const auto [word, target] = parseCallKey(keyName);
  DeckFace out;
  out.title = wordLabel(word);
  out.style = word == u"crash" ? DeckFaceStyle::alert : DeckFaceStyle::plain;
  if (target.contains(u"slot")) {
    const int slot = target.value(u"slot").toInt();
    const QString name = callKeyName(calls.names.value(slot));
    out.subtitle = name.isEmpty() ? QString(QStringLiteral("SLOT ") + QString::number(slot))
                                  : QString(QString::number(slot) + QStringLiteral(" \u00b7 ") + name);
  } else if (target.contains(u"role")) {
    out.subtitle = roleLabel(target.value(u"role").toString());
  } else {
    out.subtitle = word == u"cancel" ? QStringLiteral("LAST CALL") : QStringLiteral("ALL");
  }
  return out;
}

void paintKeyFace(QPainter& p, const DeckFace& face) {
  const Look look = lookOf(face.style);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.fillRect(QRectF(0, 0, kSide, kSide), look.background);
  if (look.ring) {
    p.setPen(QPen(*look.ring, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(QPointF(6.5, 6.5), QPointF(137.5, 137.5)), 20, 20);
  }
  paintMark(p, look.mark);
  // The huge room switches the squeeze off, so the caption keeps its natural width.
  paintLine(p, keyFont(QFont::DemiBold, 14), look.caption, face.subtitle, 127, 1e9);

  const QStringList lines = face.title.split(u'\n');
  const qreal room = look.ring ? 108 : 124;
  // One size serves all lines, so a long second line also shrinks the first. Size 20 is taken
  // without measuring; a line still too wide there is squeezed by paintLine.
  int size = 32;
  // Smaller in steps of 2 down to 20 while a line does not fit.
  while (size > 20) {
    const QFontMetricsF metrics(keyFont(QFont::ExtraBold, size));
    bool fits = true;
    for (const QString& line : lines) fits = fits && metrics.horizontalAdvance(line) <= room;
    if (fits) break;
    size -= 2;
  }
  const QFont title = keyFont(QFont::ExtraBold, size);
  const qreal h = size * 0.727;
  const qsizetype n = lines.size();
  // Centres the block of lines on y = 76, counting 0.727 of the font size as a line's height and 7
  // between lines. Two lines at size 32 are 23.26 high each, 53.53 together, so the baselines fall
  // at 72.5 and 102.76.
  qreal baseline = 76 - (n * h + (n - 1) * 7) / 2 + h;
  for (const QString& line : lines) {
    paintLine(p, title, look.title, line, baseline, room);
    baseline += 7 + h;
  }
}

QByteArray renderKeyFacePng(const DeckFace& face) {
  QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels until it is filled.
  image.fill(Qt::transparent);
  {
    // The painter's scope ends before the image is saved, so painting is finished by then.
    QPainter painter(&image);
    paintKeyFace(painter, face);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    throw StreamDeckProfileError(QStringLiteral("Could not draw the key ") + face.title.simplified() + u'.');
  return png;
}

// Takes the face by value so that the coroutine owns it; the drawing itself runs without
// suspending.
QCoro::Task<QByteArray> renderKeyFace(DeckFace face) {
  co_return renderKeyFacePng(face);
}

QCoro::Task<> loadKeyArtFonts() {
  // The shipped faces register synchronously; nothing is fetched.
  registerBundledFonts();
  co_return;
}

}  // namespace qor::streamdeck
