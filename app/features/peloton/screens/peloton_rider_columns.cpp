/*
 * Defines the columns of the peloton's rider and team tables, together with the words, colours and
 * sort facts that go with them. Each column pairs a text function with an optional paint function,
 * and both read the same entry, so a change to one usually needs the same change in the other.
 * pelotonRiderColumns picks the column set for a view and sortOptionsFor the matching sort
 * choices, so the two have to be kept in step. The painters set font, pen and brush on the shared
 * painter without restoring them, which means each drawing step sets what it depends on. Figures
 * that are not known stay optional throughout and appear as a dash, never as 0.
 */
#include "app/features/peloton/screens/peloton_rider_columns.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/nationality.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPainterPath>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The em dash stands for an unknown value in the text functions and, through drawMissing, in the
// painted cells.
const QString kMissing = QStringLiteral("\u2014");

QString number(const std::optional<int>& v) { return v ? QString::number(*v) : kMissing; }

// A level colour of a 0-100 figure, readable on the palette.
QColor levelColor(int value) {
  // The first bound reached wins, so the tests must run from high to low: 80 gives the success
  // colour, 79 the next one down. Values under 20, negative ones included, fall through to the
  // last colour.
  if (value >= 80) return QorColors::success();
  if (value >= 60) return QorColors::legible(QColor(0xFFA3E635));
  if (value >= 40) return QorColors::legible(QColor(0xFFF5C518));
  if (value >= 20) return QorColors::legible(QColor(0xFFFB923C));
  return QorColors::legible(QColor(0xFFEF4444));
}

// Draws one line, centred vertically and cut with an ellipsis where it is wider than the cell. The
// caller passes only the horizontal alignment. The painter keeps this font and pen afterwards.
void drawText(QPainter& p, const QRect& cell, const QString& text, const QColor& color, int weight,
              Qt::Alignment align, int size = 12, bool italic = false) {
  QFont font = QorType::font(size, weight);
  font.setItalic(italic);
  p.setFont(font);
  p.setPen(color);
  const QFontMetrics metrics(font);
  p.drawText(cell, static_cast<int>(align | Qt::AlignVCenter), metrics.elidedText(text, Qt::ElideRight, cell.width()));
}

void drawMissing(QPainter& p, const QRect& cell, Qt::Alignment align) {
  drawText(p, cell, kMissing, QorColors::textMuted(), 400, align);
}

// The faces are colour emoji, which the font engine decodes from images on
// every paint: each is drawn once per pixel ratio and kept.
const QPixmap& faceImage(const QString& face, qreal ratio) {
  static QHash<QString, QPixmap> made;
  // The ratio is part of the key because a window can move between screens: the same face at 1 and
  // at 2 needs two images.
  const QString key = face + QString::number(ratio);
  auto it = made.find(key);
  if (it == made.end()) {
    const QFont font = QorType::font(14);
    const QSize size = QFontMetrics(font).boundingRect(face).size() + QSize(2, 2);
    // The pixmap is sized in device pixels: a 20 by 20 face at ratio 2 needs 40 by 40. Setting the
    // ratio next lets the painter below go on working in the logical 20 by 20.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it is cleared before the face is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(QorColors::textPrimary());
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, face);
    // The painter has to finish before the pixmap is copied into the cache.
    painter.end();
    it = made.insert(key, pixmap);
  }
  // The reference points into the hash, and a later insert may move its entries, so a caller
  // should use it before asking for another face.
  return *it;
}

// A missing word and a word the parser does not know both end in the muted colour.
QColor specialtyTone(const std::optional<QString>& word) {
  if (!word) return QorColors::textMuted();
  const auto specialty = riderSpecialtyFromSql(*word);
  return specialty ? specialtyColor(*specialty) : QorColors::textMuted();
}

