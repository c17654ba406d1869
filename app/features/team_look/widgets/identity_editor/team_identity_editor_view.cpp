/*
 * Builds the team look editing page and runs it as a loop around identity_, the working look. The
 * controls make a changed copy and pass it to apply(), which stores it, lets refresh() write it
 * back into the page and then tells the host through onIdentity. Logo bytes travel apart from the
 * look, in pendingLogo_ and through onLogo, and the card and badges draw both together. build()
 * has to run before refresh(), which uses its widgets unchecked, while those from buildMore() may
 * come later and are tested for null. Picking a logo is a coroutine that prepares the picture on a
 * pool thread and checks after each wait that the view still exists.
 */
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"

#include "app/features/team_look/services/logo_file_pick.h"

#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/team_card/team_card.h"
#include "app/core/team_identity/logo_intake.h"
#include "app/core/team_identity/team_presets.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_look/services/logo_file_pick.h"
#include "app/features/team_look/widgets/identity_editor/identity_editor_controls.h"
#include "app/features/team_look/widgets/identity_editor/identity_kit_section.h"
#include "app/features/team_look/widgets/identity_editor/sponsors_links_editors.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/file_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>

namespace qor {

namespace {

// Counted in UTF-16 units, the same unit as the text.size() in the counter, so the two agree: an
// emoji stored as a surrogate pair moves the counter by 2.
constexpr int kMottoLimit = 60;
// These three belong together with the slider range 1 to 8 in build(): 0.05 / 0.05 is step 1 and
// 0.40 / 0.05 is step 8. Changing one means changing the range too.
constexpr double kOpacityMin = 0.05;
constexpr double kOpacityMax = 0.40;
constexpr double kOpacityStep = 0.05;

constexpr char16_t kShuffleGlyph = 0xe043;  // shuffle
constexpr char16_t kWarningGlyph = 0xe002;  // warning
constexpr char16_t kUploadGlyph = 0xe2c3;   // cloud_upload
constexpr char16_t kSwapGlyph = 0xe8d4;     // swap_horiz
constexpr char16_t kDeleteGlyph = 0xe872;   // delete

// Non-finite values are caught first because std::clamp passes NaN through, and rounding that to a
// slider step has no defined result. So 0.9 becomes 0.40 and 0 becomes 0.05, but infinity becomes
// 0.15 and not the maximum.
double clampedOpacity(double opacity) {
  if (!std::isfinite(opacity)) return 0.15;
  return std::clamp(opacity, kOpacityMin, kOpacityMax);
}

// What the logo intake gave, made on a pool thread: the picture, or the
// words of its refusal (and what failed, for the log).
struct PreparedLogo {
  // After prepareLogoOffThread() exactly one of png and refused is set.
  std::optional<QByteArray> png;
  std::optional<QString> refused;
  // Filled only for unexpected errors; an ordinary refusal leaves it empty and is therefore not
  // logged.
  QString failure;
};

// Runs on a pool thread, so it takes its arguments by value and touches no widget or view, which
// may be gone before it ends. Errors are turned into values here, so runPick() can await the
// result without a try. The prepare function itself must be able to run off the UI thread.
PreparedLogo prepareLogoOffThread(std::function<QByteArray(const QByteArray&)> prepare, QByteArray file) {
  PreparedLogo out;
  try {
    // A missing function and an empty result are thrown as refusals, so they share the path on
    // which the user gets a message and the log stays quiet.
    if (!prepare) throw LogoRejected(QStringLiteral("Could not read that image"));
    QByteArray png = prepare(file);
    if (png.isEmpty()) throw LogoRejected(QStringLiteral("Could not read that image"));
    out.png = std::move(png);
  } catch (const LogoRejected& e) {
    // The words of a refusal are meant for the user and are shown as they are. The handlers below
    // keep the exception's text for the log and show a fixed sentence instead.
    out.refused = e.message();
  } catch (const std::exception& e) {
    out.failure = QString::fromUtf8(e.what());
    out.refused = QStringLiteral("Could not read that image");
  } catch (...) {
    out.failure = QStringLiteral("unknown error");
    out.refused = QStringLiteral("Could not read that image");
  }
  return out;
}

// Makes a chip label from an enum name: "standard" becomes "Standard". Letters after the first
// stay as they are.
QString capitalised(const QString& name) {
  return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

QorStateText* plainLine(const QString& text, const QFont& font, std::function<QColor()> color,
                        const QString& key = {}) {
  QorStateText* t = qorParagraph(text, font, std::move(color), key);
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return t;
}

// Releases the widgets that sit directly in the layout; those inside a nested layout would not be
// reached, so it suits the holders and errorLines_. deleteLater() keeps an old widget alive until
// the event loop runs again, so a refresh started from one of its own signals does not destroy it
// in mid-call.
void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
}

// Replaces the one child of a holder.
void replaceChild(QWidget* holder, QWidget* child) {
  clearLayout(holder->layout());
  holder->layout()->addWidget(child);
}

// The margins are zero so that the child gets the whole holder: fitPreview() sizes the holder and
// the card follows.
QWidget* holderWidget() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  return w;
}

// The year is taken in local time because it can differ from the UTC year around New Year: 23:30
// UTC on 31 December is already the next year at UTC+1.
int localYear() {
  return clock().nowDateTime().toLocalTime().date().year();
}

}  // namespace

