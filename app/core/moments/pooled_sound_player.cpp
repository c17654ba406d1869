/*
 * Plays sound cues through small pools of reusable players, one pool per cue. The first request
 * for a cue puts a pending slot in the map and starts a detached load; preload() and play() both
 * wait on that slot, so they share one load. Once the slot is ready, play() takes an idle player
 * or makes a new one. A slot that is ready but has no pool marks a cue that failed to load.
 */
#include "app/core/moments/pooled_sound_player.h"

#include "app/core/audio/audio_player.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QList>

#include <algorithm>

namespace qor {

PooledSoundPlayer::PooledSoundPlayer(AudioBackend* backend) : backend_(backend) {}
PooledSoundPlayer::~PooledSoundPlayer() = default;

AudioBackend& PooledSoundPlayer::backend() const {
  return backend_ ? *backend_ : audioBackend();
}

bool PooledSoundPlayer::canPlay() {
  return backend().canPlay();
}

QCoro::Task<> PooledSoundPlayer::createPool(AudioBackend* backend, QorSoundId id, SlotPtr slot) {
  const QString file = qorSoundFileName(id) + QStringLiteral(".wav");
  try {
    auto pool = std::make_shared<Pool>();
    pool->asset = qorSoundAsset(id);
    co_await backend->preload(pool->asset);
    pool->players.push_back(backend->createPlayer());
    // Assigned last, so an error in preloading or in making the first player leaves the slot
    // without a pool.
    slot->pool = std::move(pool);
  } catch (const std::exception& e) {
    log(u"QorSound", file + QStringLiteral(" could not load: ") + errorText(e));
  } catch (...) {
    log(u"QorSound", file + QStringLiteral(" could not load"));
  }
  // Completed after a failure too; otherwise every play() and preload() waiting for this cue would
  // hang.
  slot->ready.complete();
}

PooledSoundPlayer::SlotPtr PooledSoundPlayer::pool(QorSoundId id) {
  if (auto it = pools_.find(id); it != pools_.end()) return it->second;
  auto slot = std::make_shared<Slot>();
  pools_.emplace(id, slot);  // cached at once: a second caller waits for the same pool
  startDetached(createPool(&backend(), id, slot));
  return slot;
}

QCoro::Task<> PooledSoundPlayer::preload() {
  QList<SlotPtr> pending;
  // All loads are started before the first wait, so one slow asset does not hold back the start of
  // the others.
  for (QorSoundId id : allQorSounds()) pending.append(pool(id));
  for (const SlotPtr& slot : pending) co_await slot->ready;
}

AudioPlayer* PooledSoundPlayer::readyPlayer(Pool& pool, AudioBackend& backend) {
  auto& players = pool.players;
  int idle = 0;
  for (auto it = players.begin(); it != players.end();) {
    // Counts idle players in order and drops those past the limit: with idle, idle, busy, idle the
    // last one goes and three stay. Trimming happens only here, so extras from a burst stay until
    // the cue is next played.
    if (!(*it)->isPlaying() && ++idle > kIdleLimit) {
      it = players.erase(it);
      continue;
    }
    ++it;
  }
  auto free = std::find_if(players.begin(), players.end(), [](const auto& p) { return !p->isPlaying(); });
  if (free != players.end()) return free->get();
  players.push_back(backend.createPlayer());
  return players.back().get();
}

QCoro::Task<> PooledSoundPlayer::play(QorSoundId id, double volume) {
  // Muted cues leave before pool(), so they load nothing.
  if (volume <= 0) co_return;
  const QString file = qorSoundFileName(id) + QStringLiteral(".wav");
  AudioBackend* audio = &backend();
  const SlotPtr slot = pool(id);
  co_await slot->ready;
  // Backend, slot and pool are held in locals: nothing after the first wait reads this object's
  // members.
  const std::shared_ptr<Pool> pool = slot->pool;
  if (!pool) co_return;
  try {
    AudioPlayer* player = readyPlayer(*pool, *audio);
    // Every cue plays in the game's audio context, a player made just now included.
    co_await player->setAudioContext(qorGameAudioContext);
    co_await player->play(pool->asset, std::clamp(volume, 0.0, 1.0));
  } catch (const std::exception& e) {
    log(u"QorSound", file + QStringLiteral(" could not play: ") + errorText(e));
  }
}

int PooledSoundPlayer::poolSize(QorSoundId id) const {
  auto it = pools_.find(id);
  if (it == pools_.end() || !it->second->pool) return 0;
  return static_cast<int>(it->second->pool->players.size());
}

}  // namespace qor
