// The phase table and the handler tables. Handlers belong to the screens and
// modes they run; an entry stays empty until its screen exists.
#include "game/system/gphase.h"

#include "game/ingame/ev_macro.h"
#include "game/ingame/pause.h"
#include "game/ingame/phase12.h"
#include "game/ingame/story_door.h"
#include "game/ingame/story_game_clear.h"
#include "game/ingame/story_main.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/story_night.h"
#include "game/ingame/story_save.h"
#include "game/ingame/story_save_mc.h"
#include "game/menu/gameover.h"
#include "game/menu/ghost_list.h"
#include "game/menu/menu_cassette.h"
#include "game/menu/menu_file.h"
#include "game/menu/menu_item.h"
#include "game/menu/story_menu_doc.h"
#include "game/menu/story_menu_film.h"
#include "game/menu/story_menu_map.h"
#include "game/menu/puzzle.h"
#include "game/menu/story_menu.h"
#include "game/menu/puzzle_kamon.h"
#include "game/menu/puzzle_kaza.h"
#include "game/menu/puzzle_kusi.h"
#include "game/menu/puzzle_rousoku.h"
#include "game/menu/puzzle_sizume.h"
#include "game/outgame/ClearMenu.h"
#include "game/outgame/album_card.h"
#include "game/outgame/album_edit.h"
#include "game/outgame/album_zoom.h"
#include "game/outgame/framerate_sel.h"
#include "game/outgame/lang_sel.h"
#include "game/outgame/mission_end.h"
#include "game/outgame/mission_list.h"
#include "game/outgame/mission_mode.h"
#include "game/outgame/option_scr.h"
#include "game/outgame/start_menu.h"
#include "game/outgame/start_menu_gallery.h"
#include "game/outgame/start_menu_option.h"
#include "game/outgame/title_menu.h"
#include "game/outgame/title_room.h"
#include "game/photo/cine_menu.h"
#include "game/photo/photo_dat.h"
#include "game/photo/story_develop.h"
#include "game/player/candle_ctrl.h"
#include "game/player/photo.h"
#include "game/system/gphase_boot.h"

