// The album's records: card file layout, the photo operations with their
// store copies, opening and closing over the camera's photo file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/2d/BpCtl.h"
#include "game/outgame/album.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_make.h"
#include "game/system/mc_path.h"
#include "game/system/mc_save.h"
#include "vantor/vantor_memory.h"

namespace {

// A used record whose store bytes carry its tag.
void PutAlbumPhoto(int side, int photo, int score, uint8_t tag, bool protect = false) {
    PHOTO_REC* r = AlbumGetPhoto(side, photo);
    ASSERT_NE(r, nullptr);
    if (!(r->flags & PFILE_USED)) AlbumSetPhotoNum(side, AlbumGetPhotoNum(side) + 1);
    r->flags = PFILE_USED;
    r->score = static_cast<uint32_t>(score);
    r->chapter = tag;
    r->place = tag;
    if (protect) {
        // Goes through the toggle instead of setting the bit, so the album's protect count moves
        // too. The toggle refuses a free photo, which is why the used flag is set first.
        ASSERT_EQ(AlbumPhotoProtectToggle(side, photo), 1);
    }
    uint8_t* store = AlbumGetPhotoBuf(side);
    ASSERT_NE(store, nullptr);
    // The store is indexed by the record's slot, not by the photo number, because the two part
    // ways once photos are sorted. Thumbnails come first, and the pictures start at
    // ALBUM_PIC_OFFSET.
    std::memset(store + r->slot * ALBUM_THUMB_SIZE, tag, ALBUM_THUMB_SIZE);
    std::memset(store + ALBUM_PIC_OFFSET + r->slot * ALBUM_PIC_SIZE, tag, ALBUM_PIC_SIZE);
}

uint8_t ThumbTag(int side, int photo) { return AlbumPhotoThumb(side, photo)[0]; }
// Reads the last byte of the picture, so one copied short of its full size would still show the
// old tag.
uint8_t PictureTag(int side, int photo) { return AlbumPhotoPicture(side, photo)[ALBUM_PIC_SIZE - 1]; }

// Gives each test a freshly opened album edit outside a game. The records and stores are global,
// so both ends of the fixture put the shared state back.
class Album : public ::testing::Test {
protected:
    void SetUp() override {
        BpArenaSet(0x8f8000, 0x345000);
        InitPhotoWrk();
        album_sel = {0, 0, -1, {-1, -1}};
        AlbumSetIngame(0, 0);
        ASSERT_EQ(AlbumEditInit(), 1);
    }
    // Closing can write side 0 back into the camera's photo file, so InitPhotoWrk runs after the
    // close. Tests that have already closed the album get a second AlbumEditEnd from here.
    void TearDown() override {
        AlbumSetIngame(0, 0);
        AlbumEditEnd();
        InitPhotoWrk();
    }
};

TEST_F(Album, CardFilesAreNamedAndSizedForEachAlbum) {
    char path[MC_NAME_MAX];
    // File 1 of type 3 holds a whole album; file 0 is the small header file, whose name repeats
    // its directory's.
    MemoryCardSetFilePath(path, 3, 1);
    EXPECT_STREQ(path, "/BESLES-71942MURA-BA3/Mura3Album2");
    MemoryCardSetFilePath(path, 3, 0);
    EXPECT_STREQ(path, "/BESLES-71942MURA-BA3/BESLES-71942MURA-BA3");
    EXPECT_EQ(GetMemoryCardDataSize(3, 0), 20);
    // 950796 bytes of album plus a 4-byte checksum at the end; the 20-byte header file is likewise
    // 16 plus 4.
    ASSERT_EQ(GetMemoryCardDataSize(3, 1), 950800);

    PutAlbumPhoto(0, 2, 700, 0xC3);
    AlbumInfoSetKind(0, 6);
    AlbumCurInfoStamp();
    std::vector<uint8_t> file(950800);
    SetMemoryCardSaveDataToBuff(file.data(), 3, 1);
    EXPECT_EQ(file[0], 1) << "photo count";
    // Records start after 4 bytes and take 32 each, so photo 2 begins at 68 and its flags lie at
    // 70.
    EXPECT_EQ(file[4 + 32 * 2 + 2], PFILE_USED);
    EXPECT_EQ(file[520], 6) << "kind";
    EXPECT_EQ(file[524 + 2 * 4096], 0xC3) << "thumbnails follow the record";
    // Sixteen thumbnails of 4096 bytes follow the 524-byte record: 524 + 65536 = 66060.
    EXPECT_EQ(file[66060 + 2 * 54112], 0xC3) << "then the pictures";
    EXPECT_EQ(GetMemoryCardDataCheckSum(&file[950796]), CalcMemoryCardDataCheckSum(file.data(), 950796));
    // True means the checksum holds and the file is whole, the reverse of what the name suggests.
    EXPECT_TRUE(MemoryCardCheckFileBroken(file.data(), 950800));

    std::vector<uint8_t> head(20);
    SetMemoryCardSaveDataToBuff(head.data(), 3, 0);
    EXPECT_EQ(head[12], 6);
    EXPECT_EQ(head[13], 1);
    EXPECT_EQ(GetMemoryCardDataCheckSum(&head[16]), CalcMemoryCardDataCheckSum(head.data(), 16));
}

TEST_F(Album, ACardRecordWithCountsSlotsOrKindOutOfRangeIsDamaged) {
    struct Case {
        int offset;
        uint8_t value;
        int ok;
    };
    // Offset 0 is the photo count, where 16 is a full album. 4 + 32 * 9 is the slot of photo 9, an
    // index, so 15 is the last good value and 16 is out. Kinds run from 0 to 8.
    const Case cases[] = {
        {0, 16, 1}, {0, 17, 0}, {1, 15, 1}, {1, 16, 0}, {4 + 32 * 9, 15, 1}, {4 + 32 * 9, 16, 0}, {520, 8, 1}, {520, 9, 0},
        {520, 0, 1},
    };
    for (const Case& c : cases) {
        uint8_t record[524];
        std::memcpy(record, &album_file[1], sizeof(record));
        record[c.offset] = c.value;
        EXPECT_EQ(AlbumFileCheck(record), c.ok) << "byte " << c.offset << " = " << int(c.value);
    }
}

TEST_F(Album, ProtectionStopsAtFifteenAndCountsBack) {
    for (int i = 0; i < 16; ++i) PutAlbumPhoto(1, i, i, uint8_t(i), i < 15);
    EXPECT_EQ(AlbumGetPFile(1)->protect, 15);
    EXPECT_EQ(AlbumPhotoProtectToggle(1, 15), 0);
    EXPECT_FALSE(AlbumPhotoIsProtected(1, 15));
    // The toggle returns 1 for lifting protection as well as for setting it. The count goes from
    // 15 to 14 and, with photo 15, back to 15, so photo 3 is refused afterwards.
    EXPECT_EQ(AlbumPhotoProtectToggle(1, 3), 1);
    EXPECT_EQ(AlbumPhotoProtectToggle(1, 15), 1);
    EXPECT_TRUE(AlbumPhotoIsProtected(1, 15));
    EXPECT_EQ(AlbumGetPFile(1)->protect, 15);
    EXPECT_EQ(AlbumPhotoProtectToggle(1, 3), 0) << "the sixteenth again";
    EXPECT_EQ(AlbumPhotoProtectToggle(0, 0), 0) << "a free photo";
}

TEST_F(Album, CopyTakesPictureAndFieldsButKeepsTheDestinationSlot) {
    PutAlbumPhoto(0, 4, 900, 0xA4, true);
    AlbumGetPhoto(0, 4)->mode = 1;
    PutAlbumPhoto(1, 7, 100, 0xB7);
    // Had the copy taken over slot 4 with the other fields, photo 7 would share its store bytes
    // with photo 4 of the same side.
    const int slot = AlbumPhotoGetAdrNo(1, 7);

    ASSERT_EQ(AlbumPhotoCopy(0, 4, 1, 7), 1);
    EXPECT_EQ(AlbumGetPhotoNum(1), 1) << "over a used photo the count stays";
    EXPECT_EQ(AlbumPhotoGetAdrNo(1, 7), slot);
    EXPECT_EQ(AlbumGetPhoto(1, 7)->flags, PFILE_USED) << "the copy is not protected";
    EXPECT_EQ(AlbumGetPhoto(1, 7)->score, 900u);
    EXPECT_EQ(AlbumGetPhoto(1, 7)->chapter, 0xA4);
    EXPECT_TRUE(AlbumPhotoIsFlag3(1, 7));
    EXPECT_EQ(ThumbTag(1, 7), 0xA4);
    EXPECT_EQ(PictureTag(1, 7), 0xA4);

    ASSERT_EQ(AlbumPhotoCopy(0, 4, 1, 0), 1);
    EXPECT_EQ(AlbumGetPhotoNum(1), 2) << "onto a free record the count grows";
    EXPECT_EQ(AlbumPhotoCopy(0, 5, 1, 1), 0) << "a free source";
    EXPECT_EQ(AlbumPhotoCopy(1, 0, 0, 4), 0) << "a protected destination";
    EXPECT_EQ(AlbumGetPhoto(0, 4)->score, 900u);

    AlbumGetPhoto(1, 0)->slot = 16;  // a damaged record from a save
    // Slots index a store of 16 places, so 16 is one past the end. The copy is refused whether the
    // bad record is source or destination.
    EXPECT_EQ(AlbumPhotoCopy(1, 0, 0, 9), 0);
    EXPECT_EQ(AlbumPhotoCopy(0, 4, 1, 0), 0);
    EXPECT_EQ(AlbumPhotoThumb(1, 0), nullptr);
}

TEST_F(Album, EraseFreesTheRecordAndKeepsItsBytes) {
    PutAlbumPhoto(1, 5, 321, 0x55);
    EXPECT_EQ(AlbumPhotoErase(1, 4), 0);
    ASSERT_EQ(AlbumPhotoErase(1, 5), 1);
    EXPECT_EQ(AlbumGetPhotoNum(1), 0);
    EXPECT_EQ(AlbumGetPhoto(1, 5)->flags, 0);
    EXPECT_EQ(AlbumGetPhoto(1, 5)->score, 321u);
    EXPECT_EQ(AlbumSearchUsedPhoto(1), -1);
    PutAlbumPhoto(1, 5, 321, 0x55, true);
    EXPECT_EQ(AlbumPhotoErase(1, 5), 0) << "protected";
}

TEST_F(Album, SortsMoveRecordsWithTheirPicturesInTheAskedOrder) {
    const int scores[] = {50, 300, 10, 200};
    for (int i = 0; i < 4; ++i) PutAlbumPhoto(1, i * 3, scores[i], uint8_t(0x10 + i));
    // Key 1 is the score, and the last argument picks the order: 0 for highest first, 1 for lowest
    // first.
    ASSERT_EQ(AlbumSortPhoto(1, 1, 0), 1);
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) {
        got.push_back(int(AlbumGetPhoto(1, i)->score));
        // Chapter and store bytes got the same tag, so they agree only while the moved record
        // still names its own slot.
        EXPECT_EQ(ThumbTag(1, i), AlbumGetPhoto(1, i)->chapter) << "the store follows the slot";
    }
    EXPECT_EQ(got, (std::vector<int>{300, 200, 50, 10}));
    ASSERT_EQ(AlbumSortPhoto(1, 1, 1), 1);
    EXPECT_EQ(AlbumGetPhoto(1, 0)->score, 10u);
    EXPECT_EQ(AlbumGetPhoto(1, 3)->score, 300u);
    EXPECT_EQ(AlbumSortPhoto(1, 3, 0), 0);
}

