/*
 * Gathers the game's printf output, SDL's messages and the port's own records into two spdlog
 * loggers, "rom" and "port", that share one set of sinks. Printf text collects in a per-thread
 * buffer until a line is finished; EmitRomLine then picks its level and Emit passes it on, while
 * SDL's messages go to Emit directly. The first use sets everything up through EnsureLog, and
 * records arriving during that setup are queued and replayed. After ExitHandler has run, Emit
 * writes to standard error instead.
 */
#include "vantor/vantor_log.h"

#include "vantor/vantor_build.h"
#include "vantor/vantor_log_internal.h"
#include "vantor/vantor_path.h"

#include <SDL3/SDL.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/version.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Level = spdlog::level::level_enum;

constexpr size_t kLineBuffer = 8192;
constexpr size_t kMaxStartupRecords = 256;
constexpr size_t kFileBytes = 0x400000;
// Rotated files kept besides the live one, so four files of 4 MiB at most; the banner repeats both
// figures as literals and has to be changed along with these.
constexpr size_t kRotatedFiles = 3;

// A record that arrived while the loggers were being built; it owns its text because the caller's
// buffer may be gone by the time it is replayed.
struct PendingRecord {
    int level;
    bool rom;
    std::string text;
};

// A line start that sets the level of a game message. `length` must equal the length of `prefix`,
// since it is what memcmp compares. `continuation_lines` is how many following lines take the same
// level.
struct RomMarker {
    const char* prefix;
    size_t length;
    Level level;
    int continuation_lines;
};

const RomMarker kRomMarkers[] = {
    {"***ERR!!", 8, Level::err, 0},
    {"<<<<<<<<<WARNING", 16, Level::warn, 0},
    {"<<<Warning", 10, Level::warn, 1},
    {"<<warning>>", 11, Level::warn, 1},
    {"<<assert>>", 10, Level::critical, 1},
    {"========== D E B U G   A S S E R T", 34, Level::critical, 0},
    {"--------- D E B U G   W A R N I N G", 35, Level::warn, 5},
};

// The loggers are never destroyed: other threads may still print while the
// process exits, and they then write to standard error instead.
std::shared_ptr<spdlog::logger>* g_port = new std::shared_ptr<spdlog::logger>();
std::shared_ptr<spdlog::logger>* g_rom = new std::shared_ptr<spdlog::logger>();
std::string* g_path = new std::string();
std::vector<PendingRecord>* g_startup_records = new std::vector<PendingRecord>();
std::atomic<bool> g_ready{false};
// True while EnsureLog builds the loggers. It stops a nested call from starting a second setup and
// tells Emit to queue.
bool g_initializing = false;
std::atomic<bool> g_closed{false};
bool g_rom_enabled = true;
bool g_exit_handler_registered = false;
std::atomic<bool> g_error_reported{false};

// Each thread assembles its own line, so partial prints from different threads do not mix. Only
// the first t_pending_len bytes count.
thread_local char t_pending[kLineBuffer];
thread_local size_t t_pending_len = 0;
// Level inherited from the last marker line, or -1 when no continuation is expected; t_carry_left
// counts the lines still to come.
thread_local int t_carry_level = -1;
thread_local int t_carry_left = 0;

void EnsureLog();

// The common way out for game lines and SDL messages. Before the log is ready it either queues the
// record, dropping those past the limit of 256, or runs the setup first. Once closed, it writes
// bare text with no level filter.
void Emit(int level, bool rom, const char* text, size_t length) {
    if (length == 0) return;
    if (!g_ready) {
        if (g_initializing) {
            if (g_startup_records->size() < kMaxStartupRecords) {
                g_startup_records->push_back({level, rom, std::string(text, length)});
            }
            return;
        }
        EnsureLog();
        if (!g_ready) return;
    }
    if (g_closed) {
        std::fwrite(text, 1, length, stderr);
        std::fputc('\n', stderr);
        return;
    }
    auto& logger = rom ? *g_rom : *g_port;
    logger->log(static_cast<Level>(level), spdlog::string_view_t(text, length));
}

