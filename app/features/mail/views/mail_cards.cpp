/*
 * Turns the JSON facts of a mail into the widgets shown as its body. mailBodyCard reads the kind
 * and hands the facts to one card builder. The builders read fields through small typed readers
 * that answer nullopt or an empty value for a missing or mistyped field, so a card drops a line or
 * shows a fallback instead of failing. They fill shared parts such as mailCardHead, the tiles and
 * MailCard. Widgets are mostly made without a parent and get their owner when a layout takes them
 * in. The podium ceremony is a separate coroutine over the same result facts.
 */
#include "app/features/mail/views/mail_cards.h"

#include "app/core/widgets/qor_plain_label.h"
#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/graphemes.h"
#include "app/core/utils/stage_title.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/broadcast/broadcast_api.h"
#include "app/features/mail/views/mail_components.h"
#include "app/features/mail/views/mail_motion.h"
#include "app/features/mail/views/offer_card.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// --- Reading the facts by type

std::optional<QString> text(const QJsonObject& o, const char* key) {
  // A missing key gives an undefined value, which fails the type check just as a number or null
  // does. An empty string still counts as present; nonEmpty is the reader that drops it.
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isString()) return std::nullopt;
  return v.toString();
}

// For fields where an empty text must act like a missing one, such as club_id: an empty id then
// picks the plain shield in mailKitCrest, while text would pass it on as a team.
std::optional<QString> nonEmpty(const QJsonObject& o, const char* key) {
  std::optional<QString> t = text(o, key);
  if (t && t->isEmpty()) return std::nullopt;
  return t;
}

std::optional<double> number(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  // isDouble holds for whole JSON numbers too. The finite check keeps NaN and infinity away from
  // the trunc, clamp and llround calls made on the result.
  if (!v.isDouble() || !std::isfinite(v.toDouble())) return std::nullopt;
  return v.toDouble();
}

// Whole numbers cut off any fraction, saturating far outside any real count.
std::optional<qint64> whole(const QJsonObject& o, const char* key) {
  const std::optional<double> n = number(o, key);
  if (!n) return std::nullopt;
  // 2.9 and -2.9 lose their fraction towards zero, giving 2 and -2. The clamp must come before the
  // cast, because converting a double outside the qint64 range is undefined; up to 1e15 a double
  // also still holds each whole number exactly.
  return qint64(std::clamp(std::trunc(*n), -1e15, 1e15));
}

bool flag(const QJsonObject& o, const char* key) {
  // Only a JSON true counts: a missing key, the number 1 or the text "true" all read as false.
  return o.value(QLatin1String(key)) == QJsonValue(true);
}

std::optional<QString> anyText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  // Fifteen significant digits print 5 as "5" and 2.5 as "2.5"; at seventeen, 0.1 would come out
  // as 0.10000000000000001.
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return std::nullopt;
}

std::optional<QString> anyText(const QJsonObject& o, const char* key) {
  return anyText(o.value(QLatin1String(key)));
}

QJsonObject map(const QJsonObject& o, const char* key) {
  // toObject gives an empty object for anything that is not one, so lookups can be nested, as in
  // text(map(leaders, colour), "name"), with no check in between.
  return o.value(QLatin1String(key)).toObject();
}

QList<QJsonObject> maps(const QJsonValue& v) {
  QList<QJsonObject> out;
  if (!v.isArray()) return out;
  // Entries that are not objects are skipped one by one, so a single odd entry does not lose the
  // rest of the list.
  for (const QJsonValue& e : v.toArray())
    if (e.isObject()) out << e.toObject();
  return out;
}

QString joinPresent(const QStringList& parts) {
  // Empty parts leave no stray separator: "A", an empty text and "B" join as "A · B".
  QStringList kept;
  for (const QString& p : parts)
    if (!p.isEmpty()) kept << p;
  return kept.join(QStringLiteral(" · "));
}

// A stage's number and name as the title rule joins them; a number that is
// not a whole number is shown as it came.
QString mailStageTitle(const std::optional<QString>& number, const std::optional<QString>& name) {
  bool whole = false;
  // toLongLong sets whole to false for a text such as "2.5", and it stays false when there is no
  // number. "7" then goes through stageTitle, while "2.5" with the name Alpe gives "Stage 2.5 ·
  // Alpe". With neither number nor name the word Stage stands alone.
  const qint64 n = number ? number->toLongLong(&whole) : 0;
  if (whole) return stageTitle(n, name.value_or(QString()), QStringLiteral(" · "));
  QStringList parts;
  if (number) parts << QStringLiteral("Stage ") + *number;
  if (name) parts << *name;
  return parts.isEmpty() ? QStringLiteral("Stage") : joinPresent(parts);
}

// --- Small views

QLabel* plain(const QString& s, const QorTextStyle& style, const QString& key = {}, bool wrap = true) {
  auto* l = new QLabel(s);
  // Plain text is forced because QLabel otherwise guesses the format, and a mail text with angle
  // brackets in it could be taken for rich text and lose them.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(wrap);
  if (!key.isEmpty()) l->setObjectName(key);
  style.applyTo(l);
  // A caller that needs a label to keep its own width in a row sets the size policy after this
  // call, as the podium tag and the classification rows do.
  qorLetLabelFlow(l);
  return l;
}

QorTextLine* capsLine(const QString& s, const QColor& color, const QString& key = {}) {
  auto* line = new QorTextLine(s.toUpper());
  if (!key.isEmpty()) line->setObjectName(key);
  QFont f = QorType::captionStyle(std::nullopt, 800).font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  line->setTextFont(f);
  line->setColor(color);
  return line;
}

class IconView : public QWidget {
 public:
  IconView(QString icon, int size, QColor color, bool filled = true)
      : icon_(std::move(icon)), size_(size), color_(std::move(color)), filled_(filled) {
    setFixedSize(size, size);
    // The icon exists only as painted pixels, so the property keeps its name readable from outside
    // the widget.
    setProperty("mailIcon", icon_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!filled_) p.setOpacity(0.9);
    drawMailIcon(p, rect(), icon_, size_, color_);
  }

 private:
  QString icon_;
  int size_;
  QColor color_;
  bool filled_;
};

QWidget* sectionLabel(const QString& s, const QString& icon = {}) {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 4, 0, 8);
  row->setSpacing(6);
  if (!icon.isEmpty()) row->addWidget(new IconView(icon, 14, QorColors::textMuted()));
  row->addWidget(capsLine(s, QorColors::textMuted()), 1);
  return w;
}

QWidget* column(std::initializer_list<QWidget*> children, int spacing = 0) {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(spacing);
  for (QWidget* c : children)
    if (c) l->addWidget(c);
  return w;
}

QVBoxLayout* columnLayout(QWidget* w) {
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  return l;
}

QWidget* disc(const QString& icon) {
  return new MailIconDisc(icon, 64);
}

// --- Simple cards

QWidget* infoCard(const QString& icon, const QString& kicker, const QString& headline, const QString& line) {
  // The key takes in the whole kicker: "Race briefing" becomes mail-facts-race_briefing. Rewording
  // a kicker therefore also changes the object name.
  QString key = kicker.toLower();
  key.replace(u' ', u'_');
  return new MailCard(mailCardHead(disc(icon), kicker, headline, line), 16, false, QStringLiteral("mail-facts-") + key);
}

