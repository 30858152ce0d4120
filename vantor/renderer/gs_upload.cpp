/*
 * Carries image packets into and out of GS memory and keeps the records that depend on them. An
 * upload notes its byte range as pending, then runs as a job, either directly or split into bands
 * of rows that the caller and the worker threads claim from a shared counter. It returns only when
 * the bands are written, so code that follows on the same thread sees finished memory. Pending
 * ranges gather until a consumer takes them, merged and sorted. Metrics gather in a running record
 * that a reset publishes as the last frame.
 */
#include "vantor/renderer/gs_upload.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "vantor/renderer/gs_memory.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_profiler.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Vantor::GS {
namespace {

// A byte range of GS memory. Entries may overlap and stand in any order until NormalisePending has
// run.
struct GsUploadRegion {
    int32_t offset;
    int32_t size;
};

struct GsFrameMetrics {
    uint64_t upload_count = 0;
    uint64_t upload_bytes = 0;
    double upload_ms = 0.0;
    uint64_t download_count = 0;
    uint64_t download_bytes = 0;
    double download_ms = 0.0;
};

std::vector<GsUploadRegion> g_pending_uploads;
// The list is normalised in place once it holds this many ranges, so frames
// that write GS memory but look up no texture (the in-game fonts are sent
// every frame) do not grow it without end: it then holds only the merged
// ranges, and the next normalisation waits for twice as many.
constexpr size_t kPendingNormaliseAt = 256;
size_t g_pending_normalise_at = kPendingNormaliseAt;
GsFrameMetrics g_gs_frame_metrics;
GsFrameMetrics g_gs_last_frame;
Vantor_GsUploadObserver g_observer = nullptr;
void* g_observer_user = nullptr;
bool g_upload_suppressed = false;
bool g_first_upload_done = false;
// Uploads shared among workers and uploads written by the caller alone, counted since the
// statistics were last taken.
std::atomic<uint64_t> g_gs_uploads_split{0};
std::atomic<uint64_t> g_gs_uploads_inline{0};

constexpr int kMaxWorkers = 8;
// A multiple of every block height (8 or 16 rows). Bands start at multiples of 16, so the rows of
// one block fall into one band.
constexpr int kBandRows = 16;
constexpr int kSpinsBeforeSleep = 20000;

// Tells an x86 processor that it is in a spin loop; elsewhere it does nothing.
inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Holds one job at a time. job is a plain structure, so it may be written only while no worker can
// read it; active, generation and busy together ensure that.
struct GsPool {
    std::atomic<uint32_t> generation{0};
    std::atomic<int32_t> active{0};
    std::atomic<int32_t> busy{0};
    std::atomic<int32_t> next_band{0};
    std::atomic<int32_t> bands_done{0};
    std::atomic<int32_t> sleepers{0};
    std::mutex mutex;
    std::condition_variable cv;
    GsUploadJob job{};
    std::atomic<int32_t> band_count{0};
    std::atomic<int32_t> first_band_row{0};
    // Stays -1 until StartWorkers has run, then holds the number of threads that really started.
    std::atomic<int32_t> thread_count{-1};
};

GsPool& Pool() {
    // Never destroyed: detached workers may still be waiting on it at exit.
    static GsPool* pool = new GsPool;
    return *pool;
}

// Run by the caller and the workers alike. For rows 20 to 69 the first band row is 16 and there
// are four bands, clipped to 20-31, 32-47, 48-63 and 64-69.
void WorkBands(GsPool& pool) {
    const int32_t count = pool.band_count.load();
    const int64_t first = pool.first_band_row.load();
    const int64_t end_row = int64_t{pool.job.dsay} + pool.job.rrh;
    for (;;) {
        // Each number is handed out once, so no band is written twice. The counter runs past
        // count, because each thread leaves by drawing a number that is too high.
        const int32_t k = pool.next_band.fetch_add(1);
        if (k >= count) break;
        const int64_t band_start = first + int64_t{kBandRows} * k;
        const int64_t from = std::max<int64_t>(pool.job.dsay, band_start);
        const int64_t to = std::min<int64_t>(band_start + kBandRows, end_row);
        WriteUploadRows(pool.job, from, to);
        pool.bands_done.fetch_add(1);
    }
}

void WorkerMain(void* user) {
    GsPool& pool = *static_cast<GsPool*>(user);
    // A worker that starts after a job was announced takes that generation as seen and waits for
    // the next; the caller can finish the job without it.
    uint32_t seen = pool.generation.load();
    for (;;) {
        uint32_t now = pool.generation.load();
        // Spinning for a while first catches jobs that follow closely without the cost of sleeping
        // and waking.
        for (int spin = 0; now == seen && spin < kSpinsBeforeSleep; ++spin) {
            CpuPause();
            now = pool.generation.load();
        }
        if (now == seen) {
            std::unique_lock<std::mutex> lock(pool.mutex);
            // Counted before the generation is tested again. The caller raises the generation
            // before it reads sleepers, so either it sees this worker and notifies, or the worker
            // sees the new generation and does not sleep.
            pool.sleepers.fetch_add(1);
            pool.cv.wait(lock, [&] { return pool.generation.load() != seen; });
            pool.sleepers.fetch_sub(1);
            continue;
        }
        // Raised before active is read. The caller clears active before it waits for busy, so a
        // worker either finds the job closed or is waited for.
        pool.busy.fetch_add(1);
        // A late worker that sees a finished job (active 0) or a newer one
        // leaves without touching it.
        if (pool.generation.load() == now && pool.active.load() == 1) WorkBands(pool);
        pool.busy.fetch_sub(1);
        // A generation raised while this one was being handled still differs from seen, so the
        // next round picks it up at once.
        seen = now;
    }
}

// A thread that cannot be created is left out of the count. With none started, every upload runs
// on the caller.
void StartWorkers(GsPool& pool) {
    const int wanted = ParseUploadThreadCount(std::getenv("VANTOR_GS_UPLOAD_THREADS"));
    int started = 0;
    for (int i = 0; i < wanted; ++i) {
        Vantor_Thread* t = Vantor_ThreadCreate(WorkerMain, &pool, "gs-upload");
        if (!t) continue;
        Vantor_ThreadDetach(t);
        ++started;
    }
    pool.thread_count.store(started);
}

struct KindGeometry {
    int64_t page_width;
    int64_t page_height;
    // The buffer width counts 64 pixels, but these pages are 128 wide, so a row of pages is half
    // the width value.
    bool halved_width;
};

KindGeometry GeometryOf(int kind) {
    switch (kind) {
    case kKind16: return {64, 64, false};
    case kKindT8: return {128, 64, true};
    case kKindT4: return {128, 128, true};
    default: return {64, 32, false};
    }
}

// Only images that lie in whole pages inside the memory are shared, so that
// no two bands can meet in one byte and nothing wraps.
bool Shareable(const GsUploadJob& j, int workers) {
    if (workers < 1) return false;
    const int64_t first_row = j.dsay / kBandRows * kBandRows;
    // An image inside a single band gains nothing from sharing: rows 8 to 15 start from band row 0
    // and span 16 rows, which is one band.
    if (int64_t{j.dsay} + j.rrh - first_row <= kBandRows) return false;
    // Below 8192 pixels, for example less than 128 x 64, the caller writes the image alone.
    if (int64_t{j.rrw} * j.rrh < 8192) return false;
    // Pages are 32 blocks, so the base must be a multiple of 32 to start on a page.
    if (j.dbp % 32 != 0 || j.dsax < 0 || j.dsay < 0) return false;
    const KindGeometry g = GeometryOf(j.kind);
    const int64_t pages_per_row = g.halved_width ? j.dbw / 2 : j.dbw;
    if (pages_per_row <= 0) return false;
    const int64_t last_x = int64_t{j.dsax} + j.rrw - 1;
    const int64_t last_y = int64_t{j.dsay} + j.rrh - 1;
    // A column beyond the buffer width would fall into pages of the next page row, which another
    // band may be writing.
    if (last_x >= pages_per_row * g.page_width) return false;
    // The highest page touched, out of 512 in 4 MiB. A 640 x 448 image of 32-bit pixels with width
    // 10 at base 0 ends in page 10 * 13 + 0 + 9 = 139.
    const int64_t last_page = pages_per_row * (last_y / g.page_height) + j.dbp / 32 + last_x / g.page_width;
    return last_page < 512;
}

// Changed only by shared uploads, so an upload written directly leaves the earlier value.
int g_last_band_count = 0;

int64_t FirstPixelAddress(int psm, int64_t bp, int64_t bw, int64_t x, int64_t y) {
    switch (psm) {
    case PSMCT32:
    case PSMCT24:
    case PSMZ32:
    case PSMZ24: return Address32(bp, bw, x, y);
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S: return Address16(bp, bw, x, y);
    case PSMT8:
    case PSMT8H: return Address8(bp, bw, x, y);
    case PSMT4:
    case PSMT4HL:
    case PSMT4HH: return NibbleAddress4(bp, bw, x, y) / 2;
    default: return -1;
    }
}

// PSMT8H indices are whole bytes and go straight to the destination. The 4-bit formats are read
// into a byte per pixel first, then packed.
void StoreHighFormat(int psm, void* dst, int bp, int bw, int x, int y, int w, int h) {
    if (w < 1 || h < 1 || bp < 0 || bw < 0 || x < 0 || y < 0) return;
    const int64_t n = int64_t{w} * h;
    auto* out = static_cast<uint8_t*>(dst);
    if (psm == PSMT8H) {
        ReadIndices(gsHelper.Data(), psm, out, bp, bw, x, y, w, h);
        return;
    }
    std::vector<uint8_t> indices(static_cast<size_t>(n));
    ReadIndices(gsHelper.Data(), psm, indices.data(), bp, bw, x, y, w, h);
    // Packing ORs nibbles in, so the bytes must start at 0. Indices 5, 10 and 3 become 0xA5 and
    // 0x03; an odd count leaves the last high nibble 0.
    std::memset(out, 0, static_cast<size_t>((n + 1) / 2));
    for (int64_t k = 0; k < n; ++k) out[k >> 1] |= static_cast<uint8_t>(indices[k] << ((k & 1) * 4));
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Gives 0 for null, empty, non-numeric, negative or out-of-range text, and at most 8. Text after
// the number is ignored, so "4x" gives 4.
int ParseUploadThreadCount(const char* text) {
    if (!text || !*text) return 0;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value <= 0) return 0;
    return value > kMaxWorkers ? kMaxWorkers : static_cast<int>(value);
}

// Calls must not overlap, because the pool has room for one job. The workers are started by the
// first call, even if that upload is too small to share.
void RunUploadJob(const GsUploadJob& job) {
    GsPool& pool = Pool();
    static std::once_flag started;
    std::call_once(started, [&] { StartWorkers(pool); });

    if (!Shareable(job, pool.thread_count.load())) {
        g_gs_uploads_inline.fetch_add(1);
        WriteUploadRows(job, job.dsay, int64_t{job.dsay} + job.rrh);
        return;
    }
    g_gs_uploads_split.fetch_add(1);
    // No worker reads the old job here: the previous call returned only after busy had dropped to
    // 0.
    pool.job = job;
    const int32_t first = job.dsay / kBandRows * kBandRows;
    // Rounds up so that a partial last band counts: rows 20 to 69 give (70 - 16 + 15) / 16 = 4.
    const int32_t count = (job.dsay + job.rrh - first + kBandRows - 1) / kBandRows;
    g_last_band_count = count;
    pool.band_count.store(count);
    pool.first_band_row.store(first);
    pool.next_band.store(0);
    pool.bands_done.store(0);
    // The job and its counters must be complete by now, since a worker may begin once it sees
    // active at 1.
    pool.active.store(1);
    pool.generation.fetch_add(1);
    if (pool.sleepers.load() > 0) {
        // Holding the mutex keeps the notification from falling between a worker's test of the
        // generation and its sleep, where it would be lost.
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.cv.notify_all();
    }
    // The caller takes bands too, so the job completes even if no worker wakes in time.
    WorkBands(pool);
    while (pool.bands_done.load() < count) CpuPause();
    // Closes the job to late workers. The wait that follows lets those already inside leave before
    // the next call overwrites the job.
    pool.active.store(0);
    while (pool.busy.load() != 0) CpuPause();
}

bool FirstUploadDone() { return g_first_upload_done; }

void AddDownloadMetrics(uint64_t bytes, double ms) {
    g_gs_frame_metrics.download_count += 1;
    g_gs_frame_metrics.download_bytes += bytes;
    g_gs_frame_metrics.download_ms += ms;
}

namespace {

// Sorts the pending ranges, clips them to GS memory and merges overlapping
// or touching ones, in place: the bytes they name stay the same.
void NormalisePending() {
    std::sort(g_pending_uploads.begin(), g_pending_uploads.end(),
              [](const GsUploadRegion& a, const GsUploadRegion& b) { return a.offset < b.offset; });
    size_t kept = 0;
    for (size_t i = 0; i < g_pending_uploads.size(); ++i) {
        // A copy, because the slot written below can be this same entry. kept never passes i, so
        // entries not yet read are not overwritten.
        const GsUploadRegion r = g_pending_uploads[i];
        if (r.size <= 0) continue;
        const int64_t start = std::max<int64_t>(r.offset, 0);
        // The sum is made in 64 bits so that a large offset and size cannot overflow.
        const int64_t end = std::min<int64_t>(int64_t{r.offset} + r.size, kGsMemorySize);
        if (end <= start) continue;
        // Equality joins ranges that only touch: {100, 50} and {150, 10} become {100, 60}, while
        // {300, 5} stays apart.
        if (kept > 0 && int64_t{g_pending_uploads[kept - 1].offset} + g_pending_uploads[kept - 1].size >= start) {
            GsUploadRegion& last = g_pending_uploads[kept - 1];
            const int64_t merged_end = std::max<int64_t>(int64_t{last.offset} + last.size, end);
            last.size = static_cast<int32_t>(merged_end - last.offset);
        } else {
            g_pending_uploads[kept++] = {static_cast<int32_t>(start), static_cast<int32_t>(end - start)};
        }
    }
    g_pending_uploads.resize(kept);
}

void AddPending(int32_t offset, int32_t size) {
    if (g_pending_uploads.size() >= g_pending_normalise_at) {
        NormalisePending();
        // If 200 ranges remain, the next merge waits for 400; if 100 remain, it waits for the
        // minimum of 256. Sorting therefore stays rare even when little can be merged.
        g_pending_normalise_at = std::max(kPendingNormaliseAt, 2 * g_pending_uploads.size());
    }
    g_pending_uploads.push_back({offset, size});
}

}  // namespace

}  // namespace Vantor::GS