// One finished line of the game's printf, classified by its marker.
void EmitRomLine() {
    size_t len = t_pending_len;
    // Cleared before anything else so that each return below leaves the buffer empty; the bytes
    // themselves stay in place until the next print.
    t_pending_len = 0;
    const char* text = t_pending;
    while (len > 0 && (text[len - 1] == '\n' || text[len - 1] == '\r')) --len;
    while (len > 0 && (*text == '\n' || *text == '\r')) {
        ++text;
        --len;
    }
    if (len == 0) return;

    for (const RomMarker& m : kRomMarkers) {
        if (len >= m.length && std::memcmp(text, m.prefix, m.length) == 0) {
            // A new marker replaces any carry still running. After the marker with 5 continuation
            // lines, the next five unmarked lines log at warn, and the fifth brings t_carry_left
            // to 0 and ends the carry. Blank lines returned above and use none of it.
            t_carry_left = m.continuation_lines;
            t_carry_level = m.continuation_lines > 0 ? static_cast<int>(m.level) : -1;
            Emit(m.level, true, text, len);
            return;
        }
    }
    // With the rom stream off, ordinary chatter was already refused by its
    // format; a line that got through without a marker is kept at debug.
    int level = Level::debug;
    if (t_carry_level >= 0) {
        level = t_carry_level;
        if (--t_carry_left <= 0) t_carry_level = -1;
    }
    Emit(level, true, text, len);
}

const char* SdlCategoryName(int category) {
    static const char* const kNames[] = {"sdl/error", "sdl/assert", "sdl/system", "sdl/audio", "sdl/video",
                                         "sdl/render", "sdl/input", "sdl/test", "sdl/gpu"};
    if (category >= 1 && category <= 9) return kNames[category - 1];
    return "sdl";
}

void SDLCALL SdlLogOutput(void*, int category, SDL_LogPriority priority, const char* message) {
    if (!message) return;
    size_t len = std::strlen(message);
    while (len > 0 && (message[len - 1] == '\n' || message[len - 1] == '\r')) --len;
    if (len == 0) return;

    Level level;
    switch (priority) {
        case SDL_LOG_PRIORITY_TRACE: level = Level::trace; break;
        case SDL_LOG_PRIORITY_VERBOSE:
        case SDL_LOG_PRIORITY_DEBUG: level = Level::debug; break;
        case SDL_LOG_PRIORITY_INFO: level = Level::info; break;
        case SDL_LOG_PRIORITY_WARN: level = Level::warn; break;
        case SDL_LOG_PRIORITY_ERROR: level = Level::err; break;
        case SDL_LOG_PRIORITY_CRITICAL: level = Level::critical; break;
        default: level = Level::info; break;
    }
    // Application messages go out as they are; others get their category in front, such as
    // "[sdl/audio] ".
    if (category == SDL_LOG_CATEGORY_APPLICATION) {
        Emit(level, false, message, len);
        return;
    }
    std::string text = std::string("[") + SdlCategoryName(category) + "] ";
    text.append(message, len);
    Emit(level, false, text.data(), text.size());
}

void ExitHandler() {
    if (g_closed || !g_ready) return;
    // The partial line must go out before g_closed is set, or Emit would send it to standard
    // error. Only the exiting thread's buffer can be reached here.
    if (t_pending_len > 0) EmitRomLine();
    (*g_rom)->flush();
    (*g_port)->flush();
    g_closed = true;
}

void LogBanner(Level configured) {
    // SDL packs its version as major * 1000000 + minor * 1000 + micro: 3002010 splits into 3, 2
    // and 10.
    int v = SDL_GetVersion();
    auto& port = *g_port;
    port->info("======== Vantor ============================================================");
    port->info("build     : {}", Vantor_BuildDescription());
    port->info("platform  : {}  {} logical cores  {} MB RAM", SDL_GetPlatform(), SDL_GetNumLogicalCPUCores(),
               SDL_GetSystemRAM());
    port->info("libraries : SDL {}.{}.{} (built against {}.{}.{}), spdlog {}.{}.{}", v / 1000000, (v / 1000) % 1000,
               v % 1000, SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_MICRO_VERSION, SPDLOG_VER_MAJOR, SPDLOG_VER_MINOR,
               SPDLOG_VER_PATCH);
    port->info("user dir  : {}", Vantor_PathUserDir());
    if (!g_path->empty()) {
        port->info("log file  : {}  ({} MB x {} kept, flushed per record)", *g_path, 4, 4);
    } else {
        port->warn("log file  : none -- could not open {} under the user directory; console only", "vantor.log");
    }
    port->info("log level : {}  (rom stream {})", spdlog::level::to_string_view(configured),
               g_rom_enabled ? "on" : "off");
    port->info("============================================================================");
}

