// Loading by number: 1,000 files of mixed sizes, half of them compressed,
// served through the load queue and the file-load service from a synthetic
// data image in the page cache (file_load), against reading the same bytes
// with pread and decoding the containers alone (pread_decode). Both report
// the bytes delivered.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "game/file/cmp.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/sound/ee_iop.h"
#include "tools/gamedata/cmp_container.h"
#include "vantor/vantor_prim.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A batch of 48 stays below the load queue's 50 entries set in the constructor of Data, so a whole
// batch can be queued before the submitter waits. 1,000 files make 20 full batches and a last one
// of 40.
constexpr int kFiles = 1000;
constexpr int kOutstanding = 48;
constexpr uint32_t kFileCount = 7724;
constexpr size_t kSizes[] = {2 << 10, 9 << 10, 27 << 10, 70 << 10, 150 << 10};

// One file of the set, kept both as it lies in the image (stored, sector) and as it must come out
// (size, data_at). For a plain file stored.size() equals size.
struct File {
    uint32_t size;  // decoded
    bool compressed;
    uint32_t sector;
    Bytes stored;
    size_t data_at;  // in the game data
    size_t dest_at;  // in the destination arena
};

// Writes in the host's byte order. The four bytes at the offset must already exist, since the
// vector isn't grown here.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// A file table listing the files under bin/data/ with their sectors.
Bytes BuildTable(const std::vector<File>& files) {
    // The arrays follow a 48-byte header back to back: 4 bytes per file for sizes, 1 for labels, 4
    // for cmp, 8 for names and 4 for sectors. With 7,724 entries labels start at 30944 and cmp at
    // 38668, still a multiple of 4 because the entry count is one.
    const uint32_t sizes = 48, labels = sizes + 4 * kFileCount, cmp = labels + kFileCount,
                   names = cmp + 4 * kFileCount, sectors = names + 8 * kFileCount, strings = sectors + 4 * kFileCount;
    Bytes t(strings, 0);
    Put32(t, 0, CDDAT_MAGIC);
    Put32(t, 12, kFileCount);
    Put32(t, 16, sizes);
    Put32(t, 20, labels);
    Put32(t, 24, cmp);
    Put32(t, 28, names);
    Put32(t, 32, sectors);
    Put32(t, 36, 1);
    // Every entry starts out as 0xFFFFFFFF; the loop below overwrites the first 1,000, and the
    // rest keep the marker.
    for (uint32_t i = 0; i < kFileCount; ++i) Put32(t, sizes + 4 * i, 0xFFFFFFFFu);
    const std::string dir = "bin/data/";
    const uint32_t dir_at = uint32_t(t.size());
    t.insert(t.end(), dir.begin(), dir.end());
    t.push_back(0);
    for (uint32_t i = 0; i < files.size(); ++i) {
        const File& f = files[i];
        Put32(t, sizes + 4 * i, f.size);
        // The stored size sits above bit 0, which tells whether the file is compressed: 1,000
        // stored bytes give 2001 when compressed and 2000 when plain.
        Put32(t, cmp + 4 * i, uint32_t(f.stored.size()) << 1 | (f.compressed ? 1 : 0));
        Put32(t, sectors + 4 * i, f.sector);
        const std::string name = "f" + std::to_string(i) + ".bin";
        Put32(t, names + 8 * i, dir_at);
        // The name's offset is taken before the name is appended, so it points at its first
        // character. All files share the one directory string.
        Put32(t, names + 8 * i + 4, uint32_t(t.size()));
        t.insert(t.end(), name.begin(), name.end());
        t.push_back(0);
    }
    return t;
}