namespace VantorGsUploadTest {
int WorkerCount() { return Vantor::GS::Pool().thread_count.load(); }
int LastBandCount() { return Vantor::GS::g_last_band_count; }
size_t PendingCount() { return Vantor::GS::g_pending_uploads.size(); }
}  // namespace VantorGsUploadTest

using namespace Vantor::GS;

extern "C" {

void Vantor_GsUpload(const sceGsLoadImage* image, const void* pixels) {
    // A suppressed upload leaves no trace: no observer call, no pending range, no metrics.
    if (!image || !pixels || g_upload_suppressed) return;
    const uint64_t phase = Vantor_ProfilerBeginPhase(14);

    // Set even for an upload without area or in an unsupported format.
    g_first_upload_done = true;
    // The observer sees the packet before GS memory changes.
    if (g_observer) g_observer(image, g_observer_user);

    uint64_t bitbltbuf, trxpos, trxreg;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image);
    // The register values follow the 16-byte GIF tag, each paired with an 8-byte address, hence
    // offsets 16, 32 and 48. The destination fields are in the upper halves of the first two.
    std::memcpy(&bitbltbuf, bytes + 16, 8);
    std::memcpy(&trxpos, bytes + 32, 8);
    std::memcpy(&trxreg, bytes + 48, 8);
    const int dbp = static_cast<int>((bitbltbuf >> 32) & 0x3FFF);
    const int dbw = static_cast<int>((bitbltbuf >> 48) & 0x3F);
    const int dpsm = static_cast<int>((bitbltbuf >> 56) & 0x3F);
    const int dsax = static_cast<int>((trxpos >> 32) & 0x7FF);
    const int dsay = static_cast<int>((trxpos >> 48) & 0x7FF);
    const int rrw = static_cast<int>(trxreg & 0xFFF);
    const int rrh = static_cast<int>((trxreg >> 32) & 0xFFF);
    const bool has_area = rrw != 0 && rrh != 0;

    const int64_t size = has_area ? TextureByteSize(dpsm, rrw, rrh) : 0;
    if (size != 0) {
        const int64_t address = FirstPixelAddress(dpsm, dbp, dbw, dsax, dsay);
        if (address >= 0 && address < kGsMemorySize && address + size <= kGsMemorySize)
            AddPending(static_cast<int32_t>(address), static_cast<int32_t>(size));
    }

    const auto start = std::chrono::steady_clock::now();
    const int kind = UploadKindForPsm(dpsm);
    // Without area or a known kind nothing is written, but the upload is still counted and timed
    // below.
    if (has_area && kind >= 0) {
        RunUploadJob({kind, dbp, dbw, dsax, dsay, rrw, rrh, static_cast<const uint8_t*>(pixels), gsHelper.Data(),
                      GSHelper::Size()});
    }
    g_gs_frame_metrics.upload_count += 1;
    g_gs_frame_metrics.upload_bytes += static_cast<uint64_t>(size);
    g_gs_frame_metrics.upload_ms += MsSince(start);
    Vantor_ProfilerEndPhase(14, phase);
}