// Builds the sinks and both loggers once; later or nested calls return at once. The order matters:
// the queue is open before SDL's output is redirected, the banner is written before the configured
// level applies, and the queued records are replayed last, so they follow the banner and are
// filtered like any other.
void EnsureLog() {
    if (g_ready || g_initializing) return;
    g_initializing = true;
    SDL_SetLogOutputFunction(SdlLogOutput, nullptr);

    const Level configured = static_cast<Level>(VantorLog::LevelFromName(std::getenv("VANTOR_LOG_LEVEL")));
    g_rom_enabled = VantorLog::SwitchIsOn(std::getenv("VANTOR_LOG_ROM"));
    const bool console = VantorLog::SwitchIsOn(std::getenv("VANTOR_LOG_CONSOLE"));

    std::vector<spdlog::sink_ptr> sinks;
    char path[1024];
    g_path->clear();
    if (Vantor_PathPrepareUser("vantor.log", path, sizeof path)) {
        try {
            // The final argument rotates an existing log at startup, so a run does not append to
            // the previous one.
            auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileBytes, kRotatedFiles, true);
            file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%-4n] [%-8l] %v");
            sinks.push_back(file);
            *g_path = path;
        } catch (const std::exception&) {
            // An empty path makes the banner report that there is no file and makes Vantor_LogPath
            // return null; logging goes on with the console, if enabled.
            g_path->clear();
        }
    }
    if (console) {
        auto out = std::make_shared<spdlog::sinks::stdout_color_sink_mt>(spdlog::color_mode::automatic);
        out->set_pattern("[%H:%M:%S.%e] [%-4n] %^[%L] %v%$");
        sinks.push_back(out);
    }

    for (auto* slot : {g_rom, g_port}) {
        auto logger = std::make_shared<spdlog::logger>(slot == g_rom ? "rom" : "port", sinks.begin(), sinks.end());
        // Open to every level at first so that the banner's info lines pass even when only errors
        // are wanted; "off" silences the banner too.
        logger->set_level(configured == Level::off ? Level::off : Level::trace);
        // Flushing after each record keeps the last lines on disk if the process dies.
        logger->flush_on(Level::trace);
        logger->set_error_handler([](const std::string& msg) {
            // Only the first sink failure is printed; a full disk would otherwise repeat it for
            // each record.
            if (!g_error_reported.exchange(true)) std::fprintf(stderr, "Vantor log: %s\n", msg.c_str());
        });
        *slot = logger;
    }
    g_ready = true;

    LogBanner(configured);
    (*g_port)->set_level(configured);
    (*g_rom)->set_level(configured);

    std::vector<PendingRecord> pending;
    // Taken out of the shared queue first; with g_ready set, Emit now writes these directly rather
    // than queueing them again.
    pending.swap(*g_startup_records);
    g_initializing = false;
    for (const PendingRecord& r : pending) Emit(r.level, r.rom, r.text.data(), r.text.size());

    if (!g_exit_handler_registered) {
        g_exit_handler_registered = true;
        std::atexit(ExitHandler);
    }
}

// The first characters of all the ROM markers, plus '%', because a format such as "%s" may expand
// to text that starts with a marker.
bool StartsMarkerOrPercent(char c) { return c == '%' || c == '*' || c == '-' || c == '<' || c == '='; }

}  // namespace

namespace VantorLog {

// The numbers are spdlog's own level values, so callers can cast the result. Case is ignored; a
// missing, empty or unknown name gives debug.
int LevelFromName(const char* name) {
    static const struct {
        const char* name;
        int level;
    } kNames[] = {{"trace", 0}, {"debug", 1}, {"info", 2},     {"warn", 3}, {"warning", 3}, {"error", 4},
                  {"err", 4},   {"critical", 5}, {"off", 6}, {"none", 6}};
    if (!name || !*name) return Level::debug;
    for (const auto& n : kNames) {
        if (SDL_strcasecmp(name, n.name) == 0) return n.level;
    }
    return Level::debug;
}

// On unless told otherwise: unset, empty and unrecognised values count as on, and anything
// beginning with '0' as off.
bool SwitchIsOn(const char* value) {
    if (!value || !*value) return true;
    if (value[0] == '0') return false;
    return SDL_strcasecmp(value, "off") != 0 && SDL_strcasecmp(value, "false") != 0 && SDL_strcasecmp(value, "no") != 0;
}

}  // namespace VantorLog