TEST_F(Album, KindResetEmptiesTheAlbumWithCoverOne) {
    PutAlbumPhoto(1, 1, 5, 1, true);
    AlbumInfoSetKind(1, 7);
    // ALBUM_KIND_RESET acts as a command and isn't kept: the kind reads 1 afterwards, and each
    // photo gets the slot of its own number again.
    AlbumInfoSetKind(1, ALBUM_KIND_RESET);
    EXPECT_EQ(AlbumInfoGetKind(1), 1);
    EXPECT_EQ(AlbumGetPhotoNum(1), 0);
    EXPECT_EQ(AlbumGetPFile(1)->protect, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(AlbumPhotoGetAdrNo(1, i), i);
    EXPECT_EQ(AlbumSearchFreePhoto(1), 0);
}

TEST_F(Album, OpenedFromAGameSideZeroIsTheCameraFileAndGoesBackCompacted) {
    EXPECT_EQ(AlbumInfoGetKind(0), 1);
    EXPECT_EQ(AlbumInfoGetKind(1), 1);
    AlbumEditEnd();

    PHOTO_REC* r = &GetCamPhotoFile()->rec[0];
    r->flags = PFILE_USED;
    r->score = 77;
    r->slot = 0;
    GetCamPhotoFile()->count = 1;
    // The camera file is copied at this call, so the score of 78 written next isn't seen and the
    // album opens with 77.
    AlbumSetIngame(1, 0);
    r->score = 78;  // after the snapshot
    ASSERT_EQ(AlbumEditInit(), 1);
    EXPECT_TRUE(AlbumInfoIsCamera(0));
    EXPECT_EQ(AlbumInfoGetKind(1), 1);
    EXPECT_EQ(AlbumGetPhoto(0, 0)->score, 77u);
    EXPECT_EQ(AlbumGetPhotoBuf(0), reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(PHOTO_THUMB_ADDR)));

    PutAlbumPhoto(1, 2, 500, 0x22);
    ASSERT_EQ(AlbumPhotoCopy(1, 2, 0, 6), 1);
    ASSERT_EQ(AlbumPhotoErase(0, 0), 1);
    AlbumEditEnd();
    EXPECT_EQ(GetFilePhotoNum(), 1);
    EXPECT_EQ(GetCamPhotoFile()->rec[0].score, 500u) << "compacted to the front";
    // Compacting moves the record from 6 to 0 but leaves its slot at 6, so the picture bytes
    // needn't move.
    EXPECT_EQ(GetCamPhotoFile()->rec[0].slot, 6);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(PHOTO_SLOT_ADDR))[6 * ALBUM_PIC_SIZE], 0x22);
    EXPECT_EQ(AlbumGetPhotoBuf(0), nullptr);
}