// The note does two jobs. Text that is not blank is shown in quotes above the body, and its mere
// presence, even when empty, marks the body as quoted and puts it behind a rule. Only the forward
// branch of mailBodyCard passes a note; the others pass nullopt and get an unindented body.
QWidget* textCard(const QString& icon, const QString& kicker, const QString& subtitle, const QString& body,
                  const std::optional<QString>& note) {
  auto* inner = new QWidget;
  QVBoxLayout* l = columnLayout(inner);
  l->addWidget(mailCardHead(disc(icon), kicker, subtitle.isEmpty() ? kicker : subtitle, std::nullopt));
  if (note && !note->trimmed().isEmpty()) {
    l->addSpacing(12);
    QorTextStyle s = QorType::bodyStyle(QorColors::textPrimary(), 700);
    s.lineHeight = 1.45;
    l->addWidget(plain(u'"' + note->trimmed() + u'"', s, QStringLiteral("mail-text-card-note")));
  }
  if (!body.trimmed().isEmpty()) {
    l->addSpacing(12);
    QorTextStyle s = QorType::bodyStyle(QorColors::textSecondary());
    s.lineHeight = 1.45;
    QLabel* t = plain(body.trimmed(), s, QStringLiteral("mail-text-card-text"));
    if (note) {
      // A quotation: indented behind a rule.
      auto* quote = new QWidget;
      quote->setObjectName(QStringLiteral("mail-text-card-quote"));
      auto* row = new QHBoxLayout(quote);
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(12);
      auto* rule = new QWidget;
      rule->setFixedWidth(3);
      // A plain QWidget does not fill its own background. With auto-fill on it paints the Window
      // role of its palette, which is why that role carries the colour.
      rule->setAutoFillBackground(true);
      QPalette pal = rule->palette();
      pal.setColor(QPalette::Window, QorColors::border());
      rule->setPalette(pal);
      row->addWidget(rule);
      row->addWidget(t, 1);
      l->addWidget(quote);
    } else {
      l->addWidget(t);
    }
  }
  // Only the first word goes into the key, as the kicker can hold a name: any "Forwarded by"
  // kicker ends up as mail-facts-forwarded.
  QString first = kicker.section(u' ', 0, 0).toLower();
  return new MailCard(inner, 16, false, QStringLiteral("mail-facts-") + first);
}

// --- Race cards

QString placesLabel(const std::optional<qint64>& change) {
  // An unknown change reads as new in the standings. Otherwise 2 gives "▲ 2", -3 gives "▼ 3" and 0
  // gives "="; the negation cannot overflow because whole limits its result to 1e15 either way.
  if (!change) return QStringLiteral("new");
  if (*change > 0) return QStringLiteral("▲ ") + QString::number(*change);
  if (*change < 0) return QStringLiteral("▼ ") + QString::number(-*change);
  return QStringLiteral("=");
}

QColor jerseyColor(const QString& colour) {
  if (colour == u"yellow") return QorColors::jerseyYellow();
  if (colour == u"green") return QorColors::jerseyGreen();
  // "red", the mountains jersey, has no branch of its own and ends here together with any unknown
  // colour.
  return QorColors::jerseyPolkaDot();
}

QWidget* podiumCard(const QJsonObject& results, const QString& title) {
  const QList<MailPodiumPlace> places = MailPodiumPlace::fromFacts(results.value(QStringLiteral("podium")));
  // stageCard checks for places before it calls, so this empty widget is a guard that keeps the
  // result non-null.
  if (places.isEmpty()) return new QWidget;
  QMap<qint64, MailPodiumPlace> byPlace;
  // Keyed by place, so of two entries that share a place the later one wins.
  for (const MailPodiumPlace& p : places) byPlace.insert(p.place, p);
  QList<MailPodiumPlace> order;
  // Second, first, third from left to right puts the winner in the middle. A missing place leaves
  // no gap, and places beyond three are not shown.
  for (qint64 n : {2, 1, 3})
    if (byPlace.contains(n)) order << byPlace.value(n);
  const QJsonObject leaders = map(results, "jersey_leaders");
  auto* inner = new QWidget;
  QVBoxLayout* l = columnLayout(inner);
  l->addWidget(capsLine(title, QorColors::textSecondary()));
  l->addSpacing(8);
  auto* steps = new QWidget;
  // The fixed height has to hold the tallest column: the winner's kit of 120, the gap of 4 and the
  // step of 56 make 180 of the 186 pixels. A taller kit or step needs a larger value here.
  steps->setFixedHeight(186);
  auto* srow = new QHBoxLayout(steps);
  srow->setContentsMargins(0, 0, 0, 0);
  srow->setSpacing(0);
  // The names stand in a row of their own below the steps, one column for each step with the same
  // stretch, so a name that wraps cannot lift a step.
  auto* names = new QHBoxLayout;
  names->setSpacing(0);
  for (const MailPodiumPlace& p : order) {
    auto* col = new QWidget;
    col->setObjectName(QStringLiteral("mail-podium-place-") + QString::number(p.place));
    auto* c = new QVBoxLayout(col);
    c->setContentsMargins(2, 0, 2, 0);
    c->setSpacing(4);
    // The stretch pushes kit and step down, so steps of different heights share one base line.
    c->addStretch(1);
    if (p.teamId) {
      auto* kit = new KitSwatch(std::nullopt, KitSwatchSize::l, *p.teamId, p.teamName, p.teamTag);
      kit->setFixedSize(p.place == 1 ? QSize(96, 120) : QSize(76, 95));
      c->addWidget(kit, 0, Qt::AlignHCenter);
    }
    const int h = p.place == 1 ? 56 : p.place == 2 ? 40 : 28;
    auto* step = new QLabel(QString::number(p.place));
    step->setAlignment(Qt::AlignCenter);
    step->setFixedHeight(h);
    QorType::headingStyle(p.place == 1 ? QorColors::jerseyYellow() : QorColors::textSecondary(), 800).applyTo(step);
    step->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %1, stop:1 %2);"
                                       "border-top: 2px solid %3;")
                            .arg(QorColors::surfaceLight().name(), QorColors::surface().name(),
                                 (p.place == 1 ? QorColors::jerseyYellow() : QorColors::border()).name()));
    c->addWidget(step);
    srow->addWidget(col, 1);
    auto* nameCol = new QVBoxLayout;
    nameCol->setSpacing(2);
    QLabel* name = plain(p.name.value_or(QStringLiteral("A former rider")), QorType::bodyStyle(std::nullopt, 700));
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nameCol->addWidget(name);
    if (p.teamId) {
      auto* teamRow = new QHBoxLayout;
      teamRow->setSpacing(4);
      teamRow->addStretch(1);
      teamRow->addWidget(new TeamBadge(*p.teamId, TeamBadgeSize::s, p.teamName, p.teamTag));
      QLabel* tag = plain(p.teamTag.value_or(QString()), QorType::captionStyle(std::nullopt, 700), {}, false);
      tag->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
      teamRow->addWidget(tag);
      teamRow->addStretch(1);
      nameCol->addLayout(teamRow);
    }
    nameCol->addStretch(1);
    names->addLayout(nameCol, 1);
  }
  l->addWidget(steps);
  l->addSpacing(8);
  l->addLayout(names);
  if (!leaders.isEmpty()) {
    auto* divider = new QWidget;
    divider->setFixedHeight(24);
    l->addWidget(divider);
    auto* jrow = new QHBoxLayout;
    const std::pair<const char*, const char*> jerseys[] = {{"yellow", "Leader"}, {"green", "Points"}, {"red", "Mountains"}};
    for (const auto& [colour, label] : jerseys) {
      auto* jc = new QVBoxLayout;
      jc->setSpacing(2);
      const QColor c = jerseyColor(QLatin1String(colour));
      jc->addWidget(new IconView(QStringLiteral("checkroom"), 18, c), 0, Qt::AlignHCenter);
      auto* cap = capsLine(QLatin1String(label), c);
      jc->addWidget(cap, 0, Qt::AlignHCenter);
      // All three jerseys are listed once there is any leader data; one without a named holder
      // shows a dash.
      QLabel* holder = plain(text(map(leaders, colour), "name").value_or(QStringLiteral("—")), QorType::bodyStyle());
      holder->setAlignment(Qt::AlignHCenter);
      jc->addWidget(holder);
      jrow->addLayout(jc, 1);
    }
    l->addLayout(jrow);
  }
  return new MailCard(inner, 16, true, QStringLiteral("mail-podium"));
}

