// The over-the-shoulder camera: an optional camera behind and beside the
// player in place of the game's fixed room shots. Only its settings and its
// frame start exist so far; the camera that uses them comes with the map and
// camera code.
// Game thread only.
#pragma once

extern "C" {

// Laid out exactly as the settings record's [over_shoulder_camera] block.
typedef struct Vantor_OverShoulderSettings {
    int enabled;        // 0 or 1
    int left_shoulder;  // 0 or 1
    int collision;      // 0 or 1: pull in against scenery
    int auto_follow;    // 0 or 1: drift back behind the player
    int invert_y;       // 0 or 1
    int scare_camera;   // 0 guided, 1 original, 2 off
    float distance;     // 10..45
    float height;       // 10..32
    float side;         // 0..12
    float fov;          // 35..80 degrees, vertical
    float sensitivity;  // 0.25..3
    float smoothing;    // 0..0.8
} Vantor_OverShoulderSettings;

// Copies the stored settings; the defaults before the first set.
void Vantor_OverShoulderGetSettings(Vantor_OverShoulderSettings* settings);
// Fills a record with the defaults (the camera off).
void Vantor_OverShoulderDefaults(Vantor_OverShoulderSettings* settings);
// Stores a normalised copy: switches become 0 or 1, a scare mode outside
// 0..2 becomes 0, numbers are clamped to their ranges and one that is not
// finite takes its default.
void Vantor_OverShoulderSetSettings(const Vantor_OverShoulderSettings* settings);

// At the very start of the game's camera step: starts a frame of the scenery
// store, which records only while the camera and its collision are on.
// Returns whether the camera drove the view in the previous frame.
int Vantor_OverShoulderBeginFrame(void);

// The game's camera kind this frame (0-10) and the step after the game's
// camera ran, which may replace the view. The stand-in only keeps the last
// kind (Vantor_OverShoulderLastKind) and never replaces the view.
void Vantor_OverShoulderNoteCamera(int kind);
int Vantor_OverShoulderCameraCtrl(void);
int Vantor_OverShoulderLastKind(void);

// 1 while the camera sits so close that the player's model is not drawn.
int Vantor_OverShoulderHidePlayer(void);

}  // extern "C"