void Vantor_GsStore(const sceGsStoreImage* image, void* dst) {
    if (!image || !dst) return;
    uint64_t bitbltbuf, trxpos, trxreg;
    const auto* bytes = reinterpret_cast<const uint8_t*>(image);
    // The VIF codes and the GIF tag take 32 bytes, so the pairs start at 32. A download uses the
    // source fields in the lower halves. Suppression does not apply to it, and it adds nothing to
    // the metrics.
    std::memcpy(&bitbltbuf, bytes + 32, 8);
    std::memcpy(&trxpos, bytes + 48, 8);
    std::memcpy(&trxreg, bytes + 64, 8);
    const int sbp = static_cast<int>(bitbltbuf & 0x3FFF);
    const int sbw = static_cast<int>((bitbltbuf >> 16) & 0x3F);
    const int spsm = static_cast<int>((bitbltbuf >> 24) & 0x3F);
    const int ssax = static_cast<int>(trxpos & 0x7FF);
    const int ssay = static_cast<int>((trxpos >> 16) & 0x7FF);
    const int rrw = static_cast<int>(trxreg & 0xFFF);
    const int rrh = static_cast<int>((trxreg >> 32) & 0xFFF);
    switch (spsm) {
    case PSMCT32:
    case PSMZ32: gsHelper.DownloadPSMCT32(dst, sbp, sbw, ssax, ssay, rrw, rrh); break;
    case PSMCT24:
    case PSMZ24: gsHelper.StorePSMCT24(dst, sbp, sbw, ssax, ssay, rrw, rrh); break;
    case PSMCT16:
    case PSMCT16S:
    case PSMZ16:
    case PSMZ16S: gsHelper.StorePSMCT16(dst, sbp, sbw, ssax, ssay, rrw, rrh); break;
    case PSMT8: gsHelper.StorePSMT8(dst, sbp, sbw, ssax, ssay, rrw, rrh); break;
    case PSMT4: gsHelper.StorePSMT4(dst, sbp, sbw, ssax, ssay, rrw, rrh); break;
    // The high formats live in byte 3 of the 32-bit arrangement, where their
    // uploads put them; reading them anywhere else would return other pixels.
    case PSMT8H:
    case PSMT4HL:
    case PSMT4HH: StoreHighFormat(spsm, dst, sbp, sbw, ssax, ssay, rrw, rrh); break;
    // The destination is left untouched for an unsupported format.
    default: break;
    }
}

