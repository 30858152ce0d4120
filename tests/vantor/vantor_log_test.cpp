/*
 * Drives the log through its public calls and checks which lines come out, at which level and on
 * which stream. A test opens the log through the fixture, which resets it, sets the environment,
 * starts it and attaches a recording sink; printed text then passes line splitting, marker
 * detection and level filtering before it lands in the sink's records. Tests pick those records
 * out by logger name, "rom" for game prints and "port" for SDL messages. The name parsing test
 * needs no open log, and the file test reads the log back from disk.
 */
#include "support/child.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_log_internal.h"
#include "vantor/vantor_path.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Record {
    std::string logger;
    spdlog::level::level_enum level;
    std::string text;
};

// The base class takes its mutex before it calls sink_it_, so messages logged from several threads
// are appended one at a time. The tests read records without that lock, so they must read only
// while nothing else is logging.
class RecordingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Record> records;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The message holds views into the logger's buffers, valid only during this call, hence
        // the string copies.
        records.push_back({std::string(msg.logger_name.data(), msg.logger_name.size()), msg.level,
                           std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

// Opens the log afresh with the given environment and records what reaches it.
class LogTest : public testing::Test {
protected:
    // A null argument removes the variable instead of leaving it, so a value from the shell or
    // from an earlier Open cannot leak in. The variables must be set before Vantor_LogInit for the
    // new settings to apply. The sink is attached last, so whatever is logged during start-up is
    // absent from the records and exact counts hold.
    void Open(const char* level = nullptr, const char* rom = nullptr) {
        VantorLogTest::Reset();
        level ? setenv("VANTOR_LOG_LEVEL", level, 1) : unsetenv("VANTOR_LOG_LEVEL");
        rom ? setenv("VANTOR_LOG_ROM", rom, 1) : unsetenv("VANTOR_LOG_ROM");
        Vantor_LogInit();
        sink = std::make_shared<RecordingSink>();
        VantorLogTest::AddSink(sink);
    }
    // Clears the variables and the log state so that the next test in this process starts from
    // defaults.
    void TearDown() override {
        unsetenv("VANTOR_LOG_LEVEL");
        unsetenv("VANTOR_LOG_ROM");
        VantorLogTest::Reset();
    }
    // Returns copies in arrival order. Lines logged later do not show up in an earlier result, so
    // call it again after more output.
    std::vector<Record> Rom() const {
        std::vector<Record> out;
        for (const Record& r : sink->records) {
            if (r.logger == "rom") out.push_back(r);
        }
        return out;
    }
    std::shared_ptr<RecordingSink> sink;
};

// Matching ignores case. An empty, unknown or null level name falls back to 1, which is debug, and
// a switch counts as on unless it spells one of the off words, so null and "" leave it on.
TEST(LogSettings, LevelNamesAndSwitches) {
    using namespace VantorLog;
    struct Case {
        const char* name;
        int level;
    } levels[] = {{"trace", 0}, {"DEBUG", 1},   {"info", 2},  {"Warning", 3}, {"warn", 3}, {"err", 4},
                  {"error", 4}, {"critical", 5}, {"off", 6},  {"none", 6},    {"", 1},     {"loud", 1}};
    for (const Case& c : levels) EXPECT_EQ(LevelFromName(c.name), c.level) << c.name;
    EXPECT_EQ(LevelFromName(nullptr), 1);

    for (const char* off : {"0", "00", "off", "OFF", "false", "No"}) EXPECT_FALSE(SwitchIsOn(off)) << off;
    for (const char* on : {"1", "yes", "on", "", "true"}) EXPECT_TRUE(SwitchIsOn(on)) << on;
    EXPECT_TRUE(SwitchIsOn(nullptr));
}

// Three markers with different reach: the error marker raises just its own line, the assert marker
// its own and the next one, and the warning banner its own and the next five. Six body lines
// follow the banner, so bodies 0 to 4 stay at warn and body 5 is back at debug.
TEST_F(LogTest, GameMarkersRaiseTheirLinesAndTheLinesAfter) {
    Open("trace");
    Vantor_LogPrintf("***ERR!! disc read %d\n", 3);
    Vantor_LogPrintf("plain line\n");
    Vantor_LogPrintf("<<assert>> bad state\n");
    Vantor_LogPrintf("detail of the assert\n");
    Vantor_LogPrintf("back to normal\n");
    Vantor_LogPrintf("--------- D E B U G   W A R N I N G\n");
    for (int i = 0; i < 6; ++i) Vantor_LogPrintf("warning body %d\n", i);

    using L = spdlog::level::level_enum;
    const std::vector<std::pair<std::string, L>> want = {
        {"***ERR!! disc read 3", L::err},  {"plain line", L::debug},
        {"<<assert>> bad state", L::critical}, {"detail of the assert", L::critical},
        {"back to normal", L::debug},      {"--------- D E B U G   W A R N I N G", L::warn},
        {"warning body 0", L::warn},       {"warning body 1", L::warn},
        {"warning body 2", L::warn},       {"warning body 3", L::warn},
        {"warning body 4", L::warn},       {"warning body 5", L::debug},
    };
    auto rom = Rom();
    // Fatal on a mismatch, because the loop below indexes rom by the size of want.
    ASSERT_EQ(rom.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rom[i].text, want[i].first);
        EXPECT_EQ(rom[i].level, want[i].second) << rom[i].text;
    }
}

// With the rom stream off only formats that can start a marker line are
// taken; one of those that turns out to carry no marker is kept at debug.
TEST_F(LogTest, RomStreamOffStillLogsMarkedLines) {
    // Of the four prints, the first has a format that begins with plain text and is dropped.
    // "%s\n" could expand to a marker, so it has to be formatted before that is known, and it is
    // then kept at debug.
    Open("trace", "0");
    Vantor_LogPrintf("ordinary chatter\n");
    Vantor_LogPrintf("%s\n", "formatted chatter");
    Vantor_LogPrintf("<<not a marker>>\n");
    Vantor_LogPrintf("***ERR!! still reported\n");
    const std::vector<std::pair<std::string, spdlog::level::level_enum>> want = {
        {"formatted chatter", spdlog::level::debug},
        {"<<not a marker>>", spdlog::level::debug},
        {"***ERR!! still reported", spdlog::level::err},
    };
    auto rom = Rom();
    ASSERT_EQ(rom.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rom[i].text, want[i].first);
        EXPECT_EQ(rom[i].level, want[i].second) << rom[i].text;
    }
}