void paintName(QPainter& p, const QRect& cell, const PelotonRiderEntry& e) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(specialtyTone(e.specialty));
  // The dot takes the first 6 px of the cell and the name starts at 12, which leaves a 6 px gap.
  p.drawEllipse(QRectF(cell.left(), cell.center().y() - 3.0, 6.0, 6.0));
  drawText(p, cell.adjusted(12, 0, 0, 0), e.displayName, QorColors::textPrimary(), 600, Qt::AlignLeft, 13);
}

void paintEval(QPainter& p, const QRect& cell, const PelotonRiderStats& s) {
  if (!s.stars) return drawMissing(p, cell, Qt::AlignLeft);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal d = 7;
  for (int i = 0; i < 5; ++i) {
    // Dots are 7 px wide and 10 px apart, so five of them span 47 px and fit the column's 70. With
    // 3 stars the indices 0, 1 and 2 are filled and the other two stay outlines.
    const QRectF dot(cell.left() + i * (d + 3), cell.center().y() - d / 2, d, d);
    p.setPen(QPen(QorColors::accent(), 1));
    p.setBrush(i < *s.stars ? QorColors::accent() : QColor(Qt::transparent));
    p.drawEllipse(dot);
  }
}

void paintFitCircle(QPainter& p, const QRect& cell, const std::optional<int>& value) {
  if (!value) return drawMissing(p, cell, Qt::AlignHCenter);
  p.setRenderHint(QPainter::Antialiasing);
  // The ring shrinks with the row but stops growing at 28 px: a 30 px row gives 24, a 40 px row
  // gives 28.
  const int d = std::min(cell.height() - 6, 28);
  const QRectF ring(cell.center().x() - d / 2.0, cell.center().y() - d / 2.0, d, d);
  p.setPen(QPen(QorColors::borderSubtle(), 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(ring);
  p.setPen(QPen(levelColor(*value), 2.5, Qt::SolidLine, Qt::RoundCap));
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. So 90 * 16
  // starts at the top and the minus sign runs clockwise: 75 gives -4320, which is 270 degrees.
  // Only the arc is clamped; the figure inside is printed as it came.
  p.drawArc(ring, 90 * 16, -static_cast<int>(std::clamp(*value, 0, 100) / 100.0 * 360 * 16));
  drawText(p, ring.toRect(), QString::number(*value), QorColors::textPrimary(), 700, Qt::AlignHCenter, 10);
}

void paintBar(QPainter& p, const QRect& cell, const std::optional<int>& value) {
  if (!value) return drawMissing(p, cell, Qt::AlignLeft);
  p.setRenderHint(QPainter::Antialiasing);
  // The 30 px kept free on the right hold the figure: 4 px of gap and a 26 px text box. In an 80
  // px cell the track is 50 px, and a value of 60 fills 30 of them. The track never gets shorter
  // than 20 px, so a cell under 50 px wide would not contain both.
  const QRectF track(cell.left(), cell.center().y() - 3, std::max(20, cell.width() - 30), 6);
  p.setPen(Qt::NoPen);
  p.setBrush(QorColors::borderSubtle());
  p.drawRoundedRect(track, 3, 3);
  QRectF fill = track;
  fill.setWidth(track.width() * std::clamp(*value, 0, 100) / 100.0);
  p.setBrush(levelColor(*value));
  p.drawRoundedRect(fill, 3, 3);
  drawText(p, QRect(static_cast<int>(track.right()) + 4, cell.top(), 26, cell.height()), QString::number(*value),
           QorColors::textPrimary(), 700, Qt::AlignLeft, 11);
}

void paintFresh(QPainter& p, const QRect& cell, const PelotonRiderStats& s) {
  const auto word = s.freshness();
  // The word is looked up before it is upper-cased, because freshnessColor compares the exact
  // spelling.
  if (!word) return drawMissing(p, cell, Qt::AlignLeft);
  const QColor tone = freshnessColor(*word);
  const QFont font = QorType::font(10, 800);
  const QString text = word->toUpper();
  // The added 12 px leave 6 on either side of the word. The chip is then capped at the cell's
  // width so that it does not run into the next column.
  const int w = QFontMetrics(font).horizontalAdvance(text) + 12;
  const QRectF chip(cell.left(), cell.center().y() - 9, std::min(w, cell.width()), 18);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = tone;
  fill.setAlphaF(0.15);
  p.setPen(QPen(tone, 0.5));
  p.setBrush(fill);
  p.drawRoundedRect(chip, 4, 4);
  p.setFont(font);
  p.setPen(tone);
  p.drawText(chip, Qt::AlignCenter, text);
}

void paintAttr(QPainter& p, const QRect& cell, const std::optional<int>& value) {
  if (!value) return drawMissing(p, cell, Qt::AlignHCenter);
  const QColor tone = levelColor(*value);
  // The frame has a fixed size of 30 by 20, which leaves 7 px on each side in the 44 px attribute
  // columns, so neighbouring boxes do not touch.
  const QRectF frame(cell.center().x() - 15, cell.center().y() - 10, 30, 20);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(tone, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 4, 4);
  drawText(p, frame.toRect(), QString::number(*value), tone, 700, Qt::AlignHCenter);
}

// Builds a rider column from its parts. With no sort key the column's sortKey keeps its initial
// value, and with no paint function c.paint stays empty, so code that calls it has to test it
// first.
PelotonRiderColumn textColumn(QString title, std::optional<int> width, int flex, int priority, Qt::Alignment align,
                              std::optional<SortKey> sort,
                              std::function<QString(const PelotonRiderEntry&, const PelotonRiderStats&)> text,
                              std::function<void(QPainter&, const QRect&, const PelotonRiderEntry&,
                                                 const PelotonRiderStats&)> paint = {}) {
  PelotonRiderColumn c;
  c.column.label = std::move(title);
  c.column.width = width;
  c.column.flex = flex;
  c.column.priority = priority;
  c.column.alignment = align;
  if (sort) c.column.sortKey = sortKeyName(*sort);
  c.text = std::move(text);
  c.paint = std::move(paint);
  return c;
}

QString natOf(const PelotonRiderEntry& e) { return nationalityCode(e.location.value_or(QString())); }

// Without a width the column is left to its flex of 3; the attribute view passes a fixed width
// instead.
PelotonRiderColumn nameColumn(std::optional<int> width) {
  return textColumn(QStringLiteral("NAME"), width, 3, 0, Qt::AlignLeft, SortKey::name,
                    [](const PelotonRiderEntry& e, const PelotonRiderStats&) { return e.displayName; },
                    [](QPainter& p, const QRect& r, const PelotonRiderEntry& e, const PelotonRiderStats&) {
                      paintName(p, r, e);
                    });
}

PelotonRiderColumn natColumn(int priority) {
  // NAT has no sort key, and sortOptionsFor offers no entry for it either.
  return textColumn(QStringLiteral("NAT"), 45, 1, priority, Qt::AlignHCenter, std::nullopt,
                    [](const PelotonRiderEntry& e, const PelotonRiderStats&) { return natOf(e); },
                    [](QPainter& p, const QRect& r, const PelotonRiderEntry& e, const PelotonRiderStats&) {
                      drawText(p, r, natOf(e), QorColors::textSecondary(), 800, Qt::AlignHCenter);
                    });
}

PelotonRiderColumn ageColumn(int priority) {
  return textColumn(QStringLiteral("AGE"), 40, 1, priority, Qt::AlignHCenter, SortKey::age,
                    [](const PelotonRiderEntry&, const PelotonRiderStats& s) { return number(s.age); },
                    [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                      if (!s.age) return drawMissing(p, r, Qt::AlignHCenter);
                      drawText(p, r, QString::number(*s.age), QorColors::textPrimary(), 700, Qt::AlignHCenter);
                    });
}

PelotonRiderColumn evalColumn(int priority) {
  return textColumn(QStringLiteral("EVAL"), 70, 1, priority, Qt::AlignLeft, SortKey::evalStars,
                    [](const PelotonRiderEntry&, const PelotonRiderStats& s) {
                      // The painted cell shows dots, so the text version spells the rating out,
                      // for example "3 of 5 stars".
                      return s.stars ? QStringLiteral("%1 of 5 stars").arg(*s.stars) : kMissing;
                    },
                    [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                      paintEval(p, r, s);
                    });
}

// The first seven columns, NAME to MOR, are common to the three views that come here. The general
// view then adds TEAM, WINS and CLASS, the season view WINS and CLASS, and the fitness view PEAK,
// TIRED and FRESH. The attribute view must not be passed in, as it would be treated like the
// season view.
QList<PelotonRiderColumn> generalColumns(PelotonRidersView view) {
  QList<PelotonRiderColumn> out{nameColumn(std::nullopt), natColumn(3), ageColumn(2), evalColumn(1)};
  out << textColumn(QStringLiteral("QUAL"), 70, 1, 3, Qt::AlignLeft, SortKey::quality,
                    [](const PelotonRiderEntry& e, const PelotonRiderStats&) {
                      return specialtyLabel(e.specialty).value_or(kMissing);
                    },
                    [](QPainter& p, const QRect& r, const PelotonRiderEntry& e, const PelotonRiderStats&) {
                      const auto label = specialtyLabel(e.specialty);
                      if (!label) return drawMissing(p, r, Qt::AlignLeft);
                      drawText(p, r, *label, specialtyTone(e.specialty), 700, Qt::AlignLeft, 11);
                    });
  out << textColumn(QStringLiteral("FIT"), 50, 1, 1, Qt::AlignHCenter, SortKey::fitness,
                    [](const PelotonRiderEntry&, const PelotonRiderStats& s) { return number(s.fitness); },
                    [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                      paintFitCircle(p, r, s.fitness);
                    });
  out << textColumn(QStringLiteral("MOR"), 40, 1, 3, Qt::AlignHCenter, SortKey::morale,
                    [](const PelotonRiderEntry&, const PelotonRiderStats& s) {
                      return s.morale ? moraleFace(*s.morale) : kMissing;
                    },
                    [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                      if (!s.morale) return drawMissing(p, r, Qt::AlignHCenter);
                      // The ratio is taken from the device being painted on at this moment, so the
                      // cached image matches its pixels.
                      const QPixmap& face = faceImage(moraleFace(*s.morale), p.device()->devicePixelRatioF());
                      // Centring needs the logical size: a 40 px image made at ratio 2 covers only
                      // 20 px of the cell.
                      const QSizeF size = face.deviceIndependentSize();
                      p.drawPixmap(QPointF(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2), face);
                    });
  if (view == PelotonRidersView::general) {
    out << textColumn(QStringLiteral("TEAM"), std::nullopt, 2, 1, Qt::AlignLeft, SortKey::team,
                      [](const PelotonRiderEntry& e, const PelotonRiderStats&) {
                        // A rider without a team gets words here rather than the dash, since the
                        // missing name has a meaning of its own.
                        return e.teamName ? *e.teamName : QStringLiteral("FREE AGENT");
                      },
                      [](QPainter& p, const QRect& r, const PelotonRiderEntry& e, const PelotonRiderStats&) {
                        const QRect inset = r.adjusted(8, 0, 0, 0);
                        if (!e.teamName) {
                          drawText(p, inset, QStringLiteral("FREE AGENT"), QorColors::textMuted(), 600, Qt::AlignLeft,
                                   11, true);
                          return;
                        }
                        drawText(p, inset, *e.teamName, QorColors::textPrimary(), 600, Qt::AlignLeft);
                      });
  }
  if (view != PelotonRidersView::fitness) {
    out << textColumn(QStringLiteral("WINS"), 50, 1, 2, Qt::AlignRight, SortKey::wins,
                      [](const PelotonRiderEntry&, const PelotonRiderStats& s) { return number(s.stageWins); },
                      [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        // Only a known count above zero earns the yellow. Zero and unknown are
                        // both muted, but zero prints "0" and unknown prints the dash through
                        // number.
                        const bool won = s.stageWins && *s.stageWins > 0;
                        drawText(p, r, number(s.stageWins),
                                 won ? QorColors::legible(QorColors::jerseyYellow()) : QorColors::textMuted(), 800,
                                 Qt::AlignRight);
                      });
    out << textColumn(QStringLiteral("CLASS"), 80, 1, 1, Qt::AlignRight, SortKey::classRank,
                      [](const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        return s.classLabel().value_or(kMissing);
                      },
                      [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        const auto label = s.classLabel();
                        if (!label) return drawMissing(p, r, Qt::AlignRight);
                        drawText(p, r, *label, QorColors::textPrimary(), 700, Qt::AlignRight);
                      });
  } else {
    out << textColumn(QStringLiteral("PEAK"), 80, 1, 1, Qt::AlignLeft, SortKey::fitnessPeak,
                      [](const PelotonRiderEntry&, const PelotonRiderStats& s) { return number(s.fitnessPeak); },
                      [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        paintBar(p, r, s.fitnessPeak);
                      });
    out << textColumn(QStringLiteral("TIRED"), 120, 1, 2, Qt::AlignLeft, SortKey::fatigue,
                      [](const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        return s.fatigue ? fatigueWords(*s.fatigue) : kMissing;
                      },
                      [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        if (!s.fatigue) return drawMissing(p, r, Qt::AlignLeft);
                        drawText(p, r, fatigueWords(*s.fatigue), QorColors::textPrimary(), 600, Qt::AlignLeft);
                      });
    out << textColumn(QStringLiteral("FRESH"), 120, 1, 1, Qt::AlignLeft, SortKey::freshness,
                      [](const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        return s.freshness().value_or(kMissing);
                      },
                      [](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        paintFresh(p, r, s);
                      });
  }
  return out;
}

QList<PelotonRiderColumn> attributeColumns() {
  // The shared columns all get priority 0 here, as do the attribute columns below, while the
  // general set spreads them from 0 to 3. The name has a fixed 180 px.
  QList<PelotonRiderColumn> out{nameColumn(180), natColumn(0), ageColumn(0), evalColumn(0)};
  // Each code serves twice, as the column's heading and as the key handed to attr, so renaming a
  // heading here would also change which figure is looked up.
  const std::pair<const char*, SortKey> codes[] = {
      {"SPR", SortKey::attrSpr}, {"CLM", SortKey::attrClm}, {"TT", SortKey::attrTT},  {"END", SortKey::attrEnd},
      {"ACC", SortKey::attrAcc}, {"REC", SortKey::attrRec}, {"DSC", SortKey::attrDsc},
  };
  for (const auto& [code, key] : codes) {
    // The lambdas outlive this loop and its local table, so they capture their own copy of the
    // string.
    const QString c = QString::fromLatin1(code);
    out << textColumn(c, 44, 1, 0, Qt::AlignHCenter, key,
                      [c](const PelotonRiderEntry&, const PelotonRiderStats& s) { return number(s.attr(c)); },
                      [c](QPainter& p, const QRect& r, const PelotonRiderEntry&, const PelotonRiderStats& s) {
                        paintAttr(p, r, s.attr(c));
                      });
  }
  return out;
}

}  // namespace

QList<PelotonRiderColumn> pelotonRiderColumns(PelotonRidersView view) {
  // The attribute view has a column set of its own; the remaining views share one builder.
  return view == PelotonRidersView::attributes ? attributeColumns() : generalColumns(view);
}

QList<PelotonTeamColumn> pelotonTeamColumns() {
  // A local counterpart of textColumn for teams. It takes no sort key, so sortKey keeps its
  // initial value in the team columns.
  const auto column = [](QString title, std::optional<int> width, int flex, int priority, Qt::Alignment align,
                         std::function<QString(const PelotonTeamEntry&)> text,
                         std::function<void(QPainter&, const QRect&, const PelotonTeamEntry&)> paint) {
    PelotonTeamColumn c;
    c.column.label = std::move(title);
    c.column.width = width;
    c.column.flex = flex;
    c.column.priority = priority;
    c.column.alignment = align;
    c.text = std::move(text);
    c.paint = std::move(paint);
    return c;
  };
  // Text that is blank after trimming counts as missing: " en " becomes "EN", while a few spaces
  // become the dash. The column functions capture this helper by value because they outlive the
  // call.
  const auto capsOrMissing = [](const std::optional<QString>& v) {
    return v && !v->trimmed().isEmpty() ? v->trimmed().toUpper() : kMissing;
  };
  QList<PelotonTeamColumn> out;
  out << column(QStringLiteral("POS"), 40, 1, 0, Qt::AlignHCenter,
                [](const PelotonTeamEntry& t) { return t.position ? ordinalPos(*t.position) : kMissing; },
                [](QPainter& p, const QRect& r, const PelotonTeamEntry& t) {
                  if (!t.position) return drawMissing(p, r, Qt::AlignHCenter);
                  drawText(p, r, ordinalPos(*t.position), podiumColor(*t.position), 800, Qt::AlignHCenter, 11);
                });
  out << column(QStringLiteral("NAME"), std::nullopt, 3, 0, Qt::AlignLeft,
                [](const PelotonTeamEntry& t) { return t.name; },
                [](QPainter& p, const QRect& r, const PelotonTeamEntry& t) {
                  drawText(p, r, t.name, QorColors::textPrimary(), 700, Qt::AlignLeft);
                });
  out << column(QStringLiteral("DIV"), 50, 1, 2, Qt::AlignHCenter,
                [](const PelotonTeamEntry& t) { return t.tier ? QStringLiteral("D%1").arg(*t.tier) : kMissing; }, {});
  out << column(QStringLiteral("CMT"), 70, 1, 3, Qt::AlignLeft,
                [capsOrMissing](const PelotonTeamEntry& t) { return capsOrMissing(t.commitment); }, {});
  out << column(QStringLiteral("LANG"), 50, 1, 3, Qt::AlignHCenter,
                [capsOrMissing](const PelotonTeamEntry& t) { return capsOrMissing(t.language); }, {});
  out << column(QStringLiteral("ROSTER"), 70, 1, 1, Qt::AlignRight,
                [](const PelotonTeamEntry& t) { return formatCount(t.rosterSize, QStringLiteral("rider"), QStringLiteral("riders")); }, {});
  out << column(QStringLiteral("PTS"), 60, 1, 0, Qt::AlignRight,
                [](const PelotonTeamEntry& t) { return QString::number(t.totalPoints); },
                [](QPainter& p, const QRect& r, const PelotonTeamEntry& t) {
                  drawText(p, r, QString::number(t.totalPoints), QorColors::accent(), 800, Qt::AlignRight);
                });
  out << column(QStringLiteral("STATUS"), 90, 1, 1, Qt::AlignLeft,
                [](const PelotonTeamEntry& t) {
                  return t.isRecruiting ? QStringLiteral("RECRUITING") : QStringLiteral("CLOSED");
                },
                [](QPainter& p, const QRect& r, const PelotonTeamEntry& t) {
                  const QString text = t.isRecruiting ? QStringLiteral("RECRUITING") : QStringLiteral("CLOSED");
                  const QColor tone = t.isRecruiting ? QorColors::success() : QorColors::textMuted();
                  const QFont font = QorType::font(10, 800);
                  const int w = QFontMetrics(font).horizontalAdvance(text) + 10;
                  const QRectF badge(r.left(), r.center().y() - 9, std::min(w, r.width()), 18);
                  // A recruiting team gets a faint wash of the success colour with a
                  // half-transparent border, a closed one the half-transparent surface colour with
                  // a subtle border. The alpha is changed on copies, so the text keeps the full
                  // tone.
                  QColor fill = t.isRecruiting ? tone : QorColors::surface();
                  fill.setAlphaF(t.isRecruiting ? 0.15 : 0.5);
                  QColor border = t.isRecruiting ? tone : QorColors::borderSubtle();
                  if (t.isRecruiting) border.setAlphaF(0.5);
                  p.setRenderHint(QPainter::Antialiasing);
                  p.setPen(QPen(border, 0.5));
                  p.setBrush(fill);
                  p.drawRoundedRect(badge, 3, 3);
                  p.setFont(font);
                  p.setPen(tone);
                  p.drawText(badge, Qt::AlignCenter, text);
                });
  return out;
}

QList<std::pair<SortKey, QString>> sortOptionsFor(PelotonRidersView view) {
  using Option = std::pair<SortKey, QString>;
  // These choices open the list in the general, season and fitness views, ahead of what the view
  // adds. A new sortable column common to those views needs its entry here.
  const QList<Option> base{
      {SortKey::zrs, QStringLiteral("ZRS")},          {SortKey::name, QStringLiteral("Name")},
      {SortKey::age, QStringLiteral("Age")},          {SortKey::evalStars, QStringLiteral("Evaluation")},
      {SortKey::quality, QStringLiteral("Quality")},  {SortKey::fitness, QStringLiteral("Fitness")},
      {SortKey::morale, QStringLiteral("Morale")},
  };
  switch (view) {
    case PelotonRidersView::general:
      return base + QList<Option>{{SortKey::team, QStringLiteral("Team")},
                                  {SortKey::wins, QStringLiteral("Wins")},
                                  {SortKey::classRank, QStringLiteral("Class")}};
    case PelotonRidersView::season:
      return base + QList<Option>{{SortKey::wins, QStringLiteral("Wins")}, {SortKey::classRank, QStringLiteral("Class")}};
    case PelotonRidersView::fitness:
      return base + QList<Option>{{SortKey::fitnessPeak, QStringLiteral("Peak")},
                                  {SortKey::fatigue, QStringLiteral("Tiredness")},
                                  {SortKey::freshness, QStringLiteral("Freshness")}};
    case PelotonRidersView::attributes:
      // The attribute view does not build on the base list, because it has no columns for quality,
      // fitness or morale.
      return {{SortKey::name, QStringLiteral("Name")},     {SortKey::age, QStringLiteral("Age")},
              {SortKey::evalStars, QStringLiteral("Evaluation")}, {SortKey::attrClm, QStringLiteral("CLM")},
              {SortKey::attrSpr, QStringLiteral("SPR")},    {SortKey::attrTT, QStringLiteral("TT")},
              {SortKey::attrEnd, QStringLiteral("END")},    {SortKey::attrRec, QStringLiteral("REC")},
              {SortKey::attrAcc, QStringLiteral("ACC")},    {SortKey::attrDsc, QStringLiteral("DSC")}};
  }
  // Reached only by a value outside the four cases above.
  return base;
}

// The view's own options are searched first. The key may come from another view, so there are
// fallbacks: ZRS while the attribute view is shown still reads "ZRS", an attribute key in the
// general view reads as its code, and a key with neither, such as morale in the attribute view,
// reads "Name".
QString pelotonSortLabel(PelotonRidersView view, SortKey key) {
  for (const auto& [k, label] : sortOptionsFor(view))
    if (k == key) return label;
  if (key == SortKey::zrs) return QStringLiteral("ZRS");
  if (const auto code = sortKeyAttrCode(key)) return *code;
  return QStringLiteral("Name");
}

// Takes the stored word, where the overload called at the end takes the parsed specialty. A
// missing or unknown word gives none, which leaves the choice of a dash or a muted colour to the
// caller.
std::optional<QString> specialtyLabel(const std::optional<QString>& word) {
  if (!word) return std::nullopt;
  const auto specialty = riderSpecialtyFromSql(*word);
  if (!specialty) return std::nullopt;
  return specialtyLabel(*specialty);
}

// Higher is better and each lower bound belongs to the happier face: 65 still smiles, 64 is
// neutral. Anything under 20 gets the last face.
QString moraleFace(int m) {
  if (m >= 85) return QStringLiteral("\U0001F603");
  if (m >= 65) return QStringLiteral("\U0001F642");
  if (m >= 40) return QStringLiteral("\U0001F610");
  if (m >= 20) return QStringLiteral("\U0001F615");
  return QStringLiteral("\U0001F61E");
}

// Here a lower figure is better, so the tests climb and each bound belongs to the next step: 14 is
// "No tiredness", 15 is "Slight", and 45 or more is "Heavy".
QString fatigueWords(int f) {
  if (f < 15) return QStringLiteral("No tiredness");
  if (f < 30) return QStringLiteral("Slight");
  if (f < 45) return QStringLiteral("Moderate");
  return QStringLiteral("Heavy");
}

// The spelling, capitals included, must match the words that freshness returns; any other word
// gets the secondary text colour. The five tones are those of levelColor, from best to worst.
QColor freshnessColor(const QString& word) {
  if (word == u"Excellent") return QorColors::success();
  if (word == u"Good") return QorColors::legible(QColor(0xFFA3E635));
  if (word == u"Average") return QorColors::legible(QColor(0xFFF5C518));
  if (word == u"Poor") return QorColors::legible(QColor(0xFFFB923C));
  if (word == u"Very Poor") return QorColors::legible(QColor(0xFFEF4444));
  return QorColors::textSecondary();
}

QString ordinalPos(int n) {
  // These three have to be caught before the last digit is looked at: 12 is "12th", although 22 is
  // "22nd".
  if (n >= 11 && n <= 13) return QString::number(n) + QStringLiteral("th");
  switch (std::abs(n) % 10) {
    case 1: return QString::number(n) + QStringLiteral("st");
    case 2: return QString::number(n) + QStringLiteral("nd");
    case 3: return QString::number(n) + QStringLiteral("rd");
    default: return QString::number(n) + QStringLiteral("th");
  }
}

// The first three places get gold, silver and bronze, adjusted to be readable on the palette;
// every other place is muted.
QColor podiumColor(int place) {
  switch (place) {
    case 1: return QorColors::legible(QColor(0xFFFFD700));
    case 2: return QorColors::legible(QColor(0xFFC0C0C0));
    case 3: return QorColors::legible(QColor(0xFFCD7F32));
    default: return QorColors::textMuted();
  }
}

// Gathers the facts of one rider for sorting, drawn partly from the directory entry and partly
// from the stats. It does no ordering itself.
PelotonSortFacts pelotonSortFacts(const PelotonRiderEntry& e, const PelotonRiderStats& s) {
  // Widens a figure to double but keeps none as none, so a comparison can still tell an unknown
  // value from a real 0.
  const auto opt = [](const std::optional<int>& v) -> std::optional<double> {
    return v ? std::optional<double>(*v) : std::nullopt;
  };
  PelotonSortFacts f;
  f.displayName = e.displayName;
  f.teamName = e.teamName;
  // The displayed label goes in rather than the stored word, so sorting by quality can follow what
  // the column shows. An unknown specialty stays none.
  f.specialtyLabel = specialtyLabel(e.specialty);
  f.zrs = e.zrs;
  f.marketValue = static_cast<double>(e.marketValue);
  f.age = opt(s.age);
  f.stars = opt(s.stars);
  f.fitness = opt(s.fitness);
  f.stageWins = opt(s.stageWins);
  f.morale = opt(s.morale);
  f.fitnessPeak = opt(s.fitnessPeak);
  f.fatigue = opt(s.fatigue);
  f.divisionTier = s.gcDivisionTier;
  f.gcPlace = s.gcPosition;
  // Attribute figures are copied one by one under their existing keys; an attribute absent from
  // the stats is absent here too, not entered as 0.
  for (auto it = s.attrs.constBegin(); it != s.attrs.constEnd(); ++it) f.attrs.insert(it.key(), it.value());
  return f;
}

}  // namespace qor
