// Texture tracking for static models: once every TRI2 texture of a model is
// in GS memory in one frame, its TEX0 values are bound to the renderer's
// textures and its later TRI2 uploads are skipped (and replayed when another
// model needs the memory to be real). Also the upload of a chunk's embedded
// GS image.
#include <algorithm>

#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gra3dTRI2.h"
#include "port/port_graph3d_internal.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/gs_texture.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace VantorGraph3d {

namespace {

// The TRI2 uploads followed within one frame, one mode and an unchanged GS
// upload count.
struct Tri2UploadNote {
    // Used as a key into ResidentModels, so it is looked up again before use and may no longer be
    // found there.
    const void* model = nullptr;
    std::vector<const void*> list;
    uint64_t frame = 0;
    // GS upload count after the last noted upload. A different live count means something else has
    // written to GS memory since.
    uint64_t uploads = 0;
    int mono = 0;
    bool present = true;  // every noted upload is really in GS memory
};

Tri2UploadNote s_tri2_note;
// Count taken by TextureUploadBound before the caller uploads. NoteTextureUpload compares against
// it, so the upload's own increase does not make the note look stale.
uint64_t s_tri2_uploads_before = 0;

uint64_t Frame() { return Vantor_RendererGetFrameIndex(); }
uint64_t Uploads() { return Vantor_GsGetUploadCountLive(); }
// Normalised to 0 or 1 because it indexes bindings and coverage.
int Mono() { return gra3dIsMonotoneDrawEnable() ? 1 : 0; }

sceGsTex0 AsTex0(uint64_t v) {
    sceGsTex0 t;
    std::memcpy(&t, &v, sizeof t);
    return t;
}

bool Contains(const std::vector<uint64_t>& list, uint64_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

bool IsUnit(const std::vector<Tri2Unit>& units, const void* tri2) {
    for (const Tri2Unit& u : units)
        if (u.data == tri2) return true;
    return false;
}

// The static model being drawn now, or null.
SGDFILEHEADER* DrawnStaticModel() {
    SGDFILEHEADER* file = gra3dsgdGetData();
    // Bit 0 of the flags is what marks a model as static here.
    if (!file || file->magic != SGD_MAGIC || (file->flags & 1) == 0) return nullptr;
    return file;
}

// Performs the noted uploads for real, in their noted order, so GS memory holds what the skipped
// calls should have left there. Fails when the model is gone or a noted unit has no usable count.
bool MaterializeTri2Note() {
    auto& models = ResidentModels();
    auto it = models.find(s_tri2_note.model);
    if (it == models.end()) return false;
    const ResidentPresetModel& model = it->second;
    for (const void* tri2 : s_tri2_note.list) {
        int32_t count = 0;
        bool found = false;
        // The note stores just addresses, so the image count is looked up again in both of the
        // model's lists.
        for (const auto* units : {&model.normalTri2, &model.monoTri2}) {
            for (const Tri2Unit& u : *units)
                if (u.data == tri2) count = u.count, found = true;
        }
        if (!found || count <= 0) return false;
        gra3dHostLoadTRI2(count, static_cast<SGDTRI2FILEHEADER*>(const_cast<void*>(tri2)));
    }
    s_tri2_note.present = true;
    // The replay itself raises the upload count; without this refresh the note would look stale at
    // once.
    s_tri2_note.uploads = Uploads();
    Vantor_RendererCountTextureReplay();
    return true;
}

// An empty list counts as uploaded.
bool HeadsUploaded(const std::vector<Tri2Unit>& units) {
    for (const Tri2Unit& u : units) {
        if (std::find(s_tri2_note.list.begin(), s_tri2_note.list.end(), u.data) == s_tri2_note.list.end())
            return false;
    }
    return true;
}

// All or nothing for the model's own TEX0 values: one that does not resolve empties the binding
// and sets failed, which stops ResolveResidentTexture from trying again. Borrowed values belong to
// other models, so a miss among them is ignored.
bool CaptureResidentTextures(const std::vector<uint64_t>& list, ResidentTextureBinding& binding,
                             const std::vector<uint64_t>& borrowed) {
    binding.map.clear();
    for (uint64_t tex0 : list) {
        const sceGsTex0 t = AsTex0(tex0);
        VantorRenderer::TextureEntry* entry = Vantor_RendererResolveTexture(&t);
        if (!entry) {
            binding.failed = true;
            binding.map.clear();
            return false;
        }
        binding.map[tex0] = entry;
    }
    for (uint64_t tex0 : borrowed) {
        const sceGsTex0 t = AsTex0(tex0);
        if (VantorRenderer::TextureEntry* entry = Vantor_RendererResolveTexture(&t)) binding.map[tex0] = entry;
    }
    binding.captured = true;
    Vantor_RendererCountTextureCapture();
    return true;
}

bool NoteIsCurrent(uint64_t frame, int mono) { return s_tri2_note.frame == frame && s_tri2_note.mono == mono; }

// Serves a model that brings no textures of its own for this mode and relies on what the last
// noted model left in GS memory. This holds just within the same frame and mode, with no other
// upload in between.
VantorRenderer::TextureEntry* Borrow(const void* file, uint64_t tex0, uint64_t frame, int mono) {
    if (!NoteIsCurrent(frame, mono) || s_tri2_note.uploads != Uploads() || s_tri2_note.model == file) return nullptr;
    auto& models = ResidentModels();
    auto it = models.find(s_tri2_note.model);
    if (it == models.end()) return nullptr;
    ResidentPresetModel& owner = it->second;
    ResidentTextureBinding& binding = owner.bindings[mono];
    if (binding.captured) {
        auto hit = binding.map.find(tex0);
        if (hit != binding.map.end()) return hit->second;
    }
    // Remembered on the owner, so that its next capture resolves this value along with its own.
    if (!Contains(owner.tex0s, tex0) && !Contains(owner.borrowed, tex0)) owner.borrowed.push_back(tex0);
    // Resolving reads GS memory, so uploads that were skipped have to be replayed first. While the
    // owner is uncaptured the lookup is left to the renderer.
    if (!binding.captured || !(s_tri2_note.present || MaterializeTri2Note())) return nullptr;
    const sceGsTex0 t = AsTex0(tex0);
    VantorRenderer::TextureEntry* entry = Vantor_RendererResolveTexture(&t);
    if (entry) binding.map[tex0] = entry;
    return entry;
}

// Matches the callback shape of gra3dHostForEachTRI2Image; context is the UploadCoverage passed
// alongside it.
void AddImage(sceGsLoadImage* image, void* context) {
    static_cast<Vantor::GS::UploadCoverage*>(context)->Add(*image);
}

bool CoversAll(const Vantor::GS::UploadCoverage& coverage, const std::vector<uint64_t>& tex0s) {
    for (uint64_t tex0 : tex0s)
        if (!coverage.Covers(AsTex0(tex0))) return false;
    return true;
}

}  // namespace

// Collects the model's TRI2 units from unit 0 and the distinct TEX0 values of its textured meshes,
// then works out for each mode whether those uploads supply all the memory the values read.
void RegisterModelTextures(SGDFILEHEADER* file, ResidentPresetModel& model) {
    ForEachChunk(file, 0, [&](const ByteView& chunk, uint32_t type) {
        if (type != SGD_CHUNK_TRI2 && type != SGD_CHUNK_TRI2_MONO) return;
        // Widened and tested for a negative value before the unsigned cast below, which would
        // otherwise turn -1 into a huge offset.
        const int64_t offset = chunk.Get<int32_t>(12);
        if (offset < 0 || !chunk.In(16 + static_cast<uint64_t>(offset), 16)) return;
        Tri2Unit unit{reinterpret_cast<SGDTRI2FILEHEADER*>(chunk.p + 16 + offset), chunk.Get<int32_t>(8)};
        (type == SGD_CHUNK_TRI2 ? model.normalTri2 : model.monoTri2).push_back(unit);
    });
    const uint32_t units = file->unitCount;
    for (uint32_t u = 1; u + 1 < units; ++u) {
        ForEachChunk(file, u, [&](const ByteView& chunk, uint32_t type) {
            // The mask clears bit 0x20, so 0x12 and 0x32 both pass while 0x10, the untextured
            // kind, does not.
            if (type != SGD_CHUNK_MESH || (chunk.Get<uint8_t>(13) & 0xDF) != 0x12) return;
            uint64_t tex0;
            if (ReadPresetUnitTex0(chunk, &tex0) && !Contains(model.tex0s, tex0)) model.tex0s.push_back(tex0);
        });
    }
    if (!model.normalTri2.empty() && !model.tex0s.empty()) {
        Vantor::GS::UploadCoverage coverage;
        for (const Tri2Unit& u : model.normalTri2) gra3dHostForEachTRI2Image(u.count, u.data, AddImage, &coverage);
        // Taken before the mono images are added to the same accumulator: mode 0 has to manage
        // with the normal set, mode 1 may count both.
        model.coverage[0] = CoversAll(coverage, model.tex0s);
        for (const Tri2Unit& u : model.monoTri2) gra3dHostForEachTRI2Image(u.count, u.data, AddImage, &coverage);
        model.coverage[1] = CoversAll(coverage, model.tex0s);
    }
    // A mode whose uploads leave gaps is marked failed from the start, because its textures depend
    // on memory that others write.
    for (int m = 0; m < 2; ++m) model.bindings[m].failed = !model.coverage[m];
}

// Returns the bound texture, or null to let the renderer resolve the TEX0 itself. The binding is
// captured lazily, on the first draw that finds the model's full set of uploads in memory.
VantorRenderer::TextureEntry* ResolveResidentTexture(SGDFILEHEADER* file, uint64_t tex0) {
    if (!file || !Vantor_RendererGetResidentTextures()) return nullptr;
    ResidentPresetModel& model = RegisterModel(file);
    const uint64_t frame = Frame();
    const int mono = Mono();
    ResidentTextureBinding& binding = model.bindings[mono];
    if (model.normalTri2.empty()) {
        if (!mono || model.monoTri2.empty()) return Borrow(file, tex0, frame, mono);
        if (!binding.captured) return nullptr;
    } else if (!binding.captured) {
        // A note from another frame or mode says nothing about what GS memory holds now.
        if (binding.failed || !NoteIsCurrent(frame, mono)) return nullptr;
        // Needs real uploads, not skipped ones, with nothing written since. Monotone mode needs
        // both lists, matching how coverage[1] was worked out.
        if (Uploads() == s_tri2_note.uploads && s_tri2_note.model == file && s_tri2_note.present &&
            HeadsUploaded(model.normalTri2) && (!mono || HeadsUploaded(model.monoTri2))) {
            CaptureResidentTextures(model.tex0s, binding, model.borrowed);
        }
        if (!binding.captured) return nullptr;
    }
    auto hit = binding.map.find(tex0);
    if (hit != binding.map.end()) return hit->second;
    // A TEX0 outside the captured set means the binding cannot serve this model. Giving it up
    // makes TextureUploadBound let the real uploads through again.
    binding.captured = false;
    binding.failed = true;
    binding.map.clear();
    return nullptr;
}

// Without this the note would go on naming a model whose entry is about to be erased.
void RetireTextureNotes(const void* file) {
    if (s_tri2_note.model == file) s_tri2_note = Tri2UploadNote{};
}

}  // namespace VantorGraph3d

