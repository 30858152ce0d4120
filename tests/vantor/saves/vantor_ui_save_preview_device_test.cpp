// A slot picture on a real GPU device (lavapipe under Xvfb): decoded,
// uploaded once and drawn as the card's image; a broken picture keeps the
// placeholder and is not tried again.
#include "vantor/vantor_ui_save_preview.h"

#include "game/system/gphase.h"
#include "support/child.h"
#include "support/device_skip.h"
#include "support/imgui_harness.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace VantorUiSavePreviewCases {

// The picture files of the preview's cases: 2072 a picture, 4932 (area 11,
// chapter 0) a broken one.
extern TestSound::System g_files;

// Whether the last frame drew with `texture`.
bool DrewWith(SDL_GPUTexture* texture) {
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; data && i < data->CmdListsCount; ++i) {
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) {
            if (cmd.TexRef.GetTexID() == reinterpret_cast<ImTextureID>(texture)) return true;
        }
    }
    return false;
}

TEST(SavePreviewDevice, UploadsOnceAndDrawsThePicture) {
    TEST_CASE_APART();
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    ASSERT_TRUE(g_files.Start());
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_GPUDevice* device = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV, false, nullptr);
    if (!device) VANTOR_SKIP_WITHOUT_DEVICE() << SDL_GetError();
    GPHASE_NODE node;
    node.phase = 9;
    GetGPhaseCtrl()->leaf = &node;
    VantorUiSavePreview::Init(device);

    VantorSave::SlotInfo extras;
    extras.used = extras.extras = true;
    TestImGui::Harness ui;
    const auto card = [&] {
        ImGui::Begin("cards");
        VantorUiSavePreview::Draw(extras, ImVec2(116, 58));
        ImGui::End();
    };
    ui.Frame(card);  // a new window shows from its second frame
    SDL_GPUTexture* texture = VantorUiSavePreviewTest::CachedTexture(2072);
    ASSERT_NE(texture, nullptr);
    ui.Frame(card);
    EXPECT_EQ(VantorUiSavePreviewTest::CachedTexture(2072), texture) << "uploaded once";
    EXPECT_TRUE(DrewWith(texture));
    EXPECT_FALSE(ui.Shows("No preview"));

    // A picture that cannot be decoded keeps the placeholder for good.
    VantorSave::SlotInfo room;
    room.used = true;
    room.room = 11;
    const auto broken = [&] {
        ImGui::Begin("cards");
        VantorUiSavePreview::Draw(room, ImVec2(116, 58));
        ImGui::End();
    };
    ui.Frame(broken);
    EXPECT_TRUE(ui.Shows("No preview"));
    EXPECT_TRUE(VantorUiSavePreviewTest::Tried(4932));
    EXPECT_EQ(VantorUiSavePreviewTest::CachedTexture(4932), nullptr);
    ui.Frame(broken);
    EXPECT_TRUE(ui.Shows("No preview"));

    VantorUiSavePreview::Shutdown();
    EXPECT_EQ(VantorUiSavePreviewTest::CachedTexture(2072), nullptr);
    EXPECT_FALSE(VantorUiSavePreviewTest::Tried(2072));
    SDL_DestroyGPUDevice(device);
}

}  // namespace VantorUiSavePreviewCases