// pendingLogo_ reads args_.logo from the member, since the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so args_ has to be declared before
// pendingLogo_.
TeamIdentityEditorView::TeamIdentityEditorView(TeamIdentityEditor::Args args, QWidget* parent)
    : TeamIdentityEditor::View(parent),
      args_(std::move(args)),
      pendingLogo_(args_.logo),
      random_(QRandomGenerator::securelySeeded()) {
  setObjectName(QStringLiteral("team-identity-editor"));
  TeamIdentityChanges opened;
  const double stored = args_.identity.patternOpacity();
  // Brings the opening look into the slider's range, so a stored 0.9 is edited as 0.40 from the
  // start.
  opened.patternOpacity = clampedOpacity(stored);
  identity_ = args_.identity.copyWith(opened);
  // The host is not told of the clamped opacity: it hears of it only with
  // the first change.
  build();
  refresh();
}

TeamIdentityEditorView::~TeamIdentityEditorView() = default;

// Creates the lasting widgets once and leaves most values to refresh(). The motto and the founded
// year are the exception: their text is set here and not rewritten by refresh(), which would
// disturb the caret while someone types.
void TeamIdentityEditorView::build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s16);
  column->setSpacing(0);
  const auto section = [column](const QString& label, int gap) {
    column->addSpacing(gap);
    column->addWidget(lookSectionLabel(label));
    column->addSpacing(QorSpace::s8);
  };

  // 1. Preview: the card at 320 x 200, the badge "In lists".
  auto* preview = new QWidget;
  auto* previewRow = new QHBoxLayout(preview);
  previewRow->setContentsMargins(0, 0, 0, 0);
  previewRow->setSpacing(QorSpace::s16);
  previewCardHolder_ = holderWidget();
  // This is the largest size; fitPreview() narrows the holder when the page is resized.
  previewCardHolder_->setFixedSize(320, 200);
  previewRow->addWidget(previewCardHolder_, 0, Qt::AlignTop);
  auto* badgeColumn = new QWidget;
  auto* badgeRows = new QVBoxLayout(badgeColumn);
  badgeRows->setContentsMargins(0, 0, 0, 0);
  badgeRows->setSpacing(QorSpace::s4);
  previewBadgeHolder_ = holderWidget();
  badgeRows->addWidget(previewBadgeHolder_, 0, Qt::AlignLeft);
  badgeRows->addWidget(plainLine(QStringLiteral("In lists"), QorType::captionStyle().font, &QorColors::textMuted));
  badgeRows->addStretch(1);
  previewRow->addWidget(badgeColumn, 0, Qt::AlignTop);
  previewRow->addStretch(1);
  column->addWidget(preview);

  // 2-3. Presets and shuffle.
  section(QStringLiteral("Presets"), QorSpace::s24);
  // Like the other callbacks here, it reads identity_ when it runs and not when it is built, so a
  // preset is applied on top of the edits made so far.
  presets_ = new PresetStrip([this](const TeamPreset& preset) { apply(preset.applyTo(identity_)); });
  column->addWidget(presets_);
  column->addSpacing(QorSpace::s8);
  QPushButton* shuffleButton =
      qorButton(QStringLiteral("Shuffle"), QStringLiteral("look-shuffle"), QorButtonKind::outlined,
                QorButtonTone::accent, kShuffleGlyph, 16);
  connect(shuffleButton, &QPushButton::clicked, this, [this] { shuffle(); });
  column->addWidget(shuffleButton, 0, Qt::AlignLeft);

  // 4-5. Colours and the contrast warning.
  section(QStringLiteral("Colours"), QorSpace::s16);
  auto* colours = new QWidget;
  auto* colourRow = new QHBoxLayout(colours);
  colourRow->setContentsMargins(0, 0, 0, 0);
  colourRow->setSpacing(QorSpace::s8);
  // Sets one field of an otherwise empty TeamIdentityChanges, and copyWith() keeps the rest of the
  // look. The other controls follow the same pattern.
  primary_ = new ColourRow(QStringLiteral("primary"), QStringLiteral("Primary"), [this](const QString& hex) {
    TeamIdentityChanges c;
    c.primaryHex = hex;
    apply(identity_.copyWith(c));
  });
  secondary_ = new ColourRow(QStringLiteral("secondary"), QStringLiteral("Secondary"), [this](const QString& hex) {
    TeamIdentityChanges c;
    c.secondaryHex = hex;
    apply(identity_.copyWith(c));
  });
  accent_ = new ColourRow(QStringLiteral("accent"), QStringLiteral("Accent"), [this](const QString& hex) {
    TeamIdentityChanges c;
    c.accentHex = hex;
    apply(identity_.copyWith(c));
  });
  for (ColourRow* row : {primary_, secondary_, accent_}) colourRow->addWidget(row, 1, Qt::AlignTop);
  column->addWidget(colours);
  contrastWarning_ = new QWidget;
  contrastWarning_->setObjectName(QStringLiteral("look-contrast-warning"));
  auto* warnRow = new QHBoxLayout(contrastWarning_);
  warnRow->setContentsMargins(0, QorSpace::s8, 0, 0);
  warnRow->setSpacing(QorSpace::s8);
  auto* warnIcon = new QorStateText;
  // Without the icon font the icon label stays empty, and the sentence beside it still gives the
  // warning.
  if (const std::optional<QFont> iconFont = materialIconFont(16)) {
    warnIcon->setTextFont(*iconFont);
    warnIcon->setText(QString(QChar(kWarningGlyph)));
  }
  warnIcon->setColor(&QorColors::warning);
  warnIcon->setWordWrap(false);
  warnRow->addWidget(warnIcon, 0, Qt::AlignTop);
  warnRow->addWidget(plainLine(QStringLiteral("Colours too close — pick a lighter or darker second colour so the badge "
                                              "and card stay readable"),
                               QorType::bodyStyle().font, &QorColors::warning, QStringLiteral("look-contrast-text")),
                     1);
  column->addWidget(contrastWarning_);

  // 6. Kit.
  section(QStringLiteral("Kit"), QorSpace::s16);
  IdentityKitSectionArgs kitArgs;
  kitArgs.identity = identity_;
  // The kit section opens its dialogs in coroutines, so its callback holds a guarded pointer and
  // does nothing once the view is gone. Callbacks that capture this directly belong to child
  // widgets, which are destroyed with the view.
  QPointer<TeamIdentityEditorView> self(this);
  kitArgs.onChanged = [self](const TeamIdentity& changed) {
    if (self) self->apply(changed);
  };
  // The kit's sponsors pick their logos through the same file pick as the crest.
  kitArgs.pickLogo = logoFilePicker(QPointer<QWidget>(this));
  kitArgs.prepareLogo = args_.prepareLogo;
  kitArgs.leagueSponsors = args_.leagueSponsors;
  kitArgs.fetchSponsorLogo = args_.fetchSponsorLogo;
  // Built once: the cards there load their own data, which a rebuild on
  // every edit would throw away.
  kitArgs.extras = args_.kitExtras ? args_.kitExtras(identity_) : nullptr;
  kit_ = new IdentityKitSection(std::move(kitArgs));
  column->addWidget(kit_);

  // 7. Pattern and background.
  section(QStringLiteral("Pattern & background"), QorSpace::s16);
  backgrounds_ = new BackgroundGrid([this](CardBackground bg) {
    TeamIdentityChanges c;
    c.background = bg;
    apply(identity_.copyWith(c));
  });
  column->addWidget(backgrounds_);
  column->addSpacing(QorSpace::s8);
  QList<CardPattern> patternValues;
  // Takes the patterns from the enum's name table, so a new one gets its chip without a change
  // here. The cast needs values that run from 0 without gaps.
  for (qsizetype i = 0; i < qsizetype(EnumNames<CardPattern>::names.size()); ++i) patternValues << CardPattern(i);
  patterns_ = makeEnumChipGrid<CardPattern>(
      QStringLiteral("look-pattern-"), patternValues, [](CardPattern p) { return capitalised(enumName(p)); },
      [this](CardPattern p) {
        TeamIdentityChanges c;
        c.pattern = p;
        apply(identity_.copyWith(c));
      });
  column->addWidget(patterns_);
  opacityRow_ = new QWidget;
  opacityRow_->setObjectName(QStringLiteral("look-opacity-row"));
  auto* opacityLine = new QHBoxLayout(opacityRow_);
  opacityLine->setContentsMargins(0, QorSpace::s4, 0, 0);
  opacityLine->setSpacing(QorSpace::s8);
  QorStateText* opacityWord = plainLine(QStringLiteral("Opacity"), QorType::bodyStyle().font, &QorColors::textMuted);
  opacityWord->setWordWrap(false);
  opacityWord->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  opacityLine->addWidget(opacityWord);
  opacity_ = new QSlider(Qt::Horizontal);
  opacity_->setObjectName(QStringLiteral("look-opacity"));
  // The range has to be set before the signal is connected: a new slider stands at 0, and
  // setRange() moves it to 1. That change would otherwise call apply(), and so refresh(), while
  // the widgets further down do not exist yet.
  opacity_->setRange(1, 8);  // steps of 0.05 from 0.05 to 0.40
  opacity_->setPageStep(1);
  opacity_->setMinimumHeight(44);
  connect(opacity_, &QSlider::valueChanged, this, [this](int step) {
    TeamIdentityChanges c;
    // Rounds to two decimals to drop the binary remainder: 3 * 0.05 gives 0.15000000000000002,
    // which times 100 rounds to 15 and is stored as 0.15.
    c.patternOpacity = std::round(step * kOpacityStep * 100) / 100;
    apply(identity_.copyWith(c));
  });
  opacityLine->addWidget(opacity_, 1);
  opacityText_ = plainLine(QString(), QorType::bodyStyle().font, &QorColors::textPrimary, QStringLiteral("look-opacity-text"));
  opacityText_->setWordWrap(false);
  opacityText_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // A steady minimum width keeps the slider from changing length between "5%" and "10%".
  opacityText_->setMinimumWidth(40);
  opacityLine->addWidget(opacityText_);
  column->addWidget(opacityRow_);

  // 8. Logo.
  section(QStringLiteral("Logo"), QorSpace::s16);
  auto* logo = new QWidget;
  auto* logoRow = new QHBoxLayout(logo);
  logoRow->setContentsMargins(0, 0, 0, 0);
  logoRow->setSpacing(QorSpace::s16);
  logoBadgeHolder_ = holderWidget();
  logoRow->addWidget(logoBadgeHolder_, 0, Qt::AlignTop);
  auto* logoColumn = new QWidget;
  auto* logoLines = new QVBoxLayout(logoColumn);
  logoLines->setContentsMargins(0, 0, 0, 0);
  logoLines->setSpacing(0);
  logoTitle_ = plainLine(QString(), QorType::bodyStyle(std::nullopt, 600).font, &QorColors::textPrimary,
                         QStringLiteral("look-logo-title"));
  logoLines->addWidget(logoTitle_);
  logoLines->addWidget(plainLine(QStringLiteral("PNG, JPG or WebP. Resized to 1024 px and stored as a PNG under 512 KB."),
                                 QorType::captionStyle(std::nullopt, 400).font, &QorColors::textMuted));
  logoLines->addSpacing(QorSpace::s4);
  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(QorSpace::s8);
  logoSpinner_ = new QorSpinner(22);
  logoSpinner_->setObjectName(QStringLiteral("look-logo-spinner"));
  buttonRow->addWidget(logoSpinner_);
  logoPick_ = qorButton(QStringLiteral("Upload logo"), QStringLiteral("look-logo-pick"), QorButtonKind::text,
                        QorButtonTone::accent, kUploadGlyph);
  connect(logoPick_, &QPushButton::clicked, this, [this] { pickLogo(); });
  buttonRow->addWidget(logoPick_);
  logoRemove_ = qorButton(QStringLiteral("Remove"), QStringLiteral("look-logo-remove"), QorButtonKind::text,
                          QorButtonTone::danger, kDeleteGlyph);
  connect(logoRemove_, &QPushButton::clicked, this, [this] { removeLogo(); });
  buttonRow->addWidget(logoRemove_);
  buttonRow->addStretch(1);
  logoLines->addWidget(buttons);
  logoRow->addWidget(logoColumn, 1);
  column->addWidget(logo);
  column->addSpacing(QorSpace::s4);
  logoErrorText_ = plainLine(QString(), QorType::bodyStyle().font, &QorColors::error, QStringLiteral("look-logo-error"));
  column->addWidget(logoErrorText_);

  // 9. Motto.
  section(QStringLiteral("Motto"), QorSpace::s16);
  auto* mottoBox = new QWidget;
  auto* mottoRow = new QHBoxLayout(mottoBox);
  mottoRow->setContentsMargins(0, 0, 0, 0);
  mottoRow->setSpacing(QorSpace::s8);
  motto_ = new QLineEdit(identity_.motto().value_or(QString()));
  motto_->setObjectName(QStringLiteral("look-motto"));
  motto_->setFont(QorType::bodyStyle().font);
  motto_->setMinimumHeight(44);
  motto_->setPlaceholderText(QStringLiteral("One line under the team name — \u201CWind at our backs\u201D"));
  // The counter shows the text as typed while the look gets it trimmed: "  Go  " counts 6 and is
  // stored as "Go". Blanks alone remove the motto, for which the field must be set to nullopt
  // explicitly; a field left untouched means no change.
  limitFieldText(motto_, kMottoLimit, TextLimitKind::utf16Units, [this](const QString& text) {
    mottoCounter_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMottoLimit));
    TeamIdentityChanges c;
    const QString trimmed = text.trimmed();
    c.motto = trimmed.isEmpty() ? Clearable<QString>(std::nullopt) : Clearable<QString>(trimmed);
    apply(identity_.copyWith(c));
  });
  mottoRow->addWidget(motto_, 1);
  mottoCounter_ = plainLine(QStringLiteral("%1/%2").arg(motto_->text().size()).arg(kMottoLimit),
                            QorType::captionStyle(std::nullopt, 400).font, &QorColors::textMuted,
                            QStringLiteral("look-motto-counter"));
  mottoCounter_->setWordWrap(false);
  mottoCounter_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Reserves room for the longest count, so the field beside it does not change width when the
  // count gains a digit.
  mottoCounter_->setMinimumWidth(QFontMetrics(QorType::captionStyle().font).horizontalAdvance(QStringLiteral("60/60")) + 4);
  mottoRow->addWidget(mottoCounter_);
  column->addWidget(mottoBox);

  // 10. Founded year.
  section(QStringLiteral("Founded"), QorSpace::s16);
  founded_ = new QLineEdit(identity_.foundedYear() ? QString::number(*identity_.foundedYear()) : QString());
  founded_->setObjectName(QStringLiteral("look-founded"));
  founded_->setFont(QorType::bodyStyle().font);
  founded_->setMinimumHeight(44);
  founded_->setInputMethodHints(Qt::ImhDigitsOnly);
  founded_->setPlaceholderText(QString::number(localYear()));
  founded_->setMaximumWidth(200);
  // textChanged also fires for setText(), so a text with other characters takes two passes: the
  // first writes the digits back, the second finds nothing to remove and applies the year. Pasting
  // "est. 1998" ends up as 1998, and "20245" as 2024.
  connect(founded_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Digits only: a paste keeps its digits rather than being refused whole.
    QString digits;
    // The explicit range accepts ASCII digits only; QChar::isDigit() would let digits of other
    // scripts through as well.
    for (const QChar ch : text)
      if (ch >= u'0' && ch <= u'9') digits.append(ch);
    digits.truncate(4);
    if (digits != text) {
      // setText() moves the caret to the end, so its place is noted first and limited to the
      // shortened text.
      const int caret = std::min<int>(founded_->cursorPosition(), digits.size());
      founded_->setText(digits);  // the nested change applies it
      founded_->setCursorPosition(caret);
      // Needed because text still holds the unfiltered input, and going on would apply that after
      // the nested call has stored the right year.
      return;
    }
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    TeamIdentityChanges c;
    // Empty text fails to parse and clears the year. A half-typed one such as 19 is applied as it
    // stands, and validate() decides in refresh() whether there is a message for it.
    c.foundedYear = ok ? Clearable<int>(year) : Clearable<int>(std::nullopt);
    apply(identity_.copyWith(c));
  });
  column->addWidget(founded_, 0, Qt::AlignLeft);
  foundedError_ = plainLine(QString(), QorType::captionStyle(std::nullopt, 400).font, &QorColors::error,
                            QStringLiteral("look-founded-error"));
  column->addWidget(foundedError_);

  // 11. More.
  column->addSpacing(QorSpace::s16);
  QorCollapsibleOptions moreOptions;
  moreOptions.title = QStringLiteral("More");
  moreOptions.subtitle = QStringLiteral("Icon, layout, badge shape, stat badges, sponsors, socials");
  moreOptions.subtitleWhenOpen = true;
  // refreshMore() goes on writing to the body's widgets once they exist, so the body has to
  // outlive a closing of the section.
  moreOptions.keepBodyWhenClosed = true;
  // The section calls this when it wants its body, which may be before or after the first
  // refresh(). For that reason buildMore() fills its own widgets at the end and refreshMore()
  // accepts missing ones.
  moreOptions.body = [this]() { return buildMore(); };
  more_ = new QorCollapsibleSection(moreOptions);
  more_->setObjectName(QStringLiteral("look-more-section"));
  more_->header()->setObjectName(QStringLiteral("look-more"));
  column->addWidget(more_);

  // 12. The validation messages.
  errors_ = new QWidget;
  errors_->setObjectName(QStringLiteral("look-errors"));
  errorLines_ = new QVBoxLayout(errors_);
  errorLines_->setContentsMargins(0, QorSpace::s8, 0, 0);
  errorLines_->setSpacing(QorSpace::s4);
  column->addWidget(errors_);
  column->addSpacing(QorSpace::s24);
  column->addStretch(1);
}