QWidget* ourRiders(const QJsonObject& results) {
  const QList<QJsonObject> riders = maps(results.value(QStringLiteral("team_riders")));
  // Null tells stageCard to leave out both the fold and the gap before it.
  if (riders.isEmpty()) return nullptr;
  int counted = 0;
  QStringList leaders;
  for (const QJsonObject& r : riders) {
    if (flag(r, "counted")) ++counted;
    const std::optional<qint64> place = whole(r, "place");
    const std::optional<QString> name = text(r, "name");
    // The summary takes the first two riders, in list order, that have both a place and a name,
    // and shows only the first word of each name. Skipping empty sections keeps a leading space
    // from yielding an empty name.
    if (leaders.size() < 2 && place && name)
      leaders << name->section(u' ', 0, 0, QString::SectionSkipEmpty) + u' ' + ordinal(*place);
  }
  const QString summary =
      joinPresent({QStringLiteral("Our ") + QString::number(riders.size()) +
                       (riders.size() == 1 ? QStringLiteral(" rider") : QStringLiteral(" riders")),
                   leaders.join(QStringLiteral(", ")), QString::number(counted) + QStringLiteral(" counted")});
  QorCollapsibleOptions o;
  o.title = QStringLiteral("Full classification");
  o.subtitle = summary;
  o.leadingIcon = 0xE242;  // numbered list
  o.card = true;
  o.memoryId = QStringLiteral("mail.result.classification");
  // riders is captured by copy because the body is built when the section opens, which can be long
  // after this function has returned. Each call makes fresh widgets, so it can be called again
  // after the section was closed.
  o.body = [riders] {
    auto* body = new QWidget;
    QVBoxLayout* l = columnLayout(body);
    for (const QJsonObject& r : riders) {
      auto* row = new QWidget;
      row->setMinimumHeight(48);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      const std::optional<qint64> place = whole(r, "place");
      QLabel* p = plain(place ? QString::number(*place) + u'.' : QStringLiteral("—"),
                        QorType::bodyStyle(place && *place <= 3 ? QorColors::primary() : QorColors::textPrimary(), 700),
                        {}, false);
      // One-line texts of a row: each keeps its own width (a flowing label's
      // would be ignored, and the name would be drawn over the place).
      p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
      p->setFixedWidth(40);
      h->addWidget(p);
      auto* who = new QVBoxLayout;
      who->setSpacing(0);
      who->addWidget(plain(text(r, "name").value_or(QStringLiteral("A former rider")), QorType::bodyStyle(std::nullopt, 700), {}, false));
      if (const std::optional<QString> type = text(r, "rider_type"))
        who->addWidget(plain(mailRoleWord(*type), QorType::captionStyle(QorColors::textMuted()), {}, false));
      h->addLayout(who, 1);
      // A rider who does not count gets words instead of points, even when the facts hold a
      // number; a counted one without points shows "0 pts".
      QLabel* points = flag(r, "counted")
                           ? plain(QString::number(whole(r, "points").value_or(0)) + QStringLiteral(" pts"),
                                   QorType::bodyStyle(QorColors::textPrimary()), {}, false)
                           : plain(QStringLiteral("not counted"), QorType::captionStyle(QorColors::textMuted()), {}, false);
      points->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
      h->addWidget(points);
      l->addWidget(row);
    }
    return body;
  };
  auto* fold = new QorCollapsibleSection(o);
  fold->setObjectName(QStringLiteral("mail-fold-classification"));
  return fold;
}