// Texture lookups return nothing again until the next upload. All of memory is marked pending,
// since any byte may have changed.
void Vantor_GsClear(void) {
    gsHelper.Clear();
    g_first_upload_done = false;
    g_pending_uploads.clear();
    g_pending_uploads.push_back({0, static_cast<int32_t>(kGsMemorySize)});
}

void Vantor_GsSetUploadSuppressed(int suppressed) { g_upload_suppressed = suppressed != 0; }

void Vantor_GsSetUploadObserver(Vantor_GsUploadObserver fn, void* user) {
    g_observer = fn;
    // Removing the observer also drops its user pointer.
    g_observer_user = fn ? user : nullptr;
}

int Vantor_GsHasPendingUploads(void) { return g_pending_uploads.empty() ? 0 : 1; }

// fn gets disjoint ranges in ascending order. It must not upload or clear, as that would change
// the list while it is being walked. A null fn just discards the ranges.
void Vantor_GsConsumePendingUploads(Vantor_GsRangeCallback fn, void* user) {
    NormalisePending();
    if (fn)
        for (const GsUploadRegion& r : g_pending_uploads) fn(r.offset, r.size, user);
    g_pending_uploads.clear();
    g_pending_normalise_at = kPendingNormaliseAt;
}

// Call once a frame: the getters below report the frame closed here, apart from the two Live ones,
// which read the running record.
void Vantor_GsResetFrameMetrics(void) {
    g_gs_last_frame = g_gs_frame_metrics;
    g_gs_frame_metrics = GsFrameMetrics{};
}

