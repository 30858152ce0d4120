// One-shot uploads to the GPU: a transfer buffer of their own, filled on the
// CPU, copied in a command buffer of their own and submitted without waiting.
// Used where a texture or buffer is made and filled at once, outside any
// frame's command buffer.
#pragma once

#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// Makes an upload transfer buffer of `bytes`, lets `fill` write it while it
// is mapped, lets `record` record the copies from it in an open copy pass,
// submits and releases the transfer buffer (the device keeps it alive until
// the copies are done). False when a step fails; the step and `what` go to
// the log.
bool Vantor_GpuUploadOnce(SDL_GPUDevice* device, uint32_t bytes, const char* what,
                          const std::function<void(uint8_t* mapped)>& fill,
                          const std::function<void(SDL_GPUCopyPass* pass, SDL_GPUTransferBuffer* transfer)>& record);

// Uploads a width x height RGBA picture (rows `stride` bytes apart) into a
// texture of at least that size, at its origin.
bool Vantor_GpuUploadTextureOnce(SDL_GPUDevice* device, SDL_GPUTexture* texture, int width, int height,
                                 const uint8_t* pixels, size_t stride, const char* what);
