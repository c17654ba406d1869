/*
 * Builds the settings page as one scrolling column of folding sections and route cards, then reads
 * the rider's profile into it. The loading, loaded, saving and error flags decide what the profile
 * and Zwift sections show, and refreshProfile() is where those flags become visible widgets.
 * load() and saveProfile() are coroutines that set the flags, wait for the profile service and
 * refresh again; each holds a guarded pointer because the page can close meanwhile. Accent, theme
 * and patch number come from shared notifiers, so summaries and open bodies follow changes made
 * elsewhere. The constructor must create all the profile and Zwift widgets before the first
 * refresh and load.
 */
#include "app/features/settings/screens/settings_screen.h"

#include "app/core/account/sign_out.h"
#include "app/core/account/views/sign_out_control.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/constants/legal_links.h"
#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/moments/qor_feedback.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/update/patch_service.h"
#include "app/core/update/views/update_controller.h"
#include "app/core/update/version.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/discord/discord_api.h"
#include "app/features/ds_live/ds_live_api.h"
#include "app/features/intervals/intervals_api.h"
#include "app/features/mail/mail_api.h"
#include "app/features/settings/services/settings_texts.h"
#include "app/features/settings/views/sound_feel_card.h"
#include "app/features/settings/views/zrl_eligibility_card.h"
#include "app/features/settings/views/zwift_id_card.h"
#include "app/features/team_stats/team_stats_api.h"
#include "lib/backend/backend_client.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/routing/router.h"
#include "lib/ui/url_launcher.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kIconTransfer = 0xe8d4;   // swap_horiz
constexpr char16_t kIconKit = 0xf19e;        // checkroom
constexpr char16_t kIconRadio = 0xe03d;      // radio
constexpr char16_t kIconBell = 0xe7f4;       // notifications
constexpr char16_t kIconLock = 0xe897;       // lock
constexpr char16_t kIconShield = 0xe8e8;     // verified_user
constexpr char16_t kIconTickets = 0xe0c6;    // support
constexpr char16_t kIconLogout = 0xe9ba;     // logout

class IconBox : public QWidget {
 public:
  IconBox(char16_t icon, int size, QColor color) : icon_(icon), size_(size), color_(std::move(color)) {
    // The box is 4 px larger than the glyph, leaving a margin of 2 px on each side: a size of 22
    // gives a 26 by 26 widget.
    setFixedSize(size + 4, size + 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), icon_, size_, color_);
  }

 private:
  char16_t icon_;
  int size_;
  QColor color_;
};