QWidget* TeamIdentityEditorView::buildMore() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
  column->setSpacing(0);
  const auto section = [column](const QString& label, QWidget* content, bool first = false) {
    if (!first) column->addSpacing(QorSpace::s16);
    QorStateText* heading = qorParagraph(label, QorType::captionStyle().font, &QorColors::textMuted);
    column->addWidget(heading);
    column->addSpacing(QorSpace::s8);
    column->addWidget(content);
  };
  icons_ = new IconGrid([this](CardIcon icon) {
    TeamIdentityChanges c;
    c.icon = icon;
    apply(identity_.copyWith(c));
  });
  section(QStringLiteral("CORNER ICON"), icons_, true);
  // Unlike the patterns, the layouts and the badge shapes below are listed by hand: a new enum
  // value shows up only once it is added to the list.
  layouts_ = makeEnumChipGrid<CardLayout>(
      QStringLiteral("look-layout-"), {CardLayout::standard, CardLayout::centered, CardLayout::accent},
      [](CardLayout l) { return capitalised(enumName(l)); },
      [this](CardLayout l) {
        TeamIdentityChanges c;
        c.layout = l;
        apply(identity_.copyWith(c));
      });
  section(QStringLiteral("CARD LAYOUT"), layouts_);
  shapes_ = makeEnumChipGrid<TeamBadgeShape>(
      QStringLiteral("look-badge-shape-"), {TeamBadgeShape::circle, TeamBadgeShape::shield, TeamBadgeShape::hex},
      [](TeamBadgeShape s) { return capitalised(enumName(s)); },
      [this](TeamBadgeShape s) {
        TeamIdentityChanges c;
        c.badgeShape = s;
        apply(identity_.copyWith(c));
      });
  section(QStringLiteral("BADGE SHAPE"), shapes_);
  stats_ = new StatToggleGrid([this](const QList<CardStat>& visible) {
    TeamIdentityChanges c;
    c.visibleStats = visible;
    apply(identity_.copyWith(c));
  });
  section(QStringLiteral("STAT BADGES ON CARD"), stats_);
  // The new list comes back through apply() and refreshMore() to setSponsors(), and that is what
  // redraws the chips. The links editor below works the same way with setLinks().
  sponsors_ = new CardSponsorsEditor([this](const QStringList& names) { apply(identity_.withCardSponsors(names)); });
  section(QStringLiteral("SPONSORS  (up to 3)"), sponsors_);
  links_ = new SocialLinksEditor([this](const QList<CardSocialLink>& links) {
    TeamIdentityChanges c;
    c.socialLinks = links;
    apply(identity_.copyWith(c));
  });
  section(QStringLiteral("SOCIAL MEDIA LINKS  (icons on card)"), links_);
  // Fills the new widgets from identity_, which may have changed since the view was built.
  refreshMore();
  return body;
}