// depth, parent, first child, child count; every phase has all five handlers
// unless marked (init, one, end).
const GPHASE_TREE_DEF gphase_tree_def[GPHASE_MAX] = {
    {0, -1, 1, 12},  // 0 super
    {1, 0, -1, 0},  // 1 Boot_PadCheck (init, one, end)
    {1, 0, -1, 0},  // 2 LangSel_Main (init, one, end)
    {1, 0, 13, 2},  // 3 Boot_Main
    {1, 0, -1, 0},  // 4 Logo_Main (init, one, end)
    {1, 0, 15, 3},  // 5 Title_Mode
    {1, 0, 18, 1},  // 6 FrameRateSel_Main
    {1, 0, 19, 5},  // 7 Option_Main
    {1, 0, 24, 5},  // 8 Album_Main
    {1, 0, 29, 22},  // 9 Story_Main
    {1, 0, -1, 0},  // 10 GameOver (init, one, end)
    {1, 0, -1, 0},  // 11 Phase11 (init, one, end)
    {1, 0, -1, 0},  // 12 Phase12 (init, one, end)
    {2, 3, -1, 0},  // 13 Boot_Load (init, one, end)
    {2, 3, -1, 0},  // 14 AutoLoad_Main (init, one, end)
    {2, 5, -1, 0},  // 15 Title_Top (init, one, end)
    {2, 5, -1, 0},  // 16 Title_Move_Movie (init, one, end)
    {2, 5, 51, 1},  // 17 Title_Menu
    {2, 6, -1, 0},  // 18 Title_FrameRate_Sel (init, one, end)
    {2, 7, -1, 0},  // 19 OptionTop (init, one, end)
    {2, 7, -1, 0},  // 20 OptionSystem (init, one, end)
    {2, 7, -1, 0},  // 21 OptionAkarusa (init, one, end)
    {2, 7, -1, 0},  // 22 OptionSousa (init, one, end)
    {2, 7, -1, 0},  // 23 OptionButton (init, one, end)
    {2, 8, -1, 0},  // 24 Album_Open (init, one, end)
    {2, 8, -1, 0},  // 25 Album_Copy (init, one, end)
    {2, 8, 52, 3},  // 26 Album_Menu
    {2, 8, -1, 0},  // 27 Album_Save (init, one, end)
    {2, 8, -1, 0},  // 28 Album_Load (init, one, end)
    {2, 9, 55, 2},  // 29 Story_Start
    {2, 9, -1, 0},  // 30 Story_NowLoading (init, one, end)
    {2, 9, -1, 0},  // 31 Story_Mission_St (init, one, end)
    {2, 9, -1, 0},  // 32 Story_Normal (init, one, end)
    {2, 9, -1, 0},  // 33 Story_Photo (init, one, end)
    {2, 9, -1, 0},  // 34 Story_Door_Open (init, one, end)
    {2, 9, -1, 0},  // 35 Story_NightChange (init, one, end)
    {2, 9, -1, 0},  // 36 Story_RoomReload (init, one, end)
    {2, 9, 57, 8},  // 37 Story_Menu
    {2, 9, 65, 1},  // 38 Story_Develop
    {2, 9, 66, 2},  // 39 Story_SceneMovie
    {2, 9, 68, 1},  // 40 Story_LoadGame
    {2, 9, 69, 1},  // 41 Story_SaveGame
    {2, 9, -1, 0},  // 42 Story_GameClear (init, one, end)
    {2, 9, 70, 1},  // 43 Story_ClearMenu
    {2, 9, -1, 0},  // 44 Story_Pause (init, one, end)
    {2, 9, -1, 0},  // 45 Story_Peeping (init, one, end)
    {2, 9, -1, 0},  // 46 Story_Cassette (init, one, end)
    {2, 9, -1, 0},  // 47 Story_CineMenu (init, one, end)
    {2, 9, -1, 0},  // 48 Story_CandleMono (init, one, end)
    {2, 9, 71, 6},  // 49 Story_Puzzle
    {2, 9, 77, 1},  // 50 Story_Mission_End
    {3, 17, -1, 0},  // 51 Title_NewGame (init, one, end)
    {3, 26, 78, 1},  // 52 Album_Sort
    {3, 26, 79, 1},  // 53 Album_Zoom
    {3, 26, -1, 0},  // 54 Album_Help (init, one, end)
    {3, 29, 80, 4},  // 55 StartMenu_Main
    {3, 29, -1, 0},  // 56 Story_Opening (init, one, end)
    {3, 37, -1, 0},  // 57 StoryMenu_Top (init, one, end)
    {3, 37, -1, 0},  // 58 StoryMenu_Map (init, one, end)
    {3, 37, -1, 0},  // 59 StoryMenu_Item (init, one, end)
    {3, 37, -1, 0},  // 60 StoryMenu_Film (init, one, end)
    {3, 37, 84, 2},  // 61 StoryMenu_Photo
    {3, 37, 86, 2},  // 62 StoryMenu_File
    {3, 37, 88, 1},  // 63 StoryMenu_GhostList
    {3, 37, -1, 0},  // 64 StoryMenu_Camera (init, one, end)
    {3, 38, -1, 0},  // 65 Story_DevelopFilm (init, one, end)
    {3, 39, 89, 1},  // 66 Story_Scene
    {3, 39, 90, 1},  // 67 Story_Movie
    {3, 40, -1, 0},  // 68 Story_LoadGame_Mc (init, one, end)
    {3, 41, -1, 0},  // 69 Story_SaveGame_Mc (init, one, end)
    {3, 43, -1, 0},  // 70 Story_ClearMenu_Main (init, one, end)
    {3, 49, -1, 0},  // 71 Story_PuzzleNoItem (init, one, end)
    {3, 49, 91, 4},  // 72 Story_PzlKusi
    {3, 49, 95, 2},  // 73 Story_PzlKaza
    {3, 49, 97, 3},  // 74 Story_PzlKamon
    {3, 49, 100, 4},  // 75 Story_PzlSizume
    {3, 49, 104, 2},  // 76 Story_PzlRousoku
    {3, 50, -1, 0},  // 77 Story_Mission_Result (init, one, end)
    {4, 52, -1, 0},  // 78 Album_Confirm (init, one, end)
    {4, 53, 106, 1},  // 79 Album_ZoomSort
    {4, 55, 107, 2},  // 80 StartMenu_Top
    {4, 55, 109, 2},  // 81 StartMenu_Option
    {4, 55, 111, 3},  // 82 StartMenu_Gallery
    {4, 55, 114, 2},  // 83 StartMenu_Mission
    {4, 61, -1, 0},  // 84 StoryMenu_PhotoDetail (init, one, end)
    {4, 61, -1, 0},  // 85 StoryMenu_PhotoMap (init, one, end)
    {4, 62, -1, 0},  // 86 StoryMenu_FileDetail (init, one, end)
    {4, 62, -1, 0},  // 87 StoryMenu_FileFirst (init, one, end)
    {4, 63, -1, 0},  // 88 StoryMenu_GhostListBonus (init, one, end)
    {4, 66, -1, 0},  // 89 Story_Scene_Main (init, one, end)
    {4, 67, -1, 0},  // 90 Story_Movie_Main (init, one, end)
    {4, 72, -1, 0},  // 91 PzlKusi_Select (init, one, end)
    {4, 72, -1, 0},  // 92 PzlKusi_Move (init, one, end)
    {4, 72, -1, 0},  // 93 PzlKusi_Slide (init, one, end)
    {4, 72, -1, 0},  // 94 PzlKusi_Retry (init, one, end)
    {4, 73, -1, 0},  // 95 PzlKaza_Select (init, one, end)
    {4, 73, -1, 0},  // 96 PzlKaza_Turn (init, one, end)
    {4, 74, -1, 0},  // 97 PzlKamon_Select (init, one, end)
    {4, 74, -1, 0},  // 98 PzlKamon_Move (init, one, end)
    {4, 74, -1, 0},  // 99 PzlKamon_Retry (init, one, end)
    {4, 75, -1, 0},  // 100 PzlSizume_Daiza (init, one, end)
    {4, 75, -1, 0},  // 101 PzlSizume_Stone (init, one, end)
    {4, 75, -1, 0},  // 102 PzlSizume_Remove (init, one, end)
    {4, 75, 116, 2},  // 103 PzlSizume_Play
    {4, 76, -1, 0},  // 104 PzlRousoku_Select (init, one, end)
    {4, 76, -1, 0},  // 105 PzlRousoku_Check (init, one, end)
    {5, 79, -1, 0},  // 106 Album_ZoomConfirm (init, one, end)
    {5, 80, -1, 0},  // 107 StartMenu_Difficulty (init, one, end)
    {5, 80, 118, 1},  // 108 StartMenu_Costume
    {5, 81, -1, 0},  // 109 StartMenu_OptionMain (init, one, end)
    {5, 81, -1, 0},  // 110 StartMenu_OptionSave (init, one, end)
    {5, 82, -1, 0},  // 111 StartMenu_GalleryMain (init, one, end)
    {5, 82, -1, 0},  // 112 StartMenu_GalleryView (init, one, end)
    {5, 82, -1, 0},  // 113 StartMenu_GalleryMura (init, one, end)
    {5, 83, 119, 1},  // 114 StartMenu_MissionMain
    {5, 83, -1, 0},  // 115 StartMenu_MissionSave (init, one, end)
    {5, 103, -1, 0},  // 116 PzlSizume_PlayClear (init, one, end)
    {5, 103, -1, 0},  // 117 PzlSizume_PlayWrong (init, one, end)
    {6, 108, -1, 0},  // 118 StartMenu_CostumeSel (init, one, end)
    {6, 114, -1, 0},  // 119 StartMenu_MissionSel (init, one, end)
};