// A card that opens a route on a click anywhere on it.
class NavCard : public QPushButton {
 public:
  // The button itself has no text or icon; its content is a row of child widgets in a layout. That
  // is why the accessible name is set by hand and the size functions below ask the layout.
  NavCard(char16_t icon, const QString& title, const QString& subtitle) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QorSpace::s16, QorSpace::s12, QorSpace::s12, QorSpace::s12);
    row->setSpacing(QorSpace::s12);
    row->addWidget(new IconBox(icon, 22, QorColors::textSecondary()), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* t = qorFlowLabel(title, QorType::bodyStyle(std::nullopt, 600));
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(t);
    if (!subtitle.isEmpty()) {
      QLabel* s = qorFlowLabel(subtitle, QorType::captionStyle());
      s->setAttribute(Qt::WA_TransparentForMouseEvents);
      texts->addWidget(s);
    }
    row->addLayout(texts, 1);
    row->addWidget(new IconBox(materialicon::chevronRight, 22, QorColors::textMuted()), 0, Qt::AlignVCenter);
    // Covers the icon boxes and labels at once, nested ones included. Without it a child under the
    // pointer could take the press, and parts of the card would not react as the button.
    for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // QPushButton would work out its size from its own text, which is empty here, and the card would
  // collapse. The layout's size is used instead, with 44 px as the lowest height.
  QSize sizeHint() const override { return layout()->sizeHint().expandedTo(QSize(0, 44)); }
  QSize minimumSizeHint() const override { return layout()->minimumSize().expandedTo(QSize(0, 44)); }
  bool hasHeightForWidth() const override { return true; }
  // Lets the parent layout give a narrow card more height when its texts wrap. For instance, a
  // layout that needs 38 px still yields 44, while one that needs 70 yields 70.
  int heightForWidth(int w) const override { return std::max(44, layout()->heightForWidth(w)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::cardBorder(), 1));
    p.setBrush(underMouse() ? QorColors::cardBg().lighter(108) : QorColors::cardBg());
    // The half-pixel inset centres the 1 px pen on whole pixels: on a card 300 px wide the outline
    // runs from 0.5 to 299.5 and paints from 0 to 300, so no edge is cut or blurred.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

// One accent choice: a 44 px circle in the accent's colour for the current
// brightness, ringed when chosen, with its label (bold when chosen) below.
class SettingsAccentSwatch : public QPushButton {
 public:
  // The parameter has been moved from once the member is set, so the body reads accent_ and not
  // accent.
  explicit SettingsAccentSwatch(QorAccentTheme accent) : accent_(std::move(accent)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accent_.label);
    setFixedSize(72, 72);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The choice is read from the notifier at each paint and not stored, so a repaint is all a
    // swatch needs to gain or lose its ring.
    const bool chosen = qorAccentNotifier().value().key == accent_.key;
    const QColor colour = QorColors::isDark() ? accent_.darkSwatch : accent_.lightPrimary;
    // In the fixed 72 px width the circle starts at (72 - 44) / 2 = 14 and covers 2 to 46
    // vertically. The label starts at 50, which leaves it 22 px.
    const QRectF circle((width() - 44) / 2.0, 2, 44, 44);
    if (chosen) {
      p.setPen(QPen(QorColors::overlay(), 3));
      p.setBrush(Qt::NoBrush);
      // Widening by 1.5 puts the 3 px pen outside the circle, at radius 22 to 25. The disc below
      // is drawn at radius 20, so a 2 px gap separates it from the ring.
      p.drawEllipse(circle.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(circle.adjusted(2, 2, -2, -2));
    QFont f = font();
    f.setBold(chosen);
    p.setFont(f);
    p.setPen(QorColors::textPrimary());
    p.drawText(QRectF(0, 50, width(), height() - 50), Qt::AlignHCenter | Qt::AlignTop, accent_.label);
  }

 private:
  QorAccentTheme accent_;
};

QLabel* groupLabel(const QString& text) {
  QLabel* l = qorPlainLabel(text.toUpper(), QorType::captionStyle(QorColors::textMuted(), 700));
  l->setContentsMargins(QorSpace::s4, QorSpace::s16, 0, QorSpace::s4);
  return l;
}

QLabel* caption(const QString& text) {
  return qorFlowLabel(text, QorType::captionStyle(QorColors::textSecondary(), 600));
}

// The key becomes the object name by which the field can be found. The label serves as both
// placeholder and accessible name, so the field is still announced once text has replaced the
// placeholder.
QLineEdit* lineField(const QString& key, const QString& label) {
  auto* edit = new QLineEdit;
  edit->setObjectName(key);
  edit->setAccessibleName(label);
  edit->setPlaceholderText(label);
  return edit;
}

// The field is passed without a parent and becomes a child of the returned box through the layout.
// Callers may keep their pointer to it, but its lifetime is now the box's. An empty hint adds no
// line.
QWidget* labelled(const QString& label, QWidget* field, const QString& hint = {}) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s4);
  column->addWidget(caption(label));
  column->addWidget(field);
  if (!hint.isEmpty()) column->addWidget(qorFlowLabel(hint, QorType::captionStyle()));
  return box;
}

// The label takes all the spare width and can wrap, while the trailing widget keeps its own size
// at the right edge.
QWidget* aboutRow(const QString& label, QWidget* trailing) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
  h->addWidget(qorFlowLabel(label, QorType::bodyStyle()), 1);
  h->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
  return row;
}

QWidget* aboutRow(const QString& label, const QString& value, const QString& key = {}) {
  return aboutRow(label, qorPlainLabel(value, QorType::bodyStyle(std::nullopt, 600), key));
}

QFrame* thinLine() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  // One arg() call fills both places, since QString::arg replaces every occurrence of the
  // lowest-numbered marker.
  line->setStyleSheet(QStringLiteral("color: %1; background: %1;").arg(QorColors::borderSubtle().name()));
  return line;
}

// A signed-out user and a user without an email both give an empty string, so the caller can set
// the label without a test.
QString emailOfCurrentUser() {
  const std::optional<backend::User> user = SupabaseService::currentUser();
  return user && user->email ? *user->email : QString();
}

// The key is prefixed to form the memory id, so "zrl" is remembered as "settings.zrl"; changing a
// key therefore gives the section a different memory. With keep set the body callback's widget is
// retained while folded, which the bodies held by pointer below rely on.
QorCollapsibleSection* makeSection(QString key, QString title, QString subtitle, bool open, bool keep,
                                   std::function<QWidget*()> body) {
  QorCollapsibleOptions o;
  o.title = std::move(title);
  o.subtitle = std::move(subtitle);
  o.initiallyOpen = open;
  o.memoryId = QStringLiteral("settings.") + key;
  o.card = true;
  o.keepBodyWhenClosed = keep;
  o.subtitleWhenOpen = true;
  o.body = std::move(body);
  auto* section = new QorCollapsibleSection(std::move(o));
  return section;
}

}  // namespace