// The host is told last, so it meets a page and messages_ that already match the new look.
// refresh() must not set off the controls' own change callbacks, or it would end up in here again;
// the slider is blocked there for that reason.
void TeamIdentityEditorView::apply(const TeamIdentity& identity) {
  identity_ = identity;
  refresh();
  if (args_.onIdentity) args_.onIdentity(identity_);
}

// build() gave the kit section its own copy of the loader, so replacing the one in args_ alone
// would not reach it.
void TeamIdentityEditorView::setLeagueSponsors(LeagueSponsorLoader loader) {
  args_.leagueSponsors = loader;
  kit_->setLeagueSponsors(std::move(loader));
}

// Unlike apply(), this does not call onIdentity: the look comes from outside and is not reported
// back.
void TeamIdentityEditorView::showStored(const TeamIdentity& identity) {
  // The fields keep their text as typed: the stored look holds the same
  // motto and year (trimmed), and rewriting them would move the caret.
  identity_ = identity;
  refresh();
}

void TeamIdentityEditorView::shuffle() {
  // Hands out numbers from 0 to bound - 1, so a bound of 5 gives 0 to 4.
  // QRandomGenerator::bounded() needs a positive limit, hence the 0 for an empty choice.
  apply(shuffleTeamLook(identity_, [this](int bound) { return bound > 0 ? int(random_.bounded(bound)) : 0; }));
}

