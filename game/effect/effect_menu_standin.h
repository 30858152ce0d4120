// Stand-ins for what the menu background and the option screens ask of the
// effect module, which is not built yet: the blurred, darkened game picture
// behind story menus, the menu snow and the brightness filter. Each keeps the name and signature of the real call; the
// unit that owns them replaces this file (both together fail the link).
#pragma once

// Draws the frozen game picture blurred and darkened (0-110) over the frame.
// Stand-in: nothing is drawn.
void SubFocus(float x0, float y0, float x1, float y1, float width, float height, float blur_x, float blur_y,
              int darken);
// Start, end and draw (alpha 0.0-1.0) the snow of the menu background.
// Stand-in: no snow.
void EffMenuBgStart(int mode);
void EffMenuBgEnd(int mode);
void EffMenuBgDraw(float alpha);
// Draws the brightness filter of the options' brightness (0-11) over a
// rectangle at alpha 0.0-1.0. Stand-in: nothing is drawn.
void BrightnessAdjustmentFilterDraw(float alpha, float x, float y, float w, float h);
