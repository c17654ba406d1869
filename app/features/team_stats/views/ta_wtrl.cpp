/*
 * Provides the card shown for locked WTRL data and the form fields of a squad's WTRL entry.
 * WtrlFields treats value_ as belonging to its owner: a click or pick does not alter it, but sets
 * the controls back to it and passes a change with one field set to onChange_. The owner can merge
 * that change with appliedTo() and hand the result to setValue(), which brings the controls up to
 * date. Until that happens the form goes on showing the old value.
 */
#include "app/features/team_stats/views/ta_wtrl.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_drop_down.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/features/team_stats/views/ta_glyph.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/notifier.h"
#include "lib/ui/layout/layout_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace qor {

namespace {

constexpr int kLeagueDot = 10;

QorStateText* fieldLabel(const QString& text) {
  return qorParagraph(text, QorType::captionStyle(std::nullopt, 600).font, &QorColors::textSecondary);
}

// The position in this list doubles as the index in the category drop-down, as refresh() relies on
// it.
const QStringList& categories() {
  static const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
  return letters;
}

// A league's dot with the 8 px before its text, as a drop-down entry's icon.
QIcon leagueDotIcon(const std::optional<QString>& hex) {
  // The pixmap has twice the logical size, so an icon of 18 x 10 holds 36 x 20 pixels and stays
  // sharp on dense screens. Setting the ratio before painting lets the drawing below use logical
  // coordinates.
  constexpr qreal ratio = 2;
  QPixmap pixmap(QSize(kLeagueDot + QorSpace::s8, kLeagueDot) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  // A new pixmap starts with undefined content. The fill clears it, and the part right of the dot
  // stays transparent as the space before the text.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(squadDotColor(hex));
  p.drawEllipse(QRectF(0, 0, kLeagueDot, kLeagueDot));
  return QIcon(pixmap);
}

}  // namespace

// ---- WtrlLockedCard ----

WtrlLockedCard::WtrlLockedCard(const QString& title, const QString& body, QList<QWidget*> extras, QWidget* parent)
    : QorTintedBox(
          [&] {
            using namespace ui;
            // Runs in a lambda that is called at once, because the base constructor needs the
            // finished content. The object's own members do not exist yet at this point and must
            // not be touched here.
            auto* heading = qorParagraph(title, QorType::bodyStyle(std::nullopt, 700).font, &QorColors::textPrimary,
                                         QStringLiteral("wtrl-locked-title"));
            // The space above the extras depends on the same test as the extras themselves, so a
            // card without them does not end in a blank strip.
            return Column{Row{gap(QorSpace::s8), align(new TaGlyph(taLockIcon, QorSize::iconMd), Qt::AlignTop),
                              grow(heading)},
                          Space{QorSpace::s4}, taSmall(body, {}, std::nullopt, QStringLiteral("wtrl-locked-body")),
                          when(!extras.isEmpty(), Space{QorSpace::s8}),
                          when(!extras.isEmpty(), Wrap{gap(QorSpace::s8, QorSpace::s8),
                                                       each(extras, [](QWidget* w) { return w; })})}
                .widget();
          }(),
          Look{.fill = tint(&QorColors::overlay, 0.03), .border = &QorColors::border, .radius = QorRadius::lg,
               .padding = QMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16)},
          parent) {
  setObjectName(QStringLiteral("wtrl-locked"));
}

// ---- WtrlFields ----

WtrlFieldsValue WtrlFieldsChange::appliedTo(WtrlFieldsValue value) const {
  // Works on its own copy of the value, and an unset field means unchanged: a change holding only
  // division 3, applied to category B, division 1, gives category B, division 3.
  if (gender) value.gender = *gender;
  if (league) value.leagueCode = *league;
  if (category) value.category = *category;
  if (division) value.divisionNo = *division;
  if (isDev) value.isDev = *isDev;
  return value;
}

