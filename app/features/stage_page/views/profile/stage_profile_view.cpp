#include "app/features/stage_page/views/profile/stage_profile_view.h"

#include "app/core/calendar/zwift_route.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/stages/routes/stage_climbing.h"
#include "app/core/stages/views/stage_profile_chart.h"
#include "app/features/home/home_api.h"
#include "app/features/stage_page/views/briefing/briefing_texts.h"
#include "app/features/stage_page/views/profile/route_link_out.h"
#include "app/features/stage_page/views/profile/route_profile_admin_card.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QLabel* text(const QString& s, int size, QColor color, int weight = 400, const QString& key = {}) {
  QorTextStyle style = QorType::captionStyle(color, weight);
  style.font.setPixelSize(size);
  return qorPlainLabel(s, style, key);
}

// A titled card on the surface colour with a subtle border.
class TitledCard : public QWidget {
 public:
  TitledCard(const QString& title, const QString& key, QWidget* trailing, QWidget* body) {
    setObjectName(key);
    using namespace ui;
    Column{padding(QorSpace::s16), gap(QorSpace::s12),
           Row{gap(QorSpace::s8), text(title, 12, QorColors::textMuted(), 700), Stretch{},
               when(trailing != nullptr, trailing)},
           body}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

// A pill: the colour at 12 % behind its legible text.
class SourceBadge : public QLabel {
 public:
  SourceBadge(const QString& label, QColor color, const QString& key) : QLabel(label), color_(color) {
    setObjectName(key);
    QFont f = QorType::font(12, 700);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QorColors::legible(color));
    setPalette(pal);
    setContentsMargins(8, 2, 8, 2);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = color_;
    c.setAlphaF(0.12f);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.end();
    QLabel::paintEvent(e);
  }

 private:
  QColor color_;
};

QWidget* legend() {
  using namespace ui;
  QColor muted = QorColors::textMuted();
  muted.setAlphaF(0.4f);
  auto* w = new QWidget;
  const auto entry = [](QColor c, const QString& s) {
    auto* e = new QWidget;
    Row{gap(4), new QorDot(c, 10), text(s, 12, QorColors::textSecondary())}.into(e);
    return e;
  };
  Wrap{gap(16, 4), entry(QorColors::jerseyGreen(), QStringLiteral("Sprint · green points")),
       entry(QorColors::jerseyPolkaDot(), QStringLiteral("KOM · red points")),
       entry(muted, QStringLiteral("Lead-in shaded · laps dashed"))}
      .into(w);
  return w;
}

class NoProfile : public QWidget {
 public:
  NoProfile() {
    setObjectName(QStringLiteral("stage-profile-none"));
    setFixedHeight(120);
    using namespace ui;
    auto* line = text(QStringLiteral("No profile: this stage's route is not in the Zwift route catalogue."), 12,
                      QorColors::textMuted());
    line->setAlignment(Qt::AlignCenter);
    Column{padding(QorSpace::s16), Stretch{}, line, Stretch{}}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surface());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

QString routeClassLabel(RouteClass c) {
  switch (c) {
    case RouteClass::flat:
      return QStringLiteral("Flat");
    case RouteClass::hilly:
      return QStringLiteral("Hilly");
    case RouteClass::mountainous:
      return QStringLiteral("Mountainous");
  }
  return {};
}

QString shortestKm(double km) {
  QString s = QString::number(km, 'g', QLocale::FloatingPointShortest);
  if (!s.contains(u'.') && !s.contains(u'e')) s += QStringLiteral(".0");
  return s;
}

QWidget* segmentRow(const ProfileMarker& m, int laps) {
  using namespace ui;
  const bool sprint = m.kind == ProfileMarkerKind::sprint;
  const QColor color = sprint ? QorColors::jerseyGreen() : QorColors::jerseyPolkaDot();
  QStringList detail{QStringLiteral("km ") + profileKm(m.atKm)};
  if (m.lengthKm > 0) detail << profileKm(m.lengthKm) + QStringLiteral(" km long");
  if (!sprint && m.avgIncline) detail << QString::number(*m.avgIncline, 'f', 1) + QStringLiteral(" %");
  if (laps > 1) detail << (m.lap == 0 ? QStringLiteral("lead-in") : QStringLiteral("lap ") + QString::number(m.lap));
  QString tag = sprint ? QStringLiteral("Sprint") : m.label();
  if (!sprint && tag.startsWith(QStringLiteral("KOM · "))) tag = tag.mid(6);
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("stage-segment-") + (sprint ? QStringLiteral("sprint") : QStringLiteral("kom")) +
                     u'-' + shortestKm(m.atKm));
  auto* name = text(m.name, 14, QorColors::textPrimary(), 600);
  name->setWordWrap(false);
  Row{gap(QorSpace::s12), new QorDot(color, 10),
      Column{gap(2), name, text(detail.join(QStringLiteral(" · ")), 12, QorColors::textMuted())}, Stretch{},
      text(tag, 12, QorColors::legible(color), 800)}
      .into(row);
  return row;
}

QWidget* factTile(const QString& label, const QString& value) {
  using namespace ui;
  auto* tile = new QWidget;
  tile->setFixedWidth(96);
  Column{gap(2), text(label.toUpper(), 12, QorColors::textMuted(), 700),
         text(value, 14, QorColors::textPrimary(), 700, QStringLiteral("stage-fact-") + label.toLower())}
      .into(tile);
  return tile;
}

std::optional<double> elevationOf(const Stage& stage, const std::optional<RouteFacts>& facts) {
  return stageClimbingM(stage.elevationM, facts, stage.laps);
}

std::optional<double> distanceOf(const Stage& stage, const std::optional<StageProfile>& profile) {
  if (profile) return profile->totalKm;
  return stage.distanceKm;
}

constexpr char16_t kFlagIcon = 0xe153;
constexpr char16_t kRouteIcon = 0xeacd;
constexpr char16_t kTerrainIcon = 0xe564;
constexpr char16_t kTrophyIcon = 0xea65;

// One labelled line of the facts: icon, label, value ("—" when empty).
QWidget* factLine(char16_t icon, const QString& label, const QString& value, const QString& key) {
  using namespace ui;
  auto* line = new QWidget;
  line->setObjectName(key);
  auto* name = text(label, 12, QorColors::textMuted());
  name->setFixedWidth(72);
  auto* shown = text(value.isEmpty() ? QStringLiteral("—") : value, 14, QorColors::textPrimary(), 600,
                     key + QStringLiteral("-value"));
  Row{padding(0, 4, 0, 4), gap(QorSpace::s8), new QorIconGlyph(icon, 16, QorColors::textMuted()), name, grow(shown)}
      .into(line);
  return line;
}

}  // namespace

