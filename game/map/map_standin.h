// Stand-ins for what in-game play calls of the map's music, cameras,
// snapshots and marks until those are built: their start, frame and release.
// Each keeps the name and signature of the real call, logs the call to the
// stand-in log and does the least its callers need; readiness queries answer
// 1 unless a test sets them (StandinQuerySet with the function's name). The
// units that own them replace this file (both together fail the link).
#pragma once

void map_bgmInit();
void map_bgmRelease(int fade);
void map_bgmFadeIn(int frames);
void map_bgmMain();
void CamRailDataLoad();
void CamRailWrkClear();
void CamRailDataFree();
void MapSnapInit();
void MapSnapEnd();
int MapSnapIsLoaded();
void MapSnapStateUpdate();
void MapSnapUpdate(const float* pos);
void MarkEventFlagClear();

int Vantor_OverShoulderActive();
