/*
 * Fetches a team's facts, trophies and sponsors and shows them as chips, a trophy cabinet and a
 * sponsor row. Three table reads are joined into one TeamPalmares, or into none if one of them
 * fails. The widget presents that result at once and, when there are trophies, fetches the
 * winners' names and presents again, so the cabinet does not wait for them. Each present builds
 * the content anew from palmares_, which therefore has to be set first.
 */
#include "app/features/peloton/v2/team_palmares_strip.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/trophy_cabinet.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/json_readers.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/peloton/v2/team_view_header.h"
#include "lib/backend/backend_client.h"
#include "lib/backend/rest_table.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/image/image_loader.h"
#include "lib/ui/layout/layout_builder.h"

#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <limits>

namespace qor {

using backend::Nulls;
using backend::Order;

namespace {

constexpr char16_t kFlag = 0xe153;
constexpr char16_t kWallet = 0xe850;
constexpr char16_t kTrophy = 0xea65;
constexpr char16_t kBusiness = 0xe0af;

QCoro::Task<QJsonArray> readTeamRow(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("name, founded_year, career_winnings"))
                          .eq(QStringLiteral("id"), teamId)
                          .limit(1)
                          .execute();
  co_return result.rows();
}

// Newest first, with created_at deciding between equal achieved_at values. Nulls go last because a
// descending sort in PostgreSQL puts them first by default, where undated trophies would use up
// the places under the limit.
QCoro::Task<QJsonArray> readTrophyRows(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_trophies"))
                          .select(QStringLiteral("*"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .order(QStringLiteral("achieved_at"), Order::Desc, Nulls::Last)
                          .order(QStringLiteral("created_at"), Order::Desc, Nulls::Last)
                          .limit(TeamPalmaresStrip::kTrophyLimit)
                          .execute();
  co_return result.rows();
}

QCoro::Task<QJsonArray> readSponsorRows(QString teamId) {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("team_sponsors"))
                          .select(QStringLiteral("id, name, logo_url, link_url, display_order"))
                          .eq(QStringLiteral("team_id"), teamId)
                          .order(QStringLiteral("display_order"), Order::Asc, Nulls::Last)
                          .execute();
  co_return result.rows();
}

// An exception_ptr can only be read by rethrowing it, and it must not be null here. Exceptions
// outside std::exception give the fixed text at the end.
QString failureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

// When several reads fail, the first in argument order is the one reported.
std::exception_ptr firstFailure(const std::exception_ptr& a, const std::exception_ptr& b, const std::exception_ptr& c) {
  return a ? a : (b ? b : c);
}

// Fields that cannot be read keep their defaults, so a team without a row still yields a result
// with its trophies and sponsors.
TeamPalmares palmaresFrom(const QJsonArray& teamRows, const QJsonArray& trophyRows, const QJsonArray& sponsorRows) {
  TeamPalmares out;
  if (!teamRows.isEmpty()) {
    const QJsonObject team = teamRows.first().toObject();
    // Years 1 to 9999 are accepted; 0 or 10000 leaves the year unset, and no founding chip is
    // made.
    if (const auto year = readIntOrNull(team.value(QStringLiteral("founded_year")));
        year && *year > 0 && *year < 10000)
      out.foundedYear = int(*year);
    out.careerWinnings = readIntOrNull(team.value(QStringLiteral("career_winnings"))).value_or(0);
    const QString name = team.value(QStringLiteral("name")).toString();
    // An empty name stays unset, so the cabinet is given no name instead of a blank one.
    if (!name.isEmpty()) out.teamName = name;
  }
  for (const QJsonValue& v : trophyRows)
    if (v.isObject()) out.trophies.append(Trophy::fromRow(v.toObject()));
  for (const QJsonValue& v : sponsorRows)
    if (v.isObject()) out.sponsors.append(v.toObject());
  return out;
}

// A sponsor's logo, 28 px and rounded, or the business icon. Logos load only
// from the team's own public storage.
class SponsorLogo : public QWidget {
 public:
  explicit SponsorLogo(const QString& url) {
    setObjectName(QStringLiteral("team-sponsor-logo"));
    setFixedSize(28, 28);
    // A refused address leaves image_ null, and paintEvent then draws the icon; a missing loader
    // ends the same way.
    if (url.isEmpty() || !isTeamAssetUrl(url)) return;
    ImageLoader* loader = ImageLoader::instance();
    if (!loader) return;
    // The callback holds a QPointer because the picture may arrive after the logo has been
    // destroyed.
    QPointer<SponsorLogo> self(this);
    ImageCallbacks callbacks;
    callbacks.loaded = [self](const QImage& image) {
      if (!self) return;
      self->image_ = image;
      self->update();
    };
    loader->load(ImageRequest{QUrl(url), QSize(56, 56)}, this, std::move(callbacks));
  }
  bool showsPicture() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (image_.isNull()) {
      drawMaterialIcon(p, QRectF(2, 2, 24, 24), kBusiness, 24, QorColors::textMuted());
      return;
    }
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4, 4);
    p.setClipPath(clip);
    // The picture covers the square and keeps its proportions: 100 x 50 becomes 56 x 28, is placed
    // at x = -14, and the clip cuts 14 px from each side.
    const QSize scaled = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                       scaled.height());
    p.drawImage(target, image_);
  }

 private:
  QImage image_;
};