QString bestForLabel(const QString& stageType) {
  const QString t = stageType.toLower();
  if (t == u"flat") return QStringLiteral("Sprinter");
  if (t == u"hilly") return QStringLiteral("Puncher / Classics");
  if (t == u"mountainous") return QStringLiteral("Climber");
  if (t == u"time_trial") return QStringLiteral("Time-trialist");
  if (t == u"team_time_trial") return QStringLiteral("Time-trialist (team)");
  return QStringLiteral("—");
}

QString parcoursLabel(RouteType routeType) {
  return analysisForType(routeType).label();
}

QString profileKm(double km) {
  if (km >= 10) return QString::number(km, 'f', 1);
  if (km == std::floor(km)) return QString::number(qint64(km));
  return QString::number(km, 'f', 1);
}

std::optional<StageProfile> stageProfileOf(const Stage& stage, const std::optional<RouteFacts>& facts) {
  if (!facts) return std::nullopt;
  return buildStageProfile(*facts, static_cast<int>(std::clamp<qint64>(stage.laps, 1, 99)));
}

QString stageFactsSummary(const Stage& stage, const std::optional<RouteFacts>& facts,
                          const std::optional<StageProfile>& profile) {
  QStringList parts;
  if (const auto d = distanceOf(stage, profile)) parts << profileKm(*d) + QStringLiteral(" km");
  if (const auto e = elevationOf(stage, facts)) parts << QString::number(qint64(*e)) + QStringLiteral(" m");
  parts << QString::number(stage.laps) + (stage.laps == 1 ? QStringLiteral(" lap") : QStringLiteral(" laps"));
  if (profile)
    parts << (profile->finishType == u"uphill" ? QStringLiteral("uphill finish") : QStringLiteral("flat finish"));
  return parts.join(QStringLiteral(" · "));
}

