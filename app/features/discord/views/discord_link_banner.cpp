/*
 * Decides from one status read whether the ask to link is drawn, and swaps a single content widget
 * to match. load() takes a ticket, waits for the answer and sets shown_, online_ and loaded_;
 * rebuild() turns these into a placeholder, the real banner or a hidden widget. frame() builds
 * both looks from the same parts so that their heights agree. A theme change redraws without
 * reading, a revisit may read again, and of several reads under way only the newest counts.
 */
#include "app/features/discord/views/discord_link_banner.h"

#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/measure_size.h"
#include "app/core/widgets/page_revisit.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/features/discord/models/discord_link_texts.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kForumIcon = 0xe0bf;
const QString kSettings = QStringLiteral("/settings");

// The banner's box: the surface colour, a border and 12 px corners.
class BannerBox : public QWidget {
 public:
  explicit BannerBox(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 px border on whole pixels. The bottom also stays clear by
    // QorSpace::s16, the gap below the banner, which frame() adds to its bottom padding so the
    // words stay inside the border.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - QorSpace::s16);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path, QorColors::surface());
    p.setPen(QPen(QorColors::border(), 1));
    p.drawPath(path);
  }
};

}  // namespace

DiscordLinkBanner::DiscordLinkBanner(DiscordLinkBannerInputs inputs, SupabaseDiscordService* api, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), api_(api) {
  setObjectName(QStringLiteral("discord-banner"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  revisit_ = new PageRevisit(this, [this] { onPageRevisited(); });
  // Colours are fixed when the widgets are made, so a new theme needs new widgets; the stored
  // answer is reused.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  startDetached(load());
}

DiscordLinkBanner::~DiscordLinkBanner() = default;

SupabaseDiscordService& DiscordLinkBanner::api() const {
  return api_ ? *api_ : SupabaseDiscordService::instance();
}

void DiscordLinkBanner::onPageRevisited() {
  // The question is asked first and kept, so it is put on each revisit and not skipped while the
  // banner is shown.
  const bool due = revisit_->pageNeedsReload();
  if (due || shown_) startDetached(load());
}

QCoro::Task<> DiscordLinkBanner::load() {
  // The ticket is taken before the wait, so a later load() makes this one outdated and its answer
  // is dropped.
  const LoadTicket mine = loads_.take();
  QPointer<DiscordLinkBanner> self(this);
  Settled<DiscordLinkStatus> read = co_await settle(api().myLink());
  if (!self || !mine.isNewest()) co_return;
  if (read.failure) {
    // A failed first read ends the placeholder and hides the banner. A later failure changes
    // nothing: the last good answer stays on screen, and the page is not marked as loaded.
    if (!loaded_) {
      loaded_ = true;
      shown_ = false;
      rebuild();
    }
    co_return;
  }
  // Both conditions are needed: a linked member is not asked again, and nobody is asked while
  // Discord is not available.
  shown_ = read.value->available && !read.value->linked;
  online_ = read.value->onlineCount;
  loaded_ = true;
  rebuild();
  if (inputs_.onShown) inputs_.onShown(shown_);
  // The callback belongs to the owner and may delete the banner, so the pointer is tested again
  // before revisit_ is used.
  if (!self) co_return;
  revisit_->markPageLoaded();
}

void DiscordLinkBanner::connectDiscord() {
  // The settings hold the link card.
  appRouter().go(kSettings);
}

QWidget* DiscordLinkBanner::frame(bool placeholder) {
  using namespace ui;
  auto* box = new BannerBox;
  box->setObjectName(placeholder ? QStringLiteral("discord-banner-placeholder") : QStringLiteral("discord-link-banner"));
  auto* icon = new QorIconGlyph(kForumIcon, 20, QorColors::textSecondary());
  QPushButton* connect = qorTextButton(QStringLiteral("Connect"), placeholder ? QString() : QStringLiteral("discord-banner-connect"));
  std::vector<Item> words;
  const QorTextStyle message{QorType::font(12), QorColors::textSecondary(), std::nullopt};
  if (placeholder) {
    // The words' room, unseen: the placeholder is as high as the banner.
    auto* text = qorFlowLabel(discordBannerMessage(), message);
    QSizePolicy keepRoom = text->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    text->setSizePolicy(keepRoom);
    text->hide();
    words.emplace_back(text);
  } else {
    words.emplace_back(qorFlowLabel(discordBannerMessage(), message, QStringLiteral("discord-banner-text")));
    // An unknown count and a count of 0 both leave the line out.
    if (online_ && *online_ > 0)
      words.emplace_back(qorPlainLabel(onlineLine(*online_), QorType::captionStyle(QorColors::success()),
                                       QStringLiteral("discord-banner-online")));
  }
  QWidget* trailing = connect;
  if (placeholder) {
    // The button keeps its room unseen; a skeleton bar lies over it.
    connect->setEnabled(false);
    auto* keep = new QWidget;
    // The button's own size hint fixes the room, so the row does not shift when the real button
    // comes. With a hint 90 px wide, the 72 px bar starts at x = 9.
    keep->setFixedSize(connect->sizeHint());
    auto* bar = qorSkeletonBar(QorSkeletonBarSpec{.width = 72, .height = 32, .radius = 16}, keep);
    bar->setGeometry((keep->width() - 72) / 2, (keep->height() - 32) / 2, 72, 32);
    // The hidden button gets a parent here, so it is deleted with the placeholder.
    connect->setParent(keep);
    connect->hide();
    trailing = keep;
  } else {
    // The local button named connect hides the member function, hence the qualified call.
    QObject::connect(connect, &QPushButton::clicked, this, [this] { connectDiscord(); });
  }
  auto* row = new QWidget;
  Row{gap(0), align(icon, Qt::AlignVCenter), Space{10}, grow(Column{gap(2), Item(std::move(words))}),
      align(trailing, Qt::AlignVCenter)}
      .into(row);
  Column{padding(14, 10, 14, 10 + QorSpace::s16), row}.into(box);
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  if (!placeholder) return box;
  return new QorSkeleton(box, QStringLiteral("Loading Discord link"));
}

void DiscordLinkBanner::rebuild() {
  if (content_) {
    // The old content leaves the layout and is hidden at once, because deleteLater() removes it
    // only when control is back in the event loop.
    layout_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  QWidget* content = nullptr;
  if (!loaded_) {
    // Without inputs_.reserve nothing stands in for the banner during the first read, and the
    // widget stays hidden.
    if (inputs_.reserve)
      content = new ReservedHeight(frame(true), inputs_.heightFor, QStringLiteral("discord-banner-reserved"));
  } else if (shown_) {
    // The text key is taken when the content is built and reported with each size. The callback is
    // copied as well, so the lambda does not reach into the banner.
    const double textKey = reservedTextKey(this);
    auto onSize = inputs_.onSize;
    content = new MeasureSize(
        frame(false),
        [onSize, textKey](QSize size) {
          if (onSize) onSize(size, textKey);
        },
        std::chrono::milliseconds(500));
  }
  // No content means nothing to ask or nothing known yet. The whole widget is hidden, so the page
  // keeps no empty room for it.
  if (!content) {
    setVisible(false);
    return;
  }
  content_ = content;
  layout_->addWidget(content);
  setVisible(true);
}

}  // namespace qor
