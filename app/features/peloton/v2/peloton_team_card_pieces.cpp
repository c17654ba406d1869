/*
 * Holds the small parts of a team card's back and the conversions behind them. Colour, language
 * and tier values become something drawable, with a fallback when they are missing or unreadable.
 * A country badge asks the image loader for its flag and moves between its looks as the answer
 * comes. A contact row settles at construction whether it has someone to write to; a click or key
 * press then starts a coroutine that gets the conversation and either routes to it or shows a
 * message.
 */
#include "app/features/peloton/v2/peloton_team_card_pieces.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/constants/build_settings.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/mail_dm/mail_dm_api.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/image/image_loader.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <exception>

namespace qor {

namespace {

constexpr QRgb kCardGreen = 0xFF4ADE80;

constexpr char16_t kLockOutline = 0xe899;  // lock_outline
constexpr char16_t kMailOutline = 0xe0e1;  // mail_outline

}  // namespace

// Reads RRGGBB or AARRGGBB, with or without "#". Six digits get a full alpha in front, so
// "#FF8800" is read as FFFF8800, while "80FF8800" keeps its own alpha of 80. Missing, blank or
// unreadable text gives the fallback green, so callers get a valid colour.
QColor parseHex(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return QColor::fromRgba(kCardGreen);
  QString hex = text->trimmed();
  if (hex.startsWith(u'#')) hex.remove(0, 1);
  if (hex.size() == 6) hex.prepend(QStringLiteral("FF"));
  bool ok = false;
  const qulonglong value = hex.toULongLong(&ok, 16);
  // More than eight digits cannot be a colour: read as not hex.
  if (!ok || hex.isEmpty() || value > 0xFFFFFFFFull) return QColor::fromRgba(kCardGreen);
  return QColor::fromRgba(QRgb(value));
}

QString languageFlag(const std::optional<QString>& language) {
  if (!language || language->trimmed().isEmpty()) return {};
  static const QHash<QString, QString> countries{
      {"en", "gb"},    {"en-us", "us"}, {"en-gb", "gb"}, {"en-au", "au"}, {"da", "dk"}, {"sv", "se"}, {"no", "no"},
      {"nb", "no"},    {"fi", "fi"},    {"is", "is"},    {"de", "de"},    {"fr", "fr"}, {"es", "es"}, {"it", "it"},
      {"nl", "nl"},    {"pl", "pl"},    {"cs", "cz"},    {"sk", "sk"},    {"hu", "hu"}, {"ro", "ro"}, {"bg", "bg"},
      {"el", "gr"},    {"tr", "tr"},    {"pt", "pt"},    {"pt-br", "br"}, {"ru", "ru"}, {"uk", "ua"}, {"ja", "jp"},
      {"ko", "kr"},    {"zh", "cn"},    {"zh-tw", "tw"}, {"th", "th"},    {"vi", "vn"}, {"id", "id"}, {"ar", "sa"},
      {"he", "il"},    {"hi", "in"},
  };
  const QString code = language->trimmed().toLower();
  QString country = countries.value(code);
  // A code that is not in the table lends its first two letters: "de-at" gives "DE" and "lv" gives
  // "LV". A single letter gives no flag.
  if (country.isEmpty()) {
    if (code.size() < 2) return {};
    country = code.left(2);
  }
  return country.size() == 2 ? country.toUpper() : QString();
}

// An empty optional equals none of the numbers, so a team without a tier falls through to the
// neutral colour, as does a tier outside 1 to 3.
QColor pelotonTierColor(std::optional<int> tier) {
  if (tier == 1) return QorColors::jerseyYellow();
  if (tier == 2) return QorColors::legible(QColor::fromRgba(0xFFC0C0C0));
  if (tier == 3) return QorColors::legible(QColor::fromRgba(0xFFCD7F32));
  return QorColors::surfaceLight();
}

std::optional<QUrl> flagImageUrl(const QString& code) {
  return flagImageUrl(code, BuildSettings::current().flagServiceUrl);
}

std::optional<QUrl> flagImageUrl(const QString& code, const QString& serviceUrl) {
  // Trimmed and lower-cased first, so " DK" asks for the same picture as "dk". isLetter also
  // accepts letters outside ASCII, which is why the range is tested too.
  const QString lower = code.trimmed().toLower();
  // Only a two-letter code becomes a path: nothing else reaches the service.
  if (lower.size() != 2 || !lower[0].isLetter() || !lower[1].isLetter() || lower[0].unicode() > 0x7f ||
      lower[1].unicode() > 0x7f)
    return std::nullopt;
  // The closing slash matters when the path is resolved: against "/img" the last part would be
  // replaced, giving "/w40/dk.png", while "/img/" gives "/img/w40/dk.png".
  QUrl base(serviceUrl.endsWith(u'/') ? serviceUrl : serviceUrl + u'/');
  // A service setting that is not https or names no host gives no address, and the badge then
  // shows the code as text.
  if (!base.isValid() || base.scheme() != u"https" || base.host().isEmpty()) return std::nullopt;
  return base.resolved(QUrl(QStringLiteral("w40/%1.png").arg(lower)));
}

// ---------------------------------------------------------------------------

CountryBadge::CountryBadge(QString code, QWidget* parent)
    : QWidget(parent), code_(code.trimmed().toUpper()), look_(Look::empty), fade_(this, 0.0) {
  setObjectName(QStringLiteral("country-badge"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // An empty code leaves a hidden badge of no size that asks for no picture; look_ stays empty, so
  // paintEvent draws nothing.
  if (code_.isEmpty()) {
    setFixedSize(0, 0);
    hide();
    return;
  }
  setFixedSize(22, 15);
  setToolTip({});
  setAccessibleName(code_);
  const std::optional<QUrl> url = flagImageUrl(code_);
  ImageLoader* loader = ImageLoader::instance();
  // Without an address or a loader no answer would ever come, so the badge goes straight to the
  // lettered look.
  if (!url || !loader) {
    look_ = Look::code;
    return;
  }
  // Set before the load call, so that an answer given during that call would not be overwritten.
  look_ = Look::loading;
  loader->load({*url, QSize(40, 40)}, this,
               {{},
                [this](const QImage& image) {
                  picture_ = image;
                  look_ = Look::picture;
                  // fade_ starts at 0 and is the opacity of the picture, so the flag comes in over
                  // the tinted box instead of popping up.
                  fade_.setTarget(1.0, std::chrono::milliseconds(120), CubicBezier::linear());
                  update();
                },
                [this] {
                  look_ = Look::code;
                  update();
                }});
}

QSize CountryBadge::sizeHint() const {
  return code_.isEmpty() ? QSize(0, 0) : QSize(22, 15);
}

void CountryBadge::paintEvent(QPaintEvent*) {
  if (look_ == Look::empty) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), 2, 2);
  p.setClipPath(clip);
  QColor back = QorColors::surfaceLight();
  back.setAlphaF(0.5);
  // The tint lies behind each look but the empty one; while loading it is all that shows.
  p.fillRect(rect(), back);
  if (look_ == Look::picture && !picture_.isNull()) {
    // Cover: fill the box, cropping what sticks out.
    const QSizeF scaled = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // The scaled picture is centred, so the crop is shared by both sides: a 40 by 30 picture in
    // the 22 by 15 box becomes 22 by 16.5 and starts at y -0.75.
    const QRectF target(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    p.setOpacity(fade_.value());
    p.drawImage(target, picture_);
  } else if (look_ == Look::code) {
    p.setPen(QorColors::textMuted());
    QFont f = QorType::font(9, 800);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, code_);
  }
}

// ---------------------------------------------------------------------------

StaffNote::StaffNote(QString text, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("staff-note"));
  // The same minimum height as a contact row.
  setMinimumHeight(44);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* lock = new QLabel(this);
  if (const std::optional<QFont> icon = materialIconFont(14)) {
    lock->setFont(*icon);
    lock->setText(QString(QChar(kLockOutline)));
  }
  QPalette pal = lock->palette();
  pal.setColor(QPalette::WindowText, QorColors::textMuted());
  lock->setPalette(pal);
  row->addWidget(lock, 0, Qt::AlignVCenter);
  text_ = qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 600), QStringLiteral("staff-note-text"));
  text_->setWordWrap(true);
  // Room for two lines and 2 px to spare: with a line spacing of 15 px that is 32 px. Longer text
  // is cut off rather than stretching the note.
  text_->setMaximumHeight(2 * text_->fontMetrics().lineSpacing() + 2);
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(text_, 1, Qt::AlignVCenter);
}