// Returns a reference to one shared function object, so assigning to the result replaces the
// opener for the whole process. The link buttons call this at the moment of the press and so use
// whichever opener is set then.
std::function<bool(const QUrl&)>& settingsUrlOpener() {
  static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return launchUrl(url); };
  return opener;
}

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("settings-screen"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s32);
  column->setSpacing(QorSpace::s8);
  QLabel* title = qorPlainLabel(QStringLiteral("Settings"), QorType::headingStyle(QorColors::textPrimary()),
                                QStringLiteral("settings-title"));
  column->addWidget(title);

  // The object name is more than a label here: section() searches sections_ by it, and
  // refreshProfile() uses that to reach the profile and Zwift subtitles. A renamed key must be
  // changed there as well, or the subtitle silently stops updating.
  auto add = [&](QorCollapsibleSection* section, const QString& key) {
    section->setObjectName(key);
    sections_ << section;
    column->addWidget(section);
  };

  // The profile form: its fields are made once, so a folded section keeps what was typed.
  QWidget* profileBody = buildProfileBody();
  column->addWidget(groupLabel(QStringLiteral("Profile")));
  // The summary starts in its loading form with empty values; refreshProfile() replaces it as soon
  // as the state is known.
  add(makeSection(QStringLiteral("profile"), QStringLiteral("Your profile"), profileSummary(true, {}, {}), true, true,
                  [profileBody] {
                    profileBody->setVisible(true);  // kept hidden until the section takes it
                    return profileBody;
                  }),
      QStringLiteral("settings-group-profile"));
  column->addWidget(navCard(kIconTransfer, QStringLiteral("Transfer status"), QStringLiteral("/transfer-status"),
                            QStringLiteral("settings-transfer-status"),
                            QStringLiteral("Tell clubs whether you are open to a move")));
  column->addWidget(navCard(kIconKit, QStringLiteral("Profile kit"), QStringLiteral("/wardrobe"),
                            QStringLiteral("settings-profile-kit"), QStringLiteral("Pick the kit shown next to your name")));
  // Not kept when folded, so the callback makes a new card for each body it is asked for. It must
  // not hand out a stored pointer, unlike the profile and Zwift callbacks.
  add(makeSection(QStringLiteral("zrl"), QStringLiteral("ZRL categories"),
                  QStringLiteral("Optional: whether you race in women's categories"), false, false,
                  [] { return new ZrlEligibilityCard; }),
      QStringLiteral("settings-group-zrl"));
  add(makeSection(QStringLiteral("race_time"), QStringLiteral("When I can race"),
                  QStringLiteral("Optional: your time zone and the hours you can race"), false, false,
                  [] { return new RacePrefsCard; }),
      QStringLiteral("settings-group-race-time"));

  column->addWidget(groupLabel(QStringLiteral("Connections")));
  // The Zwift card is made at once and kept, hidden until the profile has
  // loaded, so that it starts its own status read alongside the profile's.
  auto* zwiftBody = new QWidget(this);
  // The body is already a child of the page but not yet in any layout. Left visible, it would be
  // drawn at the page's top left corner over the other content.
  zwiftBody->hide();
  auto* zwiftColumn = new QVBoxLayout(zwiftBody);
  zwiftColumn->setContentsMargins(0, 0, 0, 0);
  zwiftSkeleton_ = new QorSkeletonRow(0, std::nullopt, 1);
  zwiftSkeleton_->setObjectName(QStringLiteral("settings-zwift-skeleton"));
  zwiftSkeleton_->setAccessibleName(QStringLiteral("Loading Zwift ID"));
  zwiftCard_ = new ZwiftIdCard(std::nullopt);
  zwiftCard_->setObjectName(QStringLiteral("settings-zwift-card"));
  // The skeleton and the card share the body, and refreshProfile() shows one of them at a time,
  // depending on loading_.
  zwiftCard_->hide();
  zwiftColumn->addWidget(zwiftSkeleton_);
  zwiftColumn->addWidget(zwiftCard_);
  add(makeSection(QStringLiteral("zwift"), QStringLiteral("Zwift account"), zwiftSectionSummary(true, std::nullopt),
                  false, true, [zwiftBody] {
                    // An explicit hide() outlasts a change of parent, so the body has to be shown
                    // by hand when the section takes it; otherwise the opened section would look
                    // empty.
                    zwiftBody->setVisible(true);
                    return zwiftBody;
                  }),
      QStringLiteral("settings-group-zwift"));

  add(makeSection(QStringLiteral("discord"), QStringLiteral("Mail & Discord"), QStringLiteral("Team chat, voice and race radio"),
                  false, true,
                  [this] {
                    auto* box = new QWidget;
                    auto* v = new QVBoxLayout(box);
                    v->setContentsMargins(0, 0, 0, 0);
                    v->setSpacing(QorSpace::s12);
                    DiscordLinkCardOptions o;
                    // Both values are milliseconds: a poll every 3 seconds until 10 minutes have
                    // passed, which is 600000 / 3000 = 200 intervals at most.
                    o.pollEveryMs = 3000;
                    o.giveUpAfterMs = 600000;
                    o.showTitle = true;
                    v->addWidget(new DiscordLinkCard(std::move(o)));
                    v->addWidget(createMailPopupsCard());
                    v->addWidget(navCard(kIconRadio, QStringLiteral("Team Radio"), QStringLiteral("/settings/race-radio"),
                                         QStringLiteral("settings-race-radio"),
                                         QStringLiteral("Push-to-talk keys, Steam Deck and Stream Deck set-up")));
                    return box;
                  }),
      QStringLiteral("settings-group-discord"));
  // Kept while folded, so the two cards and whatever they are showing are not rebuilt each time
  // the section is closed and opened.
  add(makeSection(QStringLiteral("training"), QStringLiteral("Training data"),
                  QStringLiteral("Intervals.icu brings your fitness, form and power into Qorvane Dizuro"), false, true,
                  [] {
                    auto* box = new QWidget;
                    auto* v = new QVBoxLayout(box);
                    v->setContentsMargins(0, 0, 0, 0);
                    v->setSpacing(QorSpace::s12);
                    IntervalsConnectCard::Options o;
                    o.showTitle = true;
                    v->addWidget(new IntervalsConnectCard(std::move(o)));
                    v->addWidget(new LiveShareCard);
                    return box;
                  }),
      QStringLiteral("settings-group-training"));

  column->addWidget(groupLabel(QStringLiteral("Appearance & Sound")));
  QorCollapsibleSection* appearance =
      makeSection(QStringLiteral("appearance"), QStringLiteral("Theme, sound and vibration"),
                  appearanceSummary(qorAccentNotifier().value().label, qorThemeModeNotifier().value()), false, false,
                  [this] { return buildAppearanceBody(); });
  add(appearance, QStringLiteral("settings-group-appearance"));
  // The section pointer is copied into the lambda, and the section is also the context object of
  // both connections. They end when it is destroyed, so the pointer is not used after that.
  auto followAppearance = [appearance] {
    appearance->setSubtitle(appearanceSummary(qorAccentNotifier().value().label, qorThemeModeNotifier().value()));
  };
  connect(&qorAccentNotifier(), &Notifier::changed, appearance, followAppearance);
  connect(&qorThemeModeNotifier(), &Notifier::changed, appearance, followAppearance);

  column->addWidget(groupLabel(QStringLiteral("Account")));
  column->addWidget(navCard(kIconBell, QStringLiteral("Notification Preferences"), QStringLiteral("/settings/notifications"),
                            QStringLiteral("settings-notifications")));
  column->addWidget(navCard(kIconLock, QStringLiteral("Change Password"), QStringLiteral("/settings/password"),
                            QStringLiteral("settings-change-password")));
  column->addWidget(navCard(kIconShield, QStringLiteral("Privacy & Data"), QStringLiteral("/settings/privacy"),
                            QStringLiteral("settings-privacy"),
                            QStringLiteral("Your consents, the privacy policy, export and deletion")));
  column->addWidget(navCard(kIconTickets, QStringLiteral("My tickets"), QStringLiteral("/my-tickets"),
                            QStringLiteral("settings-my-tickets"), QStringLiteral("Help requests and ideas you sent")));

  column->addWidget(groupLabel(QStringLiteral("About")));
  QorCollapsibleSection* about = makeSection(QStringLiteral("about"), QStringLiteral("About this app"), aboutSummary(),
                                             false, false, [this] { return buildAboutBody(); });
  add(about, QStringLiteral("settings-group-about"));
  // The patch number can change while the page is open, so the summary is made again from the
  // notifier and not from a value captured here.
  connect(&activePatchNumber(), &Notifier::changed, about, [this, about] { about->setSubtitle(aboutSummary()); });

  QPushButton* signOutBtn = qorButton(QStringLiteral("Sign out"), QStringLiteral("settings-sign-out"),
                                      QorButtonKind::outlined, QorButtonTone::danger, kIconLogout);
  connect(signOutBtn, &QPushButton::clicked, this, [this] { startDetached(signOut(this)); });
  followSignOut(signOutBtn);
  column->addSpacing(QorSpace::s16);
  column->addWidget(signOutBtn, 0, Qt::AlignHCenter);
  column->addStretch(1);

  fillWithScrollingPage(this, body);

  // Draws the first state before the read begins, so that the page opens with its placeholders in
  // place.
  refreshProfile();
  // Stays last because a QCoro task runs at once up to its first wait, which means load() is
  // already touching widgets inside this constructor. Without a signed-in user it even finishes
  // here.
  startDetached(load(this));
}