TEST_F(Album, WithoutRoomForTheSecondStoreTheAlbumDoesNotOpen) {
    AlbumEditEnd();
    // 0x1000 is 4096 bytes, the size of one thumbnail, while the store needs room for sixteen
    // thumbnails and their pictures.
    BpArenaSet(0x8f8000, 0x1000);
    EXPECT_EQ(AlbumEditInit(), 0);
    EXPECT_EQ(AlbumGetPhotoBuf(1), nullptr);
    EXPECT_EQ(AlbumPhotoCopy(0, 0, 1, 0), 0);
}

TEST_F(Album, InGameMarkIsKeptOnlyForAGame) {
    AlbumIngameFlagClear();
    EXPECT_EQ(AlbumIngameFlagGet(), 1) << "outside play it reads set";
    AlbumIngameFlagSet();
    AlbumSetIngame(1, 0);
    EXPECT_EQ(AlbumIngameFlagGet(), 0);
    AlbumIngameFlagSet();
    EXPECT_EQ(AlbumIngameFlagGet(), 1);
    void* block = nullptr;
    EXPECT_EQ(AlbumIngameSaveGet(&block), 8);
    EXPECT_EQ(*static_cast<int32_t*>(block), 1);
    AlbumIngameFlagClear();
}

TEST_F(Album, SlotHeadersClearAndCopyThroughTheCurrentAlbum) {
    AlbumSlotInfoClearAll();
    EXPECT_EQ(AlbumSlotInfoGet(2)->year, -1);
    EXPECT_EQ(AlbumSlotInfoGetPhotoNum(2), 255);
    album_sel.edit_side = 1;
    PutAlbumPhoto(1, 0, 1, 1);
    AlbumInfoSetKind(1, 4);
    AlbumCurInfoStamp();
    // The slot takes the stamped header, so stamping has to come first. edit_side chooses which
    // side counts as current.
    AlbumSlotInfoSetCur(2);
    EXPECT_EQ(AlbumSlotInfoGetKind(2), 4);
    EXPECT_EQ(AlbumSlotInfoGetPhotoNum(2), 1);
    EXPECT_EQ(AlbumSlotInfoGet(9), nullptr);
}

}  // namespace

