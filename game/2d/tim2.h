// TIM2 pictures and texture packs put into GS memory, where textured draws
// find them by the TEX0 value that names them. Only the first picture of a
// file is used. Each upload also appends its console image-transfer packet.
//
// Files are checked before use: the picture header, pixels and colour table
// must lie inside the file, and the image and colour-table sizes must hold
// what the upload reads; a file that fails is not uploaded at all. A file is
// known only by its address, so it may reach at most to the end of console
// memory (for a pack entry with a header, to the end of the entry); files
// outside console memory are refused. Game thread only.
#pragma once

#include <cstdint>

// The first picture's header: at offset 16 for format id 0, 128 for 1, none
// for any other id or when the header's first 32 bytes would run past the
// end of console memory.
void* Tim2GetFirstPicture(const void* tim2);

// Placement: pixels go to `pixel_block` when it is 0 or above, else to
// base + TBP0 of the picture's TEX0; the colour table likewise to
// `clut_block`, else to base + CBP. Draws of a picture placed away from its
// stored address need a TEX0 with the same base added.
void MakeTim2Direct(const void* tim2, int base, int pixel_block);
// A colour table below 16 colours is not uploaded.
void MakeClutDirect(const void* tim2, int base, int clut_block);
void MakeTim2SendPacket_3Dpkt(const void* tim2, int base, int pixel_block, int clut_block);

// The picture of `tim2` with the colour table of `clut_tim2`, placed where
// the first picture's own table would go.
void MakeClutDirect_ChrMono(const void* tim2, const void* clut_tim2, int base, int clut_block);
void MakeTim2SendPacket_Mono(const void* tim2, const void* clut_tim2, int base, int pixel_block, int clut_block);

// Every entry of a PK4 pack; nothing for none or a count of 0 or less.
void PK4SendVram(const void* pack, int base, int pixel_block, int clut_block);
// The same for a pack known to be `size` bytes long (a loaded file): entries
// reach at most to its end, and a pack whose count does not fit its offset
// table into those bytes is refused whole. 0 when refused (no pack, or
// shorter than its 16-byte header, or the count too large), else 1.
int PK4SendVramSized(const void* pack, uint32_t size, int base, int pixel_block, int clut_block);
// Entry `index` of a PK4 pack (nothing outside the count); the pack's entry
// count, 0 for none.
int Tim2PackSend(const void* pack, int index, int base, int pixel_block, int clut_block);
// The same for PK2 packs (count at byte 0, entry offsets from byte 16).
void PK2SendVram(const void* pack, int base, int pixel_block, int clut_block);
void PK2SendVramOne(const void* pack, int index, int base, int pixel_block, int clut_block);

// Buffer width in 64-pixel units for a picture `width` pixels wide: the next
// whole unit, the next even one for the 8-bit and 4-bit formats; 0 for
// formats other than the colour, indexed and depth formats.
int Tim2CalcBufWidth(int psm, int width);
// A picture's TEX0 with `base` added to TBP0 and CBP; 0 for a refused file.
uint64_t GetTex0RegTM(const void* tim2, int base);
uint64_t GetTex0RegPK(const void* pack, int index, int base);