// A logo can exist as bytes in pendingLogo_ or as an address in the look, and either is enough. An
// empty address counts as none.
bool TeamIdentityEditorView::hasLogo() const {
  return pendingLogo_.has_value() || (identity_.logoUrl() && !identity_.logoUrl()->isEmpty());
}

// Writes the whole of identity_ into the page after each change, keystrokes included. The messages
// are worked out first because the founded year line and the list at the bottom both read
// messages_.
void TeamIdentityEditorView::refresh() {
  const ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance();
  messages_ = identity_.validate([&catalog](const QString& id) { return catalog.knowsId(id); });

  refreshPreview();
  presets_->setSelectedId(identity_.templateId());

  const QColor appAccent = QorColors::primary();
  primary_->setValue(identity_.primaryHex(), std::nullopt, {});
  // A missing or unreadable colour falls back to the app's primary colour, so the callers have
  // something to paint with. The row still receives the original hex value and can tell that none
  // is set.
  const auto parsedOr = [&appAccent](const std::optional<QString>& hex) {
    const std::optional<QColor> c = hex ? hexToColor(*hex) : std::nullopt;
    return c.value_or(appAccent);
  };
  secondary_->setValue(identity_.secondaryHex(), parsedOr(identity_.secondaryHex()), {});
  // The clear action is handed over only while an accent is set. It assigns nullopt explicitly,
  // which removes the accent where an untouched field would keep it.
  std::function<void()> clearAccent;
  if (identity_.accentHex()) {
    clearAccent = [this] {
      TeamIdentityChanges c;
      c.accentHex = std::nullopt;
      apply(identity_.copyWith(c));
    };
  }
  accent_->setValue(identity_.accentHex(), parsedOr(identity_.accentHex()), clearAccent);
  contrastWarning_->setVisible(identity_.coloursTooClose());

  kit_->setIdentity(identity_);

  backgrounds_->setValue(identity_.background(), identity_.primaryColor(), parsedOr(identity_.secondaryHex()));
  patterns_->setSelected(int(identity_.pattern()));
  // Without a pattern the opacity has nothing to act on. It is only hidden, and its value stays in
  // the look for the next pattern.
  opacityRow_->setVisible(identity_.pattern() != CardPattern::none);
  const double opacity = clampedOpacity(identity_.patternOpacity());
  // Rounding matters because 0.15 / 0.05 comes out as 2.9999999999999996, which a plain cast would
  // turn into step 2. A value between steps goes to the nearest: 0.17 gives 3.4 and so step 3.
  const int step = int(std::lround(opacity / kOpacityStep));
  // The handle is left alone while the user holds it. The blocker stops setValue() from reaching
  // apply(): otherwise merely showing a stored 0.17 would change it to 0.15 and report that to the
  // host.
  if (opacity_->value() != step && !opacity_->isSliderDown()) {
    QSignalBlocker quiet(opacity_);
    opacity_->setValue(step);
  }
  // Shows the opacity of the look and not of the step, so 0.17 reads "17%" even though the slider
  // stands at 3.
  opacityText_->setText(QString::number(std::llround(opacity * 100)) + QStringLiteral("%"));

  refreshLogo();

  mottoCounter_->setText(QStringLiteral("%1/%2").arg(motto_->text().size()).arg(kMottoLimit));
  QString foundedMessage;
  // Only the first message about the year is shown beside its field. It also stays in the full
  // list at the bottom.
  for (const QString& m : messages_)
    if (m.startsWith(QStringLiteral("founded_year"))) {
      foundedMessage = m;
      break;
    }
  foundedError_->setText(foundedMessage);
  foundedError_->setVisible(!foundedMessage.isEmpty());

  refreshMore();

  clearLayout(errorLines_);
  for (const QString& m : messages_)
    errorLines_->addWidget(plainLine(m, QorType::bodyStyle().font, &QorColors::error, QStringLiteral("look-error")));
  errors_->setVisible(!messages_.isEmpty());
}

