#pragma once

class frmMuziek;

// The background music, played by the holder's player.
namespace Muziek {

// Loads the opening tune and starts it.
void StartOpeningTune(frmMuziek& holder);
// Playing: stop. Stopped: play. Any other state: nothing.
void ToggleMusic(frmMuziek& holder);
// Stops, loads the tune whose number the holder keeps, and plays it.
void PlayChosenTune(frmMuziek& holder);

}  // namespace Muziek