using namespace VantorGraph3d;

namespace PortGraph3d {

// Returns 1 when the caller can skip the upload because the model's textures are already bound,
// and 0 when it must upload. After a real upload the caller reports it through NoteTextureUpload.
int TextureUploadBound(const void* firstTri2) {
    Record("TextureUploadBound", nullptr, nullptr, firstTri2);
    if (g_forced_bound) return 1;
    // Taken before the early returns, since NoteTextureUpload relies on it even when this call
    // answers 0.
    s_tri2_uploads_before = Uploads();
    SGDFILEHEADER* file = DrawnStaticModel();
    if (!firstTri2 || !Vantor_RendererGetResidentTextures() || !file) return 0;
    ResidentPresetModel& model = RegisterModel(file);
    if (!IsUnit(model.normalTri2, firstTri2) && !IsUnit(model.monoTri2, firstTri2)) return 0;
    const uint64_t frame = Frame();
    const int mono = Mono();
    if (model.coverage[mono]) {
        // Covered but not captured yet: the uploads have to happen for real once so that a capture
        // can follow.
        if (!model.bindings[mono].captured) return 0;
        Tri2UploadNote& note = s_tri2_note;
        if (note.model != file || note.frame != frame || note.mono != mono || note.uploads != s_tri2_uploads_before)
            note.list.clear();
        note.model = file;
        note.list.push_back(firstTri2);
        // Marks the noted contents as absent from GS memory, so Borrow or another model's upload
        // knows to replay them.
        note.present = false;
        note.frame = frame;
        note.mono = mono;
        note.uploads = Uploads();
        Vantor_RendererCountSkippedTextureUpload();
        return 1;
    }
    // A model without full coverage may read memory that another model was meant to fill. If those
    // uploads were skipped, they are replayed before this model adds its own.
    if (s_tri2_note.model != file && !s_tri2_note.present && NoteIsCurrent(frame, mono) &&
        s_tri2_note.uploads == s_tri2_uploads_before && MaterializeTri2Note()) {
        // The replay moved the count, so the snapshot is retaken to stand for the state just
        // before the caller's own upload.
        s_tri2_uploads_before = Uploads();
    }
    return 0;
}

void NoteTextureUpload(const void* firstTri2) {
    Record("NoteTextureUpload", nullptr, nullptr, firstTri2);
    Tri2UploadNote& note = s_tri2_note;
    const void* file = gra3dsgdGetData();
    const uint64_t frame = Frame();
    const int mono = Mono();
    // Say the snapshot was 40 and the upload raised the count to 43, which is stored. The next
    // snapshot of 43 continues the list, while 44 means a foreign upload and starts a new one.
    if (note.model != file || note.frame != frame || note.mono != mono || note.uploads != s_tri2_uploads_before) {
        note.list.clear();
        // Set just for a fresh list; one that already holds skipped uploads stays marked as
        // absent.
        note.present = true;
    }
    note.model = file;
    note.list.push_back(firstTri2);
    note.frame = frame;
    note.mono = mono;
    note.uploads = Uploads();
}

// Walks the chunk's quadwords, remembering the last values written to registers 0x50 to 0x53,
// until it meets an image tag that those values describe. That one image is uploaded and the walk
// ends.
void UploadGsImage(SGDPROCUNITHEADER* chunk) {
    Record("UploadGsImage", nullptr, nullptr, chunk);
    // The header must be readable before its type and count are looked at.
    if (!chunk || Vantor_Ps2BytesFrom(chunk) < 16) return;
    const ByteView head{reinterpret_cast<uint8_t*>(chunk), 16};
    const uint32_t count = head.Get<uint32_t>(8);
    // The cap of 0x100000 quadwords limits the payload to 16 MiB.
    if (head.Get<uint32_t>(4) != SGD_CHUNK_GSIMAGE || count < 1 || count > 0x100000) return;
    const ByteView view{reinterpret_cast<uint8_t*>(chunk), 16 + 16ull * count};
    if (Vantor_Ps2BytesFrom(chunk) < view.size) return;
    uint64_t regs[4] = {};
    bool seen[4] = {};
    for (uint32_t q = 0; q < count; ++q) {
        const uint64_t at = 16 + 16ull * q;
        const uint64_t low = view.Get<uint64_t>(at);
        const uint32_t nloop = low & 0x7FFF;
        // The data the tag announces must fit in the chunk: with count 10, a tag at q = 5 can
        // carry at most 4 quadwords.
        const bool imageTag = ((low >> 58) & 3) == 2 && nloop != 0 && q + 1ull + nloop <= count;
        const int64_t width = static_cast<int64_t>(regs[2] & 0xFFF), height = static_cast<int64_t>((regs[2] >> 32) & 0xFFF);
        if (imageTag && seen[0] && seen[1] && seen[2] && seen[3] && (regs[3] & 3) == 0 && width != 0 && height != 0) {
            // The transfer reads only the data the tag carries.
            const int psm = static_cast<int>((regs[0] >> 56) & 0x3F);
            const int64_t size = Vantor::GS::TextureByteSize(psm, width, height);
            // An image of 16384 bytes needs an nloop of at least 1024; with less, the upload would
            // read past the tag's data.
            if (size <= 0 || size > 16ll * nloop) return;
            sceGsLoadImage image;
            std::memset(&image, 0, sizeof image);
            auto* bytes = reinterpret_cast<uint8_t*>(&image);
            for (int r = 0; r < 4; ++r) {
                // Each register takes 16 bytes after the first quadword, value then address: r = 2
                // puts its value at byte 48 and 0x52 at byte 56.
                const uint64_t address = 0x50u + static_cast<uint64_t>(r);
                std::memcpy(bytes + 16 + 16 * r, &regs[r], 8);
                std::memcpy(bytes + 24 + 16 * r, &address, 8);
            }
            std::memcpy(&image.giftag1, view.p + at, 16);
            Vantor_GsUpload(&image, view.p + at + 16);
            return;
        }
        // Otherwise the quadword is taken as a register write, with the value in the low half and
        // the register number in the low 7 bits of the high half.
        const uint32_t reg = view.Get<uint32_t>(at + 8) & 0x7F;
        if (reg >= 0x50 && reg <= 0x53) {
            regs[reg - 0x50] = low;
            seen[reg - 0x50] = true;
        }
    }
}

}  // namespace PortGraph3d