TEST_F(LogTest, PartialLinesWaitForTheirEndOrAFlush) {
    Open("trace");
    // The return value counts the characters of this call, "loading room" being 12, even though no
    // line has been emitted yet.
    EXPECT_EQ(Vantor_LogPrintf("loading %s", "room"), 12);
    EXPECT_TRUE(Rom().empty());
    // The first newline completes "loading room 12"; the second ends an empty line, which is
    // dropped. The "\r\n" of the next call is dropped in the same way, which is why two records
    // remain and not four.
    Vantor_LogPrintf(" 12\n\n");
    Vantor_LogPrintf("\r\nno newline yet");
    Vantor_LogFlush();
    auto rom = Rom();
    ASSERT_EQ(rom.size(), 2u);
    EXPECT_EQ(rom[0].text, "loading room 12");
    EXPECT_EQ(rom[1].text, "no newline yet");

    // A null format is accepted and counts as zero characters.
    EXPECT_EQ(Vantor_LogPrintf(nullptr), 0);
}

TEST_F(LogTest, OverlongLinesAreCut) {
    Open("trace");
    std::string big(9000, 'x');
    // The result is the length after the cut, not the 9000 that snprintf would report. The text
    // has no newline and nobody flushes, yet the record is there: a full buffer is emitted as a
    // line of its own.
    EXPECT_EQ(Vantor_LogPrintf("%s", big.c_str()), 8191);
    auto rom = Rom();
    ASSERT_EQ(rom.size(), 1u);
    EXPECT_EQ(rom[0].text.size(), 8191u);
}

TEST_F(LogTest, ConfiguredLevelFilters) {
    // The first line is logged at debug, below the configured level, and is filtered out. The
    // marker raises the second to warn, which just meets the limit.
    Open("Warning");
    Vantor_LogPrintf("debug chatter\n");
    Vantor_LogPrintf("<<<Warning low memory\n");
    auto rom = Rom();
    ASSERT_EQ(rom.size(), 1u);
    EXPECT_EQ(rom[0].level, spdlog::level::warn);
}

TEST_F(LogTest, SdlMessagesGoToThePortStreamWithTheirCategory) {
    Open("trace");
    // SDL_Log uses the application category at info priority, and such a message gets no prefix.
    // The video message is tagged "[sdl/video]". The trailing newline is stripped from both.
    SDL_Log("Vantor host: plain message\n");
    SDL_LogError(SDL_LOG_CATEGORY_VIDEO, "no display\n");
    std::vector<std::pair<std::string, spdlog::level::level_enum>> port;
    for (const Record& r : sink->records) {
        if (r.logger == "port") port.push_back({r.text, r.level});
    }
    ASSERT_EQ(port.size(), 2u);
    EXPECT_EQ(port[0].first, "Vantor host: plain message");
    EXPECT_EQ(port[0].second, spdlog::level::info);
    EXPECT_EQ(port[1].first, "[sdl/video] no display");
    EXPECT_EQ(port[1].second, spdlog::level::err);
}

TEST_F(LogTest, FileCarriesTheBannerAndRotatesAtEveryStart) {
    TEST_CASE_APART();
    namespace fs = std::filesystem;
    // With both variables unset the defaults apply, and the banner below must state them: debug
    // level, rom stream on.
    Open();
    const char* path = Vantor_LogPath();
    ASSERT_NE(path, nullptr);
    // The directory is joined to the file name without a separator, so Vantor_PathUserDir has to
    // end in one.
    EXPECT_EQ(std::string(path), std::string(Vantor_PathUserDir()) + "vantor.log");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("======== Vantor"), std::string::npos);
    EXPECT_NE(text.str().find("log level : debug  (rom stream on)"), std::string::npos);

    // Seven starts in total with the one above. The current file and three numbered older ones
    // survive, so the count must stop at four.
    for (int i = 0; i < 6; ++i) Open();
    const fs::path dir = Vantor_PathUserDir();
    int files = 0;
    // rfind with start position 0 can match only at the beginning of the name, which makes it a
    // prefix test; the boolean adds 0 or 1.
    for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename().string().rfind("vantor", 0) == 0;
    EXPECT_EQ(files, 4);
    for (const char* name : {"vantor.log", "vantor.1.log", "vantor.2.log", "vantor.3.log"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
}

}  // namespace