QWidget* makeRouteProfileAdminCard(const RouteFacts& facts, std::function<void()> onSaved) {
  return new RouteProfileAdminCard(facts, RouteProfileAdminApi::standard(), std::move(onSaved));
}

QWidget* makeStageProfileView(const StageProfileViewInputs& in, QWidget* parent) {
  using namespace ui;
  const std::optional<StageProfile> profile = stageProfileOf(in.stage, in.facts);

  // At a glance.
  QWidget* badge = nullptr;
  auto* glance = new QWidget;
  if (profile) {
    badge = profile->approximate ? new SourceBadge(QStringLiteral("Approximate profile"), QorColors::warning(),
                                                   QStringLiteral("stage-profile-approximate"))
                                 : new SourceBadge(QStringLiteral("Recorded ride"), QorColors::success(),
                                                   QStringLiteral("stage-profile-recorded"));
    QLabel* note = nullptr;
    if (profile->approximate)
      note = text(QStringLiteral("Approximate profile — drawn from the route's climbs and total elevation until "
                                 "Qorvane Dizuro records a ride on this route."),
                  12, QorColors::textMuted(), 400, QStringLiteral("stage-profile-approximate-note"));
    Column{gap(8), new StageProfileChart(*profile, 200, {}, in.stage.id), legend(),
           text(routeOneLine(*profile, routeClassLabel(routeClassOf(*in.facts))), 14, QorColors::textPrimary(), 600,
                QStringLiteral("stage-overview-line")),
           when(note != nullptr, note)}
        .into(glance);
  } else {
    Column{new NoProfile}.into(glance);
  }
  auto* summary =
      new TitledCard(QStringLiteral("AT A GLANCE"), QStringLiteral("stage-overview-summary"), badge, glance);

  // Where the points are.
  QWidget* points = nullptr;
  if (const std::optional<QString> where = profile ? pointsSummary(*profile) : std::nullopt) {
    const auto list = [markers = profile->markers, laps = profile->laps]() -> QWidget* {
      auto* w = new QWidget;
      auto* column = new QVBoxLayout(w);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(8);
      for (const ProfileMarker& m : markers)
        if (m.kind != ProfileMarkerKind::finish) column->addWidget(segmentRow(m, laps));
      return w;
    };
    points = makeFoldingSection(QStringLiteral("Where the points are"), kFlagIcon, *where,
                                QStringLiteral("stage.overview.points"), QStringLiteral("stage-overview-points"), list);
  }

  // Route facts.
  const auto factsBody = [in, profile]() -> QWidget* {
    const std::optional<double> d = distanceOf(in.stage, profile);
    const std::optional<double> e = elevationOf(in.stage, in.facts);
    auto* tiles = new QWidget;
    QList<QWidget*> tileList{
        factTile(QStringLiteral("Distance"), d ? profileKm(*d) + QStringLiteral(" km") : QStringLiteral("—")),
        factTile(QStringLiteral("Elevation"),
                 e ? QString::number(qint64(*e)) + QStringLiteral(" m") : QStringLiteral("—")),
        factTile(QStringLiteral("Climbing"),
                 d && e && *d > 0 ? QString::number(*e / *d, 'f', 1) + QStringLiteral(" m/km") : QStringLiteral("—")),
        factTile(QStringLiteral("Laps"), QString::number(in.stage.laps))};
    if (in.facts)
      tileList << factTile(QStringLiteral("Lead-in"),
                           in.facts->leadInKm.value_or(0) > 0
                               ? QString::number(*in.facts->leadInKm, 'f', 1) + QStringLiteral(" km")
                               : QStringLiteral("none"));
    if (profile)
      tileList << factTile(QStringLiteral("Finish"),
                           profile->finishType == u"uphill" ? QStringLiteral("Uphill") : QStringLiteral("Flat"));
    Wrap{gap(16, 8), each(tileList, [](QWidget* w) { return w; })}.into(tiles);
    QStringList routeParts;
    if (const QString name = in.stage.routeName.value_or(in.facts ? in.facts->name : QString()); !name.isEmpty())
      routeParts << name;
    if (in.stage.world && !in.stage.world->isEmpty()) routeParts << *in.stage.world;
    QStringList parcoursParts;
    if (in.facts) parcoursParts << routeClassLabel(routeClassOf(*in.facts));
    // The type of the stage's built-in route (found by its world and route name).
    if (in.stage.routeType) parcoursParts << parcoursLabel(*in.stage.routeType);
    const QString parcours = parcoursParts.join(QStringLiteral(" · "));
    auto* body = new QWidget;
    Column{gap(0),
           tiles,
           Space{16},
           factLine(kRouteIcon, QStringLiteral("Route"), routeParts.join(QStringLiteral(" · ")),
                    QStringLiteral("stage-fact-line-route")),
           parcours.isEmpty() ? Item()
                              : Item(factLine(kTerrainIcon, QStringLiteral("Parcours"), parcours,
                                              QStringLiteral("stage-fact-line-parcours"))),
           factLine(kTrophyIcon, QStringLiteral("Best for"),
                    bestForLabel(in.stage.stageType.value_or(QStringLiteral("flat"))),
                    QStringLiteral("stage-fact-line-best-for"))}
        .into(body);
    return body;
  };
  auto* facts =
      makeFoldingSection(QStringLiteral("Route facts"), kRouteIcon, stageFactsSummary(in.stage, in.facts, profile),
                         QStringLiteral("stage.overview.facts"), QStringLiteral("stage-overview-facts"), factsBody);

  // The route's outside pages: the catalogue's guide link, else the built-in
  // route's guide page.
  QWidget* route = nullptr;
  const std::optional<QString> zi = in.facts && in.facts->ziUrl ? in.facts->ziUrl : in.stage.routeUrl;
  const std::optional<QString> woz = in.facts ? in.facts->wozUrl : std::nullopt;
  if (RouteLinkOut::parse(zi) || RouteLinkOut::parse(woz))
    route = new TitledCard(QStringLiteral("ROUTE"), QStringLiteral("stage-overview-route"), nullptr,
                           new RouteLinkOut(zi, woz));

  auto* content = new QWidget;
  Column{padding(0, 16, 0, 16),
         when(in.lead != nullptr, in.lead),
         when(in.lead != nullptr, Space{16}),
         summary,
         when(points != nullptr, Space{16}),
         when(points != nullptr, points),
         when(in.pastWinners != nullptr, Space{8}),
         when(in.pastWinners != nullptr, in.pastWinners),
         when(in.favourites != nullptr, Space{8}),
         when(in.favourites != nullptr, in.favourites),
         Space{8},
         facts,
         when(route != nullptr, Space{16}),
         when(route != nullptr, route),
         when(in.adminCard != nullptr, Space{16}),
         when(in.adminCard != nullptr, in.adminCard),
         Stretch{}}
      .into(content);
  // The stage page scrolls it with the header and the tab bar above.
  content->setParent(parent);
  content->setObjectName(QStringLiteral("stage-profile-view"));
  return content;
}

}  // namespace qor