QWidget* stageCard(const QJsonObject& facts, bool animate) {
  const bool hasResults = facts.value(QStringLiteral("results")).isObject();
  // Without results this is an empty object, so the readers below find nothing in it and the tiles
  // and the best rider drop out with no further check.
  const QJsonObject results = map(facts, "results");
  auto* col = new QWidget;
  col->setObjectName(QStringLiteral("mail-facts-stage"));
  QVBoxLayout* l = columnLayout(col);

  // anyText lets the stage number arrive as a JSON number or as text.
  const QString title = mailStageTitle(anyText(facts, "stage_number"), text(facts, "name"));
  const QString where =
      joinPresent({text(facts, "world").value_or(QString()), text(facts, "route_name").value_or(QString())});
  const QString subline =
      joinPresent({formatMailTime(facts.value(QStringLiteral("race_date"))).value_or(QString()), where});
  auto* inner = new QWidget;
  QVBoxLayout* il = columnLayout(inner);
  il->addWidget(mailCardHead(disc(hasResults ? QStringLiteral("emoji_events") : QStringLiteral("flag")),
                             hasResults ? QStringLiteral("Result") : QStringLiteral("Stage"), title, subline));
  if (!hasResults) {
    if (const std::optional<QString> deadline = formatMailTime(facts.value(QStringLiteral("lineup_deadline")))) {
      il->addSpacing(8);
      il->addWidget(plain(QStringLiteral("Line-up deadline ") + *deadline, QorType::bodyStyle(),
                          QStringLiteral("mail-stage-deadline")));
    }
    if (facts.value(QStringLiteral("status")).isString())
      il->addWidget(plain(mailStatusWord(facts.value(QStringLiteral("status"))), QorType::captionStyle(),
                          QStringLiteral("mail-stage-status")));
  }
  l->addWidget(new MailCard(inner, 16, hasResults, QStringLiteral("mail-stage-card")));
  // Checked here so that neither the gap nor an empty widget is added when no podium entry has a
  // place.
  if (hasResults && !MailPodiumPlace::fromFacts(results.value(QStringLiteral("podium"))).isEmpty()) {
    l->addSpacing(16);
    l->addWidget(podiumCard(results, QStringLiteral("Podium")));
  }
  // Tiles are collected before any layout work, so the gap, the team heading and the grid appear
  // only when there is at least one.
  QList<QWidget*> tiles;
  if (const std::optional<qint64> rank = whole(results, "stage_rank")) {
    std::optional<QString> note;
    if (const std::optional<qint64> of = whole(results, "teams_ranked"))
      note = QStringLiteral("of ") + QString::number(*of) + QStringLiteral(" teams");
    tiles << mailStatTile(QStringLiteral("Stage"), ordinal(*rank), note, std::nullopt, false);
  }
  if (const std::optional<qint64> score = whole(results, "team_score")) {
    std::optional<QString> note;
    if (const std::optional<qint64> c = whole(results, "counted"))
      note = QString::number(*c) + u' ' + (*c == 1 ? QStringLiteral("rider") : QStringLiteral("riders")) +
             QStringLiteral(" counted");
    tiles << mailStatTile(QStringLiteral("Score"), QString::number(*score), note, std::nullopt, animate);
  }
  if (const std::optional<qint64> pos = whole(results, "position")) {
    // The note joins movement and points: a change of 2 with 120 points reads "▲ 2 · 120 pts".
    QStringList note{placesLabel(whole(results, "position_change"))};
    if (const std::optional<qint64> pts = whole(results, "total_points")) note << QString::number(*pts) + QStringLiteral(" pts");
    tiles << mailStatTile(QStringLiteral("Standings"), ordinal(*pos), joinPresent(note), std::nullopt, false);
  }
  // The empty value makes mailStatTile leave out its large line, so this tile holds just the label
  // and the note.
  if (const QString jerseys = stageJerseyText(results); !jerseys.isEmpty())
    tiles << mailStatTile(QStringLiteral("Jerseys"), QString(), jerseys, QorColors::jerseyYellow(), false);
  if (!tiles.isEmpty()) {
    l->addSpacing(16);
    if (const std::optional<QString> team = text(facts, "team_name")) l->addWidget(sectionLabel(*team, QStringLiteral("groups")));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // Two tiles to a row: index 2 goes to row 1, column 0. Absent facts add no tile, so the rest
    // move up without holes.
    for (int i = 0; i < tiles.size(); ++i) grid->addWidget(tiles[i], i / 2, i % 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    l->addLayout(grid);
  }
  const QJsonObject best = map(results, "best_rider");
  if (const std::optional<QString> name = text(best, "name")) {
    QString s = QStringLiteral("Best rider: ") + *name;
    if (const std::optional<qint64> pos = whole(best, "position")) s += QStringLiteral(" · ") + ordinal(*pos);
    l->addSpacing(8);
    l->addWidget(plain(s, QorType::bodyStyle(), QStringLiteral("mail-best-rider")));
  }
  if (hasResults)
    if (QWidget* riders = ourRiders(results)) {
      l->addSpacing(16);
      l->addWidget(riders);
    }
  return col;
}

QWidget* debriefNote(const QJsonObject& note, bool highlight) {
  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const QString name = text(note, "name").value_or(QStringLiteral("A rider"));
  row->addWidget(new AvatarCircle(QString(), name, text(note, "rider_id"), 36), 0, Qt::AlignTop);
  auto* col = new QVBoxLayout;
  col->setSpacing(0);
  auto* head = new QHBoxLayout;
  QString line = name;
  if (const std::optional<qint64> place = whole(note, "place")) line += QStringLiteral(" · ") + QString::number(*place) + u'.';
  head->addWidget(plain(line, QorType::bodyStyle(std::nullopt, 700), {}, false), 1);
  if (const std::optional<qint64> mark = whole(note, "mark")) head->addWidget(mailStars(*mark));
  col->addLayout(head);
  if (const std::optional<QString> type = text(note, "rider_type")) col->addWidget(plain(mailRoleWord(*type), QorType::captionStyle()));
  if (const std::optional<QString> t = nonEmpty(note, "note")) {
    col->addSpacing(2);
    col->addWidget(plain(*t, QorType::bodyStyle(QorColors::textSecondary())));
  }
  row->addLayout(col, 1);
  auto* card = new MailCard(inner, 12, highlight, QStringLiteral("mail-debrief-note"));
  card->setProperty("mailHighlighted", highlight);
  return card;
}

QWidget* debriefCard(const QJsonObject& facts, const std::optional<QString>& viewer) {
  auto* col = new QWidget;
  col->setObjectName(QStringLiteral("mail-facts-debrief"));
  QVBoxLayout* l = columnLayout(col);
  const QString met = text(facts, "objective_met").value_or(QString());
  QString word = QStringLiteral("NOT JUDGED"), icon = QStringLiteral("flag");
  QColor colour = QorColors::textMuted();
  // An absent or unknown verdict matches no branch and keeps the neutral word, icon and colour set
  // above.
  if (met == u"yes") word = QStringLiteral("MET"), icon = QStringLiteral("task_alt"), colour = QorColors::success();
  else if (met == u"partly") word = QStringLiteral("PARTLY MET"), icon = QStringLiteral("radio_button_checked"), colour = QorColors::warning();
  else if (met == u"no") word = QStringLiteral("NOT MET"), icon = QStringLiteral("cancel"), colour = QorColors::error();
  const QJsonObject objective = map(facts, "objective");
  QString aim = text(objective, "objective").value_or(QStringLiteral("Stage ") + anyText(facts, "stage_number").value_or(QString()));
  QStringList detailParts;
  if (const std::optional<QString> t = text(objective, "target")) detailParts << *t;
  if (const std::optional<qint64> b = whole(objective, "best_position")) detailParts << QStringLiteral("best place ") + ordinal(*b);
  // The team's name fills the line when the objective has neither a target nor a best place.
  const QString detail = detailParts.isEmpty() ? anyText(facts, "team_name").value_or(QString()) : joinPresent(detailParts);
  auto* objInner = new QWidget;
  auto* orow = new QHBoxLayout(objInner);
  orow->setContentsMargins(0, 0, 0, 0);
  orow->setSpacing(12);
  auto* verdict = new IconView(icon, 24, colour);
  auto* verdictDisc = new QWidget;
  verdictDisc->setFixedSize(48, 48);
  QColor tint = colour;
  tint.setAlphaF(0.16);
  // HexArgb keeps the alpha of 0.16 in the style sheet text; the default format of name drops it
  // and would give a solid disc. A radius of 24 on a square of 48 makes the circle, and the
  // margins of 12 leave just the 24 pixels the icon needs.
  verdictDisc->setStyleSheet(QStringLiteral("background:%1; border-radius:24px;").arg(tint.name(QColor::HexArgb)));
  auto* vd = new QVBoxLayout(verdictDisc);
  vd->setContentsMargins(12, 12, 12, 12);
  vd->addWidget(verdict);
  orow->addWidget(verdictDisc, 0, Qt::AlignTop);
  orow->addWidget(column({capsLine(QStringLiteral("Objective · ") + word, colour, QStringLiteral("mail-debrief-verdict")),
                          plain(aim, QorType::bodyStyle(std::nullopt, 700)), plain(detail, QorType::captionStyle())}),
                  1);
  l->addWidget(new MailCard(objInner, 16, true, QStringLiteral("mail-debrief-objective")));
  QList<QJsonObject> mine, others;
  for (const QJsonObject& n : maps(facts.value(QStringLiteral("rider_notes")))) {
    // The test for a viewer comes first: two empty optionals compare equal, so without it a note
    // that lacks a rider id would match an absent viewer and count as the reader's own.
    if (viewer && text(n, "rider_id") == viewer) mine << n;
    else others << n;
  }
  // The viewer's notes move to the front and both groups keep their own order. Of five notes the
  // first three stand open and two go into the fold. mid past the end gives an empty list, so with
  // three notes or fewer rest is empty.
  const QList<QJsonObject> ordered = mine + others;
  const QList<QJsonObject> top = ordered.mid(0, 3);
  const QList<QJsonObject> rest = ordered.mid(3);
  if (!top.isEmpty()) {
    l->addSpacing(16);
    l->addWidget(sectionLabel(QStringLiteral("Top notes")));
    for (const QJsonObject& n : top) {
      l->addWidget(debriefNote(n, viewer && text(n, "rider_id") == viewer));
      l->addSpacing(8);
    }
  }
  const QString note = text(facts, "note").value_or(QString()).trimmed();
  // The fold is made only when it has something to show: the written note, the riders beyond the
  // first three, or both.
  if (!note.isEmpty() || !rest.isEmpty()) {
    QStringList sub;
    if (!note.isEmpty()) sub << text(facts, "written_by_name").value_or(QStringLiteral("Your DS")) + QStringLiteral("'s notes on the race");
    if (!rest.isEmpty())
      sub << QString::number(rest.size()) + (rest.size() == 1 ? QStringLiteral(" more rider") : QStringLiteral(" more riders"));
    QorCollapsibleOptions o;
    o.title = QStringLiteral("Full debrief");
    o.subtitle = joinPresent(sub);
    o.leadingIcon = 0xE560;  // rate review
    o.card = true;
    o.memoryId = QStringLiteral("mail.debrief.full");
    // note and rest are copied into the builder, since it can run after the locals here are gone.
    o.body = [note, rest] {
      auto* body = new QWidget;
      QVBoxLayout* bl = columnLayout(body);
      if (!note.isEmpty()) {
        QorTextStyle s = QorType::bodyStyle(QorColors::textSecondary());
        s.lineHeight = 1.45;
        bl->addWidget(plain(note, s, QStringLiteral("mail-debrief-text")));
        bl->addSpacing(8);
      }
      for (const QJsonObject& n : rest) {
        // The viewer's notes were put first, so they reach this list only when there are more than
        // three of them.
        bl->addWidget(debriefNote(n, false));
        bl->addSpacing(8);
      }
      return body;
    };
    auto* fold = new QorCollapsibleSection(o);
    fold->setObjectName(QStringLiteral("mail-fold-debrief"));
    l->addSpacing(8);
    l->addWidget(fold);
  }
  if (facts.value(QStringLiteral("next_stage")).isObject()) {
    const QJsonObject next = map(facts, "next_stage");
    QStringList parts{mailStageTitle(anyText(next, "stage_number"), text(next, "name"))};
    if (const std::optional<QString> d = text(next, "race_date")) {
      const QDateTime at = QDateTime::fromString(*d, Qt::ISODateWithMs);
      // A date that cannot be parsed is left out and the stage title stands alone; a valid one is
      // shown as a local day without the time.
      if (at.isValid()) parts << QLocale(QLocale::English).toString(at.toLocalTime(), QStringLiteral("ddd d MMM"));
    }
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new IconView(QStringLiteral("event"), 18, QorColors::textMuted()));
    row->addWidget(plain(joinPresent(parts), QorType::bodyStyle(std::nullopt, 700), QStringLiteral("mail-debrief-next-text")), 1);
    l->addSpacing(16);
    l->addWidget(sectionLabel(QStringLiteral("Next")));
    l->addWidget(new MailCard(inner, 16, false, QStringLiteral("mail-debrief-next")));
  }
  return col;
}