// The card and badge are made anew from the current look each time. pendingLogo_ goes in
// separately because picked bytes are not part of the identity.
void TeamIdentityEditorView::refreshPreview() {
  auto* card = new TeamCard(args_.preview, identity_, false, pendingLogo_);
  card->setObjectName(QStringLiteral("look-preview-card"));
  replaceChild(previewCardHolder_, card);
  auto* badge = new TeamBadge(identity_, TeamBadgeSize::m, pendingLogo_);
  badge->setObjectName(QStringLiteral("look-preview-badge"));
  replaceChild(previewBadgeHolder_, badge);
}

// The card's size depends on the view's width, so it is worked out again here and not in
// refresh().
void TeamIdentityEditorView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitPreview();
}

// The card at 320 x 200, narrowed (never widened) in proportion where the
// page is too narrow for it beside the badge.
void TeamIdentityEditorView::fitPreview() {
  const int badgeColumn = std::max(64, previewBadgeHolder_->sizeHint().width()) + QorSpace::s16;
  // With 220 left beside the badge the card becomes 220 x 137, the half being cut by integer
  // division. With 120 left it stays at the minimum of 160 x 100, and with 500 at 320 x 200.
  const int w = std::clamp(width() - badgeColumn, 160, 320);
  const QSize size(w, w * 200 / 320);
  // Setting a fixed size asks for a new layout, so an unchanged size is skipped.
  if (previewCardHolder_->size() != size) previewCardHolder_->setFixedSize(size);
}

