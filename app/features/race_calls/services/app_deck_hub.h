#pragma once

#include "lib/deck/deck_hub_server.h"

#include <functional>
#include <memory>

namespace qor::deck {
class DeckHubHandle;
class SharedDeckHub;
}  // namespace qor::deck

namespace qor {

// The platform the deck software runs on, for the deck screens' texts and
// downloads: a computer with the Stream Deck app (Windows, macOS), or a
// device that cannot host a deck.
enum class DeckHost { windows, macos, other };
// `windows` on Windows, `other` elsewhere: only the Windows app hosts the deck side.
DeckHost appDeckHost();

// Makes one run's server from a key loader (createPlatformDeckHub in the app).
using AppDeckServerFactory = std::function<std::unique_ptr<deck::DeckHubServer>(deck::DeckHubKeyLoader keys)>;

// A shared hub wired as the app wires its own: each run's server made by
// `makeServer` with the signed-in user's keys from DeckApi::hubKeys, and
// every change of the signed-in user reaching its userChanged, so that a
// deck let in for one user is never let in for the next. A restart of the
// app stops the hub first and takes its discovery file away.
std::unique_ptr<deck::SharedDeckHub> makeAppDeckHub(AppDeckServerFactory makeServer);

// The app's one shared hub, made on first use with createPlatformDeckHub (the
// discovery file goes to the platform's folder on every platform).
deck::SharedDeckHub& appDeckHub();
// Installs `hub` (not owned) in place of the app's one; nullptr restores it (tests).
void setAppDeckHubForTesting(deck::SharedDeckHub* hub);

// A new handle on the app's hub.
std::unique_ptr<deck::DeckHubHandle> defaultDeckHub();

}  // namespace qor
