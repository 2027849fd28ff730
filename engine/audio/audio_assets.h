#pragma once
// The audio area's part of the resource folder: sound clips and mixer assets by resource path (the
// AudioSource component is engine/scene's).
//
//   Load<AudioClip>("Sounds/button_tick")  -> data/Sounds/button_tick.wav (or .ogg)
//   Load<AudioMixer>("MainMixed")          -> data/MainMixed.json
//
// A mixer is a JSON file like a template, but only typed loads of AudioMixer read it as a mixer,
// so it may sit anywhere in the folder; the game keeps its one mixer at the top.
namespace velmora {

class Resources;

void RegisterAudioLoaders(Resources& resources);

}  // namespace velmora
