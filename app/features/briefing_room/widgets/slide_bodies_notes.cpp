// The note slide and the calls-and-radio slide.
#include "app/features/briefing_room/widgets/slide_sketch.h"

#include <QTextCharFormat>

namespace qor::slide_sketch {

void note(Sketch& s, const SlideContext& c, const QRectF& body) {
  const QList<NoteLine> lines = parseNote(c.slide.note.value_or(QString()));
  bool any = false;
  for (const NoteLine& line : lines) any = any || !line.runs.isEmpty();
  if (!any) {
    s.empty(body, QStringLiteral("An empty note."));
    return;
  }
  const SlideInks& inks = s.inks();
  double y = body.top();
  for (const NoteLine& line : lines) {
    if (y >= body.bottom()) break;
    const TextRule base{line.heading ? 32.0 : 18.0, inks.ink, 500};
    if (line.heading) y += 8;
    double x = body.left();
    if (line.bullet) {
      const TextRule bullet{18, inks.accent, 500};
      const QString glyph = QStringLiteral("\u2022");
      const double w = Sketch::widthOf(glyph, bullet) + 1;
      s.textOnBaseline(x, y + Sketch::baselineBelowTop(base), w, glyph, bullet, QStringLiteral("note-bullet"));
      x += w + 8;
    }
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const NoteRun& run : line.runs) {
      QTextCharFormat f;
      f.setFont(fontOf(base));
      f.setForeground(inks.ink);
      if (run.bold || line.heading) f.setFontWeight(800);
      if (run.italic) f.setFontItalic(true);
      formats.append({int(text.size()), int(run.text.size()), f});
      text += run.text;
    }
    if (text.isEmpty()) {
      // An empty line between others keeps its height.
      y += Sketch::lineOf(base) + 4;
      continue;
    }
    y += s.rich(x, y, body.right() - x, text, formats, base,
                line.heading ? QStringLiteral("note-heading") : QStringLiteral("note-line"));
    y += line.heading ? 8 : 4;
  }
}

void calls(Sketch& s, const SlideContext& c, const QRectF& body) {
  Q_UNUSED(c);
  const SlideInks& inks = s.inks();
  const double column = (body.width() - 24) / 2;
  static const std::pair<const char*, const char*> kCalls[] = {
      {"FOLLOW", "stay on the named wheel"},          {"GET READY", "the move is coming \u2014 be in position"},
      {"GO", "now: the attack / the sprint"},         {"REGROUP", "everyone back together"},
      {"PROTECT", "keep the leader out of the wind"}, {"EASE", "save energy, sit in"},
  };
  static const char* const kChecks[] = {
      "Join Team Radio on Discord before the start",
      "Push-to-talk key tested (one word, then release)",
      "Discord on the phone as a backup",
      "A private word: the DS pulls you into Radio 1:1",
      "Zwift companion open, PowerUps noted",
      "Two bottles filled, fan on",
  };
  const TextRule labelRule{14, inks.dim};
  const TextRule callRule{18, inks.accent, 800};
  const TextRule meaningRule{14, inks.ink, 500, 1.25, 0, false, 2};
  double y = body.top();
  y += s.text(body.left(), y, column, QStringLiteral("The calls you will hear"), labelRule,
              QStringLiteral("calls-label")) +
       6;
  for (const auto& [call, meaning] : kCalls) {
    const double baseline = y + Sketch::baselineBelowTop(callRule);
    const double h1 = s.text(body.left(), y, 130, QString::fromUtf8(call), callRule, QStringLiteral("call"));
    const double h2 = s.textOnBaseline(body.left() + 130, baseline, column - 130, QString::fromUtf8(meaning),
                                       meaningRule, QStringLiteral("call-meaning"));
    y += std::max(h1, h2) + 4;
  }
  y += 4;
  s.text(body.left(), y, column,
         QStringLiteral("Answer ROGER or NEGATIVE \u2014 in the app, on Discord or on the deck."),
         TextRule{14, inks.dim, 500, 1.25, 0, false, 2}, QStringLiteral("calls-answer"));

  const double rx = body.left() + column + 24;
  double ry = body.top();
  ry += s.text(rx, ry, column, QStringLiteral("Radio checklist"), labelRule, QStringLiteral("checklist-label")) + 6;
  const TextRule itemRule{14, inks.ink, 500, 1.25, 0, false, 2};
  for (const char* item : kChecks) {
    const double line = Sketch::lineOf(itemRule);
    // An empty box: drawn only, nothing can be ticked.
    QPainterPath box;
    box.addRoundedRect(QRectF(rx + 1, ry + (line - 14) / 2, 14, 14), 3, 3);
    s.path(box, QPen(inks.accent, 2), Qt::NoBrush, QStringLiteral("check-box"));
    ry += s.text(rx + 26, ry, column - 26, QString::fromUtf8(item), itemRule, QStringLiteral("check-item")) + 8;
  }
}

}  // namespace qor::slide_sketch
