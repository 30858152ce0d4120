// GS image transfers into the emulated GS local memory: uploads with their
// pending byte ranges (which the renderer drains to drop stale textures), an
// observer, per-frame counters, and a small "gs-upload" worker pool that
// shares large images in 16-row bands. Downloads go the other way.
//
// Every call here is made from the game thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vantor/renderer/gs_layout.h"
#include "vantor/renderer/gs_registers.h"

extern "C" {

typedef void (*Vantor_GsUploadObserver)(const sceGsLoadImage* image, void* user);
typedef void (*Vantor_GsRangeCallback)(int32_t offset, int32_t size, void* user);

// Writes the image at the record's DBP, DBW, DPSM and rectangle. Null
// arguments do nothing.
void Vantor_GsUpload(const sceGsLoadImage* image, const void* pixels);
// Reads the record's SBP, SBW, SPSM rectangle into a linear buffer.
void Vantor_GsStore(const sceGsStoreImage* image, void* dst);
// Zeroes GS memory and makes the renderer forget every texture.
void Vantor_GsClear(void);

void Vantor_GsSetUploadSuppressed(int suppressed);
// Called at the start of every upload that is not suppressed, before any
// byte is written. A null function removes the observer.
void Vantor_GsSetUploadObserver(Vantor_GsUploadObserver fn, void* user);

int Vantor_GsHasPendingUploads(void);
// Sorts, clips to GS memory and merges (touching ranges too) the written
// ranges, reports each in ascending order, then forgets them.
void Vantor_GsConsumePendingUploads(Vantor_GsRangeCallback fn, void* user);

// Keeps the figures of the frame just ended and starts new ones.
void Vantor_GsResetFrameMetrics(void);
// Previous frame.
uint32_t Vantor_GsGetUploadCount(void);
uint32_t Vantor_GsGetUploadBytes(void);
float Vantor_GsGetUploadMs(void);
uint32_t Vantor_GsGetDownloadCount(void);
uint32_t Vantor_GsGetDownloadBytes(void);
float Vantor_GsGetDownloadMs(void);
// Current frame so far.
uint64_t Vantor_GsGetUploadCountLive(void);
uint64_t Vantor_GsGetUploadBytesLive(void);

// Returns and resets the counts of shared and inline uploads; either pointer
// may be null.
void Vantor_GsUploadSplitStats(uint64_t* split, uint64_t* inline_count);

}  // extern "C"

namespace Vantor::GS {

// Runs one upload job: on the caller's thread, or shared with the workers
// when the image is large and lies in whole pages.
void RunUploadJob(const GsUploadJob& job);

// False until the first upload, and again after Vantor_GsClear.
bool FirstUploadDone();

// Texture decodes count as downloads of the current frame.
void AddDownloadMetrics(uint64_t bytes, double ms);

// Worker count from VANTOR_GS_UPLOAD_THREADS: a positive base-10 value, at
// most 8; anything else gives 0.
int ParseUploadThreadCount(const char* text);

}  // namespace Vantor::GS

namespace VantorGsUploadTest {
// Workers started (-1 before the first job) and the band count of the last
// shared job.
int WorkerCount();
int LastBandCount();
// Ranges in the pending list as it is held now.
size_t PendingCount();
}  // namespace VantorGsUploadTest