SettingsScreen::~SettingsScreen() = default;

// Linear search by object name, returning nullptr for an unknown key. Callers have to test the
// result.
QorCollapsibleSection* SettingsScreen::section(const QString& key) const {
  for (QorCollapsibleSection* s : sections_)
    if (s->objectName() == key) return s;
  return nullptr;
}

QWidget* SettingsScreen::navCard(char16_t icon, const QString& title, const QString& route, const QString& key,
                                 const QString& subtitle) {
  auto* card = new NavCard(icon, title, subtitle);
  card->setObjectName(key);
  // The route is captured by value, since the reference parameter ends with this call while the
  // card may be pressed much later.
  connect(card, &QPushButton::clicked, this, [this, route] { open(route); });
  return card;
}

void SettingsScreen::open(const QString& route) {
  // On top of the settings page, which stays below it.
  if (routing::Router* router = routing::Router::of(this)) startDetached(router->push(route));
}

// Builds the skeleton and the form side by side in one column and leaves the choice between them
// to refreshProfile(). The body is parented to the page at once, so it has an owner even before
// its section asks for it.
QWidget* SettingsScreen::buildProfileBody() {
  auto* body = new QWidget(this);
  body->hide();
  profileColumn_ = new QVBoxLayout(body);
  profileColumn_->setContentsMargins(0, 0, 0, 0);
  profileColumn_->setSpacing(QorSpace::s12);

  profileSkeleton_ = new QWidget;
  profileSkeleton_->setObjectName(QStringLiteral("settings-profile-skeleton"));
  profileSkeleton_->setAccessibleName(QStringLiteral("Loading profile"));
  auto* skeletonColumn = new QVBoxLayout(profileSkeleton_);
  skeletonColumn->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) skeletonColumn->addWidget(new QorSkeletonRow(i, std::nullopt, 2));
  profileColumn_->addWidget(profileSkeleton_);

  profileForm_ = new QWidget;
  auto* form = new QVBoxLayout(profileForm_);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(QorSpace::s12);
  name_ = lineField(QStringLiteral("settings-display-name"), QStringLiteral("Display Name"));
  form->addWidget(labelled(QStringLiteral("Display Name"), name_));
  email_ = qorPlainLabel(QString(), QorType::bodyStyle(), QStringLiteral("settings-email"));
  form->addWidget(labelled(QStringLiteral("Email"), email_));
  location_ = lineField(QStringLiteral("settings-location"), QStringLiteral("Location"));
  form->addWidget(labelled(QStringLiteral("Location"), location_));
  bio_ = new QPlainTextEdit;
  bio_->setObjectName(QStringLiteral("settings-bio"));
  bio_->setAccessibleName(QStringLiteral("Bio"));
  // Tab moves on to the next field instead of typing a tab character, so the keyboard is not
  // trapped in the bio.
  bio_->setTabChangesFocus(true);
  // Three text lines in the current font plus 16 px for frame and padding: a line spacing of 17
  // gives 17 * 3 + 16 = 67 px. Longer text scrolls inside the box.
  bio_->setFixedHeight(QFontMetrics(bio_->font()).lineSpacing() * 3 + 16);
  form->addWidget(labelled(QStringLiteral("Bio"), bio_));
  birthYear_ = lineField(QStringLiteral("settings-birth-year"), QStringLiteral("Birth year (optional)"));
  birthYear_->setMaxLength(4);
  // Only a hint to on-screen keyboards; letters can still be typed or pasted. parseBirthYear()
  // judges the text when the profile is saved.
  birthYear_->setInputMethodHints(Qt::ImhDigitsOnly);
  form->addWidget(labelled(QStringLiteral("Birth year (optional)"), birthYear_,
                           QStringLiteral("Year only: managers see your age and potential.")));

  save_ = qorButton(QStringLiteral("Save Profile"), QStringLiteral("settings-profile-save"), QorButtonKind::filled);
  connect(save_, &QPushButton::clicked, this, [this] {
    if (!saving_) startDetached(saveProfile(this));
  });
  // The indicator begins with the present savedCount_ and is told about each later success through
  // setCounter() in saveProfile().
  saved_ = QorMicro::saved(save_, savedCount_);
  auto* spinner = new QorSpinner(18);
  spinner->setObjectName(QStringLiteral("settings-profile-saving"));
  saveSpinner_ = spinner;
  auto* saveRow = new QHBoxLayout;
  saveRow->addStretch(1);
  saveRow->addWidget(saveSpinner_, 0, Qt::AlignVCenter);
  saveRow->addWidget(saved_);
  form->addLayout(saveRow);
  profileColumn_->addWidget(profileForm_);
  return body;
}