QString StaffNote::text() const {
  return text_->text();
}

// ---------------------------------------------------------------------------

StaffContactRow::StaffContactRow(QString roleLabel, QString name, QString email, std::optional<QString> riderId,
                                 std::optional<QString> viewerRiderId, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), email_(std::move(email)), openDm_(&StaffContactRow::openDm) {
  // target_ decides whether the row can be used at all: it stays empty for a missing or blank
  // rider id and for the viewer's own. With nobody signed in the ids differ, so the row is still
  // usable, and openDmFor then reports the failure.
  if (riderId && !riderId->isEmpty() && riderId != viewerRiderId) target_ = riderId;
  setMinimumHeight(44);
  // Only a row with a target takes focus and shows the hand; keyPressEvent and mouseReleaseEvent
  // test the same field.
  if (target_) {
    setObjectName(QStringLiteral("staff-dm-") + *target_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(name_);
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(0);
  column->addStretch();
  QorTextStyle role = QorType::captionStyle(QorColors::textMuted(), 800);
  role.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  auto* roleText = qorPlainLabel(roleLabel.toUpper(), role, QStringLiteral("staff-role"));
  roleText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(roleText);
  auto* nameText = qorPlainLabel(name_, QorType::captionStyle(QorColors::textPrimary(), 800), QStringLiteral("staff-name"));
  nameText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(nameText);
  // The line appears for an address or a target. An address alone is shown but does not react to
  // taps; a target alone reads "Send a message".
  if (!email_.isEmpty() || target_) {
    column->addSpacing(1);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    QColor ink = QorColors::primary();
    ink.setAlphaF(0.85);
    auto* icon = new QLabel(this);
    if (const std::optional<QFont> f = materialIconFont(10, true)) {
      icon->setFont(*f);
      icon->setText(QString(QChar(kMailOutline)));
    }
    QPalette pal = icon->palette();
    pal.setColor(QPalette::WindowText, ink);
    icon->setPalette(pal);
    line->addWidget(icon);
    QorTextStyle mail = QorType::captionStyle(ink);
    mail.font.setPixelSize(12);
    mail.font.setUnderline(true);
    mail_ = qorPlainLabel(email_.isEmpty() ? QStringLiteral("Send a message") : email_, mail, QStringLiteral("staff-mail"));
    mail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(mail_, 1);
    column->addLayout(line);
  }
  column->addStretch();
}

// Empty when the row has no mail line.
QString StaffContactRow::mailText() const {
  return mail_ ? mail_->text() : QString();
}

void StaffContactRow::mouseReleaseEvent(QMouseEvent* event) {
  if (!target_ || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
    // The base class ignores the event, so it travels on to the parents: on a team card, a tap on
    // a row without a target counts as a tap on the card. Accepting it below keeps a tap that
    // opens a conversation from doing both.
    QWidget::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  if (openDm_) openDm_(this);
}

// Return, Enter and Space do the same as a click; other keys, and keys on a row without a target,
// go to the base class.
void StaffContactRow::keyPressEvent(QKeyEvent* event) {
  if (target_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    if (openDm_) openDm_(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

// The id is percent-encoded so that signs with a meaning in a query stay part of it: "a&b" gives
// "/mail?thread=a%26b".
QString staffDmLocation(const QString& conversationId) {
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("thread"), QString::fromLatin1(QUrl::toPercentEncoding(conversationId)));
  return QStringLiteral("/mail?") + query.toString(QUrl::FullyEncoded);
}

namespace {

// The widgets and the router come as guarded pointers and the texts by value, because the row can
// be deleted while the conversation is awaited. After the await nothing may be read from the row
// without testing its pointer.
QCoro::Task<> openDmFor(QPointer<StaffContactRow> row, QPointer<routing::Router> router, QPointer<QWidget> window,
                        QString riderId, QString name) {
  std::exception_ptr failure;
  QString conversation;
  try {
    // Thrown inside the try so that being signed out ends in the same message as a failed request.
    if (!SupabaseService::currentUser()) throw std::runtime_error("signed out");
    conversation = co_await DmService::instance().openOrCreate(riderId);
  } catch (...) {
    failure = std::current_exception();
  }
  // A router that is gone or an empty conversation id also falls through to the message, though
  // nothing was thrown.
  if (!failure && router && !conversation.isEmpty()) {
    router->go(staffDmLocation(conversation));
    co_return;
  }
  // The row may be gone with its card; the window still hears the failure.
  QWidget* page = row ? static_cast<QWidget*>(row.data()) : window.data();
  showSnackBar(page, QStringLiteral("Could not open a conversation with ") + name);
}

}  // namespace

void StaffContactRow::openDm(StaffContactRow* row) {
  // target_ is dereferenced below, so a row without one has to stop here even when this is called
  // directly.
  if (!row || !row->target_) return;
  // The screen's router and window are taken before anything is awaited.
  startDetached(openDmFor(row, routing::Router::of(row), row->window(), *row->target_, row->name_));
}

}  // namespace qor