// Shows the logo state by itself, so the steps of runPick() can update this block without a full
// refresh().
void TeamIdentityEditorView::refreshLogo() {
  auto* badge = new TeamBadge(identity_, TeamBadgeSize::l, pendingLogo_);
  badge->setObjectName(QStringLiteral("look-logo-badge"));
  replaceChild(logoBadgeHolder_, badge);
  const bool has = hasLogo();
  logoTitle_->setText(has ? QStringLiteral("Logo") : QStringLiteral("No logo — the tag monogram is shown"));
  logoPick_->setText(has ? QStringLiteral("Replace") : QStringLiteral("Upload logo"));
  // Off both while the file choice is open and while the picture is being prepared; the spinner
  // turns only for the second.
  logoPick_->setEnabled(!logoBusy_ && !picking_);
  logoSpinner_->setVisible(logoBusy_);
  logoRemove_->setVisible(has);
  logoErrorText_->setText(logoError_.value_or(QString()));
  logoErrorText_->setVisible(logoError_.has_value());
}

// The widgets are null until buildMore() has run, and it calls this again once they exist.
void TeamIdentityEditorView::refreshMore() {
  if (icons_) icons_->setSelected(identity_.icon());
  if (layouts_) layouts_->setSelected(int(identity_.layout()));
  if (shapes_) shapes_->setSelected(int(identity_.badgeShape()));
  if (stats_) stats_->setValue(identity_.visibleStats(), args_.preview);
  if (sponsors_) sponsors_->setSponsors(identity_.sponsors());
  if (links_) links_->setLinks(identity_.socialLinks());
}