// The edit operations and the view's rules, on the records alone.
#include "game/outgame/album_disp.h"
#include "game/outgame/album_edit.h"
#include "game/outgame/album_view.h"
#include "game/photo/compress.h"

namespace {

TEST_F(Album, MenuRowsFollowTheCurrentAlbum) {
    struct Case {
        bool camera;
        int photos;
        int mask;  // zoom, sort, save, load, help
    };
    // Bit 0 is zoom and bit 4 is help. An empty album still offers load and help, an empty camera
    // album nothing, and a filled camera album has no save or load.
    const Case cases[] = {
        {false, 0, 0b11000}, {false, 2, 0b11111}, {true, 0, 0b00000}, {true, 3, 0b10011},
    };
    for (const Case& c : cases) {
        AlbumInfoSetKind(1, ALBUM_KIND_RESET);
        if (c.camera) AlbumInfoSetKind(1, ALBUM_KIND_CAMERA);
        for (int i = 0; i < c.photos; ++i) PutAlbumPhoto(1, i, i, 1);
        album_sel.edit_side = 1;
        EXPECT_EQ(AlbumMenuGetRowMask(), c.mask) << c.camera << " " << c.photos;
    }
}

TEST_F(Album, EditSortAlternatesPerKeyAndStartsAgainHighestFirst) {
    for (int i = 0; i < 3; ++i) PutAlbumPhoto(0, i, 10 * (i + 1), uint8_t(i));
    AlbumEditSortOrderReset();
    ASSERT_EQ(AlbumEditSort(1), 1);
    EXPECT_EQ(AlbumGetPhoto(0, 0)->score, 30u);
    ASSERT_EQ(AlbumEditSort(1), 1);
    EXPECT_EQ(AlbumGetPhoto(0, 0)->score, 10u);
    AlbumEditSortOrderReset();
    ASSERT_EQ(AlbumEditSort(1), 1);
    EXPECT_EQ(AlbumGetPhoto(0, 0)->score, 30u);
}

TEST_F(Album, PhotoIsUnpackedOncePerChangeOfThePhotoShown) {
    PutAlbumPhoto(0, 0, 1, 1);
    PutAlbumPhoto(0, 1, 1, 2);
    AlbumDispCtrlInit();
    AlbumPhotoDisp(0, 0, 0, 0, 384, 128, 128);
    // The draw asks the decoder for the photo it was handed: requested and
    // under way.
    EXPECT_EQ(photo_expand.state, 1) << "requested";
    EXPECT_EQ(GetPhotoExpandNo(), AlbumPhotoGetAdrNo(0, 0));
    // Nothing runs the decoder in this test, so its finished state is written by hand. A later 1
    // can then only mean a new request.
    photo_expand.state = 2;  // unpacked
    AlbumPhotoDisp(0, 0, 0, 0, 384, 128, 128);
    EXPECT_EQ(photo_expand.state, 2) << "the same photo is not unpacked again";
    AlbumPhotoDisp(0, 1, 0, 0, 384, 128, 128);
    EXPECT_EQ(photo_expand.state, 1);
    EXPECT_EQ(GetPhotoExpandNo(), AlbumPhotoGetAdrNo(0, 1));
    photo_expand.state = 2;
    AlbumPhotoDisp(0, 5, 0, 0, 384, 128, 128);
    EXPECT_EQ(photo_expand.state, 2) << "a free photo draws nothing";
}

TEST_F(Album, GuideLineZeroHidesTheDetailsAndAFreeFrameShowsAtHalf) {
    AlbumViewMsgInit();
    AlbumViewMsgStep();
    EXPECT_EQ(AlbumViewDetailAlpha(128), 128);
    AlbumViewMsgSet(0, 89, 22);
    AlbumViewMsgStep();
    EXPECT_EQ(AlbumViewDetailAlpha(128), 0);
    AlbumViewMsgSet(0, -1, -1);
    AlbumViewMsgStep();
    EXPECT_EQ(AlbumViewDetailAlpha(96), 96);
    EXPECT_EQ(AlbumViewFrameAlpha(128, 0), 64);
    EXPECT_EQ(AlbumViewFrameAlpha(128, 1), 128);
}

TEST_F(Album, FadeLayerLabelPerPhase) {
    const int table[][2] = {{8, 13}, {24, 0}, {28, 0}, {52, 0}, {78, 0}, {79, 0}, {106, 0}, {53, 4}, {54, 14}, {9, -1}};
    for (const auto& row : table) EXPECT_EQ(AlbumViewFadeLabel(row[0]), row[1]) << row[0];
}

TEST_F(Album, CoverPictureFollowsKindAndPage) {
    struct Case {
        // A cover's file is 2102 plus the kind: 1 gives 2103 and 8 gives 2110. A page that is off
        // or a kind above 8 gives -2, no cover.
        int kind, on, file;
    } const cases[] = {
        {ALBUM_KIND_CAMERA, 1, 2102}, {1, 1, 2103}, {8, 1, 2110}, {5, 0, -2}, {128, 1, -2}, {200, 1, -2},
    };
    for (const Case& c : cases) {
        AlbumInfoSetKind(1, c.kind);
        AlbumViewPageSetOn(1, c.on);
        EXPECT_EQ(AlbumViewCoverFile(1), c.file) << c.kind << " " << c.on;
    }
    EXPECT_EQ(AlbumViewCoverFile(2), -2);
    AlbumViewPageSetOn(1, 1);
}

}  // namespace