// Turns the flags into what is seen. While loading, the skeleton shows; after a failed read, the
// error view; otherwise the form. Call it after each change to loading_, loadError_, saving_,
// loaded_ or zwiftId_, since nothing else brings the widgets in line.
void SettingsScreen::refreshProfile() {
  profileSkeleton_->setVisible(loading_);
  profileForm_->setVisible(!loading_ && !loadError_);
  if (profileError_) {
    // Deletion is deferred because this can run from the error view's own Retry press: load()
    // refreshes before its first wait, and deleting the view at once would destroy a button whose
    // click is still being handled.
    profileError_->deleteLater();
    profileError_ = nullptr;
  }
  if (!loading_ && loadError_) {
    auto* error = new LoadErrorView(
        loadError_, QStringLiteral("your profile"), [this] { startDetached(load(this)); }, true);
    error->setObjectName(QStringLiteral("settings-profile-error"));
    // The shared error view names its button the same everywhere, so it is renamed to a key that
    // belongs to this page. The test covers a view that has no such button.
    if (auto* retry = error->findChild<QPushButton*>(QStringLiteral("load-error-retry")))
      retry->setObjectName(QStringLiteral("settings-profile-retry"));
    // Placed at the top of the column; the skeleton and the form below it are both hidden in this
    // state.
    profileColumn_->insertWidget(0, error);
    profileError_ = error;
  }
  // Save needs one successful read first. Without loaded_, a press before the profile arrived
  // would send the empty fields over the stored values.
  save_->setEnabled(!saving_ && loaded_);
  saveSpinner_->setVisible(saving_);
  // The address comes from the signed-in session and not from the profile, so it is shown even
  // when the profile read fails.
  email_->setText(emailOfCurrentUser());
  // The summary is made from the text now in the fields, so the refresh after a save shows the new
  // name and location without another read.
  if (QorCollapsibleSection* s = section(QStringLiteral("settings-group-profile")))
    s->setSubtitle(profileSummary(loading_, name_->text(), location_->text()));
  if (QorCollapsibleSection* s = section(QStringLiteral("settings-group-zwift")))
    s->setSubtitle(zwiftSectionSummary(loading_, zwiftId_));
  // This depends on loading_ alone, so the Zwift card also appears after a failed profile read,
  // with the id it had before.
  zwiftSkeleton_->setVisible(loading_);
  zwiftCard_->setVisible(!loading_);
}