// Totals are kept in 64 bits and cut to 32 here, so a byte count of 4 GiB or more would wrap.
uint32_t Vantor_GsGetUploadCount(void) { return static_cast<uint32_t>(g_gs_last_frame.upload_count); }
uint32_t Vantor_GsGetUploadBytes(void) { return static_cast<uint32_t>(g_gs_last_frame.upload_bytes); }
float Vantor_GsGetUploadMs(void) { return static_cast<float>(g_gs_last_frame.upload_ms); }
uint32_t Vantor_GsGetDownloadCount(void) { return static_cast<uint32_t>(g_gs_last_frame.download_count); }
uint32_t Vantor_GsGetDownloadBytes(void) { return static_cast<uint32_t>(g_gs_last_frame.download_bytes); }
float Vantor_GsGetDownloadMs(void) { return static_cast<float>(g_gs_last_frame.download_ms); }
uint64_t Vantor_GsGetUploadCountLive(void) { return g_gs_frame_metrics.upload_count; }
uint64_t Vantor_GsGetUploadBytesLive(void) { return g_gs_frame_metrics.upload_bytes; }

void Vantor_GsUploadSplitStats(uint64_t* split, uint64_t* inline_count) {
    // Reading and zeroing in one step loses no count in between. Both counters restart even if a
    // pointer is null.
    const uint64_t s = g_gs_uploads_split.exchange(0);
    const uint64_t i = g_gs_uploads_inline.exchange(0);
    if (split) *split = s;
    if (inline_count) *inline_count = i;
}

}  // extern "C"