QLabel* sectionLabel(const QString& text, const QString& key) {
  QFont f = QorType::font(12, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  return qorPlainLabel(text, QorTextStyle{f, QorColors::textMuted(), {}}, key);
}

}  // namespace

// Counts what cabinetOrder keeps, so the result can be 0 while the trophies list is not empty.
int TeamPalmares::trophyCount() const { return int(cabinetOrder(trophies).size()); }

QString trophyCountText(int count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" trophy") : QStringLiteral(" trophies"));
}

QCoro::Task<std::optional<TeamPalmares>> loadTeamPalmares(QString teamId) {
  // The three reads run together.
  auto team = settle(readTeamRow(teamId));
  auto trophies = settle(readTrophyRows(teamId));
  auto sponsors = settle(readSponsorRows(teamId));
  // Each settled read carries its failure as a value, so one failing does not stop the other two
  // from being awaited. The values may be dereferenced only after the failure check below.
  const Settled<QJsonArray> teamRows = co_await std::move(team);
  const Settled<QJsonArray> trophyRows = co_await std::move(trophies);
  const Settled<QJsonArray> sponsorRows = co_await std::move(sponsors);
  if (const std::exception_ptr failure = firstFailure(teamRows.failure, trophyRows.failure, sponsorRows.failure)) {
    logLine(u"TeamPalmaresStrip", QString(QStringLiteral("load failed: ") + failureText(failure)));
    co_return std::nullopt;
  }
  co_return palmaresFrom(*teamRows.value, *trophyRows.value, *sponsorRows.value);
}

TeamPalmaresStrip::TeamPalmaresStrip(QString teamId, std::optional<QColor> plinth, QWidget* parent)
    : QWidget(parent), plinth_(std::move(plinth)) {
  setObjectName(QStringLiteral("team-palmares-strip"));
  // The layout has to exist before the load starts, because present adds its content to layout()
  // without a check.
  auto* slot = new QVBoxLayout(this);
  slot->setContentsMargins(0, 0, 0, 0);
  startDetached(load(QPointer<TeamPalmaresStrip>(this), std::move(teamId)));
}

QCoro::Task<> TeamPalmaresStrip::load(QPointer<TeamPalmaresStrip> self, QString teamId) {
  std::optional<TeamPalmares> palmares = co_await loadTeamPalmares(teamId);
  if (!self) co_return;
  // Without trophies there are no names to fetch, so a failed load and an empty list both finish
  // here with a single present.
  if (!palmares || palmares->trophies.isEmpty()) {
    self->palmares_ = std::move(palmares);
    self->loading_ = false;
    self->present();
    co_return;
  }
  self->palmares_ = palmares;
  // Shows the chips, cabinet and sponsors before the names arrive; isLoading stays true until the
  // second present.
  self->present();
  QHash<QString, QStringList> winners;
  try {
    winners = co_await TrophyApi::instance().winners(teamId);
  } catch (const std::exception& e) {
    // A failure here leaves winners empty, and the second present still runs and ends the loading
    // state.
    logLine(u"TeamPalmaresStrip", QString(QStringLiteral("winners failed: ") + QString::fromUtf8(e.what())));
  }
  // The second wait needs its own check, since the widget can also be destroyed while the names
  // are being fetched.
  if (!self) co_return;
  self->palmares_->winners = std::move(winners);
  self->loading_ = false;
  self->present();
}