// Reads the profile and fills the form. It serves both the first load and Retry. The guarded
// pointer is needed because the page can be destroyed during the read.
QCoro::Task<> SettingsScreen::load(QPointer<SettingsScreen> self) {
  const std::optional<QString> userId = SupabaseService::currentUserId();
  if (!userId || userId->isEmpty()) {
    // Without a user there is nothing to read. The loading state ends and no error is set, so the
    // form shows empty, and Save stays off as long as loaded_ was never set.
    self->loading_ = false;
    self->refreshProfile();
    co_return;
  }
  // A retry arrives with an error set or loading_ false and has to bring the skeleton back. The
  // constructor's call can skip this when loading_ is already set, because the page has just been
  // drawn that way.
  if (self->loadError_ || !self->loading_) {
    self->loadError_ = nullptr;
    self->loading_ = true;
    self->refreshProfile();
  }
  try {
    const RiderProfile profile = co_await profileApi().load(*userId);
    if (!self) co_return;
    // Overwrites whatever is in the fields, which loses nothing because the form is hidden while
    // loading.
    self->name_->setText(profile.displayName);
    self->location_->setText(profile.location);
    self->bio_->setPlainText(profile.bio);
    // A missing year gives an empty field and not "0"; a stored 1990 gives "1990".
    self->birthYear_->setText(profile.birthYear ? QString::number(*profile.birthYear) : QString());
    self->zwiftId_ = profile.zwiftId;
    // The card was made without an id in the constructor and receives the real one here, so it is
    // updated and not rebuilt.
    self->zwiftCard_->setZwiftId(profile.zwiftId);
    self->loading_ = false;
    self->loaded_ = true;
  } catch (...) {
    if (!self) co_return;
    log(u"SettingsScreen", u"profile read failed: " + errorText(std::current_exception()));
    self->loading_ = false;
    // The exception is kept past the catch block because refreshProfile() hands it to the error
    // view, which picks its message from it.
    self->loadError_ = std::current_exception();
  }
  self->refreshProfile();
}

