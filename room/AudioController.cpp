/*
 * Fades looping music by moving the source's volume toward metaVolume a little each frame.
 * Starting and stopping only set that target, plus a Play when the source is idle; Update does the
 * gliding. The session holds the current controller, and the audio source is looked up on first
 * need.
 */
#include "room/AudioController.h"

#include <cmath>

#include "core/GameSession.h"
#include "engine/Engine.h"

namespace pcw {

engine::Ref<AudioController>& AudioController::Instance() {
    return GameSession::Current().Part<engine::Ref<AudioController>>();
}

float AudioController::NextVolume(float volume, float target, float speed, float seconds) {
    const float step = std::fabs(speed * seconds);
    // At speed 1 over 0.1 s the step is 0.1: 0.35 toward 0.4 lands on 0.4, while 0.1 becomes 0.2.
    // Landing exactly on the target lets Update's equality test end the fade.
    if (std::fabs(target - volume) <= step) return target;
    return volume + (target > volume ? step : -step);
}

void AudioController::Awake() {
    Instance() = this;
}

void AudioController::Start() {
    Instance() = this;
    audioSource = GetComponent<engine::AudioSource>();
}

engine::AudioSource* AudioController::Source() {
    // The settings may switch the music on before this object's own start.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    return audioSource.get();
}

void AudioController::StartBackgroundMusic() {
    engine::AudioSource* source = Source();
    if (source && !source->isPlaying()) source->Play();
    metaVolume = maxVolume;
}

void AudioController::StopBackgroundMusic() {
    metaVolume = 0;
}

void AudioController::Update() {
    engine::AudioSource* source = Source();
    if (!source || source->volume == metaVolume) return;
    source->volume = NextVolume(source->volume, metaVolume, volumeRaisingSpeed,
                                static_cast<float>(engine::Engine::Current().time().deltaTime));
}

AudioController* AudioController::Create() {
    engine::GameObject* o = engine::GameObject::Create("Audio Controller");
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip("music");
    source->loop = true;
    source->volume = 0; // fades in when the sounds are on
    return o->AddComponent<AudioController>();
}

} // namespace pcw