namespace VantorLogTest {

bool IsOpen() { return g_ready && !g_closed; }

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    EnsureLog();
    if (!g_ready) return;
    (*g_port)->sinks().push_back(sink);
    (*g_rom)->sinks().push_back(sink);
}

// Returns to the state before setup, so the next use reads the environment again. The thread-local
// part is cleared for the calling thread only, and the exit handler stays registered, which is why
// its flag is left alone.
void Reset() {
    if (g_ready) {
        (*g_port)->flush();
        (*g_rom)->flush();
    }
    g_ready = false;
    g_initializing = false;
    g_closed = false;
    g_rom_enabled = true;
    g_port->reset();
    g_rom->reset();
    g_path->clear();
    g_startup_records->clear();
    t_pending_len = 0;
    t_carry_level = -1;
    t_carry_left = 0;
}

}  // namespace VantorLogTest

extern "C" {

void Vantor_LogInit(void) { EnsureLog(); }

int Vantor_LogVPrintf(const char* fmt, va_list args) {
    if (!fmt) return 0;
    // With the rom stream off, ordinary text is refused before it is formatted. A print that
    // continues a partial line or falls under a marker's carry must still pass, or the message
    // would lose its end.
    if (!g_rom_enabled && t_pending_len == 0 && t_carry_level < 0 && !StartsMarkerOrPercent(fmt[0])) return 0;
    if (!g_ready && !g_initializing) EnsureLog();

    va_list copy;
    // The arguments may have to be formatted twice, so each pass works on its own copy and `args`
    // stays unread.
    va_copy(copy, args);
    const size_t room = kLineBuffer - t_pending_len;
    int n = std::vsnprintf(t_pending + t_pending_len, room, fmt, copy);
    va_end(copy);
    if (n < 0) {
        // Puts the terminator back where the partial line ended, discarding whatever the failed
        // call wrote.
        t_pending[t_pending_len] = '\0';
        return 0;
    }
    int result = n;
    // vsnprintf returns the full length it wanted, without the terminator. With 8000 bytes
    // pending, room is 192: a 300-byte text does not fit, so the 8000 bytes are logged as their
    // own record and the text is formatted again at the start of the buffer.
    if (static_cast<size_t>(n) >= room) {
        // Does not fit behind the partial line: log that as it is and start over.
        if (t_pending_len > 0) {
            t_pending[t_pending_len] = '\0';
            EmitRomLine();
        }
        va_copy(copy, args);
        n = std::vsnprintf(t_pending, kLineBuffer, fmt, copy);
        va_end(copy);
        if (n < 0) return 0;
        if (static_cast<size_t>(n) >= kLineBuffer) {
            // Too long even for an empty buffer: the first 8191 bytes are logged and the rest is
            // dropped.
            t_pending_len = kLineBuffer - 1;
            EmitRomLine();
            return static_cast<int>(kLineBuffer - 1);
        }
        t_pending_len = static_cast<size_t>(n);
    } else {
        t_pending_len += static_cast<size_t>(n);
    }
    // Only a newline at the very end finishes a line. "hp 5" followed by "\n" gives one record,
    // while "a\nb" stays pending with its newline inside. A full buffer is logged without waiting.
    if (t_pending_len > 0 && (t_pending[t_pending_len - 1] == '\n' || t_pending_len >= kLineBuffer - 1)) EmitRomLine();
    return result;
}

int Vantor_LogPrintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = Vantor_LogVPrintf(fmt, args);
    va_end(args);
    return n;
}

void Vantor_LogFlush(void) {
    if (!g_ready || g_closed) return;
    // Sends the calling thread's unfinished line as a record of its own; text printed afterwards
    // starts a new one.
    if (t_pending_len > 0) EmitRomLine();
    (*g_rom)->flush();
    (*g_port)->flush();
}

const char* Vantor_LogPath(void) {
    EnsureLog();
    return g_path->empty() ? nullptr : g_path->c_str();
}

}  // extern "C"
