/*
 * Two list editors for the team card, one for sponsor names and one for social links, each a stack
 * of removable rows above an input line. Neither changes its own list: a remove button or add()
 * builds a changed copy and passes it to onChanged_, and the rows follow only when the host calls
 * setSponsors() or setLinks(). That call also stores the list the next edit starts from, so the
 * host has to make it after a change it accepts. The input fields sit outside the rebuilt rows.
 * The rules for cleaning a handle and for replacing, appending or refusing a link are free
 * functions that need no widget.
 */
#include "app/features/team_look/widgets/identity_editor/sponsors_links_editors.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_look/widgets/identity_editor/identity_editor_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// Applied twice: setSponsors() hides the input row at this count, and add() checks it again before
// it appends.
constexpr int kMaxCardSponsors = 3;
// Limits appending only: with six links listed, linksWith() still replaces the handle of a
// platform that is already there.
constexpr int kMaxSocialLinks = 6;
// Shared by the sponsor field and the handle field, website addresses included. Both count
// graphemes, so an emoji made of several code units uses up one of the 40.
constexpr int kNameLimit = 40;

constexpr char16_t kAddCircle = 0xe147;   // add_circle
constexpr char16_t kBriefcase = 0xe8f9;   // work
constexpr char16_t kCloseGlyph = 0xe5cd;  // close

// takeAt() gives up only the layout item, so the item and its widget are released separately. The
// widget must go through deleteLater(): a click on a remove button can lead through onChanged_ and
// the host back to here while that button is still emitting its signal, and a direct delete would
// destroy it in the middle of the call.
void clearRows(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
}

// An icon button of 44 x 44 under a key, with a plain tooltip.
QPushButton* iconButton(char16_t glyph, const QString& key, const QString& tooltip, const QColor& color, int size) {
  auto* button = new QPushButton;
  button->setObjectName(key);
  button->setFlat(true);
  button->setFixedSize(44, 44);
  button->setCursor(Qt::PointingHandCursor);
  setPlainToolTip(button, tooltip);
  // The button shows nothing but a glyph, so the tooltip's words are also what a screen reader
  // reads out.
  button->setAccessibleName(tooltip);
  setMaterialButtonIcon(button, glyph, size, color);
  return button;
}

// A row in a rounded box: the sponsor chip and the link row.
class RowBox : public QWidget {
 public:
  // With no border the box is fill only. The right margin is zero because the rows end in a 44
  // wide button around a 16 glyph, which brings its own space.
  RowBox(QColor fill, std::optional<QColor> border) : fill_(fill), border_(border) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QorSpace::s8, 0, 0, 0);
    row->setSpacing(QorSpace::s8);
  }
  // The cast holds because the constructor installs a QHBoxLayout; giving the box another kind of
  // layout would break it.
  QHBoxLayout* row() { return static_cast<QHBoxLayout*>(layout()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill_);
    p.setPen(border_ ? QPen(*border_, 1) : QPen(Qt::NoPen));
    // A 1 wide pen is centred on its path, so the half pixel inset keeps the stroke inside the
    // widget: at a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99
    // to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  QColor fill_;
  std::optional<QColor> border_;
};

// A disabled button serves as a plain picture, so the glyph is drawn by the same helper as the
// real buttons but takes no click or focus.
QWidget* glyphView(char16_t glyph, const QColor& color) {
  auto* b = new QPushButton;
  b->setFlat(true);
  b->setEnabled(false);
  b->setFixedSize(24, 24);
  setMaterialButtonIcon(b, glyph, 18, color);
  return b;
}

// The Ignored width policy stops a long name from widening the whole editor. The text then has no
// width claim of its own, so callers add it with a stretch or, like the platform label in
// setLinks(), set another policy.
QWidget* lineText(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  QorStateText* t = qorParagraph(text, font, std::move(color), key);
  t->setWordWrap(false);
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return t;
}

}  // namespace

// ---- Sponsors ----

