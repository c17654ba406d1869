/*
 * Keeps, for one user at a time, which home cards were shown and how large they were, and gives a
 * height back only for the same user, width and text key. load() fills the fields from the
 * preferences. The remember methods first claim the hints through own(), then change a field and
 * write everything back with save(); the height methods only read, checking the owner with mine().
 * A card's shown flag and its size are remembered independently of each other.
 */
#include "app/features/home/services/home_layout_hints.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"

#include <QStringList>

#include <cmath>

namespace qor {

namespace {

const QString kUser = QStringLiteral("home_hints.user");
const QString kGetStarted = QStringLiteral("home_hints.get_started");
const QString kGetStartedIntervals = QStringLiteral("home_hints.get_started_intervals");
const QString kDiscordBanner = QStringLiteral("home_hints.discord_banner");
const QString kGetStartedSize = QStringLiteral("home_hints.get_started_size");
const QString kDiscordBannerSize = QStringLiteral("home_hints.discord_banner_size");
const QString kTodoCard = QStringLiteral("home_hints.todo_card");
const QString kTodoCardSize = QStringLiteral("home_hints.todo_card_size");
const QString kZrlCard = QStringLiteral("home_hints.zrl_card");
const QString kZrlCardSize = QStringLiteral("home_hints.zrl_card_size");

std::optional<QString> signedInUser() {
  if (auto user = SupabaseService::currentUser()) return user->id;
  return std::nullopt;
}

// No size removes the key, so that a size saved earlier cannot come back with the next load.
void putSize(Prefs& store, const QString& key, const std::optional<HintGeometry>& size) {
  if (size) {
    store.setString(key, size->encode());
  } else {
    store.remove(key);
  }
}

}  // namespace

// A width of 320, a height of 148.5 and a text key of 1 become "320.00;148.50;1.00". Rounding
// shifts a value by at most 0.005, which stays inside the tolerances of heightAt().
QString HintGeometry::encode() const {
  return QString::number(width, 'f', 2) + QLatin1Char(';') + QString::number(height, 'f', 2) + QLatin1Char(';') +
         QString::number(textKey, 'f', 2);
}

std::optional<HintGeometry> HintGeometry::decode(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  const QStringList parts = text->split(QLatin1Char(';'));
  if (parts.size() != 3) return std::nullopt;
  double values[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    values[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(values[i]) || values[i] < 0) return std::nullopt;
  }
  return HintGeometry{values[0], values[1], values[2]};
}

std::optional<double> HintGeometry::heightAt(double atWidth, double atTextKey) const {
  // A size kept for width 320 still answers at 320.5 but not at 320.6, and a text key of 1.15 does
  // not match one of 1, since the height would differ once the text wraps or scales differently.
  if (std::abs(width - atWidth) > 0.5 || std::abs(textKey - atTextKey) >= 0.01) return std::nullopt;
  return height;
}

HomeLayoutHints& HomeLayoutHints::instance() {
  static HomeLayoutHints hints;
  return hints;
}

void HomeLayoutHints::resetFields() {
  owner_.reset();
  getStarted_ = false;
  // True is the default here and in load(), unlike the other flags, so a missing key and a reset
  // agree.
  getStartedIntervals_ = true;
  discordBanner_ = false;
  getStartedSize_.reset();
  discordBannerSize_.reset();
  todoCard_ = false;
  todoCardSize_.reset();
  zrlCard_ = false;
  zrlCardSize_.reset();
}

QCoro::Task<> HomeLayoutHints::load() {
  resetFields();
  Prefs& store = prefs();
  // The stored owner is taken over unchecked; mine() compares it with the signed-in user each time
  // a height is asked for.
  owner_ = store.getString(kUser);
  getStarted_ = store.getBool(kGetStarted).value_or(false);
  getStartedIntervals_ = store.getBool(kGetStartedIntervals).value_or(true);
  discordBanner_ = store.getBool(kDiscordBanner).value_or(false);
  getStartedSize_ = HintGeometry::decode(store.getString(kGetStartedSize));
  discordBannerSize_ = HintGeometry::decode(store.getString(kDiscordBannerSize));
  todoCard_ = store.getBool(kTodoCard).value_or(false);
  todoCardSize_ = HintGeometry::decode(store.getString(kTodoCardSize));
  zrlCard_ = store.getBool(kZrlCard).value_or(false);
  zrlCardSize_ = HintGeometry::decode(store.getString(kZrlCardSize));
  loaded_ = true;
  co_return;
}

QCoro::Task<> HomeLayoutHints::clear() {
  resetFields();
  // Sign-out does not wait for this and nothing may stop it: a store that
  // cannot remove a key is logged.
  try {
    Prefs& store = prefs();
    // The owner's key goes first: if a later removal throws, the values left behind have no owner
    // after the next load, and mine() turns them down.
    for (const QString& key : {kUser, kGetStarted, kGetStartedIntervals, kDiscordBanner, kGetStartedSize,
                               kDiscordBannerSize, kTodoCard, kTodoCardSize, kZrlCard, kZrlCardSize})
      store.remove(key);
  } catch (const std::exception& e) {
    log(u"HomeLayoutHints", u"clear failed: " + QString::fromUtf8(e.what()));
  }
  co_return;
}

bool HomeLayoutHints::mine() const {
  const std::optional<QString> user = signedInUser();
  return user && owner_ == user;
}

// Makes the signed-in user the owner before a hint is changed. On a change of user the previous
// hints are reset and saved at once, because the caller may return without saving:
// rememberTodoCard(false) for a new user finds the flag already false after the reset. False when
// signed out, and the callers then drop the hint.
bool HomeLayoutHints::own() {
  const std::optional<QString> user = signedInUser();
  if (!user) return false;
  if (owner_ != user) {
    resetFields();
    owner_ = user;
    save();
  }
  return true;
}

void HomeLayoutHints::save() {
  // Without an owner nothing is written, as the values could not be matched to a user later.
  if (!owner_) return;
  Prefs& store = prefs();
  store.setString(kUser, *owner_);
  store.setBool(kGetStarted, getStarted_);
  store.setBool(kGetStartedIntervals, getStartedIntervals_);
  store.setBool(kDiscordBanner, discordBanner_);
  store.setBool(kTodoCard, todoCard_);
  store.setBool(kZrlCard, zrlCard_);
  putSize(store, kGetStartedSize, getStartedSize_);
  putSize(store, kDiscordBannerSize, discordBannerSize_);
  putSize(store, kTodoCardSize, todoCardSize_);
  putSize(store, kZrlCardSize, zrlCardSize_);
}

void HomeLayoutHints::rememberTodoCard(bool shown) {
  // own() has to run before the comparison, since it may reset the flag being compared. Hiding the
  // card keeps its size, which can be used again once the card is shown.
  if (!own() || todoCard_ == shown) return;
  todoCard_ = shown;
  save();
}

void HomeLayoutHints::rememberTodoCardSize(double width, double height, double textKey) {
  if (!own()) return;
  const HintGeometry size{width, height, textKey};
  // Reporting an unchanged size again costs no write to the store.
  if (todoCardSize_ && *todoCardSize_ == size) return;
  todoCardSize_ = size;
  save();
}

std::optional<double> HomeLayoutHints::todoCardHeight(double width, double textKey) const {
  // No height for a card last remembered as hidden, for another user's hints or before a size is
  // known; heightAt() then checks width and text key.
  if (!todoCard_ || !mine() || !todoCardSize_) return std::nullopt;
  return todoCardSize_->heightAt(width, textKey);
}

void HomeLayoutHints::rememberZrlCard(bool shown) {
  if (!own() || zrlCard_ == shown) return;
  zrlCard_ = shown;
  save();
}

void HomeLayoutHints::rememberZrlCardSize(double width, double height, double textKey) {
  if (!own()) return;
  const HintGeometry size{width, height, textKey};
  if (zrlCardSize_ && *zrlCardSize_ == size) return;
  zrlCardSize_ = size;
  save();
}

std::optional<double> HomeLayoutHints::zrlCardHeight(double width, double textKey) const {
  if (!zrlCard_ || !mine() || !zrlCardSize_) return std::nullopt;
  return zrlCardSize_->heightAt(width, textKey);
}

void HomeLayoutHints::rememberDiscordBanner(bool shown) {
  if (!own() || discordBanner_ == shown) return;
  discordBanner_ = shown;
  save();
}

void HomeLayoutHints::rememberDiscordBannerSize(double width, double height, double textKey) {
  if (!own()) return;
  const HintGeometry size{width, height, textKey};
  if (discordBannerSize_ && *discordBannerSize_ == size) return;
  discordBannerSize_ = size;
  save();
}

std::optional<double> HomeLayoutHints::discordBannerHeight(double width, double textKey) const {
  if (!discordBanner_ || !mine() || !discordBannerSize_) return std::nullopt;
  return discordBannerSize_->heightAt(width, textKey);
}

void HomeLayoutHints::rememberGetStarted(bool shown, bool intervalsRow) {
  // A change of either value is enough to save, so the Intervals row can come or go while the card
  // stays shown.
  if (!own() || (getStarted_ == shown && getStartedIntervals_ == intervalsRow)) return;
  getStarted_ = shown;
  getStartedIntervals_ = intervalsRow;
  save();
}

void HomeLayoutHints::rememberGetStartedSize(double width, double height, double textKey) {
  if (!own()) return;
  const HintGeometry size{width, height, textKey};
  if (getStartedSize_ && *getStartedSize_ == size) return;
  getStartedSize_ = size;
  save();
}

std::optional<double> HomeLayoutHints::getStartedHeight(double width, double textKey) const {
  if (!getStarted_ || !mine() || !getStartedSize_) return std::nullopt;
  return getStartedSize_->heightAt(width, textKey);
}

}  // namespace qor
