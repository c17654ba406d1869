/*
 * Writes route segments as one-line labels and offers buttons to the route's outside pages. The
 * constructor parses both addresses and makes a button only for those that pass; a click starts
 * open, which awaits the opener and shows a notice when the page could not be opened. The opener
 * can be passed in, and an empty one is replaced by the system launcher.
 */
#include "app/features/stage_page/views/profile/route_link_out.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qor {

// Rounds to two decimals and then strips what says nothing: 12.50 gives "12.5" and 3.00 gives "3".
QString segmentNumber(double value) {
  QString text = QString::number(value, 'f', 2);
  // Zeros are cut only behind a decimal point, and the loop stops at the point, so 100.00 becomes
  // "100" and not "1".
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  // A tiny negative gradient rounds to "-0": the road is level.
  if (text == QStringLiteral("-0")) text = QStringLiteral("0");
  return text;
}

// A segment of 1.5 km at 7.25 percent reads "Name — 1.5 km · 7.25%".
QString keySegmentLabel(const LeaderboardSegment& s) {
  return s.name + QStringLiteral(" — ") + segmentNumber(s.distanceKm) + QStringLiteral(" km · ") +
         segmentNumber(s.gradientPct) + u'%';
}

QList<QString> keySegmentLabels(const QList<LeaderboardSegment>& segments) {
  QList<QString> out;
  for (const LeaderboardSegment& s : segments) out.append(keySegmentLabel(s));
  return out;
}

std::optional<QUrl> RouteLinkOut::parse(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  // Strict mode refuses a malformed address where Qt's default mode would try to repair it.
  const QUrl url(*text, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  // An address without a scheme, one with another scheme such as mailto, or one without a host
  // gives none, so no button is made for it.
  if ((scheme != u"https" && scheme != u"http") || url.host().isEmpty()) return std::nullopt;
  return url;
}

RouteLinkOut::Opener RouteLinkOut::defaultOpener() {
  return [](QUrl url) -> QCoro::Task<bool> { co_return launchUrl(url); };
}

RouteLinkOut::RouteLinkOut(std::optional<QString> ziUrl, std::optional<QString> wozUrl, Opener opener,
                           QWidget* parent)
    : QWidget(parent), opener_(opener ? std::move(opener) : defaultOpener()) {
  using namespace ui;
  const std::optional<QUrl> zi = parse(ziUrl);
  const std::optional<QUrl> woz = parse(wozUrl);
  // Without a usable address the widget gets no layout or children, and the zero height keeps it
  // from taking room.
  if (!zi && !woz) {
    setFixedHeight(0);
    return;
  }
  // ZwiftInsider is named only when it is the sole link; as soon as the other one exists, the
  // general wording is used.
  auto* line = new QLabel(woz ? QStringLiteral("Map, profile and segments on the route pages.")
                              : QStringLiteral("Map, profile and segments on ZwiftInsider."));
  line->setWordWrap(true);
  QorTextStyle style = QorType::captionStyle(QorColors::textMuted());
  style.font.setPixelSize(12);
  style.applyTo(line);
  const auto button = [this](const QString& label, const QString& key, const QUrl& url) {
    auto* b = new QPushButton(label);
    b->setObjectName(key);
    qorSetButtonKind(b, QorButtonKind::outlined);
    // Using this as the context ends the connection with the widget; the guarded pointer covers
    // the time after the click, while the opener is still running.
    connect(b, &QPushButton::clicked, this,
            [this, url] { startDetached(open(QPointer<RouteLinkOut>(this), url)); });
    return b;
  };
  QWidget* ziButton = zi ? button(QStringLiteral("Route on ZwiftInsider"), QStringLiteral("stage-route-link-out"), *zi)
                         : nullptr;
  QWidget* wozButton = woz ? button(QStringLiteral("Route on WhatsOnZwift"),
                                    QStringLiteral("stage-route-link-out-woz"), *woz)
                           : nullptr;
  Column{gap(8), line, Wrap{gap(8, 8), when(ziButton != nullptr, ziButton), when(wozButton != nullptr, wozButton)}}
      .into(this);
}

QCoro::Task<> RouteLinkOut::open(QPointer<RouteLinkOut> self, QUrl url) {
  if (!self) co_return;
  // The opener is copied into the coroutine because the widget, and opener_ with it, may be
  // destroyed during the await.
  Opener opener = self->opener_;
  bool opened = false;
  try {
    opened = co_await opener(url);
  } catch (...) {
    opened = false;  // an opener that throws counts as one that could not open
  }
  // When the widget is gone there is no window left to show the notice in.
  if (!self || opened) co_return;
  showOutsideLinkFailure(self->window(), url, QStringLiteral("the route page"));
}

}  // namespace qor