// --- Contract cards

QWidget* renewalCard(const QJsonObject& facts, bool animate) {
  QList<MailTerm> terms;
  const std::optional<qint64> length = whole(facts, "seasons");
  // Length is the one term that is always listed, with a dash when it is unknown; the others
  // appear only with their fact.
  terms << MailTerm{QStringLiteral("Length"), length ? seasons(*length) : QStringLiteral("—"), QStringLiteral("date_range"),
                    std::nullopt, std::nullopt, QStringLiteral("length")};
  if (const std::optional<double> cost = number(facts, "cost"))
    terms << MailTerm{QStringLiteral("Cost to the club"), formatCredits(*cost), QStringLiteral("account_balance_wallet"),
                      std::nullopt, std::nullopt, QStringLiteral("cost")};
  if (const std::optional<double> salary = number(facts, "salary")) {
    std::optional<QString> earlier;
    const std::optional<double> offered = number(facts, "offered_salary");
    const std::optional<double> countered = number(facts, "counter_salary");
    // The old salary is kept only for a countered renewal whose two known amounts differ. Offered
    // 100 and countered 120 set earlier to 100, which mailTermsGrid strikes through and wraps in a
    // sweep; equal amounts leave a plain tile. The main value still comes from the salary fact.
    if (text(facts, "status") == u"countered" && offered && countered && *offered != *countered)
      earlier = formatCredits(*offered);
    terms << MailTerm{QStringLiteral("Salary"), formatCredits(*salary), QStringLiteral("payments"), earlier,
                      QStringLiteral("a season"), QStringLiteral("salary")};
  }
  // The answer date needs both a readable time and the live flag, so a renewal that is not live
  // shows no deadline.
  if (const std::optional<QString> by = formatMailTime(facts.value(QStringLiteral("expires_at"))); by && flag(facts, "live"))
    terms << MailTerm{QStringLiteral("Answer by"), *by, QStringLiteral("schedule"), std::nullopt, std::nullopt,
                      QStringLiteral("expires")};
  const QString club = nonEmpty(facts, "club_name").value_or(QStringLiteral("Your club"));
  const QString sub = joinPresent({nonEmpty(facts, "rider_name").value_or(QString()), mailStatusWord(facts.value(QStringLiteral("status")))});
  auto* inner = new QWidget;
  QVBoxLayout* l = columnLayout(inner);
  l->addWidget(mailCardHead(mailKitCrest(nonEmpty(facts, "club_id"), club, nonEmpty(facts, "club_tag")),
                            QStringLiteral("Renewal"), club, sub));
  l->addSpacing(12);
  l->addWidget(mailTermsGrid(terms, animate));
  return new MailCard(inner, 16, true, QStringLiteral("mail-facts-renewal"));
}

