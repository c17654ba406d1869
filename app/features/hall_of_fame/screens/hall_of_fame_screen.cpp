#include "app/features/hall_of_fame/screens/hall_of_fame_screen.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_art.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/motion/qor_pop_in.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/qor_app_bar.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/hall_of_fame/services/hall_of_fame_api.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kTrophyIcon = 0xea23;    // emoji_events
constexpr char16_t kLeaderboard = 0xf20c;   // leaderboard
constexpr char16_t kHanger = 0xf19e;        // checkroom
constexpr char16_t kHistory = 0xe889;       // history
constexpr char16_t kRadioOn = 0xe837;       // radio_button_checked
constexpr char16_t kRadioOff = 0xe836;      // radio_button_unchecked
constexpr char16_t kTicked = 0xe86c;        // check_circle

// A display-only trophy drawn on its plinth (the hall's champions).
class HofTrophyPiece : public QWidget {
 public:
  HofTrophyPiece(Trophy trophy, QColor colour, QSize size, qreal opacity = 1)
      : trophy_(std::move(trophy)), colour_(std::move(colour)), opacity_(opacity) {
    setFixedSize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity_);
    paintTrophyArt(p, QRectF(rect()), trophy_, colour_);
  }

 private:
  Trophy trophy_;
  QColor colour_;
  qreal opacity_;
};

Trophy displayTrophy(const QString& id, const QString& title) {
  Trophy t;
  t.id = id;
  t.title = title;
  t.placement = 1;
  t.category = QStringLiteral("league");
  t.form = QStringLiteral("cup");
  return t;
}

QLabel* plain(const QString& text, const QorTextStyle& style, const QString& key = {}) {
  return qorFlowLabel(text, style, key);
}

QWidget* newSlot(QPointer<QVBoxLayout>& layout, const QString& key) {
  auto* slot = new QWidget;
  slot->setObjectName(key);
  layout = new QVBoxLayout(slot);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return slot;
}

void setSlot(QVBoxLayout* layout, QWidget* content) {
  if (!layout) return;
  while (QLayoutItem* old = layout->takeAt(0)) {
    if (old->widget()) old->widget()->deleteLater();
    delete old;
  }
  layout->addWidget(content);
}

QString jerseyLabel(const QString& jersey) {
  if (jersey == u"yellow") return QStringLiteral("Yellow · GC");
  if (jersey == u"green") return QStringLiteral("Green · points");
  return QStringLiteral("KOM");
}

QColor jerseyColour(const QString& jersey) {
  if (jersey == u"yellow") return QorColors::jerseyYellow();
  if (jersey == u"green") return QorColors::jerseyGreen();
  return QorColors::jerseyPolkaDot();
}

}  // namespace

HallOfFameScreen::HallOfFameScreen(QWidget* parent) : QorDataScreen(parent) {
  setObjectName(QStringLiteral("hall-of-fame-screen"));
  // The bar outlives every rebuild: its title reads the palette as it paints.
  auto* title = qorParagraph(QStringLiteral("Hall of Fame"), QorType::headingStyle().font, &QorColors::textPrimary);
  title->setObjectName(QStringLiteral("hof-app-bar-title"));
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, new QorAppBar(title));
}

QCoro::Task<HofData> HallOfFameScreen::fetchData(LoadOptions) {
  HallOfFameApi& api = HallOfFameApi::instance();
  HofData data;
  data.seasons = co_await api.seasons();
  data.currentSeasonId = co_await api.currentSeasonId();
  data.preLaunchIds = hofPreLaunchIds(data.seasons);
  co_return data;
}

QString HallOfFameScreen::errorText(const std::exception_ptr& error) const {
  return loadFailedText(error, QStringLiteral("the Hall of Fame"));
}

QWidget* HallOfFameScreen::failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) {
  if (offline) return QorDataScreen::failureView(error, offline, std::move(retry));
  // Retry reads the seasons again and forgets every season's final.
  QPointer<HallOfFameScreen> self(this);
  auto* view = new LoadErrorView(error, QStringLiteral("the Hall of Fame"), [self, retry] {
    if (!self) return;
    self->finals_.clear();
    retry();
  });
  view->setObjectName(QStringLiteral("hof-error"));
  return view;
}

