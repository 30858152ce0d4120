// The album's photo display: the picture of the photo under the cursor
// (unpacked only when that photo changes), thumbnails, and the printers of
// a photo's room, date, score and subjects. Free records draw nothing.
// Shared by the page view and the zoom view. Game thread only.
#pragma once

void AlbumDispCtrlInit();  // forget the unpacked photo
void AlbumDispSetPhoto(int side, int photo);
int AlbumDispGetShownSide();
int AlbumDispGetShownPhoto();
void AlbumPhotoDisp(int side, int photo, int x, int y, int w, int h, int alpha);
void AlbumPhotoThumbDisp(int side, int photo, int x, int y, int w, int h, int alpha);

void AlbumPhotoPrintRoom(int side, int photo, int x, int y, int alpha);
// dd/mm/yy hh:mm:ss with fields every three character pitches.
void AlbumPhotoPrintDate(int side, int photo, int x, int y, int pitch, int alpha);
void AlbumPhotoPrintScore(int side, int photo, int x, int y, int alpha);
void AlbumPhotoPrintScoreLabel(int side, int photo, int x, int y, int alpha);
void AlbumPhotoPrintSubject(int i, int side, int photo, int x, int y, int alpha);
