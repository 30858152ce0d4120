// Planar hit tests on the XZ plane (y ignored unless said otherwise) over
// four-float points, and pushing a circle out of a quad. A quad is four
// consecutive points, tested as the triangles (0, 1, 2) and (0, 2, 3).
#pragma once

// 1 when p lies strictly inside the triangle: edges and vertices are outside.
int HcBaseIsInTriXZ(const float* p, const float* a, const float* b, const float* c);
// 1 when p lies inside either triangle of the quad (the 0-2 diagonal is outside).
int HcBaseIsInRectXZ(const float* p, const float (*quad)[4]);
// 1 when p lies in the quad's bounding box grown by r (bounds included).
int HcBaseIsNearRectangle(float r, const float (*quad)[4], const float* p);
// 1 when the bounding boxes of quad and segment overlap (touching counts).
int HcBaseIsNearSegRect(const float (*quad)[4], const float* a, const float* b);
// 1 when the segments a1-a2 and b1-b2 meet (touching counts).
int HcBaseLineIntersect2(const float* a1, const float* a2, const float* b1, const float* b2);
// 1 when the segment crosses one of the quad's four edges.
int HcBaseIsLineHitRectXZ(const float* a, const float* b, const float (*quad)[4]);
// 1 when the 3D bounding boxes of segment and triangle overlap strictly.
int HcBaseIsNearSegTri(const float* a, const float* b, const float* t0, const float* t1, const float* t2);
// 1 and the crossing point (w = 1) when the segment crosses the triangle's
// plane (3D); a segment parallel to the plane never does.
int HcBaseIsLineHitFace(float* out, const float* a, const float* b, const float* t0, const float* t1,
                        const float* t2);
// The quad's feature nearest to p within r: 1 a corner (*dist, A = the
// corner), 2 an edge (*dist, A and B = its ends), 0 none.
int HcBasePointRectangle(float* dist, const float* p, float* A, float* B, const float (*quad)[4], float r);

// Pushes a circle of radius r at pos out of the quad, to r + 0.01 from its
// nearest edge or corner; 1 when pushed.
int MapHitPushOutQuad(float r, float* pos, const float (*quad)[4]);
// out = pos pushed off the line through e0 and e1 to r + 0.01 from it, on
// pos's side; 1.
int MapHitCollisionLine(float dist, float r, float* out, const float* pos, const float* e0, const float* e1);
// out = pos pushed away from the corner to r + 0.01 from it; 1 (a position
// on the corner has no direction and stays).
int MapHitCollisionPoint(float dist, float r, float* out, const float* pos, const float* corner);

// 1 when segment a-b crosses segment c-d (both parameters in 0..1, ends
// included), out = a + (b - a) t over all four components; 0 for parallel
// segments or no crossing.
int CamSegCrossXZ(float* out, const float* a, const float* b, const float* c, const float* d);
