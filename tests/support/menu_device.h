// A menu host on a real SDL GPU device for tests (Mesa's software Vulkan
// under the test display): the host started with the real menu shaders,
// drawing into a 640x448 offscreen target that is read back.
#pragma once

#include <RmlUi/Core.h>
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class MenuHostDevice : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 640, kHeight = 448;

    void SetUp() override;
    void TearDown() override;
    static void Rect(int* x, int* y, int* w, int* h);
    SDL_GPUShader* Shader(const char* name, SDL_GPUShaderStage stage, uint32_t samplers, uint32_t uniforms);
    // Uploads and draws the recorded menus over black and reads the target.
    std::vector<uint8_t> Draw();
    static std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y);
    static void ExpectNear(const std::vector<int>& got, const std::vector<int>& want, int tolerance, const char* what);
    // Records one geometry of `count` vertices (a single triangle's indices).
    static Rml::CompiledGeometryHandle Geometry(size_t count);
    // Writes the pixels as a PNG named `name` into VANTOR_SHOT_DIR when set.
    static void Keep(const std::vector<uint8_t>& pixels, const char* name);

    SDL_Window* window_ = nullptr;
    SDL_GPUDevice* device_ = nullptr;
    SDL_GPUTexture* target_ = nullptr;
};
