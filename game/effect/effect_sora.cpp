#include "game/effect/effect_sora.h"

#include "game/effect/effect.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"

void* sora_pk = nullptr;
int sora_load_id = -1;
int sora_ready = 0;

namespace {
constexpr int kSoraFile = 3;
}  // namespace

void EffSoraLoadReq() {
    sora_ready = 0;
    sora_pk = EFFECT_MALLOC(GetFileSize(kSoraFile));  // none for a size of -1 or 0
    if (sora_pk != nullptr) sora_load_id = LoadReq(kSoraFile, sora_pk);
}

void EffSoraRelease() {
    EFFECT_FREE(sora_pk);
    sora_pk = nullptr;
    sora_load_id = -1;
    sora_ready = 0;
}

int EffSoraIsLoadEnd() {
    if (sora_pk == nullptr || (sora_load_id != -1 && !IsLoadEnd(sora_load_id))) return 0;
    sora_ready = 1;
    return 1;
}