// Runs once or twice per load. It first removes the content of the earlier pass, then returns with
// an empty layout if there is no result or nothing in it to show.
void TeamPalmaresStrip::present() {
  if (content_) {
    layout()->removeWidget(content_);
    // deleteLater waits for the event loop, so the old content is hidden now to keep it from
    // showing beside the new.
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  if (!palmares_) return;
  const TeamPalmares& p = *palmares_;
  const int count = p.trophyCount();
  const bool hasSponsors = !p.sponsors.isEmpty();
  if (!p.hasFacts() && !hasSponsors) return;
  using namespace ui;
  std::vector<Item> chips;
  if (p.foundedYear)
    chips.push_back(Item(new PalmaresChip(kFlag, QStringLiteral("Founded ") + QString::number(*p.foundedYear))));
  if (p.careerWinnings > 0)
    chips.push_back(Item(new PalmaresChip(kWallet, formatCredits(double(p.careerWinnings)) + QStringLiteral(" earned"))));
  if (count > 0) chips.push_back(Item(new PalmaresChip(kTrophy, trophyCountText(count))));

  QWidget* cabinet = nullptr;
  if (count > 0) {
    TrophyCabinetInputs inputs;
    inputs.trophies = p.trophies;
    // Without a plinth colour from the caller, the cabinet gets the one trophyPlinthColor returns
    // for no value.
    inputs.plinth = plinth_.value_or(trophyPlinthColor(std::nullopt));
    // Empty on the first pass and filled on the second, unless fetching the names failed.
    inputs.winners = p.winners;
    inputs.teamName = p.teamName;
    cabinet = new TrophyCabinet(std::move(inputs));
    cabinet->setObjectName(QStringLiteral("team-trophy-cabinet"));
  }
  std::vector<Item> sponsors;
  for (const QJsonObject& row : p.sponsors) {
    auto* logo = new SponsorLogo(row.value(QStringLiteral("logo_url")).toString());
    QLabel* name = qorPlainLabel(row.value(QStringLiteral("name")).toString(),
                                 QorType::captionStyle(QorColors::textPrimary()), QStringLiteral("team-sponsor-name"));
    QWidget* entry = Row{gap(6), logo, name}.widget();
    entry->setObjectName(QStringLiteral("team-sponsor-") + row.value(QStringLiteral("id")).toString());
    entry->setFixedHeight(36);
    sponsors.push_back(Item(entry));
  }
  // Each gap shares the condition of the section it precedes, so an absent section leaves no blank
  // space. A team with a founding year and sponsors but no trophies gets the chips, a 12 px gap
  // and the sponsors. hasFacts holds exactly when at least one chip was made above, so the chip
  // row is never empty.
  content_ = Column{padding(16, 8),
         when(p.hasFacts(), Item(Wrap{gap(6, 6), Item(std::move(chips))})),
         when(count > 0, Item(Space{12})),
         when(count > 0, Item(sectionLabel(QStringLiteral("TROPHY CABINET"), QStringLiteral("team-trophy-title")))),
         when(count > 0, Item(Space{6})),
         when(cabinet != nullptr, Item(cabinet)),
         when(hasSponsors, Item(Space{12})),
         when(hasSponsors, Item(sectionLabel(QStringLiteral("SPONSORS"), QStringLiteral("team-sponsors-title")))),
         when(hasSponsors, Item(Space{6})),
         when(hasSponsors, Item(Row{gap(10), Item(std::move(sponsors)), Stretch{}}))}
                 .widget();
  layout()->addWidget(content_);
}

}  // namespace qor