// Clears both places hasLogo() looks at, the bytes and the address. The bytes must go before
// apply(), whose refresh() still draws the badges with pendingLogo_. The host hears of the logo
// first and of the look second.
void TeamIdentityEditorView::removeLogo() {
  pendingLogo_.reset();
  logoError_.reset();
  if (args_.onLogo) args_.onLogo(std::nullopt);
  TeamIdentityChanges c;
  c.logoUrl = std::nullopt;
  apply(identity_.copyWith(c));
}

void TeamIdentityEditorView::pickLogo() {
  if (logoBusy_ || picking_) return;
  // Set before the coroutine starts, so a second click cannot open another file choice. runPick()
  // resets it once the choice has ended.
  picking_ = true;
  refreshLogo();
  startDetached(runPick(QPointer<TeamIdentityEditorView>(this)));
}

// Static with a guarded pointer because the view can be destroyed during either wait: a member
// coroutine would resume on a dead this. After each co_await, self has to be checked before a
// member is touched.
QCoro::Task<> TeamIdentityEditorView::runPick(QPointer<TeamIdentityEditorView> self) {
  std::optional<QByteArray> file;
  std::optional<QString> refused;
  try {
    file = co_await logoFilePicker(QPointer<QWidget>(self.data()))();
  } catch (const LogoRejected& e) {
    refused = e.message();
  } catch (const std::exception& e) {
    log("TeamLook", QStringLiteral("could not read the picked logo: ") + QString::fromUtf8(e.what()));
    refused = QStringLiteral("Could not read that image");
  }
  if (!self) co_return;
  // Comes before the branches so that a refusal, a cancel and a picked file all release the button
  // again.
  self->picking_ = false;
  if (refused) {
    self->logoError_ = refused;
    self->refreshLogo();
    co_return;
  }
  // A cancel changes nothing else: an error from an earlier attempt stays on the page.
  if (!file) {
    self->refreshLogo();
    co_return;
  }
  self->logoBusy_ = true;
  self->logoError_.reset();
  self->refreshLogo();
  // Decoding and shrinking a large picture takes a while: it runs on the
  // pool while the spinner turns, and the page stays live.
  QFuture<PreparedLogo> work = QtConcurrent::run(&prepareLogoOffThread, self->args_.prepareLogo, *file);
  const PreparedLogo prepared = co_await work;
  if (!self) co_return;
  if (!prepared.failure.isEmpty()) log("TeamLook", QStringLiteral("logo intake failed: ") + prepared.failure);
  std::optional<QByteArray> png = prepared.png;
  self->logoError_ = prepared.refused;
  self->logoBusy_ = false;
  // On failure pendingLogo_ is not touched, so the logo from before stays and the error appears
  // below it. On success only the preview and the logo block are redrawn, since identity_ has not
  // changed, and the host hears through onLogo alone.
  if (png && !self->logoError_) {
    self->pendingLogo_ = png;
    self->refreshPreview();
    self->refreshLogo();
    if (self->args_.onLogo) self->args_.onLogo(png);
    co_return;
  }
  self->refreshLogo();
}

// No parent is passed, so the caller has to place the view in a parent or delete it.
TeamIdentityEditor::View* makeTeamIdentityEditorView(const TeamIdentityEditor::Args& args) {
  return new TeamIdentityEditorView(args);
}

}  // namespace qor
