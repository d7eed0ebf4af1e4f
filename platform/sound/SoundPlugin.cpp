// The module's two sounds of a box read, played through Qt Multimedia. They live in a plugin of
// their own, loaded beside the module at the first read: Qt Multimedia brings its audio stack
// (the sound server's client, codecs) with it, which a workstation should not load at its start.
// The plugin speaks C, so that nothing of C++ crosses the boundary of a library loaded by hand.

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class Sounds {
public:
    Sounds()
    {
        // A workstation without a sound card (or its server) plays nothing, and says nothing.
        if (QMediaDevices::audioOutputs().isEmpty())
            return;
        accepted_ = effect(QStringLiteral("qrc:/kavro_sounds/accepted.wav"));
        rejected_ = effect(QStringLiteral("qrc:/kavro_sounds/rejected.wav"));
    }

    void play(int which)
    {
        QSoundEffect* sound = which == 0 ? accepted_.get() : rejected_.get();
        if (!sound)
            return;
        // a read that comes before the last sound ended cuts it short: one sound per read
        sound->stop();
        sound->play();
    }

private:
    static std::unique_ptr<QSoundEffect> effect(const QString& source)
    {
        auto sound = std::make_unique<QSoundEffect>();
        sound->setSource(QUrl(source));
        sound->setVolume(0.8f);
        return sound;
    }

    std::unique_ptr<QSoundEffect> accepted_;
    std::unique_ptr<QSoundEffect> rejected_;
};

} // namespace

extern "C" {

// The sounds, read and ready to play; null when they cannot be made. Freed by kavro_sounds_close.
Q_DECL_EXPORT void* kavro_sounds_open() noexcept
{
    try {
        return std::make_unique<Sounds>().release();
    } catch (...) {
        return nullptr;
    }
}

// Plays sound 0 (accepted) or 1 (rejected) without waiting for it.
Q_DECL_EXPORT void kavro_sounds_play(void* sounds, int which) noexcept
{
    try {
        if (sounds)
            static_cast<Sounds*>(sounds)->play(which);
    } catch (...) {
        // a sound that cannot be played is no reason to stop a read
    }
}

Q_DECL_EXPORT void kavro_sounds_close(void* sounds) noexcept
{
    std::unique_ptr<Sounds> owned(static_cast<Sounds*>(sounds));
}

} // extern "C"
