// The characters of the synthetic disc, loaded in-process by a new game on
// the generated disc: the heroine's model, motions (all her animation
// scripts play), accessories and sound bank load with play's start, and the
// first room's ghost loads and starts once its data record is installed,
// runs its action script and brings the HUD up; neither leaves a line about
// an absent file, a damaged one or a failing script in the log, and neither
// drifts while standing; both have bodies that the draw hands to the mesh
// bridge as triangles.
#include "game/enemy/enemy.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "support/gamedata.h"
#include "support/sound_system.h"
#include "support/synthdisc.h"
#include "support/synthdisc_play.h"
#include "tools/synthdisc/synthdisc_characters.h"
#include "port/port_graph3d.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Lines the file service, the loaders, the model reader and the ghosts'
// script interpreter write when a file is absent, its bytes do not hold
// what its reader expects or a script goes wrong.
constexpr const char* kTroubleWords[] = {"missing", "absent", "damaged", "does not fit", "bad ", "halted",
                                         "could not", "***ERR", "<<warning>>"};

// Whether a line speaks of the characters: their readers, or their files.
bool AboutCharacters(const std::string& line) {
    using namespace SynthDisc;
    for (const char* part : {"[ene]", "SGD", "motion", "player", "plyr", "ghost", "acs", "model"})
        if (line.find(part) != std::string::npos) return true;
    std::vector<uint32_t> files = {kPlayerModel, kPlayerShapes, kPlayerBank, kPlayerBank + 1, kGhostModel,
                                   kGhostMotions, 2755};
    for (uint32_t f : kPlayerMotions) files.push_back(f);
    for (int n = 0; n < kAccessoryCount; ++n) files.push_back(kAccessories + uint32_t(n));
    for (uint32_t f : files)
        if (line.find("file_no[" + std::to_string(f) + "]") != std::string::npos ||
            line.find("file " + std::to_string(f) + " ") != std::string::npos)
            return true;
    return false;
}

std::string TroubleLines(const std::string& log) {
    std::string found;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        for (const char* word : kTroubleWords)
            if (line.find(word) != std::string::npos && AboutCharacters(line)) {
                found += line + "\n";
                break;
            }
        at = end + 1;
    }
    return found;
}

// What the bridge was handed of the runtime meshes drawn from `sgd` among
// the recorded calls: their triangles (a strip of n vertices makes n - 2),
// the placement of the last such draw and the world heights (y, down) its
// vertices span once placed.
struct Drawn {
    int triangles = 0;
    float placement[3] = {};
    float top = 1e9f, bottom = -1e9f;
};
Drawn DrawnOf(SGDFILEHEADER* sgd) {
    const uint32_t file = static_cast<uint32_t>(Vantor_GetPs2Address(sgd));
    Drawn drawn;
    for (const VantorGraph3dTest::Call& call : VantorGraph3dTest::Calls()) {
        if (call.name != "DrawRuntimeMesh" || call.file != file || call.chunk == 0) continue;
        const auto* mesh = reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(call.chunk));
        for (int s = 0; s < mesh[14]; ++s) {
            int32_t n;
            std::memcpy(&n, mesh + 68 + 8 * s, 4);
            if (n > 2) drawn.triangles += n - 2;
        }
        std::copy(call.matrix[3], call.matrix[3] + 3, drawn.placement);
        // The vertex block lists each vertex's position by console address.
        const auto* block = reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(call.header));
        int16_t count;
        std::memcpy(&count, block + 8, 2);
        drawn.top = 1e9f, drawn.bottom = -1e9f;
        for (int v = 0; v < count; ++v) {
            uint32_t at;
            std::memcpy(&at, block + 48 + 8 * v, 4);
            if (at == 0) continue;
            const auto* p = reinterpret_cast<const float*>(Vantor_GetHostPointer(at));
            const float y = p[0] * call.matrix[0][1] + p[1] * call.matrix[1][1] + p[2] * call.matrix[2][1] +
                            call.matrix[3][1];
            drawn.top = std::min(drawn.top, y);
            drawn.bottom = std::max(drawn.bottom, y);
        }
    }
    return drawn;
}

SGDFILEHEADER* BodyOf(GameModel* model) {
    return model && model->GetManager() && model->GetManager()->GetObject()
               ? model->GetManager()->GetObject()->GetSgd(0)
               : nullptr;
}