QWidget* applicantCard(const QJsonObject& facts) {
  const QString name = text(facts, "rider_name").value_or(QStringLiteral("A rider"));
  const QString sub = joinPresent({QStringLiteral("to ") + text(facts, "team_name").value_or(QStringLiteral("the team")),
                                   mailStatusWord(facts.value(QStringLiteral("status")))});
  QList<MailTerm> terms;
  // llround goes to the nearest whole number, so 512.6 reads 513, where whole would cut it to 512.
  if (const std::optional<double> zrs = number(facts, "zrs"))
    terms << MailTerm{QStringLiteral("ZRS"), QString::number(std::llround(*zrs)), QStringLiteral("speed"), std::nullopt,
                      std::nullopt, QStringLiteral("zrs")};
  if (const std::optional<QString> at = formatMailTime(facts.value(QStringLiteral("applied_at"))))
    terms << MailTerm{QStringLiteral("Applied"), *at, QStringLiteral("schedule"), std::nullopt, std::nullopt, std::nullopt};
  auto* inner = new QWidget;
  QVBoxLayout* l = columnLayout(inner);
  l->addWidget(mailCardHead(new AvatarCircle(QString(), name, text(facts, "rider_id"), 64), QStringLiteral("Application"),
                            name, sub));
  l->addSpacing(12);
  l->addWidget(mailTermsGrid(terms, false));
  if (const std::optional<QString> cover = nonEmpty(facts, "cover_note")) {
    l->addSpacing(8);
    l->addWidget(plain(u'"' + *cover + u'"', QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("mail-cover-note")));
  }
  return new MailCard(inner, 16, flag(facts, "live"), QStringLiteral("mail-facts-application"));
}

QWidget* releaseCard(const QJsonObject& facts) {
  const QString name = text(facts, "rider_name").value_or(QStringLiteral("The rider"));
  const QString sub = joinPresent({text(facts, "team_name").value_or(QString()), mailStatusWord(facts.value(QStringLiteral("status")))});
  auto* inner = new QWidget;
  QVBoxLayout* l = columnLayout(inner);
  l->addWidget(mailCardHead(new AvatarCircle(QString(), name, text(facts, "rider_id"), 64), QStringLiteral("Release request"),
                            name, sub));
  l->addSpacing(8);
  const std::optional<QString> reason = nonEmpty(facts, "reason");
  l->addWidget(plain(reason ? u'"' + *reason + u'"' : QStringLiteral("No reason given"),
                     QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("mail-release-reason")));
  if (const std::optional<QString> at = formatMailTime(facts.value(QStringLiteral("requested_at"))))
    l->addWidget(plain(QStringLiteral("Asked ") + *at, QorType::captionStyle(), QStringLiteral("mail-release-asked")));
  return new MailCard(inner, 16, flag(facts, "live"), QStringLiteral("mail-facts-release_request"));
}

}  // namespace

// --- Words

std::optional<QString> formatMailTime(const QJsonValue& value) {
  // Missing, empty and unreadable times all give nullopt, and the callers then leave the time out
  // or use other words.
  if (!value.isString() || value.toString().isEmpty()) return std::nullopt;
  const QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  // The words are always English, but the time is converted to the zone of the device, so one mail
  // can show a different hour, or even day, to two readers. The year is not shown.
  return QLocale(QLocale::English).toString(at.toLocalTime(), QStringLiteral("ddd d MMM, HH:mm"));
}

QString mailStatusWord(const QJsonValue& value) {
  const std::optional<QString> t = anyText(value);
  if (!t) return {};
  QString s = *t;
  // "in_review" becomes "In review". Trimming follows the replacement so that underscores at the
  // ends go too, and a status of nothing but those or blanks ends up empty.
  s.replace(u'_', u' ');
  s = s.trimmed();
  if (s.isEmpty()) return s;
  return s.left(1).toUpper() + s.mid(1);
}

namespace {
QString wordOf(const QString& key) {
  if (key.isEmpty()) return {};
  // This is the fallback for keys without a fixed word: "team_helper" becomes "Team helper".
  // Unlike mailStatusWord it does not trim.
  QString rest = key.mid(1);
  rest.replace(u'_', u' ');
  return key.left(1).toUpper() + rest;
}
}  // namespace

// Several spellings of a key share one word here. Left to wordOf, "all_rounder" would lose its
// hyphen and "tt" would read "Tt"; an unknown role still gets a readable form there.
QString mailRoleWord(const QString& key) {
  if (key == u"climber") return QStringLiteral("Climber");
  if (key == u"sprinter") return QStringLiteral("Sprinter");
  if (key == u"all_rounder" || key == u"allrounder") return QStringLiteral("All-rounder");
  if (key == u"tt" || key == u"time_trial" || key == u"tt_specialist") return QStringLiteral("Time trial");
  if (key == u"domestique") return QStringLiteral("Domestique");
  if (key == u"puncheur") return QStringLiteral("Puncheur");
  return wordOf(key);
}

QString mailLeadershipWord(const QString& key) {
  if (key == u"rider") return QStringLiteral("Rider");
  if (key == u"road_captain") return QStringLiteral("Road captain");
  // Both keys get the same words, where wordOf would turn "leader" into just "Leader".
  if (key == u"team_leader" || key == u"leader") return QStringLiteral("Team leader");
  return wordOf(key);
}

QString seasons(qint64 count) {
  return QString::number(count) + QStringLiteral(" season") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString stageJerseyText(const QJsonObject& results) {
  const QJsonObject jerseys = map(results, "jerseys");
  const std::pair<const char*, const char*> colours[] = {
      {"yellow", "Yellow (GC)"}, {"green", "Green (points)"}, {"red", "Red (KOM)"}};
  QStringList parts;
  for (const auto& [colour, label] : colours) {
    // A colour that is absent or in another state is skipped. Yellow gained and red lost give
    // "Yellow (GC) won · Red (KOM) lost"; with no match the text is empty, and stageCard then adds
    // no jersey tile.
    const QString v = jerseys.value(QLatin1String(colour)).toString();
    QString verb;
    if (v == u"gained") verb = QStringLiteral("won");
    else if (v == u"kept") verb = QStringLiteral("kept");
    else if (v == u"lost") verb = QStringLiteral("lost");
    else continue;
    parts << QLatin1String(label) + u' ' + verb;
  }
  return parts.join(QStringLiteral(" · "));
}

// --- Shared parts

QLabel* mailPlainText(const QString& s, const QorTextStyle& style, const QString& key, bool wrap) {
  return plain(s, style, key, wrap);
}

QWidget* mailCapsText(const QString& s, const QColor& color, const QString& key) {
  return capsLine(s, color, key);
}

QWidget* mailIcon(const QString& icon, int size, const QColor& color) {
  return new IconView(icon, size, color);
}

// The layout takes child in, which makes the card its owner. The padding counts from the widget's
// edge, because the frame is painted inside it.
MailCard::MailCard(QWidget* child, int padding, bool accent, const QString& key, QWidget* parent)
    : QWidget(parent), accent_(accent) {
  if (!key.isEmpty()) setObjectName(key);
  setProperty("mailAccent", accent);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(padding, padding, padding, padding);
  l->addWidget(child);
}

void MailCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A pen is centred on its path, so the inset of half a pixel puts a one-pixel border fully
  // inside the widget instead of having its outer half cut off.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(accent_ ? QorColors::accentBorder() : QorColors::cardBorder(), accent_ ? 1.5 : 1));
  p.setBrush(QorColors::cardBg());
  p.drawRoundedRect(r, 12, 12);
}

