// The unlock-everything switch: what the environment variable switches on,
// what is logged, and that the game-side step runs only while it is on.
#include "vantor/vantor_assists.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/gamedata.h"
#include "vantor/vantor_assists_internal.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_log_internal.h"

namespace VantorAssistsCases {

namespace {

// Keeps log lines in memory so a case can count them. The base class holds mutex_ while it calls
// sink_it_, which therefore must not lock it again.
class Lines : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Called from outside the logger, so it takes the lock itself. It counts lines that contain
    // the text: two matches in one line still add 1.
    int Count(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const std::string& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }

protected:
    // The payload is a view that is valid only during this call, so it is copied. The formatter is
    // bypassed, which keeps time and level out of the stored text.
    void sink_it_(const spdlog::details::log_msg& m) override { lines_.emplace_back(m.payload.data(), m.payload.size()); }
    void flush_() override {}

private:
    std::vector<std::string> lines_;
};

// The apply hook is a plain function pointer and cannot capture anything, so its count lives in a
// global.
int g_applied = 0;
void CountApply() { ++g_applied; }

constexpr const char* kOn = "[assists] unlock everything on";
constexpr const char* kOff = "[assists] unlock everything off";

// Each case runs in a child of its own: opening the log settles the user
// folder for the whole process.
class Assists : public testing::Test {
protected:
    void SetUp() override {
        VantorAssistsTest::Reset();
        // A value set in the shell that runs the tests would otherwise switch everything on.
        unsetenv("VANTOR_UNLOCK_ALL");
        g_applied = 0;
        Vantor_AssistsSetApply(CountApply);
    }
    void TearDown() override {
        unsetenv("VANTOR_UNLOCK_ALL");
        VantorAssistsTest::Reset();
        Vantor_AssistsSetApply(nullptr);
    }
    static void WithLog(const std::function<void()>& body) {
        TestData::RunIsolated([&] {
            Vantor_LogInit();
            lines_ = std::make_shared<Lines>();
            // Added once the log is initialised and before the body runs, so the counts leave out
            // the lines logged at start-up.
            VantorLogTest::AddSink(lines_);
            body();
        });
    }
    static int Count(const char* text) {
        // Flushes first so lines just logged are counted. lines_ is set by WithLog, so this may be
        // called only from inside its body.
        Vantor_LogFlush();
        return lines_->Count(text);
    }
    static inline std::shared_ptr<Lines> lines_;
};

TEST_F(Assists, TheVariableSwitchesOnUnlessUnsetEmptyOrZero) {
    WithLog([] {
        struct Case {
            const char* value;  // null: unset
            int on;
        };
        // The text is compared, not its numeric value: "00" switches on although it equals zero as
        // a number.
        const Case cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"1", 1}, {"00", 1}, {"yes", 1}};
        for (const Case& c : cases) {
            const std::string name = c.value ? std::string("\"") + c.value + "\"" : "unset";
            // Without this, the variable would count as already read and the later rows would have
            // no effect.
            VantorAssistsTest::Reset();
            g_applied = 0;
            if (c.value) setenv("VANTOR_UNLOCK_ALL", c.value, 1);
            else unsetenv("VANTOR_UNLOCK_ALL");
            // The lines add up over the rows, so each row looks at the difference: "00" starts at
            // 1 and must end at 2.
            const int before = Count(kOn);
            Vantor_AssistsFrame();
            // The second frame separates what happens once from what repeats: an active row logs
            // one line but applies twice, 2 * 1 = 2.
            Vantor_AssistsFrame();
            EXPECT_EQ(Vantor_AssistsUnlockAll(), c.on) << name;
            EXPECT_EQ(Count(kOn) - before, c.on) << name << ": logged once";
            EXPECT_EQ(g_applied, 2 * c.on) << name << ": the game side runs each frame while on";
        }
    });
}

TEST_F(Assists, TheVariableIsReadOnceAndTheSwitchRulesAfterwards) {
    WithLog([] {
        Vantor_AssistsFrame();  // unset: read, off
        setenv("VANTOR_UNLOCK_ALL", "1", 1);
        Vantor_AssistsFrame();
        EXPECT_EQ(Vantor_AssistsUnlockAll(), 0) << "the variable is read at the first frame only";
        EXPECT_EQ(g_applied, 0);

        // Any value other than zero is stored as 1. Setting the switch does not apply anything
        // yet; the next frame does.
        Vantor_AssistsSetUnlockAll(7);
        EXPECT_EQ(Vantor_AssistsUnlockAll(), 1);
        Vantor_AssistsFrame();
        EXPECT_EQ(g_applied, 1);
        Vantor_AssistsSetUnlockAll(0);
        Vantor_AssistsFrame();
        EXPECT_EQ(g_applied, 1) << "switched off, nothing is applied";
        EXPECT_EQ(Count(kOn), 1);
        EXPECT_EQ(Count(kOff), 1);
    });
}

TEST_F(Assists, SettingTheCurrentValueLogsNothing) {
    WithLog([] {
        Vantor_AssistsSetUnlockAll(0);
        // Counts by the common prefix, so a line for either state would be noticed. The switch
        // starts off, and setting it off again is no change.
        EXPECT_EQ(Count("[assists]"), 0);
        Vantor_AssistsSetUnlockAll(1);
        Vantor_AssistsSetUnlockAll(1);
        EXPECT_EQ(Count(kOn), 1);
        // Switched on before the first frame, the variable has nothing to add.
        setenv("VANTOR_UNLOCK_ALL", "1", 1);
        Vantor_AssistsFrame();
        EXPECT_EQ(Count(kOn), 1);
    });
}

}  // namespace

}  // namespace VantorAssistsCases