GPHASE_INI_FUNC ini_func[GPHASE_MAX] = {
    init_super, init_Boot_PadCheck, init_LangSel_Main, init_Boot_Main, init_Logo_Main,  // 0
    init_TitleRoom_Mode, init_FrameRateSel_Main, init_Option_Main, init_Album_Main, init_Story_Main,  // 5
    init_GameOver, init_Phase11, init_Phase12, init_Boot_Load, init_AutoLoad_Main,  // 10
    init_Title_Top, init_Title_Move_Movie, init_Title_Menu, init_Title_FrameRate_Sel, init_OptionTop,  // 15
    init_OptionSystem, init_OptionAkarusa, init_OptionSousa, init_OptionButton, init_Album_Open,  // 20
    init_Album_Copy, init_Album_Menu, init_Album_Save, init_Album_Load, init_Story_Start,  // 25
    init_Story_NowLoading, init_Story_Mission_St, init_Story_Normal, init_Story_Photo, init_Story_Door_Open,  // 30
    init_Story_NightChange, init_Story_RoomReload, init_Story_Menu, init_Story_Develop, init_Story_SceneMovie,  // 35
    init_Story_LoadGame, init_Story_SaveGame, init_Story_GameClear, init_Story_ClearMenu, init_Story_Pause,  // 40
    init_Story_Peeping, init_Story_Cassette, init_Story_CineMenu, init_Story_CandleMono, init_Story_Puzzle,  // 45
    init_Story_Mission_End, init_Title_NewGame, init_Album_Sort, init_Album_Zoom, init_Album_Help,  // 50
    init_StartMenu_Main, init_Story_Opening, init_StoryMenu_Top, init_StoryMenu_Map, init_StoryMenu_Item,  // 55
    init_StoryMenu_Film, init_StoryMenu_Photo, init_StoryMenu_File, init_StoryMenu_GhostList, init_StoryMenu_Camera,  // 60
    init_Story_DevelopFilm, init_Story_Scene, init_Story_Movie, init_Story_LoadGame_Mc, init_Story_SaveGame_Mc,  // 65
    init_Story_ClearMenu_Main, init_Story_PuzzleNoItem, init_Story_PzlKusi, init_Story_PzlKaza, init_Story_PzlKamon,  // 70
    init_Story_PzlSizume, init_Story_PzlRousoku, init_Story_Mission_Result, init_Album_Confirm, init_Album_ZoomSort,  // 75
    init_StartMenu_Top, init_StartMenu_Option, init_StartMenu_Gallery, init_StartMenu_Mission, init_StoryMenu_PhotoDetail,  // 80
    init_StoryMenu_PhotoMap, init_StoryMenu_FileDetail, init_StoryMenu_FileFirst, init_StoryMenu_GhostListBonus, init_Story_Scene_Main,  // 85
    init_Story_Movie_Main, init_PzlKusi_Select, init_PzlKusi_Move, init_PzlKusi_Slide, init_PzlKusi_Retry,  // 90
    init_PzlKaza_Select, init_PzlKaza_Turn, init_PzlKamon_Select, init_PzlKamon_Move, init_PzlKamon_Retry,  // 95
    init_PzlSizume_Daiza, init_PzlSizume_Stone, init_PzlSizume_Remove, init_PzlSizume_Play, init_PzlRousoku_Select,  // 100
    init_PzlRousoku_Check, init_Album_ZoomConfirm, init_StartMenu_Difficulty, init_StartMenu_Costume, init_StartMenu_OptionMain,  // 105
    init_StartMenu_OptionSave, init_StartMenu_GalleryMain, init_StartMenu_GalleryView, init_StartMenu_GalleryMura, init_StartMenu_MissionMain,  // 110
    init_StartMenu_MissionSave, init_PzlSizume_PlayClear, init_PzlSizume_PlayWrong, init_StartMenu_CostumeSel, init_StartMenu_MissionSel,  // 115
};
GPHASE_PRE_FUNC pre_func[GPHASE_MAX] = {
    pre_super, nullptr, nullptr, pre_Boot_Main, nullptr,  // 0
    pre_TitleRoom_Mode, pre_FrameRateSel_Main, pre_Option_Main, pre_Album_Main, pre_Story_Main,  // 5
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 10
    nullptr, nullptr, pre_Title_Menu, nullptr, nullptr,  // 15
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 20
    nullptr, pre_Album_Menu, nullptr, nullptr, nullptr,  // 25
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 30
    nullptr, nullptr, pre_Story_Menu, pre_Story_Develop, nullptr,  // 35
    pre_Story_LoadGame, pre_Story_SaveGame, nullptr, pre_Story_ClearMenu, nullptr,  // 40
    nullptr, nullptr, nullptr, nullptr, pre_Story_Puzzle,  // 45
    nullptr, nullptr, pre_Album_Sort, pre_Album_Zoom, nullptr,  // 50
    pre_StartMenu_Main, nullptr, nullptr, nullptr, nullptr,  // 55
    nullptr, nullptr, nullptr, pre_StoryMenu_GhostList, nullptr,  // 60
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 65
    nullptr, nullptr, pre_Story_PzlKusi, pre_Story_PzlKaza, pre_Story_PzlKamon,  // 70
    pre_Story_PzlSizume, pre_Story_PzlRousoku, nullptr, nullptr, pre_Album_ZoomSort,  // 75
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 80
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 85
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 90
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 95
    nullptr, nullptr, nullptr, pre_PzlSizume_Play, nullptr,  // 100
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 105
    nullptr, nullptr, nullptr, nullptr, pre_StartMenu_MissionMain,  // 110
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 115
};
GPHASE_ONE_FUNC one_func[GPHASE_MAX] = {
    one_super, one_Boot_PadCheck, one_LangSel_Main, one_Boot_Main, one_Logo_Main,  // 0
    one_Title_Mode, one_FrameRateSel_Main, one_Option_Main, one_Album_Main, one_Story_Main,  // 5
    one_GameOver, one_Phase11, one_Phase12, one_Boot_Load, one_AutoLoad_Main,  // 10
    one_Title_Top, one_Title_Move_Movie, one_Title_Menu, one_Title_FrameRate_Sel, one_OptionTop,  // 15
    one_OptionSystem, one_OptionAkarusa, one_OptionSousa, one_OptionButton, one_Album_Open,  // 20
    one_Album_Copy, one_Album_Menu, one_Album_Save, one_Album_Load, one_Story_Start,  // 25
    one_Story_NowLoading, one_Story_Mission_St, one_Story_Normal, one_Story_Photo, one_Story_Door_Open,  // 30
    one_Story_NightChange, one_Story_RoomReload, one_Story_Menu, one_Story_Develop, one_Story_SceneMovie,  // 35
    one_Story_LoadGame, one_Story_SaveGame, one_Story_GameClear, one_Story_ClearMenu, one_Story_Pause,  // 40
    one_Story_Peeping, one_Story_Cassette, one_Story_CineMenu, one_Story_CandleMono, one_Story_Puzzle,  // 45
    one_Story_Mission_End, one_Title_NewGame, one_Album_Sort, one_Album_Zoom, one_Album_Help,  // 50
    one_StartMenu_Main, one_Story_Opening, one_StoryMenu_Top, one_StoryMenu_Map, one_StoryMenu_Item,  // 55
    one_StoryMenu_Film, one_StoryMenu_Photo, one_StoryMenu_File, one_StoryMenu_GhostList, one_StoryMenu_Camera,  // 60
    one_Story_DevelopFilm, one_Story_Scene, one_Story_Movie, one_Story_LoadGame_Mc, one_Story_SaveGame_Mc,  // 65
    one_Story_ClearMenu_Main, one_Story_PuzzleNoItem, one_Story_PzlKusi, one_Story_PzlKaza, one_Story_PzlKamon,  // 70
    one_Story_PzlSizume, one_Story_PzlRousoku, one_Story_Mission_Result, one_Album_Confirm, one_Album_ZoomSort,  // 75
    one_StartMenu_Top, one_StartMenu_Option, one_StartMenu_Gallery, one_StartMenu_Mission, one_StoryMenu_PhotoDetail,  // 80
    one_StoryMenu_PhotoMap, one_StoryMenu_FileDetail, one_StoryMenu_FileFirst, one_StoryMenu_GhostListBonus, one_Story_Scene_Main,  // 85
    one_Story_Movie_Main, one_PzlKusi_Select, one_PzlKusi_Move, one_PzlKusi_Slide, one_PzlKusi_Retry,  // 90
    one_PzlKaza_Select, one_PzlKaza_Turn, one_PzlKamon_Select, one_PzlKamon_Move, one_PzlKamon_Retry,  // 95
    one_PzlSizume_Daiza, one_PzlSizume_Stone, one_PzlSizume_Remove, one_PzlSizume_Play, one_PzlRousoku_Select,  // 100
    one_PzlRousoku_Check, one_Album_ZoomConfirm, one_StartMenu_Difficulty, one_StartMenu_Costume, one_StartMenu_OptionMain,  // 105
    one_StartMenu_OptionSave, one_StartMenu_GalleryMain, one_StartMenu_GalleryView, one_StartMenu_GalleryMura, one_StartMenu_MissionMain,  // 110
    one_StartMenu_MissionSave, one_PzlSizume_PlayClear, one_PzlSizume_PlayWrong, one_StartMenu_CostumeSel, one_StartMenu_MissionSel,  // 115
};
GPHASE_AFTER_FUNC after_func[GPHASE_MAX] = {
    after_super, nullptr, nullptr, after_Boot_Main, nullptr,  // 0
    after_Title_Mode, after_FrameRateSel_Main, after_Option_Main, after_Album_Main, after_Story_Main,  // 5
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 10
    nullptr, nullptr, after_Title_Menu, nullptr, nullptr,  // 15
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 20
    nullptr, after_Album_Menu, nullptr, nullptr, nullptr,  // 25
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 30
    nullptr, nullptr, after_Story_Menu, after_Story_Develop, nullptr,  // 35
    after_Story_LoadGame, after_Story_SaveGame, nullptr, after_Story_ClearMenu, nullptr,  // 40
    nullptr, nullptr, nullptr, nullptr, after_Story_Puzzle,  // 45
    after_Story_Mission_End, nullptr, after_Album_Sort, after_Album_Zoom, nullptr,  // 50
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 55
    nullptr, nullptr, nullptr, after_StoryMenu_GhostList, nullptr,  // 60
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 65
    nullptr, nullptr, after_Story_PzlKusi, after_Story_PzlKaza, after_Story_PzlKamon,  // 70
    after_Story_PzlSizume, after_Story_PzlRousoku, nullptr, nullptr, after_Album_ZoomSort,  // 75
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 80
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 85
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 90
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 95
    nullptr, nullptr, nullptr, after_PzlSizume_Play, nullptr,  // 100
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 105
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 110
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 115
};
GPHASE_END_FUNC end_func[GPHASE_MAX] = {
    end_super, end_Boot_PadCheck, end_LangSel_Main, end_Boot_Main, end_Logo_Main,  // 0
    end_TitleRoom_Mode, end_FrameRateSel_Main, end_Option_Main, end_Album_Main, end_Story_Main,  // 5
    end_GameOver, end_Phase11, end_Phase12, end_Boot_Load, end_AutoLoad_Main,  // 10
    end_Title_Top, end_Title_Move_Movie, end_Title_Menu, end_Title_FrameRate_Sel, end_OptionTop,  // 15
    end_OptionSystem, end_OptionAkarusa, end_OptionSousa, end_OptionButton, end_Album_Open,  // 20
    end_Album_Copy, end_Album_Menu, end_Album_Save, end_Album_Load, end_Story_Start,  // 25
    end_Story_NowLoading, end_Story_Mission_St, end_Story_Normal, end_Story_Photo, end_Story_Door_Open,  // 30
    end_Story_NightChange, end_Story_RoomReload, end_Story_Menu, end_Story_Develop, end_Story_SceneMovie,  // 35
    end_Story_LoadGame, end_Story_SaveGame, end_Story_GameClear, end_Story_ClearMenu, end_Story_Pause,  // 40
    end_Story_Peeping, end_Story_Cassette, end_Story_CineMenu, end_Story_CandleMono, end_Story_Puzzle,  // 45
    end_Story_Mission_End, end_Title_NewGame, end_Album_Sort, end_Album_Zoom, end_Album_Help,  // 50
    end_StartMenu_Main, end_Story_Opening, end_StoryMenu_Top, end_StoryMenu_Map, end_StoryMenu_Item,  // 55
    end_StoryMenu_Film, end_StoryMenu_Photo, end_StoryMenu_File, end_StoryMenu_GhostList, end_StoryMenu_Camera,  // 60
    end_Story_DevelopFilm, end_Story_Scene, end_Story_Movie, end_Story_LoadGame_Mc, end_Story_SaveGame_Mc,  // 65
    end_Story_ClearMenu_Main, end_Story_PuzzleNoItem, end_Story_PzlKusi, end_Story_PzlKaza, end_Story_PzlKamon,  // 70
    end_Story_PzlSizume, end_Story_PzlRousoku, end_Story_Mission_Result, end_Album_Confirm, end_Album_ZoomSort,  // 75
    end_StartMenu_Top, end_StartMenu_Option, end_StartMenu_Gallery, end_StartMenu_Mission, end_StoryMenu_PhotoDetail,  // 80
    end_StoryMenu_PhotoMap, end_StoryMenu_FileDetail, end_StoryMenu_FileFirst, end_StoryMenu_GhostListBonus, end_Story_Scene_Main,  // 85
    end_Story_Movie_Main, end_PzlKusi_Select, end_PzlKusi_Move, end_PzlKusi_Slide, end_PzlKusi_Retry,  // 90
    end_PzlKaza_Select, end_PzlKaza_Turn, end_PzlKamon_Select, end_PzlKamon_Move, end_PzlKamon_Retry,  // 95
    end_PzlSizume_Daiza, end_PzlSizume_Stone, end_PzlSizume_Remove, end_PzlSizume_Play, end_PzlRousoku_Select,  // 100
    end_PzlRousoku_Check, end_Album_ZoomConfirm, end_StartMenu_Difficulty, end_StartMenu_Costume, end_StartMenu_OptionMain,  // 105
    end_StartMenu_OptionSave, end_StartMenu_GalleryMain, end_StartMenu_GalleryView, end_StartMenu_GalleryMura, end_StartMenu_MissionMain,  // 110
    end_StartMenu_MissionSave, end_PzlSizume_PlayClear, end_PzlSizume_PlayWrong, end_StartMenu_CostumeSel, end_StartMenu_MissionSel,  // 115
};