QWidget* HallOfFameScreen::createLoadingView() {
  using namespace ui;
  QWidget* body = Column{padding(QorSpace::s16), gap(QorSpace::s12),
                         qorSkeletonBar({.widthFactor = 0.4, .fontSize = 18}),
                         qorSkeletonBar({.height = 140}),
                         new QorSkeletonRow(0), new QorSkeletonRow(1), new QorSkeletonRow(2), Stretch{}}
                      .widget();
  auto* skeleton = new QorSkeleton(body);
  skeleton->setObjectName(QStringLiteral("hof-skeleton"));
  return skeleton;
}

std::optional<HofSeason> HallOfFameScreen::shownSeason() const {
  if (!data()) return std::nullopt;
  const QList<HofSeason> awarded = data()->awarded();
  if (awarded.isEmpty()) return std::nullopt;
  if (selectedSeasonId_)
    for (const HofSeason& s : awarded)
      if (s.id == *selectedSeasonId_) return s;
  return awarded.first();
}

void HallOfFameScreen::chooseSeason(const QString& seasonId) {
  if (!data()) return;
  const QList<HofSeason> awarded = data()->awarded();
  if (std::none_of(awarded.begin(), awarded.end(), [&](const HofSeason& s) { return s.id == seasonId; })) return;
  if (shownSeason() && shownSeason()->id == seasonId) return;
  selectedSeasonId_ = seasonId;
  showContent();
}

void HallOfFameScreen::retryFinal() {
  if (const auto season = shownSeason()) {
    finals_.remove(season->id);
    ensureFinal(season->id);
    fillFinalBlocks();
  }
}

void HallOfFameScreen::ensureFinal(const QString& seasonId) {
  if (finals_.contains(seasonId)) return;
  FinalEntry entry;
  entry.generation = ++nextGeneration_;
  finals_.insert(seasonId, entry);
  startDetached(runFinal(QPointer<HallOfFameScreen>(this), seasonId, entry.generation));
}

QCoro::Task<> HallOfFameScreen::runFinal(QPointer<HallOfFameScreen> self, QString seasonId, quint64 generation) {
  Settled<HofFinal> settled = co_await settle(HallOfFameApi::instance().finalStandings(seasonId));
  // A retry since, or a page that went away, drops this answer.
  if (!self) co_return;
  auto it = self->finals_.find(seasonId);
  if (it == self->finals_.end() || it->generation != generation) co_return;
  if (settled.failure) it->failure = settled.failure;
  else it->final = std::move(settled.value);
  self->fillFinalBlocks();
}

void HallOfFameScreen::resizeEvent(QResizeEvent* event) {
  QorDataScreen::resizeEvent(event);
  if (data() && builtCompact_ && *builtCompact_ != isCompact(this)) showContent();
}

