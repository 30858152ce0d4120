/*
 * Collects the game's file table functions, a whole-file loader and two state queries, and
 * registers them with the save interface. Install() does the wiring once the record is full; after
 * that the interface calls back into the game through these pointers.
 */
#include "port/port_save_ui.h"

#include "game/file/filetable.h"
#include "game/file/load_service.h"
#include "game/system/gphase.h"
#include "game/system/mc_ctrl.h"
#include "vantor/vantor_ui_save_preview.h"
#include "vantor/vantor_ui_saves.h"

namespace PortSaveUi {

namespace {

// Always asks for a whole file: bytes, total and table size are all the one size given, and the
// offset is 0. It returns nothing, so the caller learns no result from this call.
void Serve(int file, int sector, int size, const char* name, const char* compressed_name, int compressed,
           uint8_t* buffer) {
    Vantor_FileLoadRequest request{};
    request.destination = reinterpret_cast<uint64_t>(buffer);
    request.bytes = size;
    request.sector = sector;
    request.plain_name = name;
    request.compressed_name = compressed_name;
    request.table_size = size;
    request.offset = 0;
    request.total = size;
    request.compressed = compressed;
    request.sound_memory = 0;
    request.file = file;
    Vantor_FileLoadServe(&request);
}

int LeafPhase() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    // With no leaf node the answer is -1 instead of a read through null.
    return leaf ? leaf->phase : -1;
}

bool CardInUse() { return MemoryCardIsInUse(); }

}  // namespace

void Install() {
    VantorUiSavePreview::Game game;
    game.file_count = GetFileNum;
    game.file_size = GetFileSize;
    game.start_sector = GetFileStartSector;
    game.compressed = cddatIsCmpFile;
    game.file_name = GetFileNameBuffer;
    game.serve = Serve;
    game.leaf_phase = LeafPhase;
    VantorUiSavePreview::SetGame(game);
    VantorUiSaves::SetCardInUse(CardInUse);
}

}  // namespace PortSaveUi