CardSponsorsEditor::CardSponsorsEditor(std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("look-sponsors"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  auto* chipsHolder = new QWidget;
  chips_ = new QVBoxLayout(chipsHolder);
  chips_->setContentsMargins(0, 0, 0, 0);
  chips_->setSpacing(QorSpace::s8);
  column->addWidget(chipsHolder);

  inputRow_ = new QWidget;
  auto* row = new QHBoxLayout(inputRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s8);
  input_ = new QLineEdit;
  input_->setObjectName(QStringLiteral("look-sponsor-input"));
  input_->setPlaceholderText(QStringLiteral("Sponsor name…"));
  input_->setFont(QorType::bodyStyle().font);
  limitFieldText(input_, kNameLimit, TextLimitKind::graphemes);
  connect(input_, &QLineEdit::returnPressed, this, [this] { add(); });
  row->addWidget(input_, 1);
  QPushButton* addButton =
      iconButton(kAddCircle, QStringLiteral("look-sponsor-add"), QStringLiteral("Add sponsor"), QorColors::primary(), 24);
  connect(addButton, &QPushButton::clicked, this, [this] { add(); });
  row->addWidget(addButton);
  column->addWidget(inputRow_);
}

// Rebuilds all chips, so the index held by a remove button matches the list stored here.
void CardSponsorsEditor::setSponsors(const QStringList& sponsors) {
  sponsors_ = sponsors;
  clearRows(chips_);
  for (qsizetype i = 0; i < sponsors.size(); ++i) {
    const QString& name = sponsors[i];
    auto* chip = new RowBox(QorColors::surface(), QorColors::border());
    chip->setObjectName(QStringLiteral("look-sponsor-chip"));
    chip->row()->addWidget(glyphView(kBriefcase, QorColors::textMuted()));
    chip->row()->addWidget(lineText(name, QorType::bodyStyle().font, &QorColors::textPrimary,
                                    QStringLiteral("look-sponsor-name")),
                           1);
    QPushButton* remove = iconButton(kCloseGlyph, QStringLiteral("look-sponsor-remove-") + QString::number(i),
                                     QStringLiteral("Remove ") + name, QorColors::textMuted(), 16);
    // The chip is found by position, not by name, so equal names stay apart: in A, B, A the third
    // button holds 2 and hands on A, B. The bounds check covers an index left from a longer list.
    connect(remove, &QPushButton::clicked, this, [this, i] {
      QStringList next = sponsors_;
      if (i < next.size()) next.removeAt(i);
      onChanged_(next);
    });
    chip->row()->addWidget(remove);
    chips_->addWidget(chip);
  }
  // A hidden holder drops out of the column together with the spacing below it, so an empty list
  // leaves no gap above the input.
  chips_->parentWidget()->setVisible(!sponsors.isEmpty());
  inputRow_->setVisible(sponsors.size() < kMaxCardSponsors);
}

// The name is copied out before the field is cleared, and sponsors_ stays as it is: the new chip
// appears when the host answers with setSponsors(). Blank text and a full list leave the field
// alone.
void CardSponsorsEditor::add() {
  const QString name = input_->text().trimmed();
  if (name.isEmpty() || sponsors_.size() >= kMaxCardSponsors) return;
  QStringList next = sponsors_;
  next.append(name);
  input_->clear();
  onChanged_(next);
}

// ---- Social links ----

QString socialPlatformLabel(CardSocialPlatform platform) {
  // The switch has no default, which lets a compiler warn when a platform is added but not
  // handled. The return after it serves values outside the enum.
  switch (platform) {
    case CardSocialPlatform::twitter: return QStringLiteral("X / Twitter");
    case CardSocialPlatform::instagram: return QStringLiteral("Instagram");
    case CardSocialPlatform::youtube: return QStringLiteral("YouTube");
    case CardSocialPlatform::zwift: return QStringLiteral("Zwift");
    case CardSocialPlatform::tiktok: return QStringLiteral("TikTok");
    case CardSocialPlatform::facebook: return QStringLiteral("Facebook");
    case CardSocialPlatform::website: return QStringLiteral("Website");
  }
  return {};
}

// For display only: setLinks() puts it in front of the stored handle, which is why
// socialHandleOf() strips a typed one. Without that, "@team" for Instagram would read "@@team".
QString socialPlatformPrefix(CardSocialPlatform platform) {
  switch (platform) {
    case CardSocialPlatform::twitter:
    case CardSocialPlatform::instagram:
    case CardSocialPlatform::tiktok: return QStringLiteral("@");
    case CardSocialPlatform::youtube: return QStringLiteral("▶");
    case CardSocialPlatform::zwift:
    case CardSocialPlatform::facebook:
    case CardSocialPlatform::website: return QStringLiteral("/");
  }
  return {};
}

namespace {
char16_t socialGlyph(CardSocialPlatform platform) {
  switch (platform) {
    case CardSocialPlatform::twitter: return 0xe5cd;    // close (an X)
    case CardSocialPlatform::instagram: return 0xe412;  // photo_camera
    case CardSocialPlatform::youtube: return 0xe038;    // play_circle_outline
    case CardSocialPlatform::zwift: return 0xe153;      // flag
    case CardSocialPlatform::tiktok: return 0xe405;     // music_note
    case CardSocialPlatform::facebook: return 0xf20c;   // facebook
    case CardSocialPlatform::website: return 0xe80b;    // public
  }
  return 0;
}
}  // namespace

// Trimming comes first so that a mark behind leading spaces is found. Just one mark goes: " @team
// " gives "team", "/@team" gives "@team". A website keeps its text because a slash can be part of
// the address.
QString socialHandleOf(CardSocialPlatform platform, const QString& typed) {
  QString handle = typed.trimmed();
  if (platform != CardSocialPlatform::website && (handle.startsWith(u'@') || handle.startsWith(u'/')))
    handle.remove(0, 1);
  return handle;
}

// Replacing in place keeps the order of the links: X "a", YouTube "b" with X and "c" gives X "c",
// YouTube "b".
std::optional<QList<CardSocialLink>> linksWith(const QList<CardSocialLink>& links, CardSocialPlatform platform,
                                               const QString& handle) {
  QList<CardSocialLink> next;
  bool replaced = false;
  for (const CardSocialLink& link : links) {
    if (link.platform() == platform) {
      next.append(link.copyWith(handle));
      replaced = true;
    } else {
      next.append(link);
    }
  }
  // Must come before the limit check, or a full list could no longer have a handle corrected.
  if (replaced) return next;
  if (links.size() >= kMaxSocialLinks) return std::nullopt;
  next.append(CardSocialLink(platform, handle));
  return next;
}

SocialLinksEditor::SocialLinksEditor(std::function<void(const QList<CardSocialLink>&)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("look-social"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  auto* rowsHolder = new QWidget;
  rows_ = new QVBoxLayout(rowsHolder);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(QorSpace::s8);
  column->addWidget(rowsHolder);

  auto* input = new QWidget;
  auto* row = new QHBoxLayout(input);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(QorSpace::s8);
  platformBox_ = new QComboBox;
  platformBox_->setObjectName(QStringLiteral("look-social-platform"));
  platformBox_->setFixedHeight(44);
  platformBox_->setFont(QorType::bodyStyle().font);
  // Casting the index needs enum values that run from 0 without gaps, in the order of the names. A
  // box index then equals its platform's value, which refreshHint() relies on.
  for (qsizetype i = 0; i < qsizetype(EnumNames<CardSocialPlatform>::names.size()); ++i)
    platformBox_->addItem(socialPlatformLabel(CardSocialPlatform(i)), int(i));
  // activated fires for a user's choice only, so the setCurrentIndex() in refreshHint() does not
  // come back here.
  connect(platformBox_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    platform_ = CardSocialPlatform(platformBox_->itemData(index).toInt());
    refreshHint();
  });
  row->addWidget(platformBox_);
  input_ = new QLineEdit;
  input_->setObjectName(QStringLiteral("look-social-input"));
  input_->setFixedHeight(44);
  input_->setTextMargins(QorSpace::s8, 0, QorSpace::s8, 0);
  input_->setFont(QorType::bodyStyle().font);
  limitFieldText(input_, kNameLimit, TextLimitKind::graphemes);
  connect(input_, &QLineEdit::returnPressed, this, [this] { add(); });
  row->addWidget(input_, 1);
  QPushButton* addButton =
      iconButton(kAddCircle, QStringLiteral("look-social-add"), QStringLiteral("Add link"), QorColors::primary(), 24);
  connect(addButton, &QPushButton::clicked, this, [this] { add(); });
  row->addWidget(addButton);
  column->addWidget(input);
  refreshHint();
}

// Keeps the placeholder and the box in step with platform_, for example "@handle" for Instagram.
// It needs both widgets, so the constructor calls it last.
void SocialLinksEditor::refreshHint() {
  input_->setPlaceholderText(platform_ == CardSocialPlatform::website
                                 ? QStringLiteral("https://…")
                                 : socialPlatformPrefix(platform_) + QStringLiteral("handle"));
  platformBox_->setCurrentIndex(int(platform_));
}

void SocialLinksEditor::setLinks(const QList<CardSocialLink>& links) {
  links_ = links;
  clearRows(rows_);
  QColor tint = QorColors::primary();
  tint.setAlphaF(0.10);
  for (qsizetype i = 0; i < links.size(); ++i) {
    const CardSocialLink& link = links[i];
    auto* box = new RowBox(tint, std::nullopt);
    box->setObjectName(QStringLiteral("look-social-row"));
    box->setMinimumHeight(44);
    box->row()->addWidget(glyphView(socialGlyph(link.platform()), QorColors::primary()));
    auto* label = lineText(socialPlatformLabel(link.platform()), QorType::bodyStyle(std::nullopt, 700).font,
                           &QorColors::primary);
    // Undoes the Ignored width of lineText(): the label claims the width of its text and the
    // handle, with its stretch, takes the rest.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    box->row()->addWidget(label);
    box->row()->addWidget(lineText(socialPlatformPrefix(link.platform()) + link.handle(), QorType::bodyStyle().font,
                                   &QorColors::textSecondary, QStringLiteral("look-social-handle")),
                          1);
    QPushButton* remove =
        iconButton(kCloseGlyph, QStringLiteral("look-social-remove-") + enumName(link.platform()),
                   QStringLiteral("Remove ") + socialPlatformLabel(link.platform()), QorColors::textMuted(), 16);
    // Works by position like the sponsor chips, so it removes this one row even if another link
    // has the same platform.
    connect(remove, &QPushButton::clicked, this, [this, i] {
      QList<CardSocialLink> next = links_;
      if (i < next.size()) next.removeAt(i);
      onChanged_(next);
    });
    box->row()->addWidget(remove);
    rows_->addWidget(box);
  }
  rows_->parentWidget()->setVisible(!links.isEmpty());
}

// The field is cleared only after linksWith() has accepted the link, and the new row appears when
// the host calls setLinks().
void SocialLinksEditor::add() {
  if (input_->text().trimmed().isEmpty()) return;
  const QString handle = socialHandleOf(platform_, input_->text());
  const std::optional<QList<CardSocialLink>> next = linksWith(links_, platform_, handle);
  if (!next) return;  // six links and none of this platform: the text stays
  input_->clear();
  onChanged_(*next);
}

}  // namespace qor