WtrlFields::WtrlFields(QList<ZrlSquadLeague> leagues, WtrlFieldsValue value,
                       std::function<void(WtrlFieldsChange)> onChange, QWidget* parent)
    : QWidget(parent), leagues_(std::move(leagues)), value_(std::move(value)), onChange_(std::move(onChange)) {
  using namespace ui;
  open_ = new QorChoiceChip(QStringLiteral("Open"), QStringLiteral("squad-gender-open"));
  womens_ = new QorChoiceChip(QStringLiteral("Womens"), QStringLiteral("squad-gender-womens"));
  // A segment that is already chosen stays chosen: only the other one reports.
  connect(open_, &QAbstractButton::clicked, this, [this] {
    // Puts the chip back in line with value_ whatever the click did to it; the other chip lights
    // up once the owner sets the new gender.
    open_->setSelected(value_.gender != 0);
    // Gender 0 is shown as Womens and every other value as Open. Choosing Open reports 2, but when
    // another non-zero gender is already set the click reports nothing and that value stays.
    if (value_.gender == 0) emitChange({.gender = 2});
  });
  connect(womens_, &QAbstractButton::clicked, this, [this] {
    womens_->setSelected(value_.gender == 0);
    if (value_.gender != 0) emitChange({.gender = 0});
  });

  league_ = qorDropDown(QStringLiteral("squad-league"));
  // Matches the logical size of leagueDotIcon(), so the dot and the space beside it are shown
  // unscaled.
  league_->setIconSize(QSize(kLeagueDot + QorSpace::s8, kLeagueDot));
  league_->setAccessibleName(QStringLiteral("League"));
  for (const ZrlSquadLeague& league : leagues_)
    league_->addItem(leagueDotIcon(league.hex), QString::number(league.code) + QLatin1Char(' ') + league.shade, league.code);
  // activated comes from the user's pick and not from setCurrentIndex(), so refresh() cannot set
  // it off. It is also sent when the current entry is picked again, so the owner can receive a
  // change equal to its value.
  connect(league_, &QComboBox::activated, this, [this](int index) {
    const int code = league_->itemData(index).toInt();
    // The box returns to value_ before the change is reported. If the owner calls setValue()
    // inside the callback, that call has the last word; if it ignores the change, nothing has to
    // be undone.
    refresh();
    emitChange({.league = code});
  });

  category_ = qorDropDown(QStringLiteral("squad-category"), 4);
  category_->setAccessibleName(QStringLiteral("Category"));
  category_->addItems(categories());
  connect(category_, &QComboBox::activated, this, [this](int index) {
    const QString category = category_->itemText(index);
    refresh();
    emitChange({.category = category});
  });

  division_ = qorDropDown(QStringLiteral("squad-division"), 4);
  division_->setAccessibleName(QStringLiteral("Division"));
  // The number is stored as item data as well, since refresh() looks the division up by data and
  // not by its text.
  for (int n = 1; n <= 5; ++n) division_->addItem(QString::number(n), n);
  connect(division_, &QComboBox::activated, this, [this](int index) {
    const int division = division_->itemData(index).toInt();
    refresh();
    emitChange({.division = division});
  });

  dev_ = new QCheckBox(QStringLiteral("Development division"));
  dev_->setObjectName(QStringLiteral("squad-dev"));
  dev_->setFont(QorType::bodyStyle().font);
  dev_->setContentsMargins(0, 0, 0, 0);
  // clicked is used instead of toggled because setChecked() in refresh() would emit toggled and
  // report a change nobody made. `checked` still holds the user's choice after refresh() has reset
  // the box.
  connect(dev_, &QCheckBox::clicked, this, [this](bool checked) {
    refresh();
    emitChange({.isDev = checked});
  });

  Column{Row{gap(QorSpace::s8), align(grow(taSmall(QStringLiteral("Competition: ZRL"))), Qt::AlignVCenter), open_,
             womens_},
         Space{QorSpace::s16},
         Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("League")), league_},
         Space{QorSpace::s16},
         Row{gap(QorSpace::s8), grow(Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Category")), category_}),
             grow(Column{gap(QorSpace::s4), fieldLabel(QStringLiteral("Division")), division_})},
         Space{QorSpace::s4},
         taSmall(QStringLiteral("AB and CD share routes. Development divisions have lower pace limits."), {},
                 std::nullopt, QStringLiteral("squad-wtrl-hint")),
         dev_}
      .into(this);
  // The dots are finished pixmaps that do not follow the theme, so they are drawn again when it
  // changes.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refreshLeagueIcons(); });
  // Has to come after all controls are created, since refresh() uses each of them without a null
  // check.
  refresh();
}

void WtrlFields::emitChange(WtrlFieldsChange change) {
  if (onChange_) onChange_(std::move(change));
}

// Updates the display without calling onChange_, so an owner can call it from its own change
// handler without a loop.
void WtrlFields::setValue(WtrlFieldsValue value) {
  value_ = std::move(value);
  refresh();
}

void WtrlFields::refreshLeagueIcons() {
  // Entries were added in the order of leagues_, so one index serves both; the second bound keeps
  // to the entries the drop-down really has.
  for (int i = 0; i < leagues_.size() && i < league_->count(); ++i)
    league_->setItemIcon(i, leagueDotIcon(leagues_[i].hex));
}

void WtrlFields::refresh() {
  open_->setSelected(value_.gender != 0);
  womens_->setSelected(value_.gender == 0);
  // A value that is not among the entries shows as nothing chosen.
  league_->setCurrentIndex(value_.leagueCode ? league_->findData(*value_.leagueCode) : -1);
  // Category B selects index 1, while a letter outside the list makes indexOf() return -1, which
  // clears the selection.
  category_->setCurrentIndex(value_.category ? categories().indexOf(*value_.category) : -1);
  // Division 3 is found at index 2, as the entries start at 1.
  division_->setCurrentIndex(value_.divisionNo ? division_->findData(*value_.divisionNo) : -1);
  dev_->setChecked(value_.isDev);
}

}  // namespace qor
