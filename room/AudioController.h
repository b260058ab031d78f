#pragma once
// The background music of a scene: the object's audio source plays the music clip in a loop, and
// its volume glides toward a target at a fixed rate per second. The sounds switch of the settings
// sets the target: on, the music plays at maxVolume; off, it fades to silence and plays on unheard.
#include "engine/Audio.h"
#include "engine/GameObject.h"

namespace pcw {

class AudioController : public engine::Behaviour {
public:
    // The run's music controller.
    static engine::Ref<AudioController>& Instance();

    engine::Ref<engine::AudioSource> audioSource;
    float maxVolume = 0.4f;
    float metaVolume = 0.4f;
    float volumeRaisingSpeed = 1.0f; // per second

    void StartBackgroundMusic();
    void StopBackgroundMusic();

    // The volume one frame on: toward the target by at most speed × seconds, exactly onto it when
    // that step would pass it.
    static float NextVolume(float volume, float target, float speed, float seconds);

    void Awake() override;
    void Start() override;
    void Update() override;

    // The music object ("Audio Controller", playing the "music" clip) as a root of the scene.
    static AudioController* Create();

private:
    engine::AudioSource* Source();
};

} // namespace pcw
