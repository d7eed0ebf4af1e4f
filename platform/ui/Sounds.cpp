/*
 * Routes sounds through one replaceable global pointer, which is not owned here; with none set,
 * calls do nothing. SoundPlayer resolves three plugin functions on first use and passes the handle
 * from open to play and close.
 */
#include "Sounds.h"

#include <QDir>

namespace kavro::ui {

namespace {
SoundOutput*& output()
{
    static SoundOutput* current = nullptr;
    return current;
}
} // namespace

SoundOutput* setSoundOutput(SoundOutput* next)
{
    SoundOutput* previous = output();
    output() = next;
    return previous;
}

void playSound(Sound sound)
{
    if (SoundOutput* current = output())
        current->play(sound);
}

void prepareSounds()
{
    if (SoundOutput* current = output())
        current->prepare();
}

SoundPlayer::SoundPlayer(const QString& pluginDir) : plugin_(QDir(pluginDir).filePath(QStringLiteral("kavro_sounds")))
{
}

SoundPlayer::~SoundPlayer()
{
    if (close_)
        close_(sounds_);
}

void SoundPlayer::prepare()
{
    if (tried_)
        return;
    // Set before resolving, so a missing plugin is looked for once, not at every sound.
    tried_ = true;
    const auto open = reinterpret_cast<Open>(plugin_.resolve("kavro_sounds_open"));
    play_ = reinterpret_cast<Play>(plugin_.resolve("kavro_sounds_play"));
    close_ = reinterpret_cast<Close>(plugin_.resolve("kavro_sounds_close"));
    if (!open || !play_ || !close_) {
        // no plugin beside the module: a workstation without sounds, not an error
        play_ = nullptr;
        // Keeps the destructor from closing a handle that was never opened.
        close_ = nullptr;
        return;
    }
    sounds_ = open();
}

void SoundPlayer::play(Sound sound)
{
    prepare();
    if (play_)
        play_(sounds_, sound == Sound::Accepted ? 0 : 1);
}

} // namespace kavro::ui
