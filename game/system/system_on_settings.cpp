// The sound side's start-up record as the game fills it, apart from the
// game's entry so that the tests of the sound side start from it too.
#include "game/sound/ee_iop.h"
#include "game/system/gamemain.h"

void SystemONSettings(EEIOP_DEF* out) {
    EEIOP_DEF& def = *out;
    def = EEIOP_DEF{};
    def.iop_image = "cdrom0:\\IOPRP300.IMG;1";
    def.module_list = "cdrom0:\\MURAIRX.HIL;1";
    def.module_data = "cdrom0:\\MURAIRX.DIL;1";
    def.media_mode = 2;
    def.load_queue_size = 50;
    def.bank_slots = 40;
    def.auto_stream_slots = 10;
    def.auto_bd_slots = 5;
    def.stream_priority = 1;
    def.bank_priority = 5;
    def.decode_while_loading = 1;
    def.reboot = 1;
    def.spu_heap_start = 0x5010;
    def.spu_heap_size = 0x1FAFF0;
    def.root_path = "host0:";
    def.file_table_path = "cdrom0:\\MURA3.FHD;1";
    def.image_name = "IMG_BD.BIN";
}