MailIconDisc::MailIconDisc(QString icon, double diameter, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), diameter_(diameter) {
  setObjectName(QStringLiteral("mail-icon-disc"));
  // The diameter may be fractional, as with 0.6 * size in mailKitCrest: a size of 64 gives 38.4,
  // and rounding up to 39 keeps the disc from being cut.
  setFixedSize(QSize(int(std::ceil(diameter)), int(std::ceil(diameter))));
}

QSize MailIconDisc::sizeHint() const {
  return {int(std::ceil(diameter_)), int(std::ceil(diameter_))};
}

void MailIconDisc::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surfaceLight());
  const QRectF r(0.5, 0.5, diameter_ - 1, diameter_ - 1);
  p.drawEllipse(r);
  // The icon gets the middle half of the disc: for a diameter of 64 its box starts at 16 and is 32
  // wide.
  const double half = diameter_ / 2;
  drawMailIcon(p, QRectF(half / 2, half / 2, half, half), icon_, int(half), QorColors::textSecondary());
}

QWidget* mailCardHead(QWidget* leading, const QString& kicker, const QString& title,
                      const std::optional<QString>& subline) {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("mail-card-head"));
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  row->addWidget(leading, 0, Qt::AlignTop);
  auto* col = new QVBoxLayout;
  col->setSpacing(2);
  col->addWidget(capsLine(kicker, QorColors::primary(), QStringLiteral("mail-card-kicker")));
  QLabel* t = plain(title, QorType::headingStyle(std::nullopt, 700), QStringLiteral("mail-card-title"));
  // Room for two lines of the heading plus 4 pixels; a longer title is cut off there instead of
  // stretching the card.
  t->setMaximumHeight(int(QorType::headingStyle().lineSpacing() * 2 + 4));
  col->addWidget(t);
  if (subline && !subline->isEmpty()) col->addWidget(plain(*subline, QorType::captionStyle(), QStringLiteral("mail-card-subline")));
  col->addStretch(1);
  row->addLayout(col, 1);
  return w;
}

QWidget* mailKitCrest(const std::optional<QString>& teamId, const QString& name, const std::optional<QString>& tag, int size) {
  // Without a team id there is no kit or badge to ask for, so a shield disc stands in. At 60
  // percent of size it is smaller than the square box returned below.
  if (!teamId) return new MailIconDisc(QStringLiteral("shield"), 0.6 * size);
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("mail-kit-crest"));
  box->setFixedSize(size, size);
  auto* kit = new KitSwatch(std::nullopt, KitSwatchSize::l, *teamId, name, tag, box);
  // Kit and badge overlap, so they are children of the box placed by hand and not by a layout. A
  // size of 64 gives a kit of 64 by 64, and from 120 up it stays at 96 by 120. The badge sits in
  // the lower right corner and is raised so that it is drawn on top.
  kit->setGeometry(0, 0, std::min(96, size), std::min(120, size));
  auto* badge = new TeamBadge(*teamId, TeamBadgeSize::m, name, tag, box);
  const int side = teamBadgeSide(TeamBadgeSize::m);
  badge->setGeometry(size - side, size - side, side, side);
  badge->raise();
  return box;
}

QWidget* mailStatTile(const QString& label, const QString& value, const std::optional<QString>& note,
                      std::optional<QColor> noteColor, bool animate) {
  auto* inner = new QWidget;
  inner->setObjectName(QStringLiteral("mail-stat-") + label.toLower());
  QVBoxLayout* l = columnLayout(inner);
  l->setContentsMargins(12, 10, 12, 10);
  l->setSpacing(2);
  l->addWidget(capsLine(label, QorColors::textMuted()));
  if (!value.isEmpty()) l->addWidget(new MailCountUpText(value, QorType::headingStyle(std::nullopt, 700), animate));
  if (note) {
    QLabel* n = plain(*note, QorType::captionStyle(noteColor.value_or(QorColors::textMuted()), 700), QStringLiteral("mail-stat-note"));
    l->addWidget(n);
  }
  QColor fill = QorColors::surfaceLight();
  fill.setAlphaF(0.6);
  inner->setAttribute(Qt::WA_StyledBackground);
  // The id selector ties fill and border to the tile alone; a rule without it would pass on to the
  // labels inside. It repeats the object name, so the label has to form a valid id, such as the
  // single words stageCard uses. HexArgb carries the alpha of 0.6.
  inner->setStyleSheet(QStringLiteral("#%1 { background:%2; border:1px solid %3; border-radius:8px; }")
                           .arg(inner->objectName(), fill.name(QColor::HexArgb), QorColors::border().name()));
  return inner;
}

QWidget* mailStars(qint64 mark) {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("mail-stars"));
  // The row as a whole carries the mark for screen readers, as in "3 of 5"; the single stars get
  // no name of their own.
  w->setAccessibleName(QString::number(mark) + QStringLiteral(" of 5"));
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int i = 1; i <= 5; ++i) {
    // A mark above 5 fills all five stars, and one of 0 or less fills none.
    const bool filled = i <= mark;
    auto* star = new IconView(filled ? QStringLiteral("star") : QStringLiteral("star_border"), 14,
                              filled ? QorColors::warning() : QorColors::textMuted());
    star->setAccessibleName(QString());
    row->addWidget(star);
  }
  return w;
}

QWidget* mailTermsGrid(const QList<MailTerm>& terms, bool animate) {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("mail-terms"));
  auto* grid = new QGridLayout(w);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(8);
  // Counts only the terms with an earlier value, and each passes its index to MailChangeSweep: if
  // terms 0 and 2 changed, they get 0 and 1.
  int changed = 0;
  for (int i = 0; i < terms.size(); ++i) {
    const MailTerm& t = terms[i];
    auto* inner = new QWidget;
    QVBoxLayout* l = columnLayout(inner);
    l->setContentsMargins(12, 10, 12, 10);
    l->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    head->addWidget(new IconView(t.icon, 14, QorColors::textMuted()));
    head->addWidget(capsLine(t.label, QorColors::textMuted()), 1);
    l->addLayout(head);
    auto* value = new MailCountUpText(t.value, QorType::bodyStyle(std::nullopt, 700), animate);
    value->setObjectName(QStringLiteral("mail-term-value"));
    l->addWidget(value);
    if (t.earlier) {
      QLabel* was = plain(QStringLiteral("was ") + *t.earlier, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("mail-term-earlier"));
      QFont f = was->font();
      f.setStrikeOut(true);
      was->setFont(f);
      l->addWidget(was);
    }
    if (t.note) l->addWidget(plain(*t.note, QorType::captionStyle()));
    // A term without an id falls back to its label, so Applied becomes mail-term-applied. The name
    // stays on the inner widget even when a sweep wraps it.
    inner->setObjectName(QStringLiteral("mail-term-") + t.id.value_or(t.label.toLower()));
    QWidget* tile = inner;
    if (t.earlier) tile = new MailChangeSweep(inner, changed++);
    grid->addWidget(tile, i / 2, i % 2);
  }
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return w;
}

QList<MailPodiumPlace> MailPodiumPlace::fromFacts(const QJsonValue& value) {
  QList<MailPodiumPlace> out;
  for (const QJsonObject& o : maps(value)) {
    const std::optional<qint64> place = whole(o, "place");
    // An entry without a numeric place is dropped. Input order, repeated places and numbers beyond
    // 3 are kept, so each caller does its own sorting and picking.
    if (!place) continue;
    out << MailPodiumPlace{*place, text(o, "name"), text(o, "team_id"), text(o, "team_name"), text(o, "team_tag")};
  }
  return out;
}