// Validates, sends and reports one save. The button already tests saving_, but the conditions are
// checked again here so that no other caller can start a save without a loaded profile or during
// another save.
QCoro::Task<> SettingsScreen::saveProfile(QPointer<SettingsScreen> self) {
  const std::optional<QString> userId = SupabaseService::currentUserId();
  if (!userId || !self->loaded_ || self->saving_) co_return;
  const QString name = self->name_->text().trimmed();
  // Both refusals come before saving_ is set, so the form stays usable and nothing has to be
  // undone on the way out.
  if (const std::optional<QString> refusal = validateRiderName(name)) {
    showSnackBar(self, *refusal);
    co_return;
  }
  const auto [year, yearError] = parseBirthYear(self->birthYear_->text());
  if (yearError) {
    showSnackBar(self, *yearError);
    co_return;
  }
  // Set before the first wait, so a second press during the request is ignored and the refresh can
  // disable the button and show the spinner.
  self->saving_ = true;
  self->refreshProfile();
  // A snapshot of the fields with outer spaces removed. Edits made during the request are not part
  // of it, and the fields are not rewritten afterwards: "  Rider 7 " is sent as "Rider 7" but
  // stays on screen as typed.
  RiderProfileChange change{name, self->location_->text().trimmed(), self->bio_->toPlainText().trimmed(), year};
  try {
    co_await profileApi().save(*userId, std::move(change));
    if (self) {
      // The count is raised before it is passed, so each success hands over a new value. Passing
      // the same number twice would not tell one save from the next.
      self->saved_->setCounter(++self->savedCount_);
    }
  } catch (...) {
    // The typed values stay in the form, so the user can press Save again after a failure.
    if (self) showSnackBar(self, QStringLiteral("Could not save. ") + friendlyErrorText(std::current_exception()));
  }
  // Success and failure both end here. The page may have closed in either case, so the pointer is
  // tested once more before the flags are reset.
  if (!self) co_return;
  self->saving_ = false;
  self->refreshProfile();
}

// Made anew each time the section needs a body, since it is not kept when folded. Every connection
// therefore uses the body or one of its widgets as context, so handlers from a discarded body
// don't pile up on the shared notifiers.
QWidget* SettingsScreen::buildAppearanceBody() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s8);
  column->addWidget(caption(QStringLiteral("Accent Colour")));
  auto* swatches = new QWidget;
  auto* swatchRow = new QHBoxLayout(swatches);
  swatchRow->setContentsMargins(0, 0, 0, 0);
  swatchRow->setSpacing(QorSpace::s16);
  for (const QorAccentTheme& accent : qorAccentThemes()) {
    auto* swatch = new SettingsAccentSwatch(accent);
    swatch->setObjectName(QStringLiteral("settings-accent-") + accent.key);
    // The accent is captured by value, so the handler doesn't depend on the list it was read from.
    // Setting the notifier is enough; the swatches and the section's subtitle react to its signal.
    connect(swatch, &QPushButton::clicked, body, [accent] {
      qorAccentNotifier().setValue(accent);
      QorFeedback::instance().selection();
    });
    // Each swatch repaints on a change, not just the pressed one, because the former choice has to
    // lose its ring as well.
    connect(&qorAccentNotifier(), &Notifier::changed, swatch, [swatch] { swatch->update(); });
    swatchRow->addWidget(swatch);
  }
  swatchRow->addStretch(1);
  column->addWidget(swatches);
  column->addWidget(caption(QStringLiteral("Brightness")));
  auto* modes = new QWidget;
  auto* modeRow = new QHBoxLayout(modes);
  modeRow->setContentsMargins(0, 0, 0, 0);
  modeRow->setSpacing(0);
  // A button group is exclusive by default: one mode is checked at a time, and pressing the
  // checked button does not uncheck it.
  auto* group = new QButtonGroup(modes);
  const std::pair<QorThemeMode, QString> choices[] = {{QorThemeMode::light, QStringLiteral("Light")},
                                                      {QorThemeMode::system, QStringLiteral("Auto")},
                                                      {QorThemeMode::dark, QStringLiteral("Dark")}};
  for (const auto& [mode, label] : choices) {
    QPushButton* b = qorButton(label, QStringLiteral("settings-theme-") + qorThemeModeName(mode), QorButtonKind::outlined);
    b->setCheckable(true);
    b->setChecked(qorThemeModeNotifier().value() == mode);
    group->addButton(b);
    // A plain copy for the two lambdas to hold, as the choices array ends with this function.
    const QorThemeMode chosen = mode;
    connect(b, &QPushButton::clicked, body, [chosen] {
      // Pressing the mode already in force does nothing, so it neither sets the theme again nor
      // gives feedback.
      if (qorThemeModeNotifier().value() == chosen) return;
      setThemeMode(chosen);
      QorFeedback::instance().selection();
    });
    // Follows mode changes made elsewhere too. In an exclusive group Qt ignores unchecking the
    // checked button, so it is the newly chosen button's setChecked(true) that clears the old one,
    // and the order in which the buttons are told doesn't matter.
    connect(&qorThemeModeNotifier(), &Notifier::changed, b,
            [b, chosen] { b->setChecked(qorThemeModeNotifier().value() == chosen); });
    modeRow->addWidget(b);
  }
  modeRow->addStretch(1);
  column->addWidget(modes);
  column->addWidget(thinLine());
  column->addWidget(new SoundFeelCard);
  return body;
}