void HallOfFameScreen::showContent() {
  using namespace ui;
  const HofData& d = *data();
  const std::optional<HofSeason> shown = shownSeason();
  const QList<HofSeason> awarded = d.awarded();
  builtCompact_ = isCompact(this);

  // 1. The page title, with the picker once there is a choice.
  QFont kickerFont = QorType::font(12, 700);
  kickerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  std::vector<Item> titleRow;
  titleRow.push_back(grow(Column{gap(2),
                                 plain(QStringLiteral("Qorvane Dizuro · League · since launch"),
                                       QorTextStyle{kickerFont, QorColors::textMuted(), {}}, QStringLiteral("hof-kicker")),
                                 plain(QStringLiteral("Hall of Fame"), QorType::headingStyle(QorColors::textPrimary()),
                                       QStringLiteral("hof-heading"))}));
  if (awarded.size() >= 2 && shown) {
    QComboBox* picker = qorDropDown(QStringLiteral("hof-picker"), 12);
    picker->setToolTip(QStringLiteral("Choose a season"));
    // A season's name at full length: the picker sits beside the title and
    // never shares its width with long text.
    picker->setMinimumSize(200, 44);
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const HofSeason& s : awarded) picker->addItem(s.name, s.id);
    picker->setCurrentIndex(std::max(0, picker->findData(shown->id)));
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
      const QString id = picker->itemData(index).toString();
      // The page is rebuilt after this signal has returned: the picker goes with it.
      QMetaObject::invokeMethod(this, [this, id] { chooseSeason(id); }, Qt::QueuedConnection);
    });
    titleRow.push_back(align(picker, Qt::AlignVCenter));
  }
  QWidget* title = Row{gap(QorSpace::s12), std::move(titleRow)}.widget();

  // 2. The champions of the shown season, or the starts-at-launch card.
  QWidget* second = nullptr;
  if (shown) {
    second = newSlot(championsSlot_, QStringLiteral("hof-champions"));
    ensureFinal(shown->id);
  } else {
    championsSlot_ = nullptr;
    second = launchCard(d);
  }
  jerseysSlot_ = nullptr;

  // 3. The three sections.
  auto* records = new QorCollapsibleSection(QorCollapsibleOptions{
      .title = QStringLiteral("All-time records"),
      .subtitle = QStringLiteral("Counted from launch · in a later update"),
      .leadingIcon = kLeaderboard,
      .body = [] {
        return plain(QStringLiteral("All-time records (stage wins, days in yellow, podiums, best team score, longest "
                                    "top-10 run, seasons ridden) arrive in a later update. They count from launch: "
                                    "pre-launch test seasons never do."),
                     QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("hof-records-text"));
      },
      .memoryId = QStringLiteral("hof.records"),
      .card = true});
  records->setObjectName(QStringLiteral("hof-section-records"));
  QPointer<HallOfFameScreen> self(this);
  auto* jerseys = new QorCollapsibleSection(QorCollapsibleOptions{
      .title = QStringLiteral("Jersey winners"),
      .subtitle = shown ? shown->name + QStringLiteral(" · final leaders")
                        : QStringLiteral("After the first counted season"),
      .leadingIcon = kHanger,
      .body = [self, shown]() -> QWidget* {
        if (!self) return new QWidget;
        if (!shown)
          return plain(QStringLiteral("The yellow, green and KOM winners show here once the first counted season is "
                                      "finished."),
                       QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("hof-jerseys-none"));
        QWidget* slot = newSlot(self->jerseysSlot_, QStringLiteral("hof-jerseys"));
        self->fillFinalBlocks();
        return slot;
      },
      .initiallyOpen = true,
      .memoryId = QStringLiteral("hof.jerseys"),
      .card = true});
  jerseys->setObjectName(QStringLiteral("hof-section-jerseys"));
  auto* seasons = new QorCollapsibleSection(QorCollapsibleOptions{
      .title = QStringLiteral("Season by season"),
      .subtitle = d.archiveSummary(),
      .leadingIcon = kHistory,
      .body = [self]() -> QWidget* { return self && self->data() ? self->seasonList(*self->data()) : new QWidget; },
      .initiallyOpen = true,
      .memoryId = QStringLiteral("hof.seasons"),
      .card = true});
  seasons->setObjectName(QStringLiteral("hof-section-seasons"));

  std::vector<Item> items;
  items.push_back(Item(new QorStagger(0, title, QStringLiteral("hof"))));
  items.push_back(Item(new QorStagger(1, second, QStringLiteral("hof"))));
  auto* recordsIn = new QorStagger(2, records, QStringLiteral("hof"));
  auto* jerseysIn = new QorStagger(3, jerseys, QStringLiteral("hof"));
  auto* seasonsIn = new QorStagger(4, seasons, QStringLiteral("hof"));
  if (*builtCompact_) {
    items.push_back(Item(recordsIn));
    items.push_back(Item(jerseysIn));
    items.push_back(Item(seasonsIn));
  } else {
    items.push_back(Item(Row{gap(QorSpace::s16), align(grow(recordsIn, 6), Qt::AlignTop),
                             align(grow(Column{gap(QorSpace::s16), jerseysIn, seasonsIn, Stretch{}}, 5), Qt::AlignTop)}));
  }
  items.push_back(Stretch{});
  setScrolledContent(new QorPage(Column{padding(0, QorSpace::s16), gap(QorSpace::s16), std::move(items)}.widget(), 1200));
  fillFinalBlocks();
}