bool mailHasCeremony(const QJsonObject& results) {
  int placed = 0;
  for (const MailPodiumPlace& p : MailPodiumPlace::fromFacts(results.value(QStringLiteral("podium"))))
    if (p.teamId) ++placed;
  // This is the same condition that lets mailPodiumCeremony get past its early return, so the two
  // must change together. Entries without a team id do not count, and the place numbers themselves
  // are not checked.
  return placed >= 3;
}

// The results and the subtitle are taken by value because a coroutine can still be suspended when
// the caller's own objects are gone. The task gives false without showing anything when fewer than
// three places have a team, and true after the awaited show has ended.
QCoro::Task<bool> mailPodiumCeremony(QWidget* context, QJsonObject results, QString subtitle) {
  QList<MailPodiumPlace> places;
  for (const MailPodiumPlace& p : MailPodiumPlace::fromFacts(results.value(QStringLiteral("podium"))))
    if (p.teamId) places << p;
  // The show gets its places in rising order, unlike the card's 2, 1, 3. The sort is stable, so
  // tied places keep the order of the facts, and the first three are taken.
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.place < b.place; });
  if (places.size() < 3) co_return false;
  QList<broadcast::BroadcastPodiumPlace> podium;
  for (const MailPodiumPlace& p : places.mid(0, 3)) {
    const TeamIdentity identity = TeamBadgeCache::instance().identityOf(*p.teamId, p.teamName, p.teamTag);
    broadcast::BroadcastTeam team;
    team.name = p.teamName.value_or(identity.name());
    // A team without a tag uses its name. Uppercasing comes before the count because it can
    // lengthen a text, as with the German sharp s. Four characters are kept whole and five or more
    // are cut to three: ABCD stays, ABCDE becomes ABC.
    QString code = identity.tag().value_or(team.name).toUpper();
    // Team tags are cut by the characters a user sees.
    if (graphemeCount(code) > 4) code = firstGraphemes(code, 3);
    team.tag = code;
    team.color = broadcastTeamColor(identity);
    podium << broadcast::BroadcastPodiumPlace{p.name.value_or(QStringLiteral("A former rider")), team, identity};
  }
  // Only jerseys with a named holder go into the show, while the card lists all three and fills in
  // a dash.
  QList<broadcast::PodiumJersey> jerseys;
  const QJsonObject leaders = map(results, "jersey_leaders");
  const std::pair<const char*, const char*> kinds[] = {{"yellow", "Leader"}, {"green", "Points"}, {"red", "Mountains"}};
  for (const auto& [colour, label] : kinds)
    if (const std::optional<QString> name = text(map(leaders, colour), "name"))
      jerseys << broadcast::PodiumJersey{QLatin1String(label), jerseyColor(QLatin1String(colour)), *name};
  QCoro::Task<> shown = broadcast::BroadcastPodium::show(context, jerseys, QStringLiteral("Stage podium"), podium, subtitle);
  co_await std::move(shown);
  co_return true;
}

// Null means there is no card: the mail carries no facts, or their kind is missing or matches no
// branch, so a new kind needs a branch here. Callers have to check for null before they add the
// result to a layout. animate reaches only the offer, renewal and stage cards, and viewerId only
// the debrief.
QWidget* mailBodyCard(const MailItem& mail, bool animate, const std::optional<QString>& viewerId) {
  if (!mail.facts) return nullptr;
  const QJsonObject& f = *mail.facts;
  const QString kind = text(f, "kind").value_or(QString());
  if (kind == u"transfer_offer") return transferOfferCard(mail, animate);
  if (kind == u"renewal") return renewalCard(f, animate);
  if (kind == u"application") return applicantCard(f);
  if (kind == u"release_request") return releaseCard(f);
  if (kind == u"stage") return stageCard(f, animate);
  if (kind == u"debrief") return debriefCard(f, viewerId);
  if (kind == u"briefing")
    return infoCard(QStringLiteral("description"), QStringLiteral("Race briefing"),
                    text(f, "stage_name").value_or(QStringLiteral("Stage")), mailStatusWord(f.value(QStringLiteral("status"))));
  if (kind == u"finance")
    return infoCard(QStringLiteral("account_balance_wallet"), QStringLiteral("Finance desk"),
                    text(f, "team_name").value_or(QStringLiteral("Your club")),
                    QStringLiteral("Treasury, salaries and the salary cap are in Finances."));
  if (kind == u"season")
    return infoCard(QStringLiteral("emoji_events"), QStringLiteral("Season"),
                    text(f, "season_name").value_or(QStringLiteral("Season")),
                    joinPresent({mailStatusWord(f.value(QStringLiteral("status"))), text(f, "team_name").value_or(QString())}));
  if (kind == u"staff_note") {
    QStringList sub;
    if (const std::optional<QString> t = text(f, "team_name")) sub << *t;
    if (const std::optional<QString> n = anyText(f, "stage_number")) sub << QStringLiteral("Stage ") + *n;
    const bool callup = text(f, "note_kind") == u"callup";
    return textCard(callup ? QStringLiteral("format_list_numbered") : QStringLiteral("fitness_center"),
                    callup ? QStringLiteral("Race call-up") : QStringLiteral("Training note"), joinPresent(sub),
                    text(f, "text").value_or(QString()), std::nullopt);
  }
  if (kind == u"league_post") {
    // Any audience other than owners and division, or none at all, keeps the wording for every
    // rider.
    const QString audience = text(f, "audience").value_or(QString());
    QString sub = QStringLiteral("To every rider");
    if (audience == u"owners") sub = QStringLiteral("To every team owner");
    else if (audience == u"division")
      sub = QStringLiteral("To ") + anyText(f, "division_name").value_or(QStringLiteral("one division"));
    return textCard(QStringLiteral("account_balance"), QStringLiteral("League Office"), sub,
                    text(f, "text").value_or(QString()), std::nullopt);
  }
  if (kind == u"forward") {
    const std::optional<QString> by = anyText(f, "forwarded_by");
    std::optional<QString> note;
    // The presence of the key is what matters: a forward with a null or empty note still sets
    // note, so textCard shows the original body as a quotation, just without a line above it.
    if (f.contains(QStringLiteral("note"))) note = text(f, "note").value_or(QString());
    return textCard(QStringLiteral("forward"), by ? QStringLiteral("Forwarded by ") + *by : QStringLiteral("Forwarded mail"),
                    text(f, "original_subject").value_or(QStringLiteral("A mail")),
                    text(f, "original_body").value_or(QString()), note);
  }
  if (kind == u"data_export") {
    const std::optional<QString> until = formatMailTime(f.value(QStringLiteral("expires_at")));
    return infoCard(QStringLiteral("privacy_tip"), QStringLiteral("Your data"),
                    QStringLiteral("Export ") + mailStatusWord(f.value(QStringLiteral("status"))).toLower(),
                    until ? QStringLiteral("Link valid until ") + *until : QStringLiteral("Open Privacy to download it."));
  }
  return nullptr;
}

}  // namespace qor
