// The playable characters' models from creation to release: building the
// body and its accessories from the costume tables, waiting until they are
// loaded, attaching the accessories to their joints, switching characters,
// and releasing the models with the character's sounds and sound bank.
#pragma once

// Character -1 (PlyrMdlRelease: 255) is the current one.
// Builds the body of the costume entry of kind `kind` with the motion of
// `motion_type` (255 keeps the stored one) and starts loading it; 0 when the
// body's load fails (the character is then left without a model).
int PlyrMdlCreate(int chr, int kind, int motion_type);
// 1 once the body and its accessories are loaded; the first time, the
// character joins the draw list and its look-at is reset.
int PlyrMdlIsReady(int chr);
// 1 when every character that has a model is ready.
int AllPlyrIsReady();
// Hooks the yaw and hangs the accessories on their joints.
int PlyrMdlSetup(int chr);
// PlyrMdlSetup for every character with a model; 1.
int AllPlyrMdlIsLoaded();
// Deletes the models and the model effect, stops the character's sounds
// and frees its sound bank; 1.
int PlyrMdlRelease(int chr);
// The danger, crawl, gauge and camera charge sounds stop.
void PlyrSeStopAll(int chr);
// Releases the current character's model, makes `chr` current, cancels a
// raised camera and creates its model (motion type -1 keeps the stored one).
int PlyrMdlChange(int chr, int kind, int motion_type);
void PlyrMdlReleaseAll();
// Every cloth motion of the current model starts again.
void PlyrMdlMotReset();
