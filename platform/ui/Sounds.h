#pragma once
// The short sounds that tell an operator, without looking, whether the box just read was
// accepted or rejected. Sounds go to one output: the module's player while the module is
// loaded, a test's recorder, or nowhere.

#include <QLibrary>
#include <QString>

namespace kavro::ui {

enum class Sound { Accepted, Rejected };

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play(Sound sound) = 0;
    // Gets ready to play without delay (the first sound may take a moment otherwise).
    virtual void prepare() {}
};

// Installs the output (nullptr: sounds go nowhere); returns the one it replaces.
SoundOutput* setSoundOutput(SoundOutput* output);

// Plays `sound` through the current output, without waiting for it to end.
void playSound(Sound sound);
void prepareSounds();

// Plays the sounds through the sound plugin kept beside the module (libkavro_sounds), loaded at
// the first sound or preparation. Without the plugin, or without a sound card, nothing plays.
class SoundPlayer final : public SoundOutput {
public:
    explicit SoundPlayer(const QString& pluginDir);
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void play(Sound sound) override;
    void prepare() override;

private:
    using Open = void* (*)();
    using Play = void (*)(void*, int);
    using Close = void (*)(void*);

    // The plugin stays loaded once loaded: Qt Multimedia, which it brings, is not made to be
    // unloaded from a running application.
    QLibrary plugin_;
    bool tried_ = false;
    void* sounds_ = nullptr;
    Play play_ = nullptr;
    Close close_ = nullptr;
};

} // namespace kavro::ui