void Write(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes become 128. The
// blocks can go back through std::free, which is paired with it below.
void* Alloc(int size) { return std::aligned_alloc(64, (size_t(size) + 63) & ~size_t(63)); }

struct Data {
    fs::path dir;
    std::vector<File> files;
    Bytes table;
    Bytes arena;
    int64_t delivered = 0;
    bool ok = false;

    // Builds the image, the table and the arena, then starts the file table and the load service
    // on them. If no temporary directory can be made, ok stays false and both benchmarks skip.
    Data() {
        char tmpl[] = "/tmp/vantor-bench-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        setenv("VANTOR_USER_DIR", (dir.string() + "/user/").c_str(), 1);
        setenv("VANTOR_LOG_CONSOLE", "0", 1);
        setenv("VANTOR_DATA_DIR", (dir.string() + "/").c_str(), 1);
        const Bytes& game = BenchData::GameData();
        // Sixteen empty sectors come first, so file 0 starts at sector 16.
        Bytes image(16 * 2048, 0);
        size_t dest = 0;
        for (int i = 0; i < kFiles; ++i) {
            File f;
            // The remainder term varies the sizes within each class: file 7 gets 27648 + 259 =
            // 27907 bytes.
            f.size = uint32_t(kSizes[i % 5] + size_t(i) * 37 % 4096);
            f.compressed = i % 2 == 0;
            // Spreads the sources over the game data. The data must be larger than the file, or
            // the modulus would be zero or wrap around.
            f.data_at = size_t(i) * 7919 % (game.size() - f.size);
            const Bytes plain(game.begin() + ptrdiff_t(f.data_at), game.begin() + ptrdiff_t(f.data_at + f.size));
            f.stored = f.compressed ? TestCmp::Containerise(plain, 0x8000) : plain;
            f.sector = uint32_t(image.size() / 2048);
            image.insert(image.end(), f.stored.begin(), f.stored.end());
            // Padding to a full 2048-byte sector keeps the next file's sector number exact; 27907
            // stored bytes take 14 sectors.
            image.resize((image.size() + 2047) & ~size_t(2047));
            f.dest_at = dest;
            dest += (f.size + 63) & ~size_t(63);
            delivered += f.size;
            files.push_back(std::move(f));
        }
        // Sized once, after all offsets are known, so the destination pointers given to the loader
        // stay valid.
        arena.resize(dest);
        table = BuildTable(files);
        Write(dir / "MURA3.FHD", table);
        Write(dir / "IMG_BD.BIN", image);
        cddatInit("host0:", table.data(), table.size());
        static EEIOP_DEF def{};
        def.malloc = Alloc;
        def.free = std::free;
        def.load_queue_size = 50;
        def.decode_while_loading = 1;
        def.image_name = "IMG_BD.BIN";
        FileLoadInit(&def, Alloc(FileLoadGetNeedSize(&def)));
        ok = true;
    }
    ~Data() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    uint8_t* Destination(const File& f) { return arena.data() + f.dest_at; }
    bool Check() {
        const Bytes& game = BenchData::GameData();
        for (const File& f : files)
            if (std::memcmp(Destination(f), game.data() + f.data_at, f.size) != 0) return false;
        return true;
    }
};

// Built on the first call and shared by both benchmarks. They call it before their timed loops, so
// the setup isn't measured.
Data& D() {
    static Data d;
    return d;
}

Vantor_Sema* g_done = Vantor_SemaCreate(0);
std::atomic<int> g_left{0};

// The last load of a batch wakes the submitter.
void Done(void*, void*) {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last load, and
    // each batch signals once.
    if (g_left.fetch_sub(1) == 1) Vantor_SemaSignal(g_done);
}

void BM_file_load(benchmark::State& state) {
    Data& d = D();
    if (!d.ok) {
        state.SkipWithError("no data");
        return;
    }
    for (auto _ : state) {
        for (int first = 0; first < kFiles; first += kOutstanding) {
            const int last = std::min(kFiles, first + kOutstanding);
            // Set before the first request, because a load may finish while the rest of its batch
            // is still being submitted.
            g_left = last - first;
            for (int i = first; i < last; ++i) {
                if (FileLoadReqEE(i, d.Destination(d.files[size_t(i)]), 5, Done, nullptr) < 0) {
                    state.SkipWithError("request refused");
                    return;
                }
            }
            Vantor_SemaWait(g_done);
        }
    }
    if (!d.Check()) state.SkipWithError("loaded bytes differ");
    state.SetBytesProcessed(int64_t(state.iterations()) * d.delivered);
}
// Wall time counts, since the submitting thread sleeps while it waits and its CPU time would miss
// that.
BENCHMARK(BM_file_load)->Name("file_load")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_pread_decode(benchmark::State& state) {
    Data& d = D();
    const int fd = d.ok ? open((d.dir / "IMG_BD.BIN").c_str(), O_RDONLY) : -1;
    if (fd < 0) {
        state.SkipWithError("no image");
        return;
    }
    // Scratch space for the containers; each must fit in this 1 MiB.
    Bytes stored(1 << 20);
    for (auto _ : state) {
        for (const File& f : d.files) {
            const off_t at = off_t(f.sector) * 2048;
            if (!f.compressed) {
                // Plain files go straight to their destination, without the detour through the
                // scratch buffer.
                benchmark::DoNotOptimize(pread(fd, d.Destination(f), f.size, at));
                continue;
            }
            benchmark::DoNotOptimize(pread(fd, stored.data(), f.stored.size(), at));
            CMP_Decode(stored.data(), uint32_t(f.stored.size()), d.Destination(f), f.size);
        }
        benchmark::ClobberMemory();
    }
    close(fd);
    if (!d.Check()) state.SkipWithError("decoded bytes differ");
    // Counts decoded bytes, not the smaller number read for compressed files, to match file_load.
    state.SetBytesProcessed(int64_t(state.iterations()) * d.delivered);
}
BENCHMARK(BM_pread_decode)->Name("pread_decode")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