QString SettingsScreen::aboutSummary() const {
  return QStringLiteral("Version ") + appVersionLabel(activePatchNumber().value()) + QStringLiteral(" · free beta");
}

// Like the appearance body, this is made again whenever the section needs one, so check_ is set to
// the new button each time.
QWidget* SettingsScreen::buildAboutBody() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(aboutRow(QStringLiteral("App"), QStringLiteral("Qorvane Dizuro")));
  column->addWidget(thinLine());
  column->addWidget(aboutRow(QStringLiteral("Beta since"), QStringLiteral("October 2026")));
  column->addWidget(thinLine());
  QLabel* version = qorPlainLabel(appVersionLabel(activePatchNumber().value()),
                                  QorType::bodyStyle(std::nullopt, 600), QStringLiteral("about-version"));
  // The label is the context, so the connection ends with it when the section drops this body, and
  // the captured pointer is not used afterwards.
  connect(&activePatchNumber(), &Notifier::changed, version,
          [version] { version->setText(appVersionLabel(activePatchNumber().value())); });
  column->addWidget(aboutRow(QStringLiteral("App Version"), version));
  column->addWidget(thinLine());
  check_ = qorButton(QStringLiteral("Check"), QStringLiteral("check-updates-btn"), QorButtonKind::outlined);
  // Always enabled: a press while a check runs is told "Already checking…".
  connect(check_, &QPushButton::clicked, this, [this] { startDetached(runUpdateCheck(this, true)); });
  column->addWidget(aboutRow(QStringLiteral("Check for updates"), check_));
  column->addWidget(thinLine());
  QPushButton* whatsNew = qorButton(QStringLiteral("Open"), QStringLiteral("about-whats-new-btn"), QorButtonKind::outlined);
  connect(whatsNew, &QPushButton::clicked, this, [this] { open(QStringLiteral("/settings/whats-new")); });
  column->addWidget(aboutRow(QStringLiteral("What's new"), whatsNew));
  column->addWidget(thinLine());
  column->addWidget(new PhotorealDiagnosticsRow);
  column->addWidget(thinLine());
  QLabel* note = qorFlowLabel(
      QStringLiteral("Qorvane Dizuro is in beta and free to use. It will become a paid service later. You will be told "
                     "at least 30 days before anything costs money, and nothing is ever charged without you choosing it."),
      QorType::captionStyle(), QStringLiteral("about-beta-note"));
  note->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
  column->addWidget(note);
  auto* legal = new QHBoxLayout;
  QPushButton* terms = qorButton(QStringLiteral("Terms of service"), QStringLiteral("about-terms-btn"), QorButtonKind::text);
  QPushButton* privacy = qorButton(QStringLiteral("Privacy policy"), QStringLiteral("about-privacy-btn"), QorButtonKind::text);
  // The opener is fetched inside the handler and not when the button is made, so one installed
  // later still takes effect.
  connect(terms, &QPushButton::clicked, this, [this] {
    openOutsideLink(this, QUrl(termsOfServiceUrl()), QStringLiteral("the terms of service"), settingsUrlOpener());
  });
  connect(privacy, &QPushButton::clicked, this, [this] {
    openOutsideLink(this, QUrl(privacyPolicyUrl()), QStringLiteral("the privacy policy"), settingsUrlOpener());
  });
  legal->addWidget(terms);
  legal->addWidget(privacy);
  legal->addStretch(1);
  column->addLayout(legal);
  return body;
}

// Signs out and then shows the login page. A failure is logged and not shown, and the page change
// happens either way.
QCoro::Task<> SettingsScreen::signOut(QPointer<SettingsScreen> self) {
  try {
    co_await signOutUser();
  } catch (...) {
    log(u"SettingsScreen", u"sign-out failed: " + errorText(std::current_exception()));
  }
  // Signing out can take the page down while this waits, and without a page there is no router to
  // look up.
  if (!self) co_return;
  if (routing::Router* router = routing::Router::of(self)) router->go(QStringLiteral("/login"));
}

}  // namespace qor