void HallOfFameScreen::fillFinalBlocks() {
  const std::optional<HofSeason> shown = shownSeason();
  if (!shown) return;
  const auto it = finals_.constFind(shown->id);
  if (it == finals_.constEnd()) return;
  const FinalEntry& entry = *it;
  const bool pending = !entry.final && !entry.failure;
  if (championsSlot_) {
    if (pending) {
      auto* bar = new QorSkeleton(ui::Column{qorSkeletonBar({.height = 160})}.widget());
      bar->setObjectName(QStringLiteral("hof-champions-loading"));
      setSlot(championsSlot_, bar);
    } else if (entry.failure) {
      QPointer<HallOfFameScreen> self(this);
      auto* error = new LoadErrorView(entry.failure, QStringLiteral("the champions"), [self] {
        if (self) self->retryFinal();
      }, true);
      error->setObjectName(QStringLiteral("hof-champions-error"));
      setSlot(championsSlot_, error);
    } else {
      setSlot(championsSlot_, championsBlock(*shown));
    }
  }
  if (jerseysSlot_) {
    using namespace ui;
    if (pending) {
      setSlot(jerseysSlot_, new QorSkeleton(Column{qorSkeletonBar({.fontSize = 14})}.widget()));
    } else if (entry.failure) {
      // Nothing was read: saying that none were recorded would be untrue.
      setSlot(jerseysSlot_, plain(QStringLiteral("Could not load the jersey winners."),
                                  QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("hof-jerseys-error")));
    } else if (entry.final->jerseyWinners.isEmpty()) {
      setSlot(jerseysSlot_, plain(QStringLiteral("No final jersey standings were recorded for ") + shown->name +
                                      QStringLiteral("."),
                                  QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("hof-jerseys-empty")));
    } else {
      std::vector<Item> rows;
      int n = 0;
      for (const HofJerseyWinner& w : entry.final->jerseyWinners) {
        auto* name = new QorElidedText(w.riderName + QStringLiteral(" · ") + jerseyLabel(w.jersey),
                                       QorType::bodyStyle(QorColors::textPrimary(), 600), 1);
        name->setObjectName(QStringLiteral("hof-jersey-%1").arg(n++));
        auto* division = qorPlainLabel(w.divisionName, QorType::captionStyle(QorColors::textMuted()));
        rows.push_back(Item(Row{gap(QorSpace::s12), align(new QorIconGlyph(kHanger, 20, jerseyColour(w.jersey)), Qt::AlignVCenter),
                                grow(name), align(division, Qt::AlignVCenter)}));
      }
      setSlot(jerseysSlot_, Column{gap(QorSpace::s8), std::move(rows)}.widget());
    }
  }
}

QWidget* HallOfFameScreen::championsBlock(const HofSeason& season) {
  using namespace ui;
  const FinalEntry& entry = finals_.value(season.id);
  std::vector<Item> items;
  items.push_back(Item(Row{gap(QorSpace::s8), new QorIconGlyph(kTrophyIcon, 20, QorColors::textSecondary()),
                           grow(plain(QStringLiteral("Champions · ") + season.name,
                                      QorType::bodyStyle(QorColors::textSecondary(), 700),
                                      QStringLiteral("hof-champions-title")))}));
  QList<HofChampion> champions = entry.final ? entry.final->champions : QList<HofChampion>();
  std::stable_sort(champions.begin(), champions.end(),
                   [](const HofChampion& a, const HofChampion& b) { return a.tier < b.tier; });
  if (champions.isEmpty()) {
    items.push_back(Item(plain(QStringLiteral("No final standings were recorded for ") + season.name + QStringLiteral("."),
                               QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("hof-champions-empty"))));
  } else {
    std::vector<Item> tiles;
    int position = 1;
    for (const HofChampion& c : champions) {
      auto* division = qorPlainLabel(c.divisionName.toUpper(), QorType::bodyStyle(QorColors::primary(), 700));
      division->setAlignment(Qt::AlignHCenter);
      auto* team = qorPlainLabel(c.teamName, QorType::bodyStyle(QorColors::textPrimary(), 700));
      team->setWordWrap(true);
      team->setFixedWidth(148 - 32);
      team->setMaximumHeight(2 * team->fontMetrics().lineSpacing() + 2);
      auto* points = qorPlainLabel(QStringLiteral("%1 pts").arg(c.points), QorType::captionStyle(QorColors::textSecondary()));
      points->setAlignment(Qt::AlignHCenter);
      TeamIdentity identity = TeamIdentity::fromJson(QJsonObject(), c.teamName);
      QWidget* tile = Column{gap(QorSpace::s4),
                             align(new HofTrophyPiece(displayTrophy(QStringLiteral("hof-") + c.divisionName,
                                                                    c.divisionName + QStringLiteral(" champion")),
                                                      QorColors::primary(), QSize(88, 112)),
                                   Qt::AlignHCenter),
                             division,
                             align(Row{gap(QorSpace::s4), align(new TeamBadge(identity, TeamBadgeSize::s), Qt::AlignVCenter), team}
                                       .widget(),
                                   Qt::AlignHCenter),
                             points}
                          .widget();
      tile->setFixedWidth(148);
      tile->setObjectName(QStringLiteral("hof-champion-") + c.divisionName);
      tile->setAccessibleName(QStringLiteral("%1 champion: %2, %3 points").arg(c.divisionName, c.teamName).arg(c.points));
      tiles.push_back(Item(new QorPopIn(position++, std::chrono::milliseconds(150), tile)));
    }
    items.push_back(Item(Wrap{gap(QorSpace::s16, QorSpace::s16), std::move(tiles)}));
  }
  auto* card = new QorCard(Column{gap(QorSpace::s12), std::move(items)}.widget());
  card->setObjectName(QStringLiteral("hof-champions-card"));
  return card;
}