TEST(SynthDiscCharacters, TheHeroineAndTheFirstGhostLoadFromTheDisc) {
    const std::filesystem::path folder = std::filesystem::current_path() / "characters_disc";
    ASSERT_TRUE(TestSynthDisc::Generate(folder));
    setenv("VANTOR_LOG_ROM", "1", 1);
    const size_t log_before = TestSound::LogText().size();
    TestData::LogCapture sdl_log;

    std::string why;
    ASSERT_TRUE(TestSynthDisc::StartPlay(folder, &why)) << why << "\n" << sdl_log.All();
    const PLYR_WRK* heroine = PlyrGetCurWrk();
    ASSERT_NE(heroine, nullptr);
    ASSERT_NE(heroine->mdl, nullptr);
    EXPECT_EQ(heroine->mdl_ready, 1);
    EXPECT_EQ(heroine->mdl_files[0], SynthDisc::kPlayerModel);
    for (int n = 0; n < SynthDisc::kAccessoryCount; ++n) EXPECT_NE(heroine->acs[n], nullptr) << "accessory " << n;
    EXPECT_EQ(SndSeBankIsEntry(int(SynthDisc::kPlayerBank)), 1);
    // Her motions are every one her animation scripts play.
    ASSERT_NE(heroine->mdl->GetManager()->GetBoneMotion(), nullptr);
    EXPECT_EQ(heroine->mdl->GetManager()->GetBoneMotion()->GetNum(), CharScrMotionNum(0));
    // The accessories hang on joints 7 and 19 of her skeleton.
    EXPECT_GE(heroine->mdl->GetJointBone(7), 0);
    EXPECT_GE(heroine->mdl->GetJointBone(19), 0);

    const int slot = TestSynthDisc::StartFirstGhost();
    ASSERT_GE(slot, 0);
    const ENE_WRK& ghost = ene_wrk[slot];
    EXPECT_TRUE(TestSynthDisc::PlayUntil([&] { return ghost.state == 3; }, 300)) << "ghost state " << ghost.state;
    ASSERT_NE(ghost.model, nullptr);
    EXPECT_EQ(ghost.model->IsLoaded(), 1);
    // A few frames of play with both on the scene: the ghost so near brings
    // the HUD up; standing motions move neither of them.
    float where[4];
    std::copy(std::begin(heroine->pos), std::end(heroine->pos), where);
    EXPECT_TRUE(TestSynthDisc::PlayUntil([] { return GetPhotoModeWrk()->hud_alpha.value == 128; }, 60));
    TestSynthDisc::PlayUntil([] { return false; }, 30);
    EXPECT_EQ(ghost.state, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(heroine->pos[k], where[k]) << "axis " << k;
    EXPECT_FLOAT_EQ(ghost.dist, 10.0f);
    // Its first action's script still runs: it waits and starts over.
    EXPECT_EQ(ghost.act_no, 1);
    EXPECT_GT(ghost.alg.wait, 0.0f);

    // Both have bodies: drawn (as the room's scene draws them), they hand
    // the port's mesh bridge their boxes' triangles, placed where each of
    // them stands.
    const struct {
        const char* who;
        CharModel* model;
        const float* pos;
    } bodies[] = {{"heroine", heroine->mdl, heroine->pos}, {"ghost", ghost.model, ghost.pos}};
    // Without a room no camera frames them: a camera whose view holds
    // everything near lets neither their bounds nor their boxes be culled.
    GRA3DCAMERA* camera = gra3dGetCamera();
    const GRA3DCAMERA saved = *camera;
    for (Vu0Matrix* m : {&camera->worldClip, &camera->worldClipGuard}) {
        std::memset(*m, 0, sizeof *m);
        for (int k = 0; k < 3; ++k) (*m)[k][k] = 1.0f / 1000.0f;
        (*m)[3][3] = 1.0f;
    }
    Vantor_Graph3dSetBridge(PortGraph3d::Bridge());
    for (const auto& b : bodies) {
        SGDFILEHEADER* sgd = BodyOf(b.model);
        if (sgd == nullptr) {
            ADD_FAILURE() << b.who << " has no model part";
            continue;
        }
        VantorGraph3dTest::Calls().clear();
        // The ghost's own alpha fades it in and out; drawn whole here.
        b.model->SetAlpha(128);
        b.model->DrawMdl();
        const Drawn drawn = DrawnOf(sgd);
        EXPECT_GE(drawn.triangles, 7 * 6 * 2) << b.who;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(drawn.placement[k], b.pos[k], 0.01f) << b.who << " axis " << k;
        // Standing on the floor, about 33 units tall (y runs down), not
        // hanging under it.
        EXPECT_NEAR(drawn.bottom, b.pos[1], 0.01f) << b.who;
        EXPECT_NEAR(drawn.top, b.pos[1] - 33.0f, 0.01f) << b.who;
        // The joint whose box decides whether the body is drawn lies in the
        // figure, so that the body is not culled while it is in view.
        float body[4];
        ASSERT_TRUE(b.model->GetJointPos(CHAR_JOINT_BODY, body)) << b.who;
        EXPECT_LT(std::hypot(body[0] - b.pos[0], body[2] - b.pos[2]), 5.0f) << b.who;
        EXPECT_LT(body[1], b.pos[1] - 10.0f) << b.who;
        EXPECT_GT(body[1], b.pos[1] - 30.0f) << b.who;
    }
    Vantor_Graph3dSetBridge(nullptr);
    *camera = saved;

    const std::string log = TestSound::LogText();
    const std::string rom = log.size() >= log_before ? log.substr(log_before) : log;
    EXPECT_EQ(TroubleLines(sdl_log.All()), "");
    EXPECT_EQ(TroubleLines(rom), "");
}

}  // namespace