QWidget* HallOfFameScreen::launchCard(const HofData& data) {
  using namespace ui;
  const auto first = data.firstCounted();
  const QString name = first ? first->name : QStringLiteral("Season 2");
  QWidget* text = Column{gap(QorSpace::s4),
                         plain(QStringLiteral("The Hall of Fame starts at launch"),
                               QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("hof-launch-title")),
                         plain(QStringLiteral("The first champions are crowned when ") + name + QStringLiteral(" is awarded."),
                               QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("hof-launch-text"))}
                      .widget();
  auto* card = new QorCard(Row{gap(QorSpace::s16),
                               align(new HofTrophyPiece(displayTrophy(QStringLiteral("hof-empty"), QStringLiteral("Champion")),
                                                        QorColors::surfaceLight(), QSize(72, 92), 0.5),
                                     Qt::AlignVCenter),
                               align(grow(text), Qt::AlignVCenter)}
                               .widget());
  card->setObjectName(QStringLiteral("hof-launch-card"));
  return card;
}

QWidget* HallOfFameScreen::seasonList(const HofData& data) {
  using namespace ui;
  if (data.seasons.isEmpty())
    return plain(QStringLiteral("No seasons yet."), QorType::bodyStyle(QorColors::textSecondary()),
                 QStringLiteral("hof-seasons-empty"));
  std::vector<Item> rows;
  for (auto it = data.seasons.crbegin(); it != data.seasons.crend(); ++it) {
    const HofSeason& s = *it;
    const bool current = data.isCurrent(s);
    const QString status = data.statusText(s);
    const char16_t icon = current ? kRadioOn : s.finished() ? kTicked : kRadioOff;
    const QColor iconColour = current ? QorColors::primary() : QorColors::textSecondary();
    const QColor statusColour = current                            ? QorColors::primary()
                                : status.endsWith(u"not counted") ? QorColors::textMuted()
                                                                   : QorColors::textSecondary();
    auto* name = new QorElidedText(s.name, QorType::bodyStyle(QorColors::textPrimary(), 700), 2);
    auto* state = qorPlainLabel(status, QorType::captionStyle(statusColour));
    state->setObjectName(QStringLiteral("hof-season-status-") + s.id);
    state->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The state keeps a line of its own width (up to 96 px, where it wraps)
    // and the season's name takes the rest of the row.
    const int natural = state->fontMetrics().horizontalAdvance(status) + 2;
    state->setMinimumWidth(std::min(natural, 96));
    state->setMaximumWidth(natural);
    QWidget* row = Row{gap(QorSpace::s12), align(new QorIconGlyph(icon, 20, iconColour), Qt::AlignVCenter), grow(name),
                       align(state, Qt::AlignVCenter)}
                       .widget();
    row->setObjectName(QStringLiteral("hof-season-") + s.id);
    row->setProperty("current", current);
    rows.push_back(Item(row));
  }
  QWidget* list = Column{gap(QorSpace::s12), std::move(rows)}.widget();
  list->setObjectName(QStringLiteral("hof-seasons"));
  return list;
}

}  // namespace qor
